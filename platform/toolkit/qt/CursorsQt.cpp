#include "platform/toolkit/CursorDisplay.h"

#include <QCursor>
#include <QGuiApplication>

namespace tk {
namespace {

bool g_waitShown = false;

}  // namespace

void showCursor(bool wait)
{
    // Qt's override cursors stack; at most one of ours is on it.
    if (QGuiApplication::instance() == nullptr || wait == g_waitShown)
        return;
    if (wait)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
    g_waitShown = wait;
}

}  // namespace tk
