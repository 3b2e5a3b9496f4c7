/*
 * Converts text between UTF-8 and UTF-16, recognises and places windows, scales lengths and
 * fetches messages, keeping no state between calls. The button checks all rest on the class name
 * comparison, and scaling rests on the dots per inch lookup. Doubling ampersands and then
 * undoubling them gives back the same text.
 */
#include "platform/toolkit/win32/Win32.h"

#include <algorithm>
#include <cwchar>

namespace tk::win32 {

std::wstring widen(std::string_view text)
{
    // The conversion call treats a length of 0 as an error, so empty text never reaches it.
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    // The first call only measures; with an explicit length no terminator is counted, so the
    // string gets exactly the converted units.
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    return wide;
}

std::string narrow(std::wstring_view text)
{
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, bytes.data(), length, nullptr, nullptr);
    return bytes;
}

bool isOfClass(HWND control, const wchar_t* className)
{
    wchar_t actual[32] = {};
    GetClassNameW(control, actual, 32);
    return _wcsicmp(actual, className) == 0;
}

bool isGroupBox(HWND control)
{
    // The button type is a number within the masked bits, not a flag of its own, so it is compared
    // whole.
    return isOfClass(control, L"Button") && (GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
}

bool marksMnemonics(HWND control)
{
    return isOfClass(control, L"Button");
}

std::string withLiteralAmpersands(std::string_view text)
{
    std::string doubled;
    doubled.reserve(text.size());
    for (char c : text) {
        doubled += c;
        if (c == '&')
            doubled += '&';
    }
    return doubled;
}

std::string withoutDoubledAmpersands(std::string_view text)
{
    std::string single;
    single.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        single += text[i];
        // Skips the second of a pair: "a&&b" gives "a&b", "&&&" gives "&&", and a lone '&' stays.
        if (text[i] == '&' && i + 1 < text.size() && text[i + 1] == '&')
            ++i;
    }
    return single;
}

void centreOver(HWND window, HWND owner)
{
    RECT own{};
    RECT over{};
    GetWindowRect(window, &own);
    GetWindowRect(owner, &over);
    MONITORINFO display{};
    display.cbSize = sizeof(display);
    GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &display);
    const RECT& area = display.rcWork;
    const LONG width = own.right - own.left;
    const LONG height = own.bottom - own.top;
    // For an owner from 100 to 500 and a width of 200, left is (600 - 200) / 2 = 200. The max
    // keeps the clamp's bounds in order when the window is wider than the work area, which then
    // pins it to the left edge.
    const LONG left =
        std::clamp((over.left + over.right - width) / 2, area.left, std::max(area.left, area.right - width));
    const LONG top =
        std::clamp((over.top + over.bottom - height) / 2, area.top, std::max(area.top, area.bottom - height));
    SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int dotsPerInch(HWND window)
{
    HDC screen = GetDC(window);
    const int dots = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen)
        ReleaseDC(window, screen);
    return dots > 0 ? dots : USER_DEFAULT_SCREEN_DPI;
}

int scaledToDisplay(int pixelsAt96Dpi, HWND window)
{
    // MulDiv rounds to the nearest: 10 pixels at 120 dots per inch give 12.5, so 13.
    return MulDiv(pixelsAt96Dpi, dotsPerInch(window), USER_DEFAULT_SCREEN_DPI);
}

bool nextMessage(MSG& message)
{
    // The result is 0 for WM_QUIT and -1 on failure. Taking WM_QUIT removes it from the queue, so
    // it is posted again with its exit code.
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0)
        PostQuitMessage(static_cast<int>(message.wParam));
    return got > 0;
}

HINSTANCE resourceModule()
{
    return GetModuleHandleW(nullptr);
}

}  // namespace tk::win32
