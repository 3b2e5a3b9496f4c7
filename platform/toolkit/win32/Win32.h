#pragma once

// The Windows API for the toolkit's Win32 sources, included before any
// toolkit header. The toolkit names some of its own things as Windows does
// (MessageBox, IDOK, MB_OK, OFN_FILEMUSTEXIST, IDC_WAIT, GetWindowText...);
// Windows makes those names macros, so the macros are dropped here and the
// wide functions are called by their own names. The values the toolkit
// defines equal the Windows ones where both exist.
#ifndef UNICODE
#define UNICODE
#endif
#ifndef _UNICODE
#define _UNICODE
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <commctrl.h>
#include <commdlg.h>

#include <string>
#include <string_view>

namespace tk::win32 {

// The standard cursors, taken before their names are dropped below.
inline HCURSOR waitCursor()
{
    return LoadCursorW(nullptr, IDC_WAIT);
}

inline HCURSOR arrowCursor()
{
    return LoadCursorW(nullptr, IDC_ARROW);
}

// UTF-8 to UTF-16 and back; texts that are not valid UTF-8 keep each
// invalid byte as the replacement character.
std::wstring widen(std::string_view text);
std::string narrow(std::wstring_view text);

// Whether the control is of the window class (its name in any case), and a
// group box.
bool isOfClass(HWND control, const wchar_t* className);
bool isGroupBox(HWND control);

// Buttons and group boxes take '&' as the mark of a mnemonic; the toolkit's
// texts have none, so each '&' is doubled on the way in, to be shown as it
// is, and made single again on the way out.
bool marksMnemonics(HWND control);
std::string withLiteralAmpersands(std::string_view text);
std::string withoutDoubledAmpersands(std::string_view text);

// Moves window so that its centre is the owner's, kept inside the work area
// of the owner's display.
void centreOver(HWND window, HWND owner);

// The dots per inch of the display the window is shown on, and a length in
// pixels at 96 dots per inch scaled to it.
int dotsPerInch(HWND window);
int scaledToDisplay(int pixelsAt96Dpi, HWND window);

// Waits for the next message of the thread. False when the program is asked
// to end, which is passed on to the outer loop, or when no message can be
// had.
bool nextMessage(MSG& message);

// The module that holds the program's resources (icon, pictures, manifest).
HINSTANCE resourceModule();

}  // namespace tk::win32

#undef MessageBox
#undef GetWindowText
#undef SetWindowText
#undef GetDlgItemText
#undef SetDlgItemText
#undef GetFileTitle
#undef LoadIcon
#undef IDOK
#undef IDCANCEL
#undef IDYES
#undef IDNO
#undef MB_OK
#undef MB_OKCANCEL
#undef MB_YESNOCANCEL
#undef MB_YESNO
#undef MB_ICONERROR
#undef MB_ICONQUESTION
#undef MB_ICONWARNING
#undef MB_ICONEXCLAMATION
#undef MB_ICONINFORMATION
#undef OFN_READONLY
#undef OFN_OVERWRITEPROMPT
#undef OFN_HIDEREADONLY
#undef OFN_NOCHANGEDIR
#undef OFN_PATHMUSTEXIST
#undef OFN_FILEMUSTEXIST
#undef IDC_ARROW
#undef IDC_WAIT
