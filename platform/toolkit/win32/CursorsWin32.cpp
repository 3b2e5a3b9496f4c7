#include "platform/toolkit/win32/Win32.h"

#include "platform/toolkit/Cursors.h"
#include "platform/toolkit/win32/CursorState.h"

namespace tk {
namespace {

StandardCursor g_cursor = StandardCursor::IDC_ARROW;
int g_modalDepth = 0;
// The number of modal windows open when the wait was chosen: the wait shows
// over that innermost one only.
int g_waitDepth = 0;

void apply()
{
    ::SetCursor(win32::waitCursorWanted() ? win32::waitCursor() : win32::arrowCursor());
}

}  // namespace

namespace win32 {

bool waitCursorWanted()
{
    return g_cursor == StandardCursor::IDC_WAIT && g_modalDepth == g_waitDepth;
}

}  // namespace win32

void SetCursor(StandardCursor cursor)
{
    g_cursor = cursor;
    g_waitDepth = g_modalDepth;
    apply();
}

StandardCursor CurrentCursor()
{
    return g_cursor;
}

ModalCursorScope::ModalCursorScope()
{
    ++g_modalDepth;
    apply();
}

ModalCursorScope::~ModalCursorScope()
{
    --g_modalDepth;
    apply();
}

}  // namespace tk
