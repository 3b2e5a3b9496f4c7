#include "platform/toolkit/CursorDisplay.h"
#include "platform/toolkit/Cursors.h"

namespace tk {
namespace {

StandardCursor g_cursor = StandardCursor::IDC_ARROW;
int g_modalDepth = 0;
// The number of modal windows open when the wait was chosen: it shows over
// the innermost of them, the one whose command is busy, and not over the
// prompts that command opens.
int g_waitDepth = 0;

}  // namespace

bool waitCursorWanted()
{
    return g_cursor == StandardCursor::IDC_WAIT && g_modalDepth == g_waitDepth;
}

void SetCursor(StandardCursor cursor)
{
    g_cursor = cursor;
    g_waitDepth = g_modalDepth;
    showCursor(waitCursorWanted());
}

StandardCursor CurrentCursor()
{
    return g_cursor;
}

ModalCursorScope::ModalCursorScope()
{
    ++g_modalDepth;
    showCursor(waitCursorWanted());
}

ModalCursorScope::~ModalCursorScope()
{
    --g_modalDepth;
    showCursor(waitCursorWanted());
}

}  // namespace tk
