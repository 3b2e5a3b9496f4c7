#pragma once

#include <vector>

class QAbstractButton;
class QButtonGroup;
class QWidget;

namespace tk {

// Makes the buttons, in Tab order, one exclusive radio group owned by
// parent, that the keyboard treats as one stop: Tab enters the group at its
// ticked button (the first one while none is ticked), and the arrow keys move
// to the next or previous enabled button of the group, wrapping around, and
// tick it as a click would.
// Precondition: buttons is not empty and its buttons outlive parent's group.
QButtonGroup* makeRadioGroup(const std::vector<QAbstractButton*>& buttons, QWidget* parent);

}  // namespace tk
