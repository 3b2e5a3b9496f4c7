/*
 * Finds the control under a screen point by walking the dialog's children from the top of the
 * z-order down.
 */
#include "platform/toolkit/win32/ControlHitTest.h"

namespace tk::win32 {
namespace {

bool contains(HWND control, POINT screen)
{
    RECT bounds{};
    GetWindowRect(control, &bounds);
    return PtInRect(&bounds, screen) != FALSE;
}

}  // namespace

HWND controlAt(HWND dialog, POINT screen)
{
    HWND frame = nullptr;
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child) || !contains(child, screen))
            continue;
        if (!isGroupBox(child))
            return child;
        // Kept only as a fallback, since a control inside the frame may come later in the walk.
        if (frame == nullptr)
            frame = child;
    }
    return frame;
}

}  // namespace tk::win32
