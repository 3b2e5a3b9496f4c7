#pragma once

#include "platform/toolkit/NativeHandles.h"

#include <string_view>

// Message boxes: a fixed text, caption, icon and buttons, with or without an
// owner window. Every box goes through the current UserPrompts, so tests can
// answer them.
namespace tk {

// Buttons and icon of a box, combined with '|': one button set, one icon.
enum MessageBoxType : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_BUTTONS_MASK = 0xF,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONEXCLAMATION = MB_ICONWARNING,
    MB_ICONINFORMATION = 0x40,
    MB_ICON_MASK = 0xF0,
};

// Results of a box, and the command numbers of the OK and Cancel buttons of
// a dialog.
enum DialogResult : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDYES = 6,
    IDNO = 7,
};

// Shows a box owned by owner (nullptr: no owner) and returns the button
// pressed, IDOK to IDNO.
int MessageBox(WindowHandle owner, std::string_view text, std::string_view caption, unsigned type);

// A box with the program's name as caption, owned by the innermost open
// dialog, as the toolkit's own warnings are shown.
int AfxMessageBox(std::string_view text, unsigned type);

}  // namespace tk
