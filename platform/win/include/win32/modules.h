// Modules and their exported calls, looked up by name at run time. The
// modules here are the platform's own: a stand-in registers each call it
// provides under its module's name ("msimg32.dll" with "AlphaBlend").
// Module names compare without letter case.
#pragma once
#include "win32/types.h"

using FARPROC = void (*)();

namespace win32 {
WIN32_API void RegisterModuleProcedure(LPCWSTR module, LPCSTR name, FARPROC procedure);
}  // namespace win32

// The handle of a module that has been loaded; null otherwise.
WIN32_API HMODULE GetModuleHandleW(LPCWSTR name);
// Loads a module that the platform provides; null for any other.
WIN32_API HMODULE LoadLibraryW(LPCWSTR name);
WIN32_API BOOL FreeLibrary(HMODULE module);
WIN32_API FARPROC GetProcAddress(HMODULE module, LPCSTR name);
