// A person's input to controls, as Windows delivers it: through the dialog
// manager, so Tab, Enter, Escape and the edits' own rules apply.
#include "platform/toolkit/win32/Win32.h"

#include "platform/toolkit/CDialog.h"
#include "platform/toolkit/testing/DialogScript.h"
#include "platform/toolkit/win32/ControlHitTest.h"
#include "platform/toolkit/win32/StaticTextFit.h"

namespace tk::testing {
namespace {

// Handles one input message as the modal loop would, at once.
void deliver(CDialog& dialog, HWND target, UINT message, WPARAM wParam)
{
    MSG input{};
    input.hwnd = target;
    input.message = message;
    input.wParam = wParam;
    input.time = GetTickCount();
    GetCursorPos(&input.pt);
    if (!IsDialogMessageW(dialog.GetSafeHwnd(), &input))
        DispatchMessageW(&input);
}

}  // namespace

void click(CDialog& dialog, int controlId)
{
    HWND button = dialog.GetDlgItem(controlId);
    if (button != nullptr && IsWindowEnabled(button))
        SendMessageW(button, BM_CLICK, 0, 0);
}

void type(CDialog& dialog, int controlId, const char* text)
{
    HWND edit = dialog.GetDlgItem(controlId);
    if (edit == nullptr)
        return;
    dialog.GotoDlgCtrl(controlId);
    // Typing replaces the selection, the whole text here, also by nothing.
    SendMessageW(edit, EM_SETSEL, 0, -1);
    SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L""));
    for (wchar_t c : win32::widen(text))
        deliver(dialog, edit, WM_CHAR, c);
}

void pressKey(CDialog& dialog, int controlId, int key)
{
    HWND control = dialog.GetDlgItem(controlId);
    if (control == nullptr)
        return;
    deliver(dialog, control, WM_KEYDOWN, static_cast<WPARAM>(key));
    if (dialog.isOpen())
        deliver(dialog, control, WM_KEYUP, static_cast<WPARAM>(key));
}

void pressKey(CDialog& dialog, int controlId, Key key)
{
    switch (key) {
    case Key::Escape:
        return pressKey(dialog, controlId, VK_ESCAPE);
    case Key::Return:
        return pressKey(dialog, controlId, VK_RETURN);
    case Key::Up:
        return pressKey(dialog, controlId, VK_UP);
    case Key::Down:
        return pressKey(dialog, controlId, VK_DOWN);
    }
}

void pressCloseBox(CDialog& dialog)
{
    if (HWND window = dialog.GetSafeHwnd())
        SendMessageW(window, WM_CLOSE, 0, 0);
}

std::string hoverToolTip(CDialog& dialog, int controlId)
{
    // The control the dialog's tool tip speaks of under the pointer, found
    // as the dialog finds it for every mouse message.
    HWND control = dialog.GetDlgItem(controlId);
    if (control == nullptr)
        return {};
    RECT bounds{};
    GetWindowRect(control, &bounds);
    // A group box speaks over its title, which starts a little in from its
    // left end.
    const int lineHeight = win32::lineHeightOf(control);
    const POINT at = win32::isGroupBox(control)
                         ? POINT{bounds.left + 2 * lineHeight, bounds.top + lineHeight / 2}
                         : POINT{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
    HWND found = win32::controlAt(dialog.GetSafeHwnd(), at);
    return found ? dialog.toolTipText(GetDlgCtrlID(found)) : std::string();
}

}  // namespace tk::testing
