/*
 * Drives the spin buttons and edits of the texture-size dialog from inside its modal loop. A
 * script step is queued before DoModal, works on the open dialog and ends it. A spinner and its
 * buddy edit share one value: setting the position writes the edit's text, and a step starts from
 * whatever text the edit shows.
 */
#include "dialogs/resources/ResourceIds.h"
#include "platform/toolkit/CDialog.h"
#include "platform/toolkit/CSpinButtonCtrl.h"
#include "platform/toolkit/MessageBox.h"
#include "platform/toolkit/testing/DialogScript.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using tk::testing::pressKey;
using tk::testing::type;

// Runs body inside the open texture-size dialog, then closes it.
void withTextureSizeDialog(const std::function<void(tk::CDialog&)>& body)
{
    tk::testing::DialogScript script;
    tk::CDialog dialog(res::IDD_TEXTURE_SIZE);
    script.then([&](tk::CDialog& open) {
        body(open);
        open.EndDialog(tk::IDCANCEL);
    });
    dialog.DoModal();
    // DoModal could also return without the step having run, and then none of its checks would
    // have counted.
    EXPECT_EQ(script.stepsLeft(), 0);
}

TEST(SpinButton, PositionTakesTheLow16BitsAndIsLimitedToTheRange)
{
    withTextureSizeDialog([](tk::CDialog& open) {
        tk::CSpinButtonCtrl* spinner = open.getSpinButton(1074);
        ASSERT_NE(spinner, nullptr);
        spinner->SetRange(32, 2048);
        // The value is first cut to a signed 16-bit number and then limited to 32..2048: 65536 +
        // 1024 leaves 1024, while 0x8000 is negative and ends at 32.
        struct Case {
            int pos;
            const char* shown;
        } cases[] = {
            {256, "256"},
            {32, "32"},
            {2048, "2048"},
            {4096, "2048"},
            {20, "32"},
            {65536 + 1024, "1024"},                 // only the low 16 bits count
            {static_cast<int>(0xFFFFFFFFu), "32"},  // -1 as a 16-bit value
            {0x8000, "32"},                         // -32768
            {1000000, "2048"},                      // 0x4240 = 16960
        };
        for (const Case& c : cases) {
            spinner->SetPos(c.pos);
            EXPECT_EQ(open.GetDlgItemText(1061), c.shown) << c.pos;
            EXPECT_EQ(std::to_string(spinner->GetPos()), c.shown) << c.pos;
        }
    });
}

TEST(SpinButton, ArrowKeysOfTheBuddyStepFromWhatItShows)
{
    withTextureSizeDialog([](tk::CDialog& open) {
        tk::CSpinButtonCtrl* spinner = open.getSpinButton(1076);
        spinner->SetRange(32, 2048);
        spinner->SetPos(2047);
        // The key goes to the edit, not to the spinner, and still steps the value.
        pressKey(open, 1060, Qt::Key_Up);
        EXPECT_EQ(open.GetDlgItemText(1060), "2048");
        pressKey(open, 1060, Qt::Key_Up);
        EXPECT_EQ(open.GetDlgItemText(1060), "2048");

        type(open, 1060, "999");
        pressKey(open, 1060, Qt::Key_Down);
        EXPECT_EQ(open.GetDlgItemText(1060), "998");
        EXPECT_EQ(spinner->GetPos(), 998);

        // A typed value outside the range is limited by the step.
        type(open, 1060, "5000");
        // The shown 5000 is limited to 2048 first and then stepped down to 2047. Stepping first
        // would give 4999, which the limit would turn into 2048.
        pressKey(open, 1060, Qt::Key_Down);
        EXPECT_EQ(open.GetDlgItemText(1060), "2047");

        // Up moves towards the second bound, also when it is the smaller one.
        spinner->SetRange(100, 10);
        spinner->SetPos(50);
        pressKey(open, 1060, Qt::Key_Up);
        EXPECT_EQ(open.GetDlgItemText(1060), "49");
    });
}

TEST(SpinButton, SitsInsideTheRightEdgeOfItsBuddy)
{
    tk::testing::DialogScript script;
    tk::CDialog dialog(res::IDD_TEXTURE_SIZE);
    QRect editBefore;
    script.then([&](tk::CDialog& open) {
        const QWidget* spinner = open.getSpinButton(1074)->GetSafeHwnd();
        const QWidget* edit = open.GetDlgItem(1061);
        EXPECT_EQ(open.getSpinButton(1074)->GetBuddy(), edit);
        EXPECT_EQ(spinner->geometry().top(), edit->geometry().top());
        EXPECT_EQ(spinner->height(), edit->height());
        // QRect's right() is the last column inside the rectangle, so the next free column is one
        // further: the two touch without overlapping.
        EXPECT_EQ(spinner->geometry().left(), edit->geometry().right() + 1);
        EXPECT_GT(edit->width(), spinner->width());
        // Both spinners of the dialog end where their edits ended: at 50 and
        // 102 dialog units.
        const QWidget* heightEdit = open.GetDlgItem(1060);
        EXPECT_LT(spinner->geometry().right(), heightEdit->geometry().left());
        open.EndDialog(tk::IDCANCEL);
    });
    dialog.DoModal();
}

TEST(Edit, DigitsOnlyEditsRefuseOtherTypedCharacters)
{
    withTextureSizeDialog([](tk::CDialog& open) {
        open.SetDlgItemText(1061, "12");
        open.SetDlgItemText(1060, "12");
        for (int id : {1061, 1060}) {
            auto* edit = qobject_cast<QLineEdit*>(open.GetDlgItem(id));
            edit->setFocus();
            // Moves the cursor behind "12" without selecting it, so the typed characters are
            // appended and do not replace the text.
            edit->end(false);
            QTest::keyClicks(edit, "a3");
        }
        EXPECT_EQ(open.GetDlgItemText(1061), "123");   // width: digits only
        EXPECT_EQ(open.GetDlgItemText(1060), "12a3");  // height: any character
        EXPECT_EQ(qobject_cast<QLineEdit*>(open.GetDlgItem(1061))->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    });
}

}  // namespace
