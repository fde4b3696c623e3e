// The registry: an in-process key tree with string values. Key names compare
// without regard to letter case; key paths separate their parts with '\'.
// Tests fill the tree through the functions in namespace win32 below.
#pragma once
#include <string>

#include "win32/fileapi.h"
#include "win32/types.h"

struct HKEY__;
using HKEY = HKEY__*;
using REGSAM = DWORD;
using LSTATUS = LONG;

// The predefined root keys.
inline HKEY const HKEY_CLASSES_ROOT = reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000000u));
inline HKEY const HKEY_CURRENT_USER = reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000001u));
inline HKEY const HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000002u));
inline HKEY const HKEY_USERS = reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000003u));
inline HKEY const HKEY_CURRENT_CONFIG = reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000005u));

#ifndef ERROR_SUCCESS
#define ERROR_SUCCESS 0L
#endif
#ifndef ERROR_FILE_NOT_FOUND
#define ERROR_FILE_NOT_FOUND 2L
#endif
#ifndef ERROR_ACCESS_DENIED
#define ERROR_ACCESS_DENIED 5L
#endif
#ifndef ERROR_INVALID_HANDLE
#define ERROR_INVALID_HANDLE 6L
#endif
#ifndef ERROR_INVALID_PARAMETER
#define ERROR_INVALID_PARAMETER 87L
#endif
#ifndef ERROR_MORE_DATA
#define ERROR_MORE_DATA 234L
#endif
#ifndef ERROR_NO_MORE_ITEMS
#define ERROR_NO_MORE_ITEMS 259L
#endif

#define KEY_QUERY_VALUE 0x0001u
#define KEY_SET_VALUE 0x0002u
#define KEY_CREATE_SUB_KEY 0x0004u
#define KEY_ENUMERATE_SUB_KEYS 0x0008u
#define KEY_NOTIFY 0x0010u
#define KEY_WOW64_64KEY 0x0100u
#define KEY_WOW64_32KEY 0x0200u
#define KEY_READ 0x20019u
#define KEY_WRITE 0x20006u
#define KEY_ALL_ACCESS 0xF003Fu

#define REG_NONE 0u
#define REG_SZ 1u
#define REG_EXPAND_SZ 2u

// Opens root\subKey (an empty or null subKey opens root itself). With
// KEY_WOW64_32KEY, HKEY_LOCAL_MACHINE\SOFTWARE\... is the 32-bit view under
// SOFTWARE\WOW6432Node; the default is the 64-bit view.
WIN32_API LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access, HKEY* result);
// The name of subkey number index (in alphabetical order). nameSize holds the
// buffer's size in characters and receives the name's length without the
// terminator; ERROR_MORE_DATA when it does not fit, ERROR_NO_MORE_ITEMS past
// the last subkey. className and lastWrite are filled when given.
WIN32_API LSTATUS RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, DWORD* nameSize, DWORD* reserved,
                                LPWSTR className, DWORD* classSize, FILETIME* lastWrite);
// Reads a value (an empty or null name is the key's default value). dataSize
// holds the buffer's size in bytes and receives the bytes of the value,
// terminator included; ERROR_MORE_DATA when the buffer is too small, and a
// null data only asks for the size.
WIN32_API LSTATUS RegQueryValueExW(HKEY key, LPCWSTR valueName, DWORD* reserved, DWORD* type, BYTE* data,
                                   DWORD* dataSize);
WIN32_API LSTATUS RegCloseKey(HKEY key);

namespace win32 {
// Creates root\path (and the keys above it) when missing and sets a string value.
WIN32_API void RegistrySetString(HKEY root, const std::wstring& path, const std::wstring& name,
                                 const std::wstring& value);
// Creates root\path (and the keys above it) without values.
WIN32_API void RegistryCreateKey(HKEY root, const std::wstring& path);
// Opening root\path fails with ERROR_ACCESS_DENIED while denied is set.
WIN32_API void RegistrySetAccessDenied(HKEY root, const std::wstring& path, bool denied);
// Removes every key and value; open handles then find nothing.
WIN32_API void RegistryClear();
}  // namespace win32
