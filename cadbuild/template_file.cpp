// Checking a template file and creating a document from it.
#include <fcntl.h>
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
  if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) return false;
  std::string narrow = acp::FromWide(path);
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
