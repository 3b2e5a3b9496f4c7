#pragma once

#include "platform/toolkit/win32/Win32.h"

#include <vector>

namespace tk::win32 {

// Takes down the tool tip that shows and keeps it from showing while quiet,
// or lets it show again.
void quietToolTip(HWND toolTip, bool quiet);

// While it lives, no tool tip of the thread's windows shows. Made around a
// message box or a file dialog, which cover the program's dialogs whether or
// not they disable them; afterwards the tool tips of the dialogs that are
// enabled show again.
class ToolTipsQuiet {
public:
    ToolTipsQuiet();
    ~ToolTipsQuiet();
    ToolTipsQuiet(const ToolTipsQuiet&) = delete;
    ToolTipsQuiet& operator=(const ToolTipsQuiet&) = delete;

private:
    std::vector<HWND> m_toolTips;
};

}  // namespace tk::win32
