#pragma once

// The registry functions the settings store calls. On Windows they are the
// system's own; everywhere else this project supplies them, keeping each key
// as a folder and each value as a small file under the user's configuration
// area. This header chooses between the two; the build file of this folder
// leaves our sources out on Windows.
#if defined(_WIN32)
#include <windows.h>
#else

#include <cstdint>

using LONG = std::int32_t;
using DWORD = std::uint32_t;
using BYTE = std::uint8_t;
using REGSAM = DWORD;
using LPCSTR = const char*;
using LPSTR = char*;
using LPDWORD = DWORD*;
using LPBYTE = BYTE*;

struct SECURITY_ATTRIBUTES;
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

// A key handle. Handles returned by the open and create functions are owned
// by the caller until RegCloseKey; the predefined root needs no closing.
struct RegistryKey;
using HKEY = RegistryKey*;
using PHKEY = HKEY*;

extern RegistryKey registryLocalMachineRoot;
inline const HKEY HKEY_LOCAL_MACHINE = &registryLocalMachineRoot;
// The tree lies in the user's own configuration area already, so the
// current user's root is the same tree.
inline const HKEY HKEY_CURRENT_USER = HKEY_LOCAL_MACHINE;

inline constexpr LONG ERROR_SUCCESS = 0;
inline constexpr LONG ERROR_FILE_NOT_FOUND = 2;
inline constexpr LONG ERROR_ACCESS_DENIED = 5;
inline constexpr LONG ERROR_INVALID_HANDLE = 6;
inline constexpr LONG ERROR_INVALID_DATA = 13;
inline constexpr LONG ERROR_OUTOFMEMORY = 14;
inline constexpr LONG ERROR_INVALID_PARAMETER = 87;
inline constexpr LONG ERROR_MORE_DATA = 234;
inline constexpr LONG ERROR_CANTWRITE = 1013;

inline constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;
inline constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
inline constexpr DWORD REG_CREATED_NEW_KEY = 1;
inline constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;

// Key paths are '\'-separated; names compare without regard to ASCII case.
// A name component that is empty, "." or "..", or holds '/' or a control
// character, is refused with ERROR_INVALID_PARAMETER.

// ERROR_ACCESS_DENIED when a folder on the way may not be entered,
// ERROR_FILE_NOT_FOUND when one is missing or not a real folder.
// Pre: key is the root or an open handle; result is not null.
LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result);

// Creates every missing key on the way. Pre: as RegOpenKeyExA; keyClass and
// security are not used; disposition may be null.
LONG RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options, REGSAM access,
                     LPSECURITY_ATTRIBUTES security, PHKEY result, LPDWORD disposition);

// On any failure the buffer and *type are left as they were; when the buffer
// is too small *dataSize receives the size needed. Pre: data is null or
// dataSize is not null; reserved, type and dataSize may be null.
LONG RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataSize);

// Replaces the value atomically: a reader sees the old value or the new one.
// Pre: data points to dataSize bytes (or dataSize is 0).
LONG RegSetValueExA(HKEY key, LPCSTR valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD dataSize);

// Pre: key is the root or an open handle.
LONG RegDeleteValueA(HKEY key, LPCSTR valueName);

// Fails with ERROR_ACCESS_DENIED when the key has subkeys. Pre: as above.
LONG RegDeleteKeyA(HKEY key, LPCSTR subKey);

// Pre: key was returned by the open or create function and not closed yet,
// or is the root.
LONG RegCloseKey(HKEY key);

#endif
