// Files of a zip archive held in memory.
#pragma once
#include <string>
#include <vector>

namespace DuiLib::detail {
// The bytes of the entry of that name (letter case ignored); false when the
// archive is unreadable or has no such entry.
bool ReadZipEntry(const std::vector<char>& archive, const std::string& utf8Name, std::string& bytes);
}  // namespace DuiLib::detail
