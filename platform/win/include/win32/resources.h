// Resources of the running program. A program's resources are compiled into
// it as byte arrays that register themselves at start; FindResourceW and
// friends look them up by kind and integer id.
#pragma once
#include "win32/types.h"

struct HRSRC__;
using HRSRC = HRSRC__*;
using HGLOBAL = void*;

#define MAKEINTRESOURCEW(id) (reinterpret_cast<LPWSTR>(static_cast<UINT_PTR>(static_cast<WORD>(id))))
#define MAKEINTRESOURCE(id) MAKEINTRESOURCEW(id)
#define IS_INTRESOURCE(p) ((reinterpret_cast<UINT_PTR>(p) >> 16) == 0)

namespace win32 {
// Adds (or replaces) the resource of that kind and id; the bytes must stay
// alive, as a program's resources do.
WIN32_API void RegisterResource(LPCWSTR type, UINT id, const void* data, DWORD size);
WIN32_API void UnregisterResource(LPCWSTR type, UINT id);
}  // namespace win32

// name is MAKEINTRESOURCEW(id) or "#id"; type is the kind's name. The module
// is ignored: every resource belongs to the program.
WIN32_API HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
WIN32_API HGLOBAL LoadResource(HMODULE module, HRSRC resource);
WIN32_API LPVOID LockResource(HGLOBAL data);
WIN32_API DWORD SizeofResource(HMODULE module, HRSRC resource);
WIN32_API BOOL FreeResource(HGLOBAL data);
