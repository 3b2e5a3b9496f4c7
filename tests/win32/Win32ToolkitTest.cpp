// The Win32 toolkit on the system's own dialog manager (run under Wine here):
// what the platform-neutral dialog tests cannot see.
#include "platform/toolkit/win32/Win32.h"

#include "dialogs/resources/DialogTemplates.h"
#include "dialogs/resources/ResourceIds.h"
#include "platform/toolkit/CDialog.h"
#include "platform/toolkit/CFileDialog.h"
#include "platform/toolkit/CSpinButtonCtrl.h"
#include "platform/toolkit/Cursors.h"
#include "platform/toolkit/MessageBox.h"
#include "platform/toolkit/ToolTipWidth.h"
#include "platform/toolkit/UserPrompts.h"
#include "platform/toolkit/WindowSystem.h"
#include "platform/toolkit/testing/DialogScript.h"
#include "platform/toolkit/testing/ScriptedPrompts.h"
#include "platform/toolkit/win32/ControlHitTest.h"
#include "platform/toolkit/win32/PictureScaling.h"
#include "platform/toolkit/win32/StaticTextFit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// Opens a dialog of the template and runs step inside its modal loop.
void runInside(tk::CDialog& dialog, const std::function<void(tk::CDialog&)>& step)
{
    // The step is queued before DoModal, which blocks until the dialog ends. A failed ASSERT
    // inside step returns from step alone, so EndDialog still runs and the modal loop cannot hang
    // on it.
    tk::testing::DialogScript script;
    script.then([&](tk::CDialog& open) {
        step(open);
        open.EndDialog(tk::IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), tk::IDOK);
    EXPECT_EQ(script.unexpectedDialogs(), 0);
}

// Uses a plain tk::CDialog, so no handlers of a derived dialog take part; tests that need their
// own handlers pass a dialog object to the overload above.
void runInside(int templateId, const std::function<void(tk::CDialog&)>& step)
{
    tk::CDialog dialog(templateId);
    runInside(dialog, step);
}

RECT workAreaOf(HWND window)
{
    MONITORINFO display{};
    display.cbSize = sizeof(display);
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &display);
    return display.rcWork;
}

// The point is in screen coordinates. The halves are whole numbers, so a window of odd size has
// its centre rounded by half a pixel.
POINT centreOf(HWND control)
{
    RECT bounds{};
    GetWindowRect(control, &bounds);
    return {(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
}

TEST(Win32Dialogs, EveryTemplateOpensWithItsCaptionFrameControlsAndPictures)
{
    for (const tk::DialogTemplate* dialog : res::allDialogTemplates()) {
        SCOPED_TRACE(dialog->caption);
        runInside(dialog->id, [dialog](tk::CDialog& open) {
            HWND window = open.GetSafeHwnd();
            EXPECT_EQ(open.GetWindowText(), dialog->caption);
            const LONG style = GetWindowLongW(window, GWL_STYLE);
            const LONG exStyle = GetWindowLongW(window, GWL_EXSTYLE);
            EXPECT_EQ((style & WS_SYSMENU) != 0, (dialog->style & tk::DialogSystemMenu) != 0);
            EXPECT_EQ((exStyle & WS_EX_TOPMOST) != 0, (dialog->style & tk::DialogTopMost) != 0);
            EXPECT_TRUE(IsWindowVisible(window));

            RECT client{};
            GetClientRect(window, &client);
            for (const tk::ControlTemplate& control : dialog->controls) {
                if (control.id <= 0)
                    continue;
                SCOPED_TRACE(control.id);
                HWND item = open.GetDlgItem(control.id);
                ASSERT_NE(item, nullptr);
                RECT bounds{};
                GetWindowRect(item, &bounds);
                MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&bounds), 2);
                EXPECT_GE(bounds.left, client.left);
                EXPECT_GE(bounds.top, client.top);
                EXPECT_LE(bounds.right, client.right);
                EXPECT_LE(bounds.bottom, client.bottom);
            }
            // Pictures are unnumbered; each must have found its bitmap resource.
            for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
                if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_BITMAP) {
                    wchar_t className[16] = {};
                    GetClassNameW(child, className, 16);
                    if (_wcsicmp(className, L"Static") == 0) {
                        EXPECT_NE(SendMessageW(child, STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
                    }
                }
            }
        });
    }
}

