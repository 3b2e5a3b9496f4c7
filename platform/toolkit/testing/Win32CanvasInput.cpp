// A person's input to a canvas window, as Windows delivers it.
#include "platform/toolkit/win32/Win32.h"

#include "platform/toolkit/testing/CanvasInput.h"

#include <vector>

namespace tk::testing {
namespace {

// The messages for one button's press and release, and the flag that mouse messages carry in
// wParam while it is down.
struct ButtonMessages {
    UINT down, up;
    WPARAM held;
};

ButtonMessages messagesOf(PointerButton button)
{
    switch (button) {
    case PointerLeft:
        return {WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON};
    case PointerMiddle:
        return {WM_MBUTTONDOWN, WM_MBUTTONUP, MK_MBUTTON};
    case PointerRight:
        return {WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON};
    }
    // WM_NULL is a message that windows ignore, so an unlisted button presses and releases
    // nothing.
    return {WM_NULL, WM_NULL, 0};
}

std::vector<HWND> buttonsOf(HWND window)
{
    std::vector<HWND> buttons;
    // Visits direct children only, in Z order, and clickCanvasButton's index is a place in that
    // order.
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (win32::isOfClass(child, L"Button"))
            buttons.push_back(child);
    }
    return buttons;
}

}  // namespace

void dragOnCanvas(CanvasWindow& window, PointerButton button, int fromX, int fromY, int toX, int toY)
{
    HWND canvas = window.canvasHandle();
    const ButtonMessages messages = messagesOf(button);
    // Each send returns once the canvas has handled the message. Positions are in client
    // coordinates, and the release carries 0 because the button is no longer held.
    SendMessageW(canvas, messages.down, messages.held, MAKELPARAM(fromX, fromY));
    SendMessageW(canvas, WM_MOUSEMOVE, messages.held, MAKELPARAM(toX, toY));
    SendMessageW(canvas, messages.up, 0, MAKELPARAM(toX, toY));
}

void turnWheelOnCanvas(CanvasWindow& window, int x, int y, int angle)
{
    HWND canvas = window.canvasHandle();
    POINT screen{x, y};
    // Unlike the button messages, WM_MOUSEWHEEL carries its position in screen coordinates.
    ClientToScreen(canvas, &screen);
    // The turn is the high word, with no keys held in the low one. A negative angle survives the
    // 16 bits: -120 travels as 0xFF88 and reads as -120 again when taken as a signed short.
    SendMessageW(canvas, WM_MOUSEWHEEL, MAKEWPARAM(0, angle), MAKELPARAM(screen.x, screen.y));
}

void pressCanvasKey(CanvasWindow& window, int key)
{
    // Sent straight to the canvas, past the message loop, so no TranslateMessage makes a WM_CHAR
    // of it.
    SendMessageW(window.canvasHandle(), WM_KEYDOWN, static_cast<WPARAM>(key), 0);
}

void typeEscapeLater(CanvasWindow& window)
{
    // Posted rather than sent, so that the keys pass through whatever the window's loop does with
    // a message before dispatching it.
    PostMessageW(window.canvasHandle(), WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageW(window.canvasHandle(), WM_KEYUP, VK_ESCAPE, 0);
}

void clickCanvasButton(CanvasWindow& window, int index)
{
    const std::vector<HWND> buttons = buttonsOf(window.GetSafeHwnd());
    if (index < static_cast<int>(buttons.size()))
        SendMessageW(buttons[static_cast<std::size_t>(index)], BM_CLICK, 0, 0);
}

void resizeWindowBy(CanvasWindow& window, int wider, int taller)
{
    RECT frame{};
    GetWindowRect(window.GetSafeHwnd(), &frame);
    // The flags make Windows ignore the null window and the zero position, so only the size
    // changes. It is the outer size, frame included.
    SetWindowPos(window.GetSafeHwnd(), nullptr, 0, 0, frame.right - frame.left + wider,
                 frame.bottom - frame.top + taller, SWP_NOMOVE | SWP_NOZORDER);
}

StandardCursor cursorOverCanvas(CanvasWindow& window)
{
    HWND canvas = window.canvasHandle();
    // GetCursor tells only which cursor was set last, so the canvas is first made to choose one,
    // as for a pointer moving over its client area.
    SendMessageW(canvas, WM_SETCURSOR, reinterpret_cast<WPARAM>(canvas), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    return GetCursor() == win32::waitCursor() ? StandardCursor::IDC_WAIT : StandardCursor::IDC_ARROW;
}

bool canvasHasFocus(CanvasWindow& window)
{
    // GetFocus knows only the calling thread's windows, so call this on the thread that owns the
    // canvas.
    return GetFocus() == window.canvasHandle();
}

bool showsIcon(CanvasWindow& window, const Icon& icon)
{
    const auto shown = reinterpret_cast<HICON>(SendMessageW(window.GetSafeHwnd(), WM_GETICON, ICON_SMALL, 0));
    // Compares handles, not pixels: a copy of the same picture does not match. The null check
    // keeps a missing icon from matching an empty one.
    return shown != nullptr && shown == icon.small;
}

bool isModalOver(CanvasWindow& window, WindowHandle owner)
{
    // Being owned is not enough: the owner must also be disabled, which is what keeps input from
    // it.
    return GetWindow(window.GetSafeHwnd(), GW_OWNER) == owner && !IsWindowEnabled(owner);
}

bool takesInput(WindowHandle window)
{
    return IsWindowEnabled(window) != FALSE;
}

void processEventsUntil(const std::function<bool()>& done)
{
    MSG message{};
    // The wait also ends when nextMessage returns false, so done may still be false on return.
    while (!done() && win32::nextMessage(message)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

}  // namespace tk::testing
