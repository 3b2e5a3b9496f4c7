#include "platform/toolkit/win32/Win32.h"

#include "platform/toolkit/CDialog.h"
#include "platform/toolkit/CSpinButtonCtrl.h"
#include "platform/toolkit/Cursors.h"
#include "platform/toolkit/DialogTemplate.h"
#include "platform/toolkit/MessageBox.h"
#include "platform/toolkit/OpenDialogs.h"
#include "platform/toolkit/ProgramResources.h"
#include "platform/toolkit/ToolTipWidth.h"
#include "platform/toolkit/WindowWatch.h"
#include "platform/toolkit/win32/ControlHitTest.h"
#include "platform/toolkit/win32/DialogTemplateWin32.h"
#include "platform/toolkit/win32/PictureScaling.h"
#include "platform/toolkit/win32/QuietToolTips.h"
#include "platform/toolkit/win32/StaticTextFit.h"

#include <algorithm>
#include <vector>

namespace tk {
namespace {

// Posted when the dialog has been shown, so that the shown hook runs inside
// the modal loop.
constexpr UINT SHOWN_MESSAGE = WM_APP + 1;

// A mouse message of the dialog's procedure as the message loop had it.
MSG mouseMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG mouse{};
    mouse.hwnd = window;
    mouse.message = message;
    mouse.wParam = wParam;
    mouse.lParam = lParam;
    mouse.time = static_cast<DWORD>(GetMessageTime());
    mouse.pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    ClientToScreen(window, &mouse.pt);
    return mouse;
}

// What a control shows of its state: a change of any of it repaints it.
struct ControlLook {
    HWND control;
    bool enabled;
    bool visible;
    LRESULT check;  // of a button; 0 for other controls
    std::wstring text;
    bool pendingRepaint;  // not part of the look
    bool operator==(const ControlLook& other) const
    {
        return control == other.control && enabled == other.enabled && visible == other.visible &&
               check == other.check && text == other.text;
    }
};

std::vector<ControlLook> looksOf(HWND dialog)
{
    std::vector<ControlLook> looks;
    for (HWND control = GetWindow(dialog, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT)) {
        std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
        text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
        const LRESULT check = win32::isOfClass(control, L"Button") ? SendMessageW(control, BM_GETCHECK, 0, 0) : 0;
        looks.push_back({control, IsWindowEnabled(control) != FALSE,
                         (GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE) != 0, check, std::move(text),
                         GetUpdateRect(control, nullptr, FALSE) != FALSE});
    }
    return looks;
}

// The dialog's client area that the controls of before and after whose look
// differs cover, and those with a repaint still to come.
RECT changedArea(HWND dialog, const std::vector<ControlLook>& before, const std::vector<ControlLook>& after)
{
    RECT area{};
    for (const ControlLook& look : after) {
        const auto was = std::find_if(before.begin(), before.end(),
                                      [&](const ControlLook& old) { return old.control == look.control; });
        if (was != before.end() && *was == look && !was->pendingRepaint)
            continue;
        RECT bounds{};
        GetWindowRect(look.control, &bounds);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&bounds), 2);
        UnionRect(&area, &area, &bounds);
    }
    return area;
}

// A window's update region, kept as a region of its own.
class PendingRepaint {
public:
    explicit PendingRepaint(HWND window) : m_region(CreateRectRgn(0, 0, 0, 0))
    {
        m_pending = m_region && GetUpdateRgn(window, m_region, FALSE) > NULLREGION;
    }
    ~PendingRepaint()
    {
        if (m_region)
            DeleteObject(m_region);
    }
    PendingRepaint(const PendingRepaint&) = delete;
    PendingRepaint& operator=(const PendingRepaint&) = delete;

