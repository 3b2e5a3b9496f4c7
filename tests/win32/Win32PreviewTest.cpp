// Results' "Preview" on the system's own windows: what only Windows gives
// it, the caption's system menu, used from the keyboard.
#include "platform/toolkit/win32/Win32.h"

#include "dialogs/resources/ResourceIds.h"
#include "dialogs/ui/CResultsDlg.h"
#include "platform/toolkit/CanvasWindow.h"
#include "platform/toolkit/MessageBox.h"
#include "platform/toolkit/testing/DialogScript.h"
#include "platform/toolkit/testing/ShownHooks.h"
#include "tests/preview/PreviewFixture.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace {

using tk::testing::click;

struct Stroke {
    WORD key;
    bool up;
};

// Keys typed on the keyboard: they reach the window with the focus, or a
// menu's own loop while one is open.
void type(std::initializer_list<Stroke> strokes)
{
    std::vector<INPUT> keys;
    for (const Stroke& stroke : strokes) {
        INPUT key{};
        key.type = INPUT_KEYBOARD;
        key.ki.wVk = stroke.key;
        key.ki.dwFlags = stroke.up ? KEYEVENTF_KEYUP : 0;
        keys.push_back(key);
    }
    SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT));
}

void typeEscape()
{
    type({{VK_ESCAPE, false}, {VK_ESCAPE, true}});
}

// The preview a test types Escape at, one a tick: the first closes the
// system menu, the second should close the preview; one still shown after
// that is closed, so that the test fails instead of hanging.
tk::CanvasWindow* g_preview = nullptr;
int g_escapes = 0;
bool g_stillShown = false;

void CALLBACK nextEscape(HWND, UINT, UINT_PTR, DWORD)
{
    if (g_preview == nullptr)
        return;
    if (g_escapes < 2) {
        ++g_escapes;
        typeEscape();
    } else if (g_preview->shown()) {
        g_stillShown = true;
        g_preview->close();
    }
}

using Win32PreviewTest = PreviewFixture;

TEST_F(Win32PreviewTest, AfterEscapeClosedTheSystemMenuEscapeClosesThePreview)
{
    g_escapes = 0;
    g_stillShown = false;
    bool shown = false;
    tk::testing::DialogScript script;
    script.then([&](tk::CDialog& open) {
        tk::testing::setCanvasWindowShownHook([&](tk::CanvasWindow& preview) {
            shown = true;
            g_preview = &preview;
            type({{VK_MENU, false}, {VK_SPACE, false}, {VK_SPACE, true}, {VK_MENU, true}});
        });
        // The ticks go on inside the menu's loop.
        const UINT_PTR timer = SetTimer(nullptr, 0, 300, &nextEscape);
        click(open, res::IDC_PREVIEW);
        KillTimer(nullptr, timer);
        g_preview = nullptr;
        tk::testing::setCanvasWindowShownHook(nullptr);
        click(open, tk::IDOK);
    });
    m_results.DoModal();
    EXPECT_TRUE(shown);
    EXPECT_EQ(g_escapes, 2);
    EXPECT_FALSE(g_stillShown) << "the second Escape did not close the preview";
    EXPECT_EQ(script.stepsLeft(), 0);
}

}  // namespace
