// Saving documents in the stand-in's JSON format.
#pragma once
#include <string>

#include "model.h"

namespace cad {
inline constexpr const char* kFormatName = "orvask-cad-document";
inline constexpr int kFormatVersion = 1;

// Writes the document to the path; 0 or swFileSaveError_e bits.
LONG saveFile(const Document& d, const std::wstring& path);
}  // namespace cad
