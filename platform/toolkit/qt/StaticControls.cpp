#include "platform/toolkit/qt/StaticControls.h"

#include "platform/toolkit/qt/WrappedToolTip.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace tk {
namespace {

// Draws text on one line in rect, its baseline where the widget's own font
// puts it. A letter that the font lacks comes from a fallback font, whose
// taller line (CJK beside Latin) would push the baseline down out of a
// control sized for the widget's font, taking the underscores and
// descenders off its bottom.
void drawOnFontBaseline(QPainter& painter, const QWidget& widget, const QRect& rect, Qt::Alignment alignment,
                        const QString& text)
{
    const QFontMetrics metrics(widget.font());
    int top = rect.top();
    if (alignment & Qt::AlignVCenter)
        top += (rect.height() - metrics.height()) / 2;
    int left = rect.left();
    const int width = metrics.horizontalAdvance(text);
    if (alignment & Qt::AlignHCenter)
        left += (rect.width() - width) / 2;
    else if (alignment & Qt::AlignRight)
        left = rect.left() + rect.width() - width;
    const QPalette::ColorGroup group = widget.isEnabled() ? QPalette::Active : QPalette::Disabled;
    painter.setPen(widget.palette().color(group, QPalette::WindowText));
    painter.setFont(widget.font());
    painter.drawText(QPoint(left, top + metrics.ascent()), text);
}

}  // namespace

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
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(frame.translated(1, 1));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    if (title().isEmpty())
        return;
    const QString shown = shownTitle();
    const QRect where = titleRect(shown);
    painter.fillRect(where, palette().window());
    drawOnFontBaseline(painter, *this, where.adjusted(titleGap(), 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, shown);
}

bool GroupFrame::showTitleToolTip(const QPoint& pos, const QPoint& globalPos)
{
    const QString shown = shownTitle();
    if (shown == title() || !titleRect(shown).contains(pos))
        return false;
    QToolTip::showText(globalPos, wrappedToolTip(title()), this);
    return true;
}

QString EllipsisLabel::shownText() const
{
    return elideWithDots(text(), fontMetrics(), contentsRect().width());
}

void EllipsisLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawOnFontBaseline(painter, *this, contentsRect(), alignment(), shownText());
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
