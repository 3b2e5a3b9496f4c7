/*
 * Makes a set of buttons act as one keyboard stop by joining a QButtonGroup with an event filter
 * installed on each button. The group supplies the exclusivity, the filter turns plain arrow keys
 * into focus moves and clicks, and the focus policies are set anew whenever a button toggles or
 * loses the focus. The filter and the toggle connection both live as long as the group.
 */
#include "platform/toolkit/qt/RadioGroup.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QEvent>
#include <QKeyEvent>

namespace tk {
namespace {

// Only the ticked button takes Tab; the others keep the mouse. Qt itself
// keeps the button that last had the focus as the stop instead.
void keepTickedButtonTheTabStop(const QButtonGroup& group)
{
    const QList<QAbstractButton*> buttons = group.buttons();
    // constFirst needs at least one button, hence the precondition of makeRadioGroup.
    QAbstractButton* stop = group.checkedButton() ? group.checkedButton() : buttons.constFirst();
    for (QAbstractButton* button : buttons)
        button->setFocusPolicy(button == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

int stepOfArrow(int key)
{
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        return -1;
    case Qt::Key_Down:
    case Qt::Key_Right:
        return 1;
    default:
        return 0;
    }
}

class RadioGroupKeys final : public QObject {
public:
    explicit RadioGroupKeys(QButtonGroup& group) : QObject(&group), m_group(group) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The focus can leave without a toggle, so the tab stop is restored here as well.
        if (event->type() == QEvent::FocusOut) {
            keepTickedButtonTheTabStop(m_group);
        } else if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const int step = key->modifiers() == Qt::NoModifier ? stepOfArrow(key->key()) : 0;
            if (step != 0) {
                moveFrom(static_cast<QAbstractButton*>(watched), step);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void moveFrom(QAbstractButton* from, int step)
    {
        const QList<QAbstractButton*> buttons = m_group.buttons();
        const qsizetype count = buttons.size();
        const qsizetype start = buttons.indexOf(from);
        for (qsizetype i = 1; i < count; ++i) {
            // Adding count * count keeps the left side of % from going negative: with three
            // buttons, start 0, step -1 and i 1 it is (0 - 1 + 9) % 3 = 2, the last button.
            QAbstractButton* next = buttons[(start + step * i + count * count) % count];
            if (next->isEnabled() && next->isVisible()) {
                next->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                if (!next->isChecked())
                    next->click();
                return;
            }
        }
    }

    QButtonGroup& m_group;
};

}  // namespace

QButtonGroup* makeRadioGroup(const std::vector<QAbstractButton*>& buttons, QWidget* parent)
{
    auto* group = new QButtonGroup(parent);
    auto* keys = new RadioGroupKeys(*group);
    for (QAbstractButton* button : buttons) {
        group->addButton(button);
        button->installEventFilter(keys);
    }
    QObject::connect(group, &QButtonGroup::buttonToggled, group, [group] { keepTickedButtonTheTabStop(*group); });
    // Nothing has toggled yet, so the first policies are set directly.
    keepTickedButtonTheTabStop(*group);
    return group;
}

}  // namespace tk
