/*
 * Forwards the toolkit's spin-button calls to the SpinButtonWidget behind a window handle, which
 * it borrows and does not delete.
 */
#include "platform/toolkit/CSpinButtonCtrl.h"

#include "platform/toolkit/qt/SpinButtonWidget.h"

#include <QLineEdit>

namespace tk {

struct CSpinButtonCtrl::Impl {
    SpinButtonWidget* control;
};

// Precondition: control is a SpinButtonWidget, since the forwarding methods use the cast's result
// directly.
CSpinButtonCtrl::CSpinButtonCtrl(WindowHandle control)
    : m_impl(std::make_unique<Impl>(Impl{qobject_cast<SpinButtonWidget*>(control)}))
{}

// Defined here, where Impl is complete, so that it can be destroyed.
CSpinButtonCtrl::~CSpinButtonCtrl() = default;

void CSpinButtonCtrl::SetRange(short lower, short upper)
{
    m_impl->control->SetRange(lower, upper);
}

int CSpinButtonCtrl::SetPos(int pos)
{
    return m_impl->control->SetPos(pos);
}

int CSpinButtonCtrl::GetPos()
{
    return m_impl->control->GetPos();
}

WindowHandle CSpinButtonCtrl::GetSafeHwnd() const
{
    return m_impl->control;
}

WindowHandle CSpinButtonCtrl::GetBuddy() const
{
    return m_impl->control->GetBuddy();
}

}  // namespace tk