TEST(Win32Dialogs, TheIconResourceHasALargeAndASmallImage)
{
    const tk::Icon icon = tk::LoadIcon(res::IDI_MAINFRAME);
    EXPECT_NE(icon.large, nullptr);
    EXPECT_NE(icon.small, nullptr);
    const tk::Icon none = tk::LoadIcon(5);
    EXPECT_EQ(none.large, nullptr);
}

TEST(Win32Dialogs, SpinnersKeepTheLow16BitsInsideTheirRangeAndStepWithArrowKeys)
{
    struct Case {
        int position;
        const char* shown;
    };
    const Case cases[] = {{512, "512"}, {4096, "2048"}, {20, "32"}, {0x10000 + 300, "300"}, {-5, "32"}};
    runInside(res::IDD_TEXTURE_SIZE, [&](tk::CDialog& open) {
        tk::CSpinButtonCtrl* spinner = open.getSpinButton(res::IDC_WIDTH_SPIN);
        ASSERT_NE(spinner, nullptr);
        spinner->SetRange(32, 2048);
        for (const Case& c : cases) {
            spinner->SetPos(c.position);
            EXPECT_EQ(open.GetDlgItemText(res::IDC_WIDTH), c.shown) << c.position;
        }
        spinner->SetPos(2000);
        tk::testing::pressKey(open, res::IDC_WIDTH, tk::testing::Key::Up);
        EXPECT_EQ(open.GetDlgItemText(res::IDC_WIDTH), "2001");
        EXPECT_EQ(spinner->GetPos(), 2001);
        tk::testing::type(open, res::IDC_WIDTH, "1234");
        EXPECT_EQ(spinner->GetPos(), 1234);  // the buddy's number counts
    });
}

TEST(Win32Dialogs, NumberEditsTakeOnlyDigitsWhenTyped)
{
    runInside(res::IDD_TEXTURE_SIZE, [](tk::CDialog& open) {
        tk::testing::type(open, res::IDC_WIDTH, "12a3");
        EXPECT_EQ(open.GetDlgItemText(res::IDC_WIDTH), "123");
        tk::testing::type(open, res::IDC_HEIGHT, "12a");  // the height edit takes anything
        EXPECT_EQ(open.GetDlgItemText(res::IDC_HEIGHT), "12a");
    });
}

// Records the system commands that reach the dialog.
class MenuDialog final : public tk::CDialog {
public:
    MenuDialog() : CDialog(res::IDD_CONVERTOR) {}
    std::vector<int> commands;

protected:
    bool OnInitDialog() override
    {
        CDialog::OnInitDialog();
        appendSystemMenuSeparator();
        appendSystemMenuItem(16, "About Kestrane Convertor");
        return true;
    }
    void OnSysCommand(int command, long param) override
    {
        commands.push_back(command);
        if (command != 16)
            CDialog::OnSysCommand(command, param);
    }
};

TEST(Win32Dialogs, TheRealSystemMenuEndsWithASeparatorAndTheAddedItem)
{
    MenuDialog dialog;
    runInside(dialog, [](tk::CDialog& open) {
        HMENU menu = GetSystemMenu(open.GetSafeHwnd(), FALSE);
        ASSERT_NE(menu, nullptr);
        const int count = GetMenuItemCount(menu);
        ASSERT_GE(count, 3);
        EXPECT_EQ(GetMenuState(menu, static_cast<UINT>(count - 2), MF_BYPOSITION) & MF_SEPARATOR,
                  static_cast<UINT>(MF_SEPARATOR));
        EXPECT_EQ(GetMenuItemID(menu, count - 1), 16u);
        wchar_t text[64] = {};
        GetMenuStringW(menu, static_cast<UINT>(count - 1), text, 64, MF_BYPOSITION);
        EXPECT_STREQ(text, L"About Kestrane Convertor");
        // The system sends the item as a system command; Restore is the
        // window's own and is left to its default handling.
        SendMessageW(open.GetSafeHwnd(), WM_SYSCOMMAND, 16, 0);
        SendMessageW(open.GetSafeHwnd(), WM_SYSCOMMAND, SC_RESTORE, 0);
        EXPECT_TRUE(open.isOpen());
    });
    EXPECT_EQ(dialog.commands, (std::vector<int>{16, SC_RESTORE}));
}

