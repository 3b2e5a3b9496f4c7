/*
 * Steps a number within a range and keeps it in line with a buddy edit. Clicks on the two arrows
 * and the buddy's Up and Down keys, caught by an event filter, all end in step, which reads the
 * position through GetPos, moves it by one, limits it and writes it back. While buddy writing is
 * on, a number typed into the edit therefore counts as the current position.
 */
#include "platform/toolkit/qt/SpinButtonWidget.h"

#include "platform/toolkit/DataExchange.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>
#include <string>

namespace tk {
namespace {

// One arrow of the control: a bevelled button that draws its arrow itself,
// so that it stays visible however small the edit beside it is.
class ArrowButton final : public QAbstractButton {
public:
    ArrowButton(QWidget* parent, bool up) : QAbstractButton(parent), m_up(up)
    {
        // A held arrow keeps sending clicks, each of them one step.
        setAutoRepeat(true);
        // Clicking an arrow leaves the focus in the edit.
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QStyleOptionButton panel;
        panel.initFrom(this);
        panel.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &panel, &painter, this);
        QStyleOption arrow;
        arrow.initFrom(this);
        arrow.rect = rect().adjusted(3, 2, -3, -2);
        style()->drawPrimitive(m_up ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown, &arrow, &painter,
                               this);
    }

private:
    bool m_up;
};

}  // namespace

SpinButtonWidget::SpinButtonWidget(QWidget* parent)
    : QWidget(parent), m_up(new ArrowButton(this, true)), m_down(new ArrowButton(this, false))
{
    setFocusPolicy(Qt::NoFocus);
    connect(m_up, &QAbstractButton::clicked, this, [this] { step(+1); });
    connect(m_down, &QAbstractButton::clicked, this, [this] { step(-1); });
}

// Call this once the buddy has its final geometry, since each call narrows it again. Both widgets
// need the same parent, as their geometries share coordinates.
void SpinButtonWidget::SetBuddy(QLineEdit* buddy)
{
    m_buddy = buddy;
    if (m_buddy == nullptr)
        return;
    m_buddy->installEventFilter(this);
    // As wide as the platform's scroll-bar arrows, never wider than placed.
    const int arrowWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2;
    const int width = std::min(this->width() > 0 ? this->width() : arrowWidth, arrowWidth);
    const QRect edit = m_buddy->geometry();
    m_buddy->setGeometry(edit.x(), edit.y(), std::max(0, edit.width() - width), edit.height());
    // QRect::right is x + width - 1, hence the + 1. An edit at 10, 100 wide, with a control 18
    // wide shrinks to 82; its right is 91 and the control starts at 92.
    setGeometry(m_buddy->geometry().right() + 1, edit.y(), width, edit.height());
}

// Leaves the position as it is; the new range applies from the next SetPos, step or reading of the
// buddy.
void SpinButtonWidget::SetRange(short lower, short upper)
{
    m_lower = lower;
    m_upper = upper;
}

short SpinButtonWidget::limited(int value) const
{
    // std::clamp needs its bounds in order, but a reversed range is allowed.
    const int low = std::min(m_lower, m_upper);
    const int high = std::max(m_lower, m_upper);
    return static_cast<short>(std::clamp(value, low, high));
}

int SpinButtonWidget::SetPos(int pos)
{
    const int previous = m_pos;
    // In the range 0 to 100, 65535 becomes -1 and is limited to 0.
    m_pos = limited(static_cast<short>(static_cast<unsigned>(pos) & 0xFFFFu));
    writeBuddy();
    return previous;
}

int SpinButtonWidget::GetPos()
{
    if (m_buddy != nullptr && m_setsBuddyInt) {
        // Capped before the conversion so that a large number stays positive. The edit is not
        // corrected here: with the range 0 to 100, a typed 250 gives 100 while the edit still
        // shows 250.
        if (const auto typed = parseUnsignedField(m_buddy->text().toStdString()))
            m_pos = limited(static_cast<int>(std::min<unsigned>(*typed, 0x7FFF)));
    }
    return m_pos;
}

void SpinButtonWidget::step(int direction)
{
    // In a range from 100 down to 0, Up turns into -1 and moves 40 to 39, towards the upper bound
    // 0.
    const int towardsUpper = m_upper >= m_lower ? direction : -direction;
    m_pos = limited(GetPos() + towardsUpper);
    writeBuddy();
}

void SpinButtonWidget::writeBuddy()
{
    if (m_buddy != nullptr && m_setsBuddyInt)
        m_buddy->setText(QString::number(m_pos));
}

void SpinButtonWidget::resizeEvent(QResizeEvent* event)
{
    // The arrows share the height, the upper one taking the smaller half,
    // however small the control is.
    const int w = event->size().width();
    const int h = event->size().height();
    m_up->setGeometry(0, 0, w, h / 2);
    // Takes the odd pixel: a height of 21 splits into 10 and 11.
    m_down->setGeometry(0, h / 2, w, h - h / 2);
}

bool SpinButtonWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_buddy && m_arrowKeys && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            step(key == Qt::Key_Up ? +1 : -1);
            // The key is used up, so the edit does not act on it as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace tk
