#pragma once

#include "platform/toolkit/win32/Win32.h"

namespace tk::win32 {

// The control of the dialog under a point given in screen coordinates, also
// a disabled one (the system sends a disabled control's mouse messages to
// the dialog instead). A group box counts only where no other control lies
// inside it. nullptr when the point is over no visible control.
HWND controlAt(HWND dialog, POINT screen);

}  // namespace tk::win32