TEST(Win32Dialogs, TheCloseBoxCancelsOnlyWhereThereIsASystemMenu)
{
    struct Case {
        int templateId;
        bool closes;
    };
    for (const Case c : {Case{res::IDD_ADVANCED, true}, Case{res::IDD_RESULTS, false}}) {
        tk::CDialog dialog(c.templateId);
        tk::testing::DialogScript script;
        script.then([](tk::CDialog& open) { SendMessageW(open.GetSafeHwnd(), WM_CLOSE, 0, 0); });
        EXPECT_EQ(dialog.DoModal(), tk::IDCANCEL);
        EXPECT_EQ(script.dialogsLeftOpen(), c.closes ? 0 : 1) << c.templateId;
    }
}

TEST(Win32Dialogs, TheToolTipFindsDisabledControlsAndNotTheGroupBoxAroundThem)
{
    runInside(res::IDD_ADVANCED, [](tk::CDialog& open) {
        HWND dialog = open.GetSafeHwnd();
        open.EnableWindow(res::IDC_HEIGHT, false);
        open.EnableWindow(1009, false);
        EXPECT_EQ(tk::win32::controlAt(dialog, centreOf(open.GetDlgItem(res::IDC_HEIGHT))),
                  open.GetDlgItem(res::IDC_HEIGHT));
        EXPECT_EQ(tk::win32::controlAt(dialog, centreOf(open.GetDlgItem(1009))), open.GetDlgItem(1009));
        EXPECT_EQ(tk::win32::controlAt(dialog, centreOf(open.GetDlgItem(res::IDC_DERIVE_FLAGS))),
                  open.GetDlgItem(res::IDC_DERIVE_FLAGS));
        // The frame's own edge, clear of every control inside it.
        RECT frame{};
        GetWindowRect(open.GetDlgItem(1052), &frame);
        EXPECT_EQ(tk::win32::controlAt(dialog, POINT{frame.left + 2, frame.bottom - 3}), open.GetDlgItem(1052));
        RECT window{};
        GetWindowRect(dialog, &window);
        EXPECT_EQ(tk::win32::controlAt(dialog, POINT{window.right + 50, window.bottom + 50}), nullptr);
    });
}

// The Advanced dialog's controls, each with the long tooltip of the
// "Accept files from other exporters" box.
class LongToolTipDialog final : public tk::CDialog {
public:
    LongToolTipDialog() : CDialog(res::IDD_ADVANCED) {}

protected:
    bool OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // Follows the base class's set-up, when the dialog window and its controls exist.
        EnableToolTips();
        return true;
    }
    // The control's id is ignored, so whichever control the pointer meets asks for the same long
    // text.
    int OnToolTipNeedText(int) override { return 147; }
};

