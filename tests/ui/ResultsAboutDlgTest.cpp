/*
 * Opens the Results and About dialogs for real and checks the texts they show, the picture, and
 * the ways they close. DoModal holds the test until the dialog is closed, so each test first
 * queues a step on a DialogScript; the step reads the open dialog, makes its expectations and
 * closes it. Expectations inside a step that never ran would pass unnoticed, which is why most
 * tests then ask that stepsLeft() is 0.
 */
#include "dialogs/ui/CAboutDlg.h"
#include "dialogs/ui/CResultsDlg.h"

#include "platform/toolkit/MessageBox.h"
#include "platform/toolkit/qt/StaticControls.h"
#include "platform/toolkit/qt/WrappedToolTip.h"
#include "platform/toolkit/testing/DialogScript.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QLabel>
#include <QPixmap>
#include <QToolTip>
#include <QtCore/qnamespace.h>

#include <gtest/gtest.h>

namespace {

using tk::testing::click;

// Copies of the dialog's texts, taken while it is open so that they can be compared after it has
// closed. The member order matters, because openResults and the case table both fill it by
// position.
struct ResultsShown {
    std::string title, brush, polygons, textures, warnings;
};

// Runs the dialog once and returns what it showed. The close argument is called last in the step
// and has to end the dialog; the texts are read before it.
ResultsShown openResults(CResultsDlg& dialog, const std::function<void(tk::CDialog&)>& close)
{
    tk::testing::DialogScript script;
    ResultsShown shown;
    script.then([&](tk::CDialog& d) {
        // Filled in member order: title from 1046, brush from 1040, polygons from 1044, textures
        // from 1045, warnings from 1048.
        shown = {d.GetDlgItemText(1046), d.GetDlgItemText(1040), d.GetDlgItemText(1044), d.GetDlgItemText(1045),
                 d.GetDlgItemText(1048)};
        EXPECT_EQ(d.GetWindowText(), "Results");
        close(d);
    });
    dialog.DoModal();
    EXPECT_EQ(script.stepsLeft(), 0);
    return shown;
}

TEST(ResultsDialog, ShowsEveryFieldInPlaceOfTheTemplateTexts)
{
    // The last row holds the lowest int. It is spelled as a subtraction because 2147483648,
    // without its sign, does not fit an int.
    struct Case {
        const char* fileName;
        const char* brushName;
        int polygons, textures, warnings;
        ResultsShown expected;
    } cases[] = {
        {"out.t3d", "room", 1000, 2, 0, {"out.t3d", "room", "1000", "2", "0"}},
        {"", "", 0, 0, 0, {"", "", "0", "0", "0"}},  // never "empty" or "Filename"
        {"big.t3d", "big", 1234567, 40, 3, {"big.t3d", "big", "1234567", "40", "3"}},
        {"odd.t3d", "odd", -1, -2, -2147483647 - 1, {"odd.t3d", "odd", "-1", "-2", "-2147483648"}},
    };
    CResultsDlg dialog;  // one object reused, as the main window does
    // A text left over from the row before would fail the next one: "room" has to give way to an
    // empty text in the second row.
    for (const Case& c : cases) {
        dialog.fileName = c.fileName;
        dialog.brushName = c.brushName;
        dialog.polygonCount = c.polygons;
        dialog.textureCount = c.textures;
        dialog.warningCount = c.warnings;
        const ResultsShown shown = openResults(dialog, [](tk::CDialog& d) { click(d, tk::IDOK); });
        EXPECT_EQ(shown.title, c.expected.title);
        EXPECT_EQ(shown.brush, c.expected.brush);
        EXPECT_EQ(shown.polygons, c.expected.polygons);
        EXPECT_EQ(shown.textures, c.expected.textures);
        EXPECT_EQ(shown.warnings, c.expected.warnings);
    }
}

// What a static shows of whole in room pixels: whole, or its start with
// "..." and then whole as the tooltip over hoverAt, wrapped as every
// tooltip is.
void expectCutWithDotsAndWholeInToolTip(QWidget& control, const QString& shown, int room, QPoint hoverAt,
                                        const std::string& whole, bool cut)
{
    // Holds for cut and uncut texts alike: what is shown must fit the room.
    EXPECT_LE(control.fontMetrics().horizontalAdvance(shown), room) << whole;
    if (cut) {
        EXPECT_TRUE(shown.endsWith(QStringLiteral("..."))) << whole;
        // Without its three dots the shown text must be a plain start of the whole, so
        // "Subtractive..." passes because "Subtractive" begins the name.
        EXPECT_TRUE(QString::fromStdString(whole).startsWith(shown.chopped(3))) << whole;
        // The size counts the dots, so more than 10 means that at least 8 characters of the name
        // are left to read.
        EXPECT_GT(shown.size(), 10) << whole;
    } else {
        EXPECT_EQ(shown.toStdString(), whole);
    }
    // QToolTip keeps one text for the whole application, so a tooltip of an earlier control could
    // be mistaken for this one's.
    QToolTip::hideText();
    // Sent straight to the control, which answers at once instead of after the usual hover delay.
    QHelpEvent hover(QEvent::ToolTip, hoverAt, control.mapToGlobal(hoverAt));
    QApplication::sendEvent(&control, &hover);
    // A text that fits must bring up no tooltip, hence the empty string for the uncut case.
    EXPECT_EQ(QToolTip::text(), cut ? tk::wrappedToolTip(QString::fromStdString(whole)) : QString()) << whole;
    QToolTip::hideText();
}

TEST(ResultsDialog, ALongBrushOrFileNameEndsInDotsAndShowsWholeAsItsToolTip)
{
    struct Case {
        std::string brushName, fileName;
        bool cut;
    } cases[] = {
        {"room", "out.t3d", false},
        {"SubtractiveCathedralNaveWithSideAislesAndCrypt", "SubtractiveCathedralNaveWithSideAislesAndCrypt.t3d", true},
    };
    for (const Case& c : cases) {
        CResultsDlg dialog;
        dialog.brushName = c.brushName;
        dialog.fileName = c.fileName;
        tk::testing::DialogScript script;
        script.then([&](tk::CDialog& d) {
            // The cast gives access to shownText(), the text as painted. GetDlgItemText below must
            // still return the whole name even when the painted one is cut.
            auto* label = dynamic_cast<tk::EllipsisLabel*>(d.GetDlgItem(1040));
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(d.GetDlgItemText(1040), c.brushName);
            expectCutWithDotsAndWholeInToolTip(*label, label->shownText(), label->contentsRect().width(),
                                               label->rect().center(), c.brushName, c.cut);
            // The group title keeps an indent from either end of the frame.
            auto* box = dynamic_cast<tk::GroupFrame*>(d.GetDlgItem(1046));
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(d.GetDlgItemText(1046), c.fileName);
            // The title's room is the frame's width less one average character at each end. The
            // hover point lies three characters in and half a line down, so that it falls on the
            // title and not in the middle of the frame.
            const QFontMetrics metrics(box->font());
            expectCutWithDotsAndWholeInToolTip(*box, box->shownTitle(), box->width() - 2 * metrics.averageCharWidth(),
                                               QPoint(metrics.averageCharWidth() * 3, metrics.height() / 2), c.fileName,
                                               c.cut);
            click(d, tk::IDOK);
        });
        dialog.DoModal();
        EXPECT_EQ(script.stepsLeft(), 0);
    }
}

TEST(ResultsDialog, EscapeClosesItAndItHasNoCloseBox)
{
    CResultsDlg dialog;
    tk::testing::DialogScript script;
    script.then([](tk::CDialog& d) {
        EXPECT_FALSE(d.HasSystemMenu());
        // Asking the window to close must have no effect here; only the Escape after it ends the
        // dialog, and DoModal then returns IDCANCEL although the key goes in with the OK button's
        // id.
        d.GetSafeHwnd()->close();
        EXPECT_TRUE(d.IsOpen());
        tk::testing::pressKey(d, tk::IDOK, Qt::Key_Escape);
    });
    EXPECT_EQ(dialog.DoModal(), tk::IDCANCEL);
}

TEST(AboutDialog, ShowsThePictureEachTimeAndClosesOnOkEscapeOrCloseBox)
{
    // Each way of closing gets its own dialog and script, so the picture is also checked anew each
    // time.
    const std::function<void(tk::CDialog&)> closers[] = {
        [](tk::CDialog& d) { click(d, tk::IDOK); },
        [](tk::CDialog& d) { tk::testing::pressKey(d, tk::IDOK, Qt::Key_Escape); },
        [](tk::CDialog& d) { d.GetSafeHwnd()->close(); },
    };
    for (const auto& close : closers) {
        tk::testing::DialogScript script;
        CAboutDlg dialog;
        script.then([&](tk::CDialog& d) {
            EXPECT_EQ(d.GetWindowText(), "About Kestrane");
            EXPECT_TRUE(d.HasSystemMenu());
            int pictures = 0;
            std::string lines;
            // A label that carries a pixmap has no text, so it adds nothing to lines. The texts
            // are joined without a separator, in the order in which the children are found.
            for (const QLabel* label : d.GetSafeHwnd()->findChildren<QLabel*>()) {
                if (!label->pixmap().isNull()) {
                    EXPECT_EQ(label->pixmap().size(), QSize(77, 76));
                    ++pictures;
                }
                lines += label->text().toStdString();
            }
            EXPECT_EQ(pictures, 1);
            EXPECT_EQ(lines, "Kestrane Convertor Version 1.0");
            close(d);
        });
        dialog.DoModal();
        EXPECT_EQ(script.stepsLeft(), 0);
        EXPECT_FALSE(dialog.IsOpen());
    }
}

}  // namespace