    // Marks the region again, erased as a fresh update is.
    void restore(HWND window) const
    {
        if (m_pending)
            RedrawWindow(window, nullptr, m_region, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }

private:
    HRGN m_region;
    bool m_pending = false;
};

// Holds a window's drawing for its life, on every way out.
class RedrawHeld {
public:
    explicit RedrawHeld(HWND window) : m_window(window) { SendMessageW(m_window, WM_SETREDRAW, FALSE, 0); }
    ~RedrawHeld() { SendMessageW(m_window, WM_SETREDRAW, TRUE, 0); }
    RedrawHeld(const RedrawHeld&) = delete;
    RedrawHeld& operator=(const RedrawHeld&) = delete;

private:
    HWND m_window;
};

std::string textOf(HWND window)
{
    if (window == nullptr)
        return {};
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    const int length = GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(length));
    return win32::narrow(text);
}

TTTOOLINFOW toolFor(HWND dialog, HWND control)
{
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    // The tool tip watches the control's own messages while it is enabled.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = dialog;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = LPSTR_TEXTCALLBACKW;
    return tool;
}

// The tool tip looks for its tool in the window under the pointer, and the
// system's answer to that skips disabled windows: it is given the control
// under the pointer instead, disabled or not.
LRESULT CALLBACK toolTipProcedure(HWND toolTip, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR dialog)
{
    if (message == TTM_WINDOWFROMPOINT && lParam != 0) {
        if (HWND control = win32::controlAt(reinterpret_cast<HWND>(dialog), *reinterpret_cast<const POINT*>(lParam)))
            return reinterpret_cast<LRESULT>(control);
    }
    if (message == WM_NCDESTROY)
        RemoveWindowSubclass(toolTip, &toolTipProcedure, 0);
    return DefSubclassProc(toolTip, message, wParam, lParam);
}

HWND createToolTip(HWND dialog)
{
    HWND toolTip =
        CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, dialog, nullptr, win32::resourceModule(), nullptr);
    if (toolTip == nullptr)
        return nullptr;
    SetWindowSubclass(toolTip, &toolTipProcedure, 0, reinterpret_cast<DWORD_PTR>(dialog));
    SendMessageW(toolTip, TTM_SETMAXTIPWIDTH, 0, win32::scaledToDisplay(TOOL_TIP_WIDTH_AT_96_DPI, dialog));
    for (HWND control = GetWindow(dialog, GW_CHILD); control != nullptr; control = GetWindow(control, GW_HWNDNEXT)) {
        TTTOOLINFOW tool = toolFor(dialog, control);
        SendMessageW(toolTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    return toolTip;
}

// Whether a control of the dialog may show its text shortened, which its
// tooltip then shows whole, tooltips on or off.
bool mayShortenTexts(const DialogTemplate& layout)
{
    return std::any_of(layout.controls.begin(), layout.controls.end(), [](const ControlTemplate& control) {
        return control.kind == ControlKind::GroupBox ||
               (control.kind == ControlKind::StaticText && (control.style & StyleEndEllipsis) != 0);
    });
}

INT_PTR messageResult(HWND window, LRESULT result)
{
    SetWindowLongPtrW(window, DWLP_MSGRESULT, result);
    return TRUE;
}

}  // namespace

// What the Win32 toolkit keeps for an open dialog: its window, the tool tip
// and the up-down controls; and the dialog procedure, which hands the dialog
// manager's messages to the CDialog whose window it is.
struct CDialog::Impl {
    static INT_PTR CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static INT_PTR initialise(HWND window, CDialog& dialog);
    static INT_PTR systemCommand(CDialog& dialog, WPARAM wParam, LPARAM lParam);
    static INT_PTR notify(CDialog& dialog, NMHDR& header);

    void attachControls(const DialogTemplate& layout);
    void runModalLoop(const CDialog& dialog);
    void relayToToolTip(const MSG& message);
    void close();

    HWND window = nullptr;
    HWND toolTip = nullptr;
    bool wantsToolTip = false;  // tooltips on, or a text that may show shortened
    std::wstring toolTipText;   // kept while the tool tip shows it
    std::map<int, std::unique_ptr<CSpinButtonCtrl>> spinners;
    std::map<HWND, std::string> groupTitles;  // whole, where the box may show less
    bool sysCommandDone = false;
};