// Looks through this thread's top-level windows, so a tip of another program is not mistaken for
// ours. The first visible tip wins; without one the result is nullptr.
HWND shownToolTip()
{
    HWND found = nullptr;
    // The callback captures nothing, as a Windows callback must be a plain function, so the
    // address of found travels in the LPARAM. Returning FALSE ends the search at the first match.
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM result) {
            wchar_t className[32] = {};
            GetClassNameW(window, className, 32);
            // A tool tip window exists before it is shown, so the class name is not enough and
            // visibility is tested too.
            if (_wcsicmp(className, TOOLTIPS_CLASSW) != 0 || !IsWindowVisible(window))
                return TRUE;
            *reinterpret_cast<HWND*>(result) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// Runs the thread's messages until a tool tip shows, for at most about four
// seconds; the shown one or nullptr.
HWND waitForToolTip()
{
    for (int round = 0; round < 40; ++round) {
        // Waits up to 100 ms, and 40 rounds of that make the four seconds. A message ends a wait
        // early, so the limit is an upper bound.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
        MSG message{};
        // The tip's delay runs on timer messages of this thread. Without dispatching them here it
        // would not appear, however long the wait.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (HWND toolTip = shownToolTip())
            return toolTip;
    }
    return nullptr;
}

TEST(Win32Dialogs, AToolTipShowsOverADisabledControlWrappedToItsWidth)
{
    LongToolTipDialog dialog;
    runInside(dialog, [](tk::CDialog& open) {
        HWND window = open.GetSafeHwnd();
        open.EnableWindow(res::IDC_LENIENT, false);
        HWND lenient = open.GetDlgItem(res::IDC_LENIENT);
        // A large dialog font can lay the box out past the screen, where the
        // pointer cannot go: the dialog is moved until the box's centre is
        // inside the work area.
        POINT centre = centreOf(lenient);
        const RECT area = workAreaOf(window);
        const POINT reachable{std::clamp(centre.x, area.left + 1, area.right - 2),
                              std::clamp(centre.y, area.top + 1, area.bottom - 2)};
        RECT placed{};
        GetWindowRect(window, &placed);
        SetWindowPos(window, nullptr, placed.left + reachable.x - centre.x, placed.top + reachable.y - centre.y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        centre = centreOf(lenient);
        ASSERT_EQ(tk::win32::controlAt(window, centre), lenient);
        // The pointer rests on the disabled box, whose moves arrive at the dialog.
        SetCursorPos(centre.x, centre.y);
        POINT client = centre;
        ScreenToClient(window, &client);
        SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(client.x, client.y));

        HWND toolTip = waitForToolTip();
        ASSERT_NE(toolTip, nullptr);
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof(tool);
        ASSERT_TRUE(SendMessageW(toolTip, TTM_GETCURRENTTOOLW, 0, reinterpret_cast<LPARAM>(&tool)));
        EXPECT_EQ(reinterpret_cast<HWND>(tool.uId), lenient);
        // Wrapped: no wider than the wrapping width and its margins, several lines high.
        RECT bounds{};
        GetWindowRect(toolTip, &bounds);
        EXPECT_LE(bounds.right - bounds.left, tk::win32::scaledToDisplay(tk::TOOL_TIP_WIDTH_AT_96_DPI, window) + 16);
        EXPECT_GT(bounds.bottom - bounds.top, 2 * GetSystemMetrics(SM_CYMENU));
    });
}

// Moves the pointer onto the dialog's corner, away from every control,
// and then rests it on an enabled control, whose messages the tool tip
// watches itself: whether a tool tip shows within the next two seconds,
// four times the system's delay (taken down again).
bool toolTipShowsOver(HWND dialog, HWND control)
{
    SendMessageW(dialog, WM_MOUSEMOVE, 0, MAKELPARAM(1, 1));
    const POINT centre = centreOf(control);
    SetCursorPos(centre.x, centre.y);
    POINT client = centre;
    ScreenToClient(control, &client);
    SendMessageW(control, WM_MOUSEMOVE, 0, MAKELPARAM(client.x, client.y));
    HWND toolTip = nullptr;
    for (const DWORD end = GetTickCount() + 4 * GetDoubleClickTime(); !toolTip && GetTickCount() < end; Sleep(10)) {
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        toolTip = shownToolTip();
    }
    if (toolTip != nullptr)
        SendMessageW(toolTip, TTM_POP, 0, 0);
    return toolTip != nullptr;
}

// What a tool tip did while the box "Over the dialog" showed.
bool g_toolTipOverTheBox = false;

VOID CALLBACK restOnTheDialogUnderTheBox(HWND, UINT, UINT_PTR timer, DWORD)
{
    KillTimer(nullptr, timer);
    const tk::CDialog* open = tk::innermostOpenDialog();
    g_toolTipOverTheBox = open != nullptr && toolTipShowsOver(open->GetSafeHwnd(), open->GetDlgItem(res::IDC_LENIENT));
    if (HWND box = FindWindowW(L"#32770", L"Over the dialog"))
        PostMessageW(box, WM_COMMAND, tk::IDOK, 0);
}

// A dialog disabled under a modal one, and every dialog while a message box
// shows (one without an owner disables none), speak of none of their
// controls: no tool tip of theirs shows over what covers them.
TEST(Win32Dialogs, NoToolTipOfADialogShowsWhileAModalWindowCoversIt)
{
    LongToolTipDialog dialog;
    runInside(dialog, [](tk::CDialog& open) {
        HWND window = open.GetSafeHwnd();
        HWND lenient = open.GetDlgItem(res::IDC_LENIENT);
        EXPECT_TRUE(toolTipShowsOver(window, lenient));
        ::EnableWindow(window, FALSE);
        EXPECT_FALSE(toolTipShowsOver(window, lenient));
        ::EnableWindow(window, TRUE);
        EXPECT_TRUE(toolTipShowsOver(window, lenient));

        g_toolTipOverTheBox = true;
        SetTimer(nullptr, 0, 300, &restOnTheDialogUnderTheBox);
        tk::MessageBoxRequest box;
        box.text = "A box without an owner";
        box.caption = "Over the dialog";
        box.type = tk::MB_OK;
        tk::platformUserPrompts().showMessageBox(box);
        EXPECT_FALSE(g_toolTipOverTheBox);
        EXPECT_TRUE(toolTipShowsOver(window, lenient));
    });
}

TEST(Win32Dialogs, TheResultsLabelsShowTheirWholeTextBesideTheirValues)
{
    struct Label {
        int id;
        int value;
    };
    runInside(res::IDD_RESULTS, [](tk::CDialog& open) {
        for (const Label label : {Label{1041, 1040}, Label{1042, 1044}, Label{1043, 1045}, Label{1047, 1048}}) {
            SCOPED_TRACE(open.GetDlgItemText(label.id));
            HWND control = open.GetDlgItem(label.id);
            RECT client{};
            GetClientRect(control, &client);
            EXPECT_LE(tk::win32::textWidthOf(control), client.right);
            RECT own{};
            RECT value{};
            GetWindowRect(control, &own);
            GetWindowRect(open.GetDlgItem(label.value), &value);
            EXPECT_LE(own.right, value.left);
        }
        // Cut as a wider font would cut it, the label grows back to its text
        // and no further than its value.
        HWND brush = open.GetDlgItem(1041);
        SetWindowPos(brush, nullptr, 0, 0, 12, 13, SWP_NOMOVE | SWP_NOZORDER);
        open.SetDlgItemText(1047, "Warnings and more warnings than room for them");
        tk::win32::widenStaticsToTheirText(open.GetSafeHwnd());
        RECT client{};
        GetClientRect(brush, &client);
        EXPECT_GE(client.right, tk::win32::textWidthOf(brush));
        RECT warnings{};
        RECT count{};
        GetWindowRect(open.GetDlgItem(1047), &warnings);
        GetWindowRect(open.GetDlgItem(1048), &count);
        EXPECT_EQ(warnings.right, count.left);
    });
}

// The dots per inch the test run gave the display, 0 when it gave none.
int dotsPerInchOfTheRun()
{
    const char* dots = std::getenv("KESTRANE_TEST_DPI");
    // atoi gives 0 for text that does not begin with a number, so such a setting counts as none.
    return dots ? std::atoi(dots) : 0;
}

// Gives 0 x 0 when the bitmap cannot be loaded, because the structure starts out zeroed.
SIZE resourceBitmapSize(int imageId)
{
    BITMAP bitmap{};
    // With zero for both sizes and no flags the bitmap comes at its stored size, unscaled. It is
    // not shared, so it has to be deleted here.
    const HANDLE image = LoadImageW(tk::win32::resourceModule(), MAKEINTRESOURCEW(imageId), IMAGE_BITMAP, 0, 0, 0);
    if (image) {
        GetObjectW(image, sizeof bitmap, &bitmap);
        DeleteObject(image);
    }
    return {bitmap.bmWidth, bitmap.bmHeight};
}

// Children are visited in Z order, so the topmost picture is returned, or nullptr if there is
// none.
HWND firstPictureOf(HWND dialog)
{
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_BITMAP)
            return child;
    }
    return nullptr;
}

