/*
 * Draws group titles and one-line labels that are cut to fit while the widget keeps the whole
 * text. Painting and the tooltip check each work out the cut text afresh through elideWithDots, so
 * they agree at the current width and font without any stored state. Where the text was cut, the
 * tooltip shows it whole; other events go on to the Qt base class.
 */
#include "platform/toolkit/qt/StaticControls.h"

#include "platform/toolkit/qt/WrappedToolTip.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

namespace tk {

int GroupFrame::titleGap() const
{
    // At least one pixel, so that the frame's line keeps off the title in small fonts too.
    return qMax(1, fontMetrics().averageCharWidth() / 3);
}

QRect GroupFrame::titleRect(const QString& shown) const
{
    const QFontMetrics metrics(font());
    const int indent = metrics.averageCharWidth();
    const int widest = qMax(0, width() - 2 * indent);
    return {indent, 0, qMin(metrics.horizontalAdvance(shown) + 2 * titleGap(), widest), metrics.height()};
}

QString GroupFrame::shownTitle() const
{
    // Matches the limit in titleRect: at width 100, average character width 6 and gap 2, the text
    // gets 84 pixels, and with both gaps that makes the 88 allowed there.
    const int room = qMax(0, width() - 2 * fontMetrics().averageCharWidth() - 2 * titleGap());
    return elideWithDots(title(), fontMetrics(), room);
}

void GroupFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QFontMetrics metrics(font());
    // An etched line, drawn here: the styles' own group frame starts below
    // the title instead.
    const QRect frame = rect().adjusted(0, metrics.height() / 2, -1, -1);
    // The light rectangle goes first, one pixel down and right, so that the Mid one drawn over it
    // leaves an etched edge.
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(frame.translated(1, 1));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    if (title().isEmpty())
        return;
    const QString shown = shownTitle();
    const QRect where = titleRect(shown);
    // Clears the frame's line behind the title, so it must come after the frame and before the
    // text.
    painter.fillRect(where, palette().window());
    style()->drawItemText(&painter, where.adjusted(titleGap(), 0, 0, 0),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, palette(), isEnabled(), shown,
                          QPalette::WindowText);
}

bool GroupFrame::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString shown = shownTitle();
        if (shown != title() && titleRect(shown).contains(help->pos())) {
            QToolTip::showText(help->globalPos(), wrappedToolTip(title()), this);
            return true;
        }
    }
    return QGroupBox::event(event);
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
    if (event->type() == QEvent::ToolTip && shownText() != text()) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), wrappedToolTip(text()), this);
        return true;
    }
    return QLabel::event(event);
}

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
    // When not even the dots fit, kept is empty and the dots are returned alone.
    return kept + dots;
}

}  // namespace tk
