// The program's main window and uninstall on the system's dialog manager:
// what the tests every platform shares leave to the platform.
#include "platform/toolkit/win32/Win32.h"

#include "dialogs/resources/ResourceIds.h"
#include "dialogs/ui/CConvertorDlg.h"
#include "dialogs/ui/UninstallBox.h"
#include "platform/settings/SettingsStore.h"
#include "platform/settings/Uninstall.h"
#include "platform/toolkit/MessageBox.h"
#include "platform/toolkit/testing/DialogScript.h"
#include "platform/toolkit/testing/ScriptedPrompts.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Positions count from 0, so the last of 7 items is at 6. The zeroed buffer leaves the text empty
// if the call fails, and text beyond 63 characters is cut.
std::string lastMenuItemText(HMENU menu)
{
    wchar_t text[64] = {};
    GetMenuStringW(menu, static_cast<UINT>(GetMenuItemCount(menu) - 1), text, 64, MF_BYPOSITION);
    return tk::win32::narrow(text);
}

TEST(Win32MainDialog, TheSystemMenuOpensTheAboutBoxAndTheWindowHasBothIcons)
{
    tk::testing::ScriptedPrompts prompts;
    tk::testing::DialogScript script;
    std::string aboutTitle;
    script.then([](tk::CDialog& main) {
        HWND window = main.GetSafeHwnd();
        // FALSE returns the window's own copy of the menu with the items added to it; TRUE would
        // reset the menu and lose them.
        HMENU menu = GetSystemMenu(window, FALSE);
        ASSERT_NE(menu, nullptr);
        const int count = GetMenuItemCount(menu);
        EXPECT_NE(GetMenuState(menu, static_cast<UINT>(count - 2), MF_BYPOSITION) & MF_SEPARATOR, 0u);
        EXPECT_EQ(GetMenuItemID(menu, count - 1), 16u);
        EXPECT_EQ(lastMenuItemText(menu), "About Kestrane Convertor");
        // WM_GETICON answers 0 for a size that was not set on the window, so each size is asked
        // for separately.
        EXPECT_NE(SendMessageW(window, WM_GETICON, ICON_BIG, 0), 0);
        EXPECT_NE(SendMessageW(window, WM_GETICON, ICON_SMALL, 0), 0);
        // As the system sends the chosen item.
        SendMessageW(window, WM_SYSCOMMAND, 16, 0);
        // SendMessageW returns only after the command has been handled, so this checks that the
        // main window outlived it.
        EXPECT_TRUE(main.isOpen());
        tk::testing::click(main, tk::IDCANCEL);
    });
    // Plays in the second dialog to open, while the first step is still inside its SendMessageW.
    // The title is copied out because it is compared after both dialogs have ended.
    script.then([&](tk::CDialog& about) {
        aboutTitle = about.GetWindowText();
        tk::testing::click(about, tk::IDOK);
    });
    CConvertorDlg main;
    EXPECT_EQ(main.DoModal(), tk::IDCANCEL);
    EXPECT_EQ(aboutTitle, "About Kestrane");
    EXPECT_EQ(script.stepsLeft(), 0);
    EXPECT_EQ(script.unexpectedDialogs(), 0);
}

TEST(Win32MainDialog, UninstallRemovesTheOptionsFromTheRegistryAndSaysSoInABoxWithoutOwner)
{
    // Saving first makes sure the key exists; otherwise its absence after the uninstall would
    // prove nothing.
    SettingsStore::save(ConversionOptions{});
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Orbisle\\Kestrane", 0, KEY_READ, &key), ERROR_SUCCESS);
    // Windows keeps a deleted key until its last handle is closed, so none is held across the
    // removal.
    RegCloseKey(key);

    tk::testing::ScriptedPrompts prompts;
    EXPECT_EQ(removeSettingsAndShowBox(), 0);
    EXPECT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Orbisle\\Kestrane", 0, KEY_READ, &key), ERROR_SUCCESS);
    // Stops the test here unless there is exactly one box, since the checks below index the first.
    ASSERT_EQ(prompts.boxes().size(), 1u);
    EXPECT_EQ(prompts.boxes()[0].text, UNINSTALLED_TEXT);
    EXPECT_EQ(prompts.boxes()[0].caption, UNINSTALLED_CAPTION);
    EXPECT_EQ(prompts.boxes()[0].type, tk::MB_OK);
    EXPECT_FALSE(prompts.boxes()[0].hasOwner);
}

}  // namespace
