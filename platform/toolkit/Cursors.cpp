#include "platform/toolkit/Cursors.h"

#include <QCursor>
#include <QGuiApplication>

namespace tk {
namespace {

StandardCursor g_cursor = StandardCursor::IDC_ARROW;

} // namespace

void SetCursor(StandardCursor cursor)
{
    if (QGuiApplication::instance() == nullptr || cursor == g_cursor)
        return;
    if (cursor == StandardCursor::IDC_WAIT)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
    g_cursor = cursor;
}

StandardCursor CurrentCursor()
{
    return g_cursor;
}

} // namespace tk
