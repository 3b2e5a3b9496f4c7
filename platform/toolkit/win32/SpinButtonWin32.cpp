#include "platform/toolkit/win32/Win32.h"

#include "platform/toolkit/CSpinButtonCtrl.h"

#include <algorithm>

namespace tk {

void CSpinButtonCtrl::SetRange(short lower, short upper)
{
    SendMessageW(m_hWnd, UDM_SETRANGE32, static_cast<WPARAM>(lower), static_cast<LPARAM>(upper));
}

int CSpinButtonCtrl::SetPos(int pos)
{
    // The limit is applied here, not left to the control: not every version
    // of it keeps a position it is given inside the range.
    int lower = 0;
    int upper = 0;
    SendMessageW(m_hWnd, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
    const int low16 = static_cast<short>(pos & 0xFFFF);
    const int limited = std::clamp(low16, std::min(lower, upper), std::max(lower, upper));
    return static_cast<int>(SendMessageW(m_hWnd, UDM_SETPOS32, 0, static_cast<LPARAM>(limited)));
}

int CSpinButtonCtrl::GetPos()
{
    return static_cast<int>(SendMessageW(m_hWnd, UDM_GETPOS32, 0, 0));
}

}  // namespace tk
