#include "platform/toolkit/CursorDisplay.h"
#include "platform/toolkit/Cursors.h"

namespace tk {
namespace {

StandardCursor shownCursor = StandardCursor::IDC_ARROW;
int modalDepth = 0;
// The number of modal windows open when the wait was chosen: it shows over
// the innermost of them, the one whose command is busy, and not over the
// prompts that command opens.
int waitDepth = 0;

}  // namespace

bool waitCursorWanted()
{
    return shownCursor == StandardCursor::IDC_WAIT && modalDepth == waitDepth;
}

void SetCursor(StandardCursor cursor)
{
    shownCursor = cursor;
    waitDepth = modalDepth;
    showCursor(waitCursorWanted());
}

StandardCursor currentCursor()
{
    return shownCursor;
}

ModalCursorScope::ModalCursorScope()
{
    ++modalDepth;
    showCursor(waitCursorWanted());
}

ModalCursorScope::~ModalCursorScope()
{
    --modalDepth;
    showCursor(waitCursorWanted());
}

}  // namespace tk
