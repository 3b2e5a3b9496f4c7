/*
 * Works out how many pixels a window's title bar leaves for the title, and shortens a file name
 * that needs more.
 */
#include "platform/toolkit/qt/WindowTitle.h"

#include <QFontMetrics>
#include <QWidget>

namespace tk {

namespace {

constexpr int TITLE_BAR_SQUARES = 4;  // the window icon and three buttons

}  // namespace

int titleBarFurniture(const QFontMetrics& titleMetrics)
{
    return TITLE_BAR_SQUARES * 2 * titleMetrics.height();
}

int titleRoom(int width, const QMargins& frame, const QFontMetrics& titleMetrics)
{
    if (frame.top() < titleMetrics.height())
        return width - titleBarFurniture(titleMetrics);
    // Width 400, side margins of 1 and a top margin of 30 leave 400 + 2 - 120 = 282.
    return width + frame.left() + frame.right() - TITLE_BAR_SQUARES * frame.top();
}

QFont titleFontOf(const QWidget& window)
{
    QFont font = window.font();
    font.setBold(true);
    return font;
}

QString titleForRoom(const QString& title, const QFontMetrics& metrics, int room)
{
    if (metrics.horizontalAdvance(title) <= room)
        return title;
    const qsizetype dot = title.lastIndexOf(QLatin1Char('.'));
    // A leading dot cuts nothing: ".profile" stays whole, while "a.tar.gz" becomes "a.tar".
    return dot > 0 ? title.left(dot) : title;
}

}  // namespace tk
