// The Advanced dialog on the system's dialog manager: what only Windows
// paints.
#include "platform/toolkit/win32/Win32.h"

#include "core/t3d/PolyFlags.h"
#include "dialogs/resources/ResourceIds.h"
#include "dialogs/ui/CAdvancedDlg.h"
#include "dialogs/ui/FlagCheckboxes.h"
#include "platform/toolkit/MessageBox.h"
#include "tests/ui/DialogTestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <set>
#include <string>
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

// What a control shows of a mode switch: its tick and whether it is enabled.
struct Look {
    LRESULT check;
    bool enabled;
    bool operator==(const Look&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Look& look)
{
    return out << (look.check == BST_CHECKED ? "ticked" : "clear") << (look.enabled ? "" : " disabled");
}

Look lookOf(HWND control)
{
    return {SendMessageW(control, BM_GETCHECK, 0, 0), IsWindowEnabled(control) != FALSE};
}

using Looks = std::map<int, Look>;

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

    const Looks& drawn() const { return m_drawn; }
    Looks current() const
    {
        Looks looks;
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
    Looks m_drawn;
};

// A person's input, through the system's own queue: a click on a control
// or a key pressed where the focus is.
struct Input {
    int clickedId;  // 0 for a key
    WORD key;
};

void send(HWND dialog, const Input& input)
{
    std::vector<INPUT> events(2);
    if (input.clickedId != 0) {
        RECT bounds{};
        GetWindowRect(GetDlgItem(dialog, input.clickedId), &bounds);
        SetCursorPos((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
        events[0].type = events[1].type = INPUT_MOUSE;
        events[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        events[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    } else {
        events[0].type = events[1].type = INPUT_KEYBOARD;
        events[0].ki.wVk = events[1].ki.wVk = input.key;
        events[1].ki.dwFlags = KEYEVENTF_KEYUP;
    }
    SendInput(static_cast<UINT>(events.size()), events.data(), sizeof(INPUT));
}

// Runs the dialog's messages as its modal loop does until the queue is
// empty with the radio button ticked, or for at most ten seconds; returns
// the looks drawn after each message, where the system may show the window.
std::vector<Looks> framesUntilTicked(HWND dialog, int radioId, const DrawnLooks& looks)
{
    std::vector<Looks> frames;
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

// The controls whose look in frame differs from the one before.
std::string changedIn(const Looks& frame, const Looks& before)
{
    std::string ids;
    for (const auto& [id, look] : frame) {
        if (look != before.at(id))
            ids.append(" ").append(std::to_string(id));
    }
    return ids;
}

std::vector<int> idsFromTo(int first, int last)
{
    std::vector<int> ids;
    for (int id = first; id <= last; ++id)
        ids.push_back(id);
    return ids;
}

// An input that changes several controls: all of them are watched.
struct Change {
    const char* what;
    int focusedId;  // where the focus is before the input
    Input input;
    int tickedId;  // the button ticked after it
    const std::vector<int>* watched;
};

using Win32AdvancedDlgTest = DialogTestFolder;

// Marking the whole dialog for a repaint erased it under its controls: it
// went blank for a moment each time the 31 flag boxes changed together.
TEST_F(Win32AdvancedDlgTest, SwitchingTheFlagModeRepaintsOnlyTheFlagControlsWithoutErasingTheDialog)
{
    script.then([](tk::CDialog& open) {
        HWND dialog = open.GetSafeHwnd();
        RECT flagArea = boundsInDialog(dialog, open.GetDlgItem(Res::IDC_DERIVE_FLAGS));
        const RECT custom = boundsInDialog(dialog, open.GetDlgItem(Res::IDC_CUSTOM_FLAGS));
        UnionRect(&flagArea, &flagArea, &custom);
        for (std::size_t row = 0; row < POLY_FLAG_COUNT; ++row) {
            const RECT box = boundsInDialog(dialog, open.GetDlgItem(flagCheckboxId(row)));
            UnionRect(&flagArea, &flagArea, &box);
        }
        for (const int mode : {Res::IDC_CUSTOM_FLAGS, Res::IDC_DERIVE_FLAGS}) {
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
            for (const int option : {Res::IDC_LENIENT, Res::IDC_MAP})
                EXPECT_FALSE(paints.painted(option)) << mode << " " << option;
            for (const int id : paints.paintedControls())
                EXPECT_TRUE(overlap(boundsInDialog(dialog, GetDlgItem(dialog, id)), flagArea)) << mode << " " << id;
        }
        open.EndDialog(tk::IDCANCEL);
    });
    CAdvancedDlg dialog;
    dialog.RunModal();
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
        tk::testing::click(open, Res::IDC_CUSTOM_FLAGS);
        runUntilIdle(dialog);
        EXPECT_GT(paints.erasesOfDialog(), 0);
        EXPECT_TRUE(paints.painted(Res::IDC_LENIENT));
        open.EndDialog(tk::IDCANCEL);
    });
    CAdvancedDlg dialog;
    dialog.RunModal();
    expectScriptPlayed();
}

// The screen showed a mode switch in steps: some flag rows enabled and
// others not, and a moment with neither flag mode ticked, as each control
// was painted by a message of its own after the click. So did a
// combination box tick its members one by one.
TEST_F(Win32AdvancedDlgTest, AModeSwitchOrACombinationIsShownAsOneChange)
{
    const std::vector<int> flagControls = [] {
        std::vector<int> ids = idsFromTo(Res::IDC_DERIVE_FLAGS, Res::IDC_CUSTOM_FLAGS);
        for (std::size_t row = 0; row < POLY_FLAG_COUNT; ++row)
            ids.push_back(flagCheckboxId(row));
        return ids;
    }();
    const std::vector<int> sizeControls = {Res::IDC_ASSUME_256,   Res::IDC_PROMPT_SIZE, Res::IDC_CUSTOM_SIZE,
                                           Res::IDC_HEIGHT,       Res::IDC_WIDTH,       Res::IDC_CUSTOM_SIZE_BOX,
                                           Res::IDC_HEIGHT_LABEL, Res::IDC_WIDTH_LABEL};
    using Res::IDC_CUSTOM_FLAGS, Res::IDC_DERIVE_FLAGS, Res::IDC_ASSUME_256, Res::IDC_PROMPT_SIZE, Res::IDC_CUSTOM_SIZE;
    const int noOcclude = flagCheckboxId(ROW_NoOcclude);
    const Change changes[] = {
        {"click Use Custom Flags", IDC_DERIVE_FLAGS, {IDC_CUSTOM_FLAGS, 0}, IDC_CUSTOM_FLAGS, &flagControls},
        {"click PF_NoOcclude", IDC_CUSTOM_FLAGS, {noOcclude, 0}, noOcclude, &flagControls},
        {"Up to Derive Flags", IDC_CUSTOM_FLAGS, {0, VK_UP}, IDC_DERIVE_FLAGS, &flagControls},
        {"Down to Use Custom Flags", IDC_DERIVE_FLAGS, {0, VK_DOWN}, IDC_CUSTOM_FLAGS, &flagControls},
        {"click Derive Flags", IDC_CUSTOM_FLAGS, {IDC_DERIVE_FLAGS, 0}, IDC_DERIVE_FLAGS, &flagControls},
        {"click Use Custom Size", IDC_ASSUME_256, {IDC_CUSTOM_SIZE, 0}, IDC_CUSTOM_SIZE, &sizeControls},
        {"Up to Prompt for Size", IDC_CUSTOM_SIZE, {0, VK_UP}, IDC_PROMPT_SIZE, &sizeControls},
    };
    script.then([&](tk::CDialog& open) {
        HWND dialog = open.GetSafeHwnd();
        SetForegroundWindow(dialog);
        for (const Change& change : changes) {
            open.GotoDlgCtrl(change.focusedId);
            RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            const DrawnLooks looks(dialog, *change.watched);
            const Looks before = looks.current();
            send(dialog, change.input);
            const std::vector<Looks> frames = framesUntilTicked(dialog, change.tickedId, looks);
            const Looks after = looks.current();
            ASSERT_TRUE(open.IsDlgButtonChecked(change.tickedId)) << change.what;
            ASSERT_NE(before, after) << change.what;
            EXPECT_EQ(looks.drawn(), after) << change.what << ": not all of the change was drawn";
            const auto halfway = std::find_if(frames.begin(), frames.end(),
                                              [&](const Looks& frame) { return frame != before && frame != after; });
            EXPECT_TRUE(halfway == frames.end())
                << change.what << ": after message " << (halfway - frames.begin()) << " of " << frames.size() << " only"
                << changedIn(*halfway, before) << " showed the change";
        }
        open.EndDialog(tk::IDCANCEL);
    });
    CAdvancedDlg dialog;
    dialog.RunModal();
    expectScriptPlayed();
}

}  // namespace
