// Saving documents in the stand-in's JSON format.
#pragma once
#include <string>

#include "model.h"

namespace cad {
inline constexpr const char* kFormatName = "orvask-cad-document";
inline constexpr int kFormatVersion = 1;

// The file a path names, the same for every spelling of it (absolute and
// normalised against the current folder).
std::string fileIdentity(const std::wstring& path);

// Writes the document to the path; 0 or swFileSaveError_e bits.
LONG saveFile(const Document& d, const std::wstring& path);
}  // namespace cad
