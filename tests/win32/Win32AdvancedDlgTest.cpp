// The Advanced dialog on the system's dialog manager: what only Windows
// paints.
#include "platform/toolkit/win32/Win32.h"

#include "core/t3d/PolyFlags.h"
#include "dialogs/resources/ResourceIds.h"
#include "dialogs/ui/CAdvancedDlg.h"
#include "dialogs/ui/FlagCheckboxes.h"
#include "platform/toolkit/MessageBox.h"
#include "tests/ui/AdvancedDlgChanges.h"
#include "tests/ui/DialogTestFolder.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

RECT boundsInDialog(HWND dialog, HWND control)
{
    RECT bounds{};
    GetWindowRect(control, &bounds);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&bounds), 2);
    return bounds;
}

bool overlap(const RECT& one, const RECT& other)
{
    RECT both{};
    return IntersectRect(&both, &one, &other) != FALSE;
}

// Counts the paints of a dialog's controls and the erases of its own
// background in its own paint (a control may have the dialog erase the
// part under the control, in the control's picture).
class PaintsSeen {
public:
    explicit PaintsSeen(HWND dialog) : m_dialog(dialog)
    {
        SetWindowSubclass(dialog, &procedure, 0, reinterpret_cast<DWORD_PTR>(this));
        for (HWND control = GetWindow(dialog, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT))
            SetWindowSubclass(control, &procedure, 0, reinterpret_cast<DWORD_PTR>(this));
    }
    ~PaintsSeen()
    {
        RemoveWindowSubclass(m_dialog, &procedure, 0);
        for (HWND control = GetWindow(m_dialog, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT))
            RemoveWindowSubclass(control, &procedure, 0);
    }
    PaintsSeen(const PaintsSeen&) = delete;
    PaintsSeen& operator=(const PaintsSeen&) = delete;

    int erasesOfDialog() const { return m_erases; }
    bool painted(int id) const { return m_painted.count(id) != 0; }
    const std::set<int>& paintedControls() const { return m_painted; }

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR self)
    {
        auto& seen = *reinterpret_cast<PaintsSeen*>(self);
        if (window == seen.m_dialog && message == WM_ERASEBKGND &&
            WindowFromDC(reinterpret_cast<HDC>(wParam)) == seen.m_dialog)
            ++seen.m_erases;
        if (window != seen.m_dialog && message == WM_PAINT)
            seen.m_painted.insert(GetDlgCtrlID(window));
        return DefSubclassProc(window, message, wParam, lParam);
    }

    HWND m_dialog;
    int m_erases = 0;
    std::set<int> m_painted;
};

