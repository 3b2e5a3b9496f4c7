/*
 * Shows Qt's wait cursor while IDC_WAIT is chosen and no ModalCursorScope lives; both changes of
 * choice and of depth end in apply().
 */
#include "platform/toolkit/Cursors.h"

#include <QCursor>
#include <QGuiApplication>

namespace tk {
namespace {

StandardCursor g_cursor = StandardCursor::IDC_ARROW;
int g_modalDepth = 0;
bool g_waitShown = false;

// Brings Qt's override cursor in line with the choice and the open windows.
void apply()
{
    // g_waitShown stays untouched here, so a later call can still catch up.
    if (QGuiApplication::instance() == nullptr)
        return;
    const bool wantWait = g_cursor == StandardCursor::IDC_WAIT && g_modalDepth == 0;
    // Qt stacks override cursors, so each set must be matched by exactly one restore.
    if (wantWait == g_waitShown)
        return;
    if (wantWait)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
    g_waitShown = wantWait;
}

}  // namespace

void SetCursor(StandardCursor cursor)
{
    g_cursor = cursor;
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
