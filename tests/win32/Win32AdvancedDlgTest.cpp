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

namespace {

RECT boundsInDialog(HWND dialog, HWND control)
{
    RECT bounds{};
    GetWindowRect(control, &bounds);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&bounds), 2);
    return bounds;
}

bool inside(const RECT& inner, const RECT& outer)
{
    RECT both{};
    UnionRect(&both, &inner, &outer);
    return EqualRect(&both, &outer) != FALSE;
}

using Win32AdvancedDlgTest = DialogTestFolder;

// Marking the whole dialog for a repaint erased it under its controls: it
// went blank for a moment each time the 31 flag boxes changed together.
TEST_F(Win32AdvancedDlgTest, SwitchingTheFlagModeMarksOnlyTheFlagControlsForARepaint)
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
            tk::testing::click(open, mode);
            RECT update{};
            EXPECT_TRUE(GetUpdateRect(dialog, &update, FALSE)) << mode;
            EXPECT_TRUE(inside(update, flagArea)) << mode;
            for (std::size_t row = 0; row < POLY_FLAG_COUNT; ++row) {
                EXPECT_TRUE(GetUpdateRect(open.GetDlgItem(flagCheckboxId(row)), nullptr, FALSE))
                    << mode << " row " << row;
            }
            for (const int option : {Res::IDC_LENIENT, Res::IDC_MAP})
                EXPECT_FALSE(GetUpdateRect(open.GetDlgItem(option), nullptr, FALSE)) << mode << " " << option;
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
        RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        tk::testing::click(open, Res::IDC_CUSTOM_FLAGS);
        RECT update{}, client{};
        GetUpdateRect(dialog, &update, FALSE);
        GetClientRect(dialog, &client);
        EXPECT_TRUE(EqualRect(&update, &client));
        EXPECT_TRUE(GetUpdateRect(open.GetDlgItem(Res::IDC_LENIENT), nullptr, FALSE));
        open.EndDialog(tk::IDCANCEL);
    });
    CAdvancedDlg dialog;
    dialog.RunModal();
    expectScriptPlayed();
}

}  // namespace
