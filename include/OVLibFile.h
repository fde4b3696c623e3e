// Timing, random numbers, file and folder tests, one-line text files, the
// running executable's path and file listings.
#pragma once
#include <list>
#include <string>
#include <vector>

#include "OVLibExport.h"

namespace OVLib {

// Notes the process clock; OV_clockEnd gives the seconds since then (since
// the process started when OV_clockStart was never called).
OVLIB_API void OV_clockStart();
OVLIB_API double OV_clockEnd();

// A pseudo-random value in [a, b), in steps of (b - a) / 32768.
OVLIB_API double random(double a, double b);

// 1 when the path names an existing file (not a folder), else 0.
OVLIB_API int IsFileExist(const std::wstring& path);
// 1 when the path names an existing folder, else 0.
OVLIB_API int IsDirExist(const std::wstring& path);
// 1 when the path names an existing file or folder, else 0.
OVLIB_API int IsPathExist(const std::wstring& path);
OVLIB_API int IsPathExistEx(const std::wstring& path);
// Whether the file can be opened for reading; a folder cannot.
OVLIB_API bool fileExists(const std::wstring& path);
OVLIB_API bool dirExists(const std::wstring& path);

// line = the file's first line without its line end (CR LF or LF). A file
// that cannot be opened leaves line as it was.
OVLIB_API void readTxtOneLine(const std::wstring& path, std::string& line);
// The file becomes text, each LF written as CR LF. The text is written
// beside the file and renamed over it: a failed write leaves the old file
// as it was. Failures are not reported.
OVLIB_API void writeTxtOneLine(const std::wstring& path, const std::string& text);

// The working folder; empty when it cannot be obtained.
OVLIB_API std::wstring getCurrentworkDir();

// out = the executable's folder joined with name and extension (a dot is
// put before an extension that lacks one). out holds size bytes; when the
// executable's path parts or the result do not fit, out becomes empty.
OVLIB_API void make_full_path(char* out, int size, const char* name, const char* extension);
// The executable's folder, narrow, cut at its last separator.
OVLIB_API std::string GetExePath();
// The executable's full path; empty when it cannot be obtained.
OVLIB_API std::wstring getFileFullName();
// The executable's folder without a trailing separator, except the root
// folder "/"; empty when it cannot be obtained.
OVLIB_API std::wstring getFileNameDir();

// Appends the bare names of the entries matching pattern (wildcards * and ?
// in its last part), folders included, in the file system's order.
OVLIB_API void getFileList(std::list<std::wstring>& names, const std::wstring& pattern);
// Depth-first listing of folder: a subfolder appends its path (folder/name)
// and is listed at once; a file appends its bare name.
OVLIB_API void GetAllFiles(const std::string& folder, std::vector<std::string>& out);
// Depth-first listing of the entries matching "*" + format (such as ".txt"):
// matching files append their bare names; matching folders are entered.
OVLIB_API void GetAllFormatFiles(const std::wstring& folder, std::vector<std::wstring>& out,
                                 const std::wstring& format);

}  // namespace OVLib
