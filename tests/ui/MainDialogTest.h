#pragma once

#include "dialogs/resources/ResourceIds.h"
#include "dialogs/ui/CConvertorDlg.h"
#include "tests/ui/DialogTestFolder.h"

#include <string>

// Tests of the main window: a test queues the person's steps with
// script.then, the first one for the main dialog itself, then those of the
// dialogs that open inside it in their order, and calls runMainDialog.
class MainDialogTest : public DialogTestFolder {
protected:
    static constexpr int IDC_T3D_NAME = res::IDC_T3D_NAME;
    static constexpr int IDC_ASE_NAME = res::IDC_ASE_NAME;
    static constexpr int IDC_BROWSE_ASE = res::IDC_BROWSE_ASE;
    static constexpr int IDC_ADVANCED = res::IDC_ADVANCED;
    static constexpr int IDC_CONVERT = res::IDC_CONVERT;
    static constexpr int IDC_BROWSE_T3D = res::IDC_BROWSE_T3D;

    // Runs the main dialog until a step closes it; returns its result.
    int runMainDialog()
    {
        CConvertorDlg dialog;
        const int result = dialog.DoModal();
        expectScriptPlayed();
        return result;
    }

    // Picks the two files with the "..." buttons as a person would.
    void chooseFiles(tk::CDialog& main, const std::string& asePath, const std::string& t3dPath)
    {
        prompts.answerNextFile(asePath);
        tk::testing::click(main, IDC_BROWSE_ASE);
        prompts.answerNextFile(t3dPath);
        tk::testing::click(main, IDC_BROWSE_T3D);
    }

    // The file controls are in their first state: nothing chosen to be seen.
    static void expectInitialFileControls(const tk::CDialog& main)
    {
        EXPECT_EQ(main.GetDlgItemText(IDC_ASE_NAME), "empty");
        EXPECT_EQ(main.GetDlgItemText(IDC_T3D_NAME), "empty");
        EXPECT_TRUE(main.IsWindowEnabled(IDC_BROWSE_ASE));
        EXPECT_FALSE(main.IsWindowEnabled(IDC_BROWSE_T3D));
        EXPECT_FALSE(main.IsWindowEnabled(IDC_CONVERT));
        EXPECT_EQ(main.getFocusId(), IDC_BROWSE_ASE);
    }
};
