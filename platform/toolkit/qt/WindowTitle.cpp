/*
 * Estimates title-bar space and shortens titles from font measurements alone.
 */
#include "platform/toolkit/qt/WindowTitle.h"

#include <QFontMetrics>
#include <QWidget>

namespace tk {

int titleBarFurniture(const QFontMetrics& titleMetrics)
{
    constexpr int titleBarSquares = 4;
    // A title height of 15 gives 4 * 2 * 15 = 120 pixels.
    return titleBarSquares * 2 * titleMetrics.height();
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
    // "notes.txt" becomes "notes"; ".profile", its only dot at 0, stays whole.
    return dot > 0 ? title.left(dot) : title;
}

}  // namespace tk
