// Checking a template file and creating a document from it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "acp_text.h"
#include "cad_build_internal.h"
#include "win32/fileapi.h"
#include "win32/strings.h"
#include "win32/threads.h"

namespace OVLib {

namespace {
constexpr int kNewDocumentTries = 20;
constexpr DWORD kNewDocumentWaitMs = 200;
}  // namespace

bool TemplateFileUsable(const wchar_t* path) {
  if (!path || !*path) return false;
  DWORD attributes = GetFileAttributesW(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return false;
  std::string narrow = acp::FromWide(path);
  if (narrow.empty()) return false;
  // A template is only read to make a document: a shipped, read-only one
  // serves as well as the user's own copy. A file without any read
  // permission bit is unreadable even where the process could override it.
  int fd = open(narrow.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool readable = fstat(fd, &st) == 0 && (st.st_mode & (S_IRUSR | S_IRGRP | S_IROTH)) != 0;
  close(fd);
  return readable;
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
