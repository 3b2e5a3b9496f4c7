/*
 * Converts text between UTF-8 and UTF-16 through the Windows API, calling it twice each way: once
 * to measure, once to fill a string of that size.
 */
#include "core/base/WideText.h"

#include <climits>
#include <new>
#include <windows.h>

namespace wide_text {

bool fromUtf8(std::string_view utf8, std::wstring& wide)
{
    wide.clear();
    // The API fails on a length of 0, which would make empty text look invalid.
    if (utf8.empty())
        return true;
    if (utf8.size() > INT_MAX)
        throw std::bad_alloc();
    const int length = static_cast<int>(utf8.size());
    const int needed = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, nullptr, 0);
    if (needed <= 0)
        return false;
    wide.resize(static_cast<std::size_t>(needed));
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, wide.data(), needed);
    return true;
}

std::string toUtf8(std::wstring_view wide)
{
    if (wide.empty())
        return {};
    // A UTF-16 unit needs at most 3 bytes in UTF-8, a surrogate pair 4 for its two, so needed fits
    // an int.
    if (wide.size() > INT_MAX / 3)
        throw std::bad_alloc();
    const int length = static_cast<int>(wide.size());
    const int needed = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(needed > 0 ? needed : 0), '\0');
    if (needed > 0)
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, utf8.data(), needed, nullptr, nullptr);
    return utf8;
}

}  // namespace wide_text
