/*
 * Passes a message box to a replaceable presenter callback or, when none is set, prints it to
 * stderr and answers IDOK.
 */
#include "win32/messagebox.h"

#include <cstdio>
#include <mutex>
#include <string>

#include "win32/strings.h"

namespace {
std::mutex presenterMutex;
win32::MessageBoxPresenter& presenter() {
  static win32::MessageBoxPresenter p;
  return p;
}

std::string utf8(LPCWSTR text) { return text ? win32::Utf8FromWide(text) : std::string(); }

int writeToStderr(HWND, LPCWSTR text, LPCWSTR caption, UINT) {
  std::string line;
  // Caption "Error" and text "Disk full" print as "Error: Disk full"; a null or empty caption
  // drops the colon too.
  if (caption && *caption) line = utf8(caption) + ": ";
  line += utf8(text);
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
  return IDOK;
}
}  // namespace

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  // Copied under the lock but called outside it, so a presenter may block or install another one
  // without a deadlock.
  win32::MessageBoxPresenter p;
  {
    std::lock_guard<std::mutex> lock(presenterMutex);
    p = presenter();
  }
  if (p) return p(owner, text, caption, type);
  return writeToStderr(owner, text, caption, type);
}

namespace win32 {
MessageBoxPresenter SetMessageBoxPresenter(MessageBoxPresenter next) {
  std::lock_guard<std::mutex> lock(presenterMutex);
  MessageBoxPresenter old = std::move(presenter());
  presenter() = std::move(next);
  return old;
}
}  // namespace win32
