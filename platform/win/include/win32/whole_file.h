// Replacing a file's content as one step, the way MoveFileEx with
// MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH does after a write to a
// temporary file: readers of the name see the old file or the whole new one,
// never a mix, whoever else writes there at the same time.
#pragma once
#include <functional>
#include <string>

#include "win32/types.h"

namespace win32 {
// Writes bytes to the file at path (UTF-8, '/' separated). The bytes go into
// a temporary file of this call alone, created beside the target under the
// name "<target's name>.<process id>.<16 hex digits>.saving~" (the target's
// name shortened where the whole would not fit the file system), never
// through an existing file or link; it is flushed to disk, checked to hold
// all of the bytes and renamed over the target, and the folder is flushed
// too. An existing file's permission bits are kept; a new file has the
// process's default mode. Leftovers of earlier calls for the same target
// whose process no longer runs (ended by a signal mid-write) are removed
// first; those of running processes are left alone.
// True when the name now leads to the file this call wrote. On false the
// target is as it was and no temporary file of this call is left.
WIN32_API bool ReplaceFileWhole(const std::string& path, const std::string& bytes);

// Test hooks: where the 64 random bits of the temporary's name come from
// (an empty function restores the system's random source), and a call made
// with the temporary's path once it is written, just before the rename.
WIN32_API void SetTemporaryNameSourceForTest(std::function<unsigned long long()> source);
WIN32_API void SetBeforeReplaceHookForTest(std::function<void(const std::string& temporary)> hook);
}  // namespace win32
