#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QString>

class QFontMetrics;

namespace tk {

// A group box drawn the way dialog templates place them: the frame's top
// line runs through the middle of the title, which sits at the box's top
// edge, so a control placed a line below the box's top clears both, and a
// box nested just below another box's top edge keeps its title off the
// outer frame. A title wider than the frame ends in "...", and the tooltip
// over it then shows it whole; title() stays whole.
class GroupFrame final : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

    // The title as drawn.
    QString shownTitle() const;

    // Shows the whole title as the tooltip when it is shown cut and pos (in
    // the box) lies on it; false otherwise. The box lets the pointer through
    // to the controls it surrounds, so its dialog asks it.
    bool showTitleToolTip(const QPoint& pos, const QPoint& globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Where the title goes: a little in from the frame's left and right ends.
    QRect titleRect(const QString& shown) const;
    int titleGap() const;
};

// A one-line static text that ends in "..." when it is wider than the
// control; the tooltip then shows the whole text. text() stays whole.
class EllipsisLabel final : public QLabel {
public:
    using QLabel::QLabel;

    // The text as drawn.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
};

// text cut at its end so that text and "..." fit into width; text itself
// when it fits whole.
QString elideWithDots(const QString& text, const QFontMetrics& metrics, int width);

}  // namespace tk