// What a picture must show for the bitmap of a 96-dpi display at the
// display's dots per inch inside the frame the dialog's font gave it: the
// bitmap at the display's size where the frame holds that, otherwise as
// large as the frame holds with its proportions kept; never beyond the frame.
void expectDrawnForDisplayAndFrame(SIZE drawn, SIZE at96Dpi, int dots, SIZE frame)
{
    SCOPED_TRACE(testing::Message() << "dots per inch " << dots << ", frame " << frame.cx << " x " << frame.cy);
    EXPECT_LE(drawn.cx, frame.cx);
    EXPECT_LE(drawn.cy, frame.cy);
    const SIZE atDisplay{MulDiv(at96Dpi.cx, dots, USER_DEFAULT_SCREEN_DPI),
                         MulDiv(at96Dpi.cy, dots, USER_DEFAULT_SCREEN_DPI)};
    if (atDisplay.cx <= frame.cx && atDisplay.cy <= frame.cy) {
        EXPECT_NEAR(drawn.cx, atDisplay.cx, 1);
        EXPECT_NEAR(drawn.cy, atDisplay.cy, 1);
        return;
    }
    // Cut by the frame: it fills the frame along one side and keeps the
    // bitmap's proportions to within the rounding of a pixel.
    EXPECT_TRUE(std::abs(drawn.cx - frame.cx) <= 1 || std::abs(drawn.cy - frame.cy) <= 1);
    EXPECT_NEAR(static_cast<double>(drawn.cx) * at96Dpi.cy, static_cast<double>(drawn.cy) * at96Dpi.cx,
                std::max(at96Dpi.cx, at96Dpi.cy));
}