INT_PTR CALLBACK CDialog::Impl::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        return initialise(window, *reinterpret_cast<CDialog*>(lParam));
    auto* dialog = reinterpret_cast<CDialog*>(GetWindowLongPtrW(window, DWLP_USER));
    if (dialog == nullptr)
        return FALSE;
    switch (message) {
    case WM_COMMAND:
        if (HIWORD(wParam) != BN_CLICKED)
            return FALSE;
        dialog->onCommand(LOWORD(wParam));
        return TRUE;
    case WM_CLOSE:
        // Only a window with a system menu has a close box.
        if (dialog->hasSystemMenu())
            dialog->OnCancel();
        return TRUE;
    case WM_SYSCOMMAND:
        return systemCommand(*dialog, wParam, lParam);
    case WM_ENABLE:
        // A dialog disabled under a modal one speaks of none of its controls.
        if (dialog->m_impl->toolTip != nullptr)
            win32::quietToolTip(dialog->m_impl->toolTip, wParam == FALSE);
        return FALSE;
    case WM_NOTIFY:
        return notify(*dialog, *reinterpret_cast<NMHDR*>(lParam));
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        dialog->m_impl->relayToToolTip(mouseMessage(window, message, wParam, lParam));
        return FALSE;
    case WM_SETCURSOR:
        if (!waitCursorWanted())
            return FALSE;
        ::SetCursor(win32::waitCursor());
        return messageResult(window, TRUE);
    case SHOWN_MESSAGE:
        if (!dialog->m_ended)
            tellDialogShown(*dialog);
        return TRUE;
    default:
        return FALSE;
    }
}

INT_PTR CDialog::Impl::initialise(HWND window, CDialog& dialog)
{
    Impl& impl = *dialog.m_impl;
    SetWindowLongPtrW(window, DWLP_USER, reinterpret_cast<LONG_PTR>(&dialog));
    impl.window = window;
    win32::widenStaticsToTheirText(window);
    win32::scalePicturesToDisplay(window);
    impl.attachControls(*dialog.m_template);
    // TRUE lets the dialog manager focus the first Tab stop.
    const BOOL focusFirst = dialog.OnInitDialog() ? TRUE : FALSE;
    // The enabled controls' tools must exist before the pointer moves.
    impl.wantsToolTip = dialog.m_toolTipsEnabled || mayShortenTexts(*dialog.m_template);
    if (impl.wantsToolTip && impl.toolTip == nullptr)
        impl.toolTip = createToolTip(window);
    return focusFirst;
}

INT_PTR CDialog::Impl::systemCommand(CDialog& dialog, WPARAM wParam, LPARAM lParam)
{
    dialog.m_impl->sysCommandDone = true;
    dialog.OnSysCommand(static_cast<int>(wParam), static_cast<long>(lParam));
    // FALSE gives the command the window's default handling.
    return dialog.m_impl->sysCommandDone ? TRUE : FALSE;
}

INT_PTR CDialog::Impl::notify(CDialog& dialog, NMHDR& header)
{
    Impl& impl = *dialog.m_impl;
    if (header.hwndFrom != impl.toolTip || header.code != TTN_GETDISPINFOW)
        return FALSE;
    auto& info = reinterpret_cast<NMTTDISPINFOW&>(header);
    impl.toolTipText = win32::widen(dialog.toolTipText(GetDlgCtrlID(reinterpret_cast<HWND>(header.idFrom))));
    info.lpszText = impl.toolTipText.data();
    return TRUE;
}

CDialog::CDialog(int templateId, CDialog* parent)
    : m_template(findDialogTemplate(templateId)), m_pParentWnd(parent), m_impl(std::make_unique<Impl>())
{}

CDialog::~CDialog()
{
    if (m_impl->window) {
        removeOpenDialog(*this);
        DestroyWindow(m_impl->window);
    }
}

WindowHandle CDialog::GetSafeHwnd() const
{
    return m_impl->window;
}