// Handles the messages waiting for the dialog as its modal loop does,
// repaints included, until none is left.
void runUntilIdle(HWND dialog)
{
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (!IsDialogMessageW(dialog, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

ControlLook lookOf(HWND control)
{
    return {SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED, IsWindowEnabled(control) != FALSE};
}

// The look each watched control last drew: in its paint, or at once where a
// change of its state leaves it nothing to paint later.
class DrawnLooks {
public:
    DrawnLooks(HWND dialog, const std::vector<int>& ids) : m_dialog(dialog)
    {
        for (const int id : ids) {
            HWND control = GetDlgItem(dialog, id);
            SetWindowSubclass(control, &procedure, 0, reinterpret_cast<DWORD_PTR>(this));
            m_drawn[id] = lookOf(control);
        }
    }
    ~DrawnLooks()
    {
        for (const auto& [id, look] : m_drawn)
            RemoveWindowSubclass(GetDlgItem(m_dialog, id), &procedure, 0);
    }
    DrawnLooks(const DrawnLooks&) = delete;
    DrawnLooks& operator=(const DrawnLooks&) = delete;

    const ControlLooks& drawn() const { return m_drawn; }
    ControlLooks current() const
    {
        ControlLooks looks;
        for (const auto& [id, look] : m_drawn)
            looks[id] = lookOf(GetDlgItem(m_dialog, id));
        return looks;
    }

private:
    static LRESULT CALLBACK procedure(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                      DWORD_PTR self)
    {
        const LRESULT result = DefSubclassProc(control, message, wParam, lParam);
        const bool drewAtOnce = (message == BM_SETCHECK || message == WM_ENABLE) && IsWindowVisible(control) &&
                                GetUpdateRect(control, nullptr, FALSE) == FALSE;
        if (message == WM_PAINT || drewAtOnce)
            reinterpret_cast<DrawnLooks*>(self)->m_drawn[GetDlgCtrlID(control)] = lookOf(control);
        return result;
    }

    HWND m_dialog;
    ControlLooks m_drawn;
};

// A mouse event at a point of the screen: each one carries the point, so
// that the button acts where the pointer was moved to, whenever the move
// reaches the system.
INPUT mouseAt(POINT point, DWORD button)
{
    INPUT event{};
    event.type = INPUT_MOUSE;
    event.mi.dx = MulDiv(point.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    event.mi.dy = MulDiv(point.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    event.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | button;
    return event;
}

INPUT keyStroke(WORD key, DWORD flags)
{
    INPUT event{};
    event.type = INPUT_KEYBOARD;
    event.ki.wVk = key;
    event.ki.dwFlags = flags;
    return event;
}

// A person's input, through the system's own queue.
void send(HWND dialog, const ControlsChange& change)
{
    std::vector<INPUT> events;
    if (change.key) {
        const WORD key = *change.key == tk::testing::Key::Up ? VK_UP : VK_DOWN;
        events = {keyStroke(key, 0), keyStroke(key, KEYEVENTF_KEYUP)};
    } else {
        RECT bounds{};
        GetWindowRect(GetDlgItem(dialog, change.clickedId), &bounds);
        const POINT centre{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
        events = {mouseAt(centre, 0), mouseAt(centre, MOUSEEVENTF_LEFTDOWN), mouseAt(centre, MOUSEEVENTF_LEFTUP)};
    }
    SendInput(static_cast<UINT>(events.size()), events.data(), sizeof(INPUT));
}

// Runs the dialog's messages as its modal loop does until the queue is
// empty with the radio button ticked, or for at most ten seconds; returns
// the looks drawn after each message, where the system may show the window.
std::vector<ControlLooks> framesUntilTicked(HWND dialog, int radioId, const DrawnLooks& looks)
{
    std::vector<ControlLooks> frames;
    const DWORD end = GetTickCount() + 10000;
    MSG message{};
    while (GetTickCount() < end) {
        if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (!IsDialogMessageW(dialog, &message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
            frames.push_back(looks.drawn());
        } else if (IsDlgButtonChecked(dialog, radioId) == BST_CHECKED) {
            break;
        } else {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        }
    }
    return frames;
}

using Win32AdvancedDlgTest = DialogTestFolder;

// Marking the whole dialog for a repaint erased it under its controls: it
// went blank for a moment each time the 31 flag boxes changed together.
TEST_F(Win32AdvancedDlgTest, SwitchingTheFlagModeRepaintsOnlyTheFlagControlsWithoutErasingTheDialog)
{
    script.then([](tk::CDialog& open) {
        HWND dialog = open.GetSafeHwnd();
        RECT flagArea = boundsInDialog(dialog, open.GetDlgItem(res::IDC_DERIVE_FLAGS));
        const RECT custom = boundsInDialog(dialog, open.GetDlgItem(res::IDC_CUSTOM_FLAGS));
        UnionRect(&flagArea, &flagArea, &custom);
        for (std::size_t row = 0; row < POLY_FLAG_COUNT; ++row) {
            const RECT box = boundsInDialog(dialog, open.GetDlgItem(flagCheckboxId(row)));
            UnionRect(&flagArea, &flagArea, &box);
        }
        for (const int mode : {res::IDC_CUSTOM_FLAGS, res::IDC_DERIVE_FLAGS}) {
            // The focus there first: the default button's frame, which a
            // focus move redraws, is no part of the change.
            open.GotoDlgCtrl(mode);
            RedrawWindow(dialog, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            const PaintsSeen paints(dialog);
            tk::testing::click(open, mode);
            runUntilIdle(dialog);
            EXPECT_EQ(paints.erasesOfDialog(), 0) << mode;
            for (std::size_t row = 0; row < POLY_FLAG_COUNT; ++row)
                EXPECT_TRUE(paints.painted(flagCheckboxId(row))) << mode << " row " << row;
            for (const int option : {res::IDC_LENIENT, res::IDC_MAP})
                EXPECT_FALSE(paints.painted(option)) << mode << " " << option;
            for (const int id : paints.paintedControls())
                EXPECT_TRUE(overlap(boundsInDialog(dialog, GetDlgItem(dialog, id)), flagArea)) << mode << " " << id;
        }
        open.EndDialog(tk::IDCANCEL);
    });
    CAdvancedDlg dialog;
    dialog.runModal();
    expectScriptPlayed();
}

// Holding the drawing dropped the repaints that were due: a mode clicked
// before the dialog's first paint left every unchanged control unpainted.
TEST_F(Win32AdvancedDlgTest, ARepaintThatWasDueBeforeTheModeSwitchStillComes)
{
    script.then([](tk::CDialog& open) {
        HWND dialog = open.GetSafeHwnd();
        const PaintsSeen paints(dialog);
        RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        tk::testing::click(open, res::IDC_CUSTOM_FLAGS);
        runUntilIdle(dialog);
        EXPECT_GT(paints.erasesOfDialog(), 0);
        EXPECT_TRUE(paints.painted(res::IDC_LENIENT));
        open.EndDialog(tk::IDCANCEL);
    });
    CAdvancedDlg dialog;
    dialog.runModal();
    expectScriptPlayed();
}

// The screen showed a mode switch in steps: some flag rows enabled and
// others not, and a moment with neither flag mode ticked, as each control
// was painted by a message of its own after the click. So did a
// combination box tick its members one by one.
TEST_F(Win32AdvancedDlgTest, AModeSwitchOrACombinationIsShownAsOneChange)
{
    script.then([](tk::CDialog& open) {
        HWND dialog = open.GetSafeHwnd();
        SetForegroundWindow(dialog);
        // The pointer goes back where it was: resting on a control it
        // would bring up a tooltip in the tests after this one.
        POINT pointer{};
        GetCursorPos(&pointer);
        for (const ControlsChange& change : advancedDialogChanges()) {
            open.GotoDlgCtrl(change.focusedId);
            RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            const DrawnLooks looks(dialog, change.watched);
            const ControlLooks before = looks.current();
            send(dialog, change);
            const std::vector<ControlLooks> frames = framesUntilTicked(dialog, change.tickedId, looks);
            ASSERT_TRUE(open.IsDlgButtonChecked(change.tickedId)) << change.what;
            expectShownAsOneChange(change, before, looks.current(), looks.drawn(), frames);
        }
        SetCursorPos(pointer.x, pointer.y);
        open.EndDialog(tk::IDCANCEL);
    });
    CAdvancedDlg dialog;
    dialog.runModal();
    expectScriptPlayed();
}

}  // namespace
