#pragma once

namespace tk::win32 {

// Whether the window that waits for the person now should show the wait
// cursor: a wait was chosen and no dialog, box or file dialog has opened on
// top of the one that chose it.
bool waitCursorWanted();

}  // namespace tk::win32
