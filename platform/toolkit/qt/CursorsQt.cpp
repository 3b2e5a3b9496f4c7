#include "platform/toolkit/CursorDisplay.h"

#include <QCursor>
#include <QGuiApplication>

namespace tk {
namespace {

bool waitShown = false;

}  // namespace

void showCursor(bool wait)
{
    // Qt's override cursors stack; at most one of ours is on it.
    if (QGuiApplication::instance() == nullptr || wait == waitShown)
        return;
    if (wait)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
    waitShown = wait;
}

}  // namespace tk