TEST(Win32Dialogs, ThePicturesAreDrawnAtTheDisplaysDotsPerInchInsideTheirFrames)
{
    for (const int imageId : {res::IDB_ABOUT, res::IDB_BANNER}) {
        SCOPED_TRACE(imageId);
        const SIZE at96Dpi = resourceBitmapSize(imageId);
        ASSERT_GT(at96Dpi.cx, 0);
        runInside(imageId == res::IDB_ABOUT ? res::IDD_ABOUTBOX : res::IDD_CONVERTOR, [&](tk::CDialog& open) {
            const int dots = tk::win32::dotsPerInch(open.GetSafeHwnd());
            if (dotsPerInchOfTheRun() != 0) {
                EXPECT_EQ(dots, dotsPerInchOfTheRun());
            }
            HWND shown = firstPictureOf(open.GetSafeHwnd());
            ASSERT_NE(shown, nullptr);
            RECT frame{};
            GetClientRect(shown, &frame);
            expectDrawnForDisplayAndFrame(tk::win32::pictureSizeOf(shown), at96Dpi, dots,
                                          SIZE{frame.right, frame.bottom});
        });
    }
}

// Where a child dialog of the given size belongs along one axis: centred on
// its owner's span, moved inside the work area's span where that would cut
// it, and at the area's start when it is larger than the area.
LONG expectedStart(LONG ownerStart, LONG ownerEnd, LONG size, LONG areaStart, LONG areaEnd)
{
    LONG start = ownerStart + ((ownerEnd - ownerStart) - size) / 2;
    if (start + size > areaEnd)
        start = areaEnd - size;
    return std::max(start, areaStart);
}

