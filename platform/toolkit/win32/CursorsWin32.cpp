#include "platform/toolkit/win32/Win32.h"

#include "platform/toolkit/CursorDisplay.h"

namespace tk {

// Shown at once; the dialogs keep it up while the pointer moves by answering
// WM_SETCURSOR from waitCursorWanted().
void showCursor(bool wait)
{
    ::SetCursor(wait ? win32::waitCursor() : win32::arrowCursor());
}

}  // namespace tk
