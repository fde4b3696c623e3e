// Checking a template file and creating a document from it.
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "cad_build_internal.h"
#include "win32/fileapi.h"
#include "win32/strings.h"
#include "win32/threads.h"

namespace OVLib {

namespace {
std::string narrowPath(const wchar_t* path) {
  int n = WideCharToMultiByte(CP_UTF8, 0, path, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return {};
  std::string s(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, path, -1, s.data(), n, nullptr, nullptr);
  s.resize(static_cast<std::size_t>(n - 1));
  return s;
}
constexpr int kNewDocumentTries = 20;
constexpr DWORD kNewDocumentWaitMs = 200;
}  // namespace

bool TemplateFileUsable(const wchar_t* path) {
  if (!path || !*path) return false;
  DWORD attributes = GetFileAttributesW(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) return false;
  std::string narrow = narrowPath(path);
  if (narrow.empty()) return false;
  int fd = open(narrow.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  close(fd);
  return true;
}

void NewDocumentWithRetries(ISldWorks* app, const wchar_t* templatePath, CComPtr<IModelDoc2>& doc) {
  doc.Release();
  if (!app) return;
  CComBSTR path(templatePath);
  for (int attempt = 0; attempt < kNewDocumentTries; ++attempt) {
    doc.Release();
    HRESULT hr = app->NewDocument(path, 0, 0.0, 0.0, &doc);
    if (FAILED(hr)) continue;
    if (doc) return;
    Sleep(kNewDocumentWaitMs);
  }
  doc.Release();
}

}  // namespace OVLib