TEST(Win32Dialogs, AChildDialogOpensCentredOnItsOwnerInsideTheWorkArea)
{
    // The owner where the system placed it, then half past the work area's
    // lower right corner, where a child centred on it would be cut.
    for (const bool pushedPastTheCorner : {false, true}) {
        for (const int child : {res::IDD_ABOUTBOX, res::IDD_ADVANCED, res::IDD_RESULTS, res::IDD_TEXTURE_SIZE}) {
            SCOPED_TRACE(testing::Message() << "child " << child << (pushedPastTheCorner ? ", owner pushed" : ""));
            tk::CDialog owner(res::IDD_CONVERTOR);
            tk::CDialog inner(child, &owner);
            RECT ownerBounds{};
            RECT innerBounds{};
            RECT area{};
            tk::testing::DialogScript script;
            script.then([&](tk::CDialog& open) {
                HWND window = open.GetSafeHwnd();
                area = workAreaOf(window);
                if (pushedPastTheCorner) {
                    GetWindowRect(window, &ownerBounds);
                    SetWindowPos(window, nullptr, area.right - (ownerBounds.right - ownerBounds.left) / 2,
                                 area.bottom - (ownerBounds.bottom - ownerBounds.top) / 2, 0, 0,
                                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
                }
                GetWindowRect(window, &ownerBounds);
                inner.DoModal();
                open.EndDialog(tk::IDOK);
            });
            script.then([&](tk::CDialog& open) {
                GetWindowRect(open.GetSafeHwnd(), &innerBounds);
                open.EndDialog(tk::IDOK);
            });
            owner.DoModal();
            const LONG width = innerBounds.right - innerBounds.left;
            const LONG height = innerBounds.bottom - innerBounds.top;
            ASSERT_GT(width, 0);
            EXPECT_NEAR(innerBounds.left,
                        expectedStart(ownerBounds.left, ownerBounds.right, width, area.left, area.right), 1);
            EXPECT_NEAR(innerBounds.top,
                        expectedStart(ownerBounds.top, ownerBounds.bottom, height, area.top, area.bottom), 1);
            if (width <= area.right - area.left && height <= area.bottom - area.top) {
                EXPECT_GE(innerBounds.left, area.left);
                EXPECT_GE(innerBounds.top, area.top);
                EXPECT_LE(innerBounds.right, area.right);
                EXPECT_LE(innerBounds.bottom, area.bottom);
            }
        }
    }
}

// Rests the pointer on screen over the dialog, as the system delivers it
// there: the tool tip that then shows, or nullptr.
HWND toolTipAfterResting(HWND dialog, POINT screen)
{
    SetCursorPos(screen.x, screen.y);
    POINT client = screen;
    ScreenToClient(dialog, &client);
    SendMessageW(dialog, WM_MOUSEMOVE, 0, MAKELPARAM(client.x, client.y));
    return waitForToolTip();
}

// The Results have no tooltips of their own; a name too long for its place
// ends in "..." there (the group box title within its frame) and shows whole
// as the tooltip over it, one that fits shows whole and has none.
TEST(Win32Dialogs, ALongNameInTheResultsEndsInDotsAndShowsWholeAsItsToolTip)
{
    struct Case {
        std::string brush;
        bool cut;
    };
    for (const Case& c : {Case{"room", false}, Case{"SubtractiveCathedralNaveWithSideAislesAndCrypt", true}}) {
        SCOPED_TRACE(c.brush);
        const std::string file = c.brush + ".t3d";
        runInside(res::IDD_RESULTS, [&](tk::CDialog& open) {
            open.SetDlgItemText(1046, file);
            open.SetDlgItemText(1040, c.brush);
            EXPECT_EQ(open.GetDlgItemText(1046), file);
            EXPECT_EQ(open.GetDlgItemText(1040), c.brush);
            HWND box = open.GetDlgItem(1046);
            wchar_t shown[128] = {};
            GetWindowTextW(box, shown, 128);
            const std::wstring title = shown;
            RECT frame{};
            GetClientRect(box, &frame);
            if (c.cut) {
                EXPECT_TRUE(title.ends_with(L"...")) << tk::win32::narrow(title);
                EXPECT_TRUE(tk::win32::widen(file).starts_with(title.substr(0, title.size() - 3)));
                EXPECT_LE(tk::win32::textWidthIn(box, title), frame.right - 2 * tk::win32::lineHeightOf(box));
            } else {
                EXPECT_EQ(tk::win32::narrow(title), file);
            }
            EXPECT_EQ(tk::testing::hoverToolTip(open, 1046), c.cut ? file : "");
            EXPECT_EQ(tk::testing::hoverToolTip(open, 1040), c.cut ? c.brush : "");

            // Over the title the tool tip shows as the system shows it.
            RECT bounds{};
            GetWindowRect(box, &bounds);
            const int line = tk::win32::lineHeightOf(box);
            HWND toolTip =
                toolTipAfterResting(open.GetSafeHwnd(), POINT{bounds.left + 2 * line, bounds.top + line / 2});
            ASSERT_EQ(toolTip != nullptr, c.cut);
            if (toolTip == nullptr)
                return;
            TTTOOLINFOW tool{};
            tool.cbSize = sizeof(tool);
            ASSERT_TRUE(SendMessageW(toolTip, TTM_GETCURRENTTOOLW, 0, reinterpret_cast<LPARAM>(&tool)));
            EXPECT_EQ(reinterpret_cast<HWND>(tool.uId), box);
        });
    }
}

TEST(Win32Dialogs, AnAmpersandInANameIsShownAsItIsAndReadBackUnchanged)
{
    runInside(res::IDD_RESULTS, [](tk::CDialog& open) {
        open.SetDlgItemText(1040, "R&D");
        open.SetDlgItemText(1046, "R&D.t3d");
        EXPECT_EQ(open.GetDlgItemText(1040), "R&D");
        EXPECT_EQ(open.GetDlgItemText(1046), "R&D.t3d");
        // A static drawn without prefixes shows '&'; a group box shows "&&" as one.
        EXPECT_NE(GetWindowLongW(open.GetDlgItem(1040), GWL_STYLE) & SS_NOPREFIX, 0);
        wchar_t title[32] = {};
        GetWindowTextW(open.GetDlgItem(1046), title, 32);
        EXPECT_STREQ(title, L"R&&D.t3d");
    });
}

TEST(Win32Dialogs, AChosenWindowsPathGivesItsNameAndMakesItsFolderCurrent)
{
    // The current folder belongs to the whole process and the file dialog changes it, so it is
    // kept here and put back at the end.
    const std::filesystem::path previous = std::filesystem::current_path();
    tk::testing::ScriptedPrompts prompts;
    // The answer has no extension; the dialog's default "exe" must be added to give notepad.exe.
    prompts.answerNextFile("C:\\windows\\system32\\notepad");
    tk::CFileDialog dialog(true, "exe", nullptr, tk::OFN_FILEMUSTEXIST, "Programs (*.exe)|*.exe||");
    ASSERT_EQ(dialog.DoModal(), tk::IDOK);
    EXPECT_EQ(dialog.GetFileName(), "notepad.exe");
    EXPECT_EQ(dialog.GetFileTitle(), "notepad");
    wchar_t current[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, current);
    // Windows paths do not depend on case, so the system may spell the folder differently.
    EXPECT_EQ(_wcsicmp(current, L"C:\\windows\\system32"), 0);
    std::filesystem::current_path(previous);
}

TEST(Win32Dialogs, ADialogKeepsTheWaitCursorItsCommandChoseAsThePointerMoves)
{
    runInside(res::IDD_RESULTS, [](tk::CDialog& open) {
        HWND window = open.GetSafeHwnd();
        tk::SetCursor(tk::StandardCursor::IDC_WAIT);
        ::SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)));  // the arrow, as a move over a control sets it
        SendMessageW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        EXPECT_EQ(GetCursor(), tk::win32::waitCursor());
        tk::SetCursor(tk::StandardCursor::IDC_ARROW);
        EXPECT_EQ(GetCursor(), tk::win32::arrowCursor());
    });
}

}  // namespace