int CDialog::DoModal()
{
    if (m_template == nullptr || m_impl->window)
        return -1;
    HWND owner = m_pParentWnd && m_pParentWnd->isOpen() ? m_pParentWnd->GetSafeHwnd()
                 : innermostOpenDialog()                ? innermostOpenDialog()->GetSafeHwnd()
                                                        : nullptr;
    const std::vector<std::uint16_t> layout = win32::buildDialogTemplate(*m_template);
    m_ended = false;
    m_result = IDCANCEL;
    pushOpenDialog(*this);
    HWND window = CreateDialogIndirectParamW(win32::resourceModule(), reinterpret_cast<LPCDLGTEMPLATEW>(layout.data()),
                                             owner, &Impl::procedure, reinterpret_cast<LPARAM>(this));
    if (window == nullptr) {
        removeOpenDialog(*this);
        m_impl->window = nullptr;
        return -1;
    }
    if (!m_ended) {
        const ModalCursorScope arrow;
        if (owner)
            win32::centreOver(window, owner);
        if (owner)
            ::EnableWindow(owner, FALSE);
        m_impl->runModalLoop(*this);
        // The owner is enabled before this window goes, so that it becomes
        // the active window again.
        if (owner)
            ::EnableWindow(owner, TRUE);
    }
    removeOpenDialog(*this);
    DestroyWindow(window);
    m_impl->close();
    return m_result;
}

