#include "platform/toolkit/Cursors.h"
#include "dialogs/resources/ResourceIds.h"
#include "platform/toolkit/CDialog.h"
#include "platform/toolkit/MessageBox.h"
#include "platform/toolkit/testing/DialogScript.h"

#include <QCursor>
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

using tk::StandardCursor;

bool waitShown()
{
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor != nullptr && cursor->shape() == Qt::WaitCursor;
}

TEST(Cursors, WaitShowsOnceAndArrowRemovesIt)
{
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    tk::SetCursor(StandardCursor::IDC_WAIT);
    tk::SetCursor(StandardCursor::IDC_WAIT);  // a second wait does not stack
    EXPECT_TRUE(waitShown());
    EXPECT_EQ(tk::currentCursor(), StandardCursor::IDC_WAIT);
    tk::SetCursor(StandardCursor::IDC_ARROW);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(tk::currentCursor(), StandardCursor::IDC_ARROW);
}

TEST(Cursors, ADialogOpenedDuringAWaitShowsTheArrow)
{
    tk::testing::DialogScript script;
    tk::CDialog first(res::IDD_RESULTS);
    tk::CDialog second(res::IDD_RESULTS);
    script.then([](tk::CDialog& open) {
        EXPECT_FALSE(waitShown());
        open.EndDialog(tk::IDOK);
    });
    script.then([](tk::CDialog& open) {
        tk::SetCursor(StandardCursor::IDC_ARROW);  // the wait ends while it is open
        open.EndDialog(tk::IDOK);
    });

    tk::SetCursor(StandardCursor::IDC_WAIT);
    first.DoModal();
    EXPECT_TRUE(waitShown());  // the work goes on after the dialog
    second.DoModal();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(Cursors, WaitChosenInsideAnOpenDialogShows)
{
    // The command of an open dialog (Convert in the main window) chooses the
    // wait while that dialog's own modal loop runs.
    tk::testing::DialogScript script;
    tk::CDialog dialog(res::IDD_RESULTS);
    script.then([](tk::CDialog& open) {
        tk::SetCursor(StandardCursor::IDC_WAIT);
        EXPECT_TRUE(waitShown());
        EXPECT_TRUE(tk::waitCursorWanted());
        {
            const tk::ModalCursorScope prompt;  // a box opened by that command
            EXPECT_FALSE(waitShown());
        }
        EXPECT_TRUE(waitShown());
        tk::SetCursor(StandardCursor::IDC_ARROW);
        EXPECT_FALSE(waitShown());
        open.EndDialog(tk::IDOK);
    });
    dialog.DoModal();
    EXPECT_EQ(script.unexpectedDialogs(), 0);
}

}  // namespace
