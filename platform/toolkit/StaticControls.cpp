/*
 * Draws the group frames and shortened labels of a dialog. GroupFrame paints its own line and
 * title, while EllipsisLabel cuts its text to the room it has through elideWithDots. The cut is
 * worked out anew for each painting and tooltip, so it follows changes of text, font or size, and
 * text() stays whole.
 */
#include "platform/toolkit/StaticControls.h"

#include "platform/toolkit/WrappedToolTip.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

namespace tk {

void GroupFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QFontMetrics metrics(font());
    // An etched line, drawn here: the styles' own group frame starts below
    // the title instead.
    const QRect frame = rect().adjusted(0, metrics.height() / 2, -1, -1);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(frame.translated(1, 1));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    if (title().isEmpty())
        return;
    // With an average character width of 6, a title 40 wide and a frame 100 wide, indent is 6, gap
    // 2 and widest 88: the title's rectangle starts at 6 and is 44 wide, and its text starts at 8.
    const int indent = metrics.averageCharWidth();
    const int gap = qMax(1, indent / 3);
    const int widest = qMax(0, width() - 2 * indent);
    const QRect titleRect(indent, 0, qMin(metrics.horizontalAdvance(title()) + 2 * gap, widest), metrics.height());
    // Wipes out the line behind the title, which runs at half the title's height; the text must
    // come after it.
    painter.fillRect(titleRect, palette().window());
    style()->drawItemText(&painter, titleRect.adjusted(gap, 0, 0, 0),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, palette(), isEnabled(), title(),
                          QPalette::WindowText);
}

QString EllipsisLabel::shownText() const
{
    return elideWithDots(text(), fontMetrics(), contentsRect().width());
}

void EllipsisLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), alignment() | Qt::TextSingleLine, palette(), isEnabled(),
                          shownText(), QPalette::WindowText);
}

bool EllipsisLabel::event(QEvent* event)
{
    // The whole text is offered only when the label shows less than that; otherwise QLabel handles
    // the event.
    if (event->type() == QEvent::ToolTip && shownText() != text()) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), wrappedToolTip(text()), this);
        return true;
    }
    return QLabel::event(event);
}

// Takes characters off the end until the rest fits together with the dots. When not even the dots
// fit, they are returned alone, wider than width.
QString elideWithDots(const QString& text, const QFontMetrics& metrics, int width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    const QString dots = QStringLiteral("...");
    // Cut whole characters, never half of a surrogate pair.
    QString kept = text;
    while (!kept.isEmpty() && metrics.horizontalAdvance(kept + dots) > width) {
        kept.chop(1);
        if (!kept.isEmpty() && kept.back().isHighSurrogate())
            kept.chop(1);
    }
    return kept + dots;
}

}  // namespace tk
