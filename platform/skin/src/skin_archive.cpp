/*
 * Reads one entry out of a zip archive in memory with libzip, opening and closing the archive on
 * each call.
 */
#include "skin_archive.h"

#include <zip.h>

namespace DuiLib::detail {
bool ReadZipEntry(const std::vector<char>& archive, const std::string& utf8Name, std::string& bytes) {
  if (archive.empty() || utf8Name.empty()) return false;
  zip_error_t error;
  zip_error_init(&error);
  // The 0 leaves the buffer with the caller, so libzip reads from archive without freeing it.
  zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
  if (!source) {
    zip_error_fini(&error);
    return false;
  }
  zip_t* zip = zip_open_from_source(source, ZIP_RDONLY, &error);
  zip_error_fini(&error);
  if (!zip) {
    // A failed open does not take over the source, so it has to be freed here.
    zip_source_free(source);
    return false;
  }
  bool ok = false;
  zip_int64_t index = zip_name_locate(zip, utf8Name.c_str(), ZIP_FL_NOCASE);
  zip_stat_t st;
  // The buffer is sized from the entry's stated size, so an entry without one is refused.
  if (index >= 0 && zip_stat_index(zip, static_cast<zip_uint64_t>(index), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE)) {
    if (zip_file_t* file = zip_fopen_index(zip, static_cast<zip_uint64_t>(index), 0)) {
      bytes.assign(static_cast<size_t>(st.size), '\0');
      zip_int64_t n = bytes.empty() ? 0 : zip_fread(file, bytes.data(), st.size);
      ok = n == static_cast<zip_int64_t>(st.size);
      zip_fclose(file);
    }
  }
  zip_close(zip);  // also frees the source
  return ok;
}
}  // namespace DuiLib::detail