void CDialog::Impl::runModalLoop(const CDialog& dialog)
{
    ShowWindow(window, SW_SHOWNORMAL);
    PostMessageW(window, SHOWN_MESSAGE, 0, 0);
    MSG message{};
    while (!dialog.m_ended && win32::nextMessage(message)) {
        if (!IsDialogMessageW(window, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

void CDialog::Impl::attachControls(const DialogTemplate& layout)
{
    for (const ControlTemplate& control : layout.controls) {
        if (control.kind == ControlKind::UpDown && control.id > 0)
            spinners[control.id] = std::make_unique<CSpinButtonCtrl>(::GetDlgItem(window, control.id));
    }
}

void CDialog::Impl::relayToToolTip(const MSG& message)
{
    if (!wantsToolTip || !window)
        return;
    if (toolTip == nullptr && (toolTip = createToolTip(window)) == nullptr)
        return;
    // The pointer's messages over a disabled control arrive here, at the
    // dialog: they are handed on as the control's own, as the tool tip takes
    // those of the enabled controls itself. So do those over a group box,
    // which lets the pointer through; it speaks only over its title.
    HWND control = win32::controlAt(window, message.pt);
    if (control != nullptr && win32::isGroupBox(control)) {
        POINT inBox = message.pt;
        ScreenToClient(control, &inBox);
        if (inBox.y >= win32::lineHeightOf(control))
            control = nullptr;
    }
    if (control == nullptr)
        control = window;
    MSG relayed = message;
    relayed.hwnd = control;
    POINT point = message.pt;
    ScreenToClient(control, &point);
    relayed.lParam = MAKELPARAM(point.x, point.y);
    SendMessageW(toolTip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
}

void CDialog::Impl::close()
{
    window = nullptr;
    toolTip = nullptr;
    spinners.clear();
    groupTitles.clear();
}

void CDialog::EndDialog(int result)
{
    m_result = result;
    m_ended = true;
    if (m_impl->window)
        PostMessageW(m_impl->window, WM_NULL, 0, 0);
}

WindowHandle CDialog::GetDlgItem(int id) const
{
    return m_impl->window ? ::GetDlgItem(m_impl->window, id) : nullptr;
}

CSpinButtonCtrl* CDialog::getSpinButton(int id) const
{
    const auto found = m_impl->spinners.find(id);
    return found == m_impl->spinners.end() ? nullptr : found->second.get();
}

void CDialog::SetDlgItemText(int id, std::string_view text)
{
    HWND control = GetDlgItem(id);
    if (control == nullptr)
        return;
    std::string shown(text);
    if (win32::isGroupBox(control)) {
        m_impl->groupTitles[control] = shown;
        shown = win32::narrow(win32::groupTitleToFit(control, win32::widen(shown)));
    }
    if (win32::marksMnemonics(control))
        shown = win32::withLiteralAmpersands(shown);
    SetWindowTextW(control, win32::widen(shown).c_str());
}

std::string CDialog::GetDlgItemText(int id) const
{
    HWND control = GetDlgItem(id);
    if (const auto title = m_impl->groupTitles.find(control); title != m_impl->groupTitles.end())
        return title->second;
    const std::string shown = textOf(control);
    return control && win32::marksMnemonics(control) ? win32::withoutDoubledAmpersands(shown) : shown;
}

std::string CDialog::wholeTextWhereShortened(int id) const
{
    HWND control = GetDlgItem(id);
    if (control == nullptr)
        return {};
    if (win32::showsEllipsis(control))
        return textOf(control);
    const auto title = m_impl->groupTitles.find(control);
    if (title == m_impl->groupTitles.end())
        return {};
    return win32::withoutDoubledAmpersands(textOf(control)) == title->second ? std::string() : title->second;
}

void CDialog::EnableWindow(int id, bool enable)
{
    if (HWND control = GetDlgItem(id))
        ::EnableWindow(control, enable ? TRUE : FALSE);
}

bool CDialog::IsWindowEnabled(int id) const
{
    HWND control = GetDlgItem(id);
    return control != nullptr && ::IsWindowEnabled(control);
}

void CDialog::GotoDlgCtrl(int id)
{
    if (HWND control = GetDlgItem(id))
        SendMessageW(m_impl->window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
}

int CDialog::getFocusId() const
{
    HWND focus = GetFocus();
    if (!m_impl->window || focus == nullptr || !IsChild(m_impl->window, focus))
        return 0;
    return GetDlgCtrlID(focus);
}

void CDialog::selectAllAndFocus(int id)
{
    GotoDlgCtrl(id);
    if (HWND control = GetDlgItem(id))
        SendMessageW(control, EM_SETSEL, 0, -1);
}

void CDialog::CheckDlgButton(int id, bool checked)
{
    if (HWND control = GetDlgItem(id))
        SendMessageW(control, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool CDialog::IsDlgButtonChecked(int id) const
{
    HWND control = GetDlgItem(id);
    return control != nullptr && SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void CDialog::SetWindowText(std::string_view title)
{
    if (m_impl->window)
        SetWindowTextW(m_impl->window, win32::widen(title).c_str());
}

std::string CDialog::GetWindowText() const
{
    return textOf(m_impl->window);
}

void CDialog::SetIcon(const Icon& icon, bool bigIcon)
{
    if (m_impl->window)
        SendMessageW(m_impl->window, WM_SETICON, bigIcon ? ICON_BIG : ICON_SMALL,
                     reinterpret_cast<LPARAM>(bigIcon ? icon.large : icon.small));
}

void CDialog::Invalidate()
{
    if (m_impl->window)
        InvalidateRect(m_impl->window, nullptr, TRUE);
}

void CDialog::changeControlsTogether(const std::function<void()>& change)
{
    if (!m_impl->window) {
        change();
        return;
    }
    const std::vector<ControlLook> before = looksOf(m_impl->window);
    const PendingRepaint pending(m_impl->window);
    {
        const RedrawHeld held(m_impl->window);
        change();
    }
    // Holding the drawing drops the repaints that were due (the first one
    // of a dialog just shown, too), and while it was held the controls could
    // not mark themselves: what was due is marked again, and the changed
    // controls' area with the controls in it, without an erase of the
    // dialog's background under them. All of it is painted before this
    // returns: left to the message loop, each control would be painted by a
    // message of its own, and the screen could show the change half done
    // between two of them.
    pending.restore(m_impl->window);
    const RECT area = changedArea(m_impl->window, before, looksOf(m_impl->window));
    if (!IsRectEmpty(&area))
        RedrawWindow(m_impl->window, &area, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    RedrawWindow(m_impl->window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CDialog::appendSystemMenuSeparator()
{
    if (HMENU menu = m_impl->window ? GetSystemMenu(m_impl->window, FALSE) : nullptr)
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
}

void CDialog::appendSystemMenuItem(int command, std::string_view text)
{
    if (HMENU menu = m_impl->window ? GetSystemMenu(m_impl->window, FALSE) : nullptr)
        AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(command), win32::widen(text).c_str());
}

void CDialog::OnSysCommand(int, long)
{
    m_impl->sysCommandDone = false;
}

std::string windowTitle(WindowHandle window)
{
    return textOf(window);
}

}  // namespace tk
