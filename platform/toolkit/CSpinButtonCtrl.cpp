/*
 * Builds an up-down control from two Qt tool buttons and ties it to a line edit, the buddy. Arrow
 * clicks and the buddy's Up and Down keys both end in Step, which reads the position through
 * GetPos, moves it by one, limits it and writes it back. The buddy's text takes precedence over
 * m_pos when it holds a number and m_setsBuddyInt is set.
 */
#include "platform/toolkit/CSpinButtonCtrl.h"

#include "platform/toolkit/DataExchange.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <string>

namespace tk {
namespace {

QToolButton* makeArrow(QWidget* parent, Qt::ArrowType arrow)
{
    auto* button = new QToolButton(parent);
    // Auto-repeat keeps emitting clicked while an arrow is held down, and without a focus policy a
    // click leaves the keyboard focus in the edit.
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return button;
}

} // namespace

CSpinButtonCtrl::CSpinButtonCtrl(QWidget* parent)
    : QWidget(parent), m_up(makeArrow(this, Qt::UpArrow)), m_down(makeArrow(this, Qt::DownArrow))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_up);
    layout->addWidget(m_down);
    setFocusPolicy(Qt::NoFocus);
    connect(m_up, &QToolButton::clicked, this, [this] { Step(+1); });
    connect(m_down, &QToolButton::clicked, this, [this] { Step(-1); });
}

void CSpinButtonCtrl::SetBuddy(QLineEdit* buddy)
{
    m_buddy = buddy;
    if (m_buddy == nullptr)
        return;
    m_buddy->installEventFilter(this);
    // As wide as the platform's scroll-bar arrows, never wider than placed.
    const int arrowWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2;
    const int width = std::min(this->width() > 0 ? this->width() : arrowWidth, arrowWidth);
    const QRect edit = m_buddy->geometry();
    // The edit gives up the width the arrows take, so both fill its old rectangle: at x 10, 50
    // wide, with arrows 18 wide, the edit keeps 10 to 41 and the arrows start at 42.
    m_buddy->setGeometry(edit.x(), edit.y(), std::max(0, edit.width() - width), edit.height());
    setGeometry(m_buddy->geometry().right() + 1, edit.y(), width, edit.height());
}

void CSpinButtonCtrl::SetRange(short lower, short upper)
{
    // The stored position isn't limited here; that happens when it is next set or stepped, or read
    // from the buddy.
    m_lower = lower;
    m_upper = upper;
}

short CSpinButtonCtrl::limited(int value) const
{
    // std::clamp needs its bounds in order, and the range may be given reversed.
    const int low = std::min(m_lower, m_upper);
    const int high = std::max(m_lower, m_upper);
    return static_cast<short>(std::clamp(value, low, high));
}

int CSpinButtonCtrl::SetPos(int pos)
{
    const int previous = m_pos;
    // The cast to short makes 65535 into -1, which a range of 0 to 100 then limits to 0.
    m_pos = limited(static_cast<short>(static_cast<unsigned>(pos) & 0xFFFFu));
    writeBuddy();
    return previous;
}

int CSpinButtonCtrl::GetPos()
{
    if (m_buddy != nullptr && m_setsBuddyInt) {
        // Text that is no unsigned number, such as "" or "-3", leaves m_pos as it was. The cap
        // comes before the cast to int, where a huge typed number could turn negative.
        if (const auto typed = parseUnsignedField(m_buddy->text().toStdString()))
            m_pos = limited(static_cast<int>(std::min<unsigned>(*typed, 0x7FFF)));
    }
    return m_pos;
}

void CSpinButtonCtrl::Step(int direction)
{
    // In a range from 10 to 0, Up moves from 5 to 4.
    const int towardsUpper = m_upper >= m_lower ? direction : -direction;
    m_pos = limited(GetPos() + towardsUpper);
    writeBuddy();
}

void CSpinButtonCtrl::writeBuddy()
{
    if (m_buddy != nullptr && m_setsBuddyInt)
        m_buddy->setText(QString::number(m_pos));
}

bool CSpinButtonCtrl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_buddy && m_arrowKeys && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Step(key == Qt::Key_Up ? +1 : -1);
            // Returning true consumes the key, so the edit doesn't handle it as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tk
