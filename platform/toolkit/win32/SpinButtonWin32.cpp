#include "platform/toolkit/win32/Win32.h"

#include "platform/toolkit/CSpinButtonCtrl.h"

#include <algorithm>

namespace tk {

struct CSpinButtonCtrl::Impl {
    HWND control;
};

CSpinButtonCtrl::CSpinButtonCtrl(WindowHandle control) : m_impl(std::make_unique<Impl>(Impl{control})) {}

CSpinButtonCtrl::~CSpinButtonCtrl() = default;

void CSpinButtonCtrl::SetRange(short lower, short upper)
{
    SendMessageW(m_impl->control, UDM_SETRANGE32, static_cast<WPARAM>(lower), static_cast<LPARAM>(upper));
}

int CSpinButtonCtrl::SetPos(int pos)
{
    // The limit is applied here, not left to the control: not every version
    // of it keeps a position it is given inside the range.
    int lower = 0;
    int upper = 0;
    SendMessageW(m_impl->control, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
    const int low16 = static_cast<short>(pos & 0xFFFF);
    const int limited = std::clamp(low16, std::min(lower, upper), std::max(lower, upper));
    return static_cast<int>(SendMessageW(m_impl->control, UDM_SETPOS32, 0, static_cast<LPARAM>(limited)));
}

int CSpinButtonCtrl::GetPos()
{
    return static_cast<int>(SendMessageW(m_impl->control, UDM_GETPOS32, 0, 0));
}

WindowHandle CSpinButtonCtrl::GetSafeHwnd() const
{
    return m_impl->control;
}

WindowHandle CSpinButtonCtrl::GetBuddy() const
{
    return reinterpret_cast<HWND>(SendMessageW(m_impl->control, UDM_GETBUDDY, 0, 0));
}

}  // namespace tk
