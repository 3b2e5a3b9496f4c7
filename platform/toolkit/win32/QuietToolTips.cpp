#include "platform/toolkit/win32/QuietToolTips.h"

namespace tk::win32 {

void quietToolTip(HWND toolTip, bool quiet)
{
    if (quiet)
        SendMessageW(toolTip, TTM_POP, 0, 0);
    SendMessageW(toolTip, TTM_ACTIVATE, quiet ? FALSE : TRUE, 0);
}

ToolTipsQuiet::ToolTipsQuiet()
{
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM found) {
            if (isOfClass(window, TOOLTIPS_CLASSW))
                reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&m_toolTips));
    for (HWND toolTip : m_toolTips)
        quietToolTip(toolTip, true);
}

ToolTipsQuiet::~ToolTipsQuiet()
{
    for (HWND toolTip : m_toolTips) {
        HWND dialog = GetWindow(toolTip, GW_OWNER);
        if (IsWindow(toolTip) && dialog != nullptr && IsWindowEnabled(dialog))
            quietToolTip(toolTip, false);
    }
}

}  // namespace tk::win32
