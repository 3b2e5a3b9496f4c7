#pragma once

#include "platform/toolkit/DialogTemplate.h"
#include "platform/toolkit/DialogUnits.h"

class QWidget;

namespace tk {

// Creates the Qt widget of one template control inside parent, placed and
// styled as the template says. Up-down controls are attached to their buddy
// by the caller, which knows the order of the controls.
// Precondition: parent is the dialog window.
QWidget* createControl(const ControlTemplate& control, QWidget* parent, DialogBaseUnits units);

// Whether Tab stops at a control of this template entry.
bool isTabStop(const ControlTemplate& control);

}  // namespace tk
