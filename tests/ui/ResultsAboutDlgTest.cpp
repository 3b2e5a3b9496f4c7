#include "dialogs/ui/CAboutDlg.h"
#include "dialogs/ui/CResultsDlg.h"

#include "platform/toolkit/MessageBox.h"
#include "platform/toolkit/qt/StaticControls.h"
#include "platform/toolkit/qt/WrappedToolTip.h"
#include "platform/toolkit/testing/DialogScript.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QImage>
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

// What control id shows of whole in room pixels: whole, or its start with
// "..." and then whole as the tooltip where the pointer rests on it.
void expectCutWithDotsAndWholeInToolTip(tk::CDialog& dialog, int id, const QString& shown, int room,
                                        const std::string& whole, bool cut)
{
    const QWidget& control = *dialog.GetDlgItem(id);
    EXPECT_LE(control.fontMetrics().horizontalAdvance(shown), room) << whole;
    if (cut) {
        EXPECT_TRUE(shown.endsWith(QStringLiteral("..."))) << whole;
        EXPECT_TRUE(QString::fromStdString(whole).startsWith(shown.chopped(3))) << whole;
        EXPECT_GT(shown.size(), 10) << whole;
    } else {
        EXPECT_EQ(shown.toStdString(), whole);
    }
    QToolTip::hideText();
    EXPECT_EQ(tk::testing::hoverToolTip(dialog, id), cut ? whole : std::string()) << whole;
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
            auto* label = dynamic_cast<tk::EllipsisLabel*>(d.GetDlgItem(1040));
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(d.GetDlgItemText(1040), c.brushName);
            expectCutWithDotsAndWholeInToolTip(d, 1040, label->shownText(), label->contentsRect().width(), c.brushName,
                                               c.cut);
            // The group title keeps an indent from either end of the frame.
            auto* box = dynamic_cast<tk::GroupFrame*>(d.GetDlgItem(1046));
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(d.GetDlgItemText(1046), c.fileName);
            const QFontMetrics metrics(box->font());
            // The box lets the pointer through to what it surrounds, and
            // still shows the whole title over its own.
            expectCutWithDotsAndWholeInToolTip(d, 1046, box->shownTitle(),
                                               box->width() - 2 * metrics.averageCharWidth(), c.fileName, c.cut);
            click(d, tk::IDOK);
        });
        dialog.DoModal();
        EXPECT_EQ(script.stepsLeft(), 0);
    }
}

// Whether the picture of control has a pixel much darker than its
// background in the rows from top on, between the columns left and right.
bool inkBelow(QWidget& control, int top, int left, int right)
{
    const QImage picture = control.grab().toImage();
    const QColor background = control.palette().color(QPalette::Window);
    for (int y = top; y < picture.height(); ++y) {
        for (int x = left; x < qMin(right, picture.width()); ++x) {
            if (QColor(picture.pixel(x, y)).lightness() < background.lightness() - 64)
                return true;
        }
    }
    return false;
}

// A name of Latin letters with underscores beside letters that the dialog's
// font may lack: those come from a fallback font, whose line may be taller.
// The underscores, below the baseline of the control's own font, still show
// inside the control, whatever fonts the machine has.
TEST(ResultsDialog, UnderscoresBesideLettersOfAFallbackFontStayVisible)
{
    const std::string name = "a_b_\xe6\xbc\xa2\xe5\xad\x97_\xf0\x9d\x92\x9c_c";
    CResultsDlg dialog;
    dialog.brushName = name;
    dialog.fileName = name + ".t3d";
    tk::testing::DialogScript script;
    script.then([&](tk::CDialog& d) {
        auto* label = dynamic_cast<tk::EllipsisLabel*>(d.GetDlgItem(1040));
        auto* box = dynamic_cast<tk::GroupFrame*>(d.GetDlgItem(1046));
        ASSERT_NE(label, nullptr);
        ASSERT_NE(box, nullptr);
        const QFontMetrics metrics(label->font());
        // The control holds the font's line, and "a_" has ink below the
        // baseline: the underscore's.
        ASSERT_GE(label->contentsRect().height(), metrics.height());
        const int start = label->contentsRect().left();
        const int underscoreEnd = metrics.horizontalAdvance(QStringLiteral("a_"));
        EXPECT_TRUE(inkBelow(*label, label->contentsRect().top() + metrics.ascent() + 1, start, start + underscoreEnd));
        // The title: its line centred on the frame's top line, after the
        // frame's indent and the gap around the title.
        const QFontMetrics titleMetrics(box->font());
        const int titleLeft = titleMetrics.averageCharWidth() + 2 * qMax(1, titleMetrics.averageCharWidth() / 3);
        EXPECT_TRUE(inkBelow(*box, titleMetrics.ascent() + 1, titleLeft, titleLeft + underscoreEnd));
        click(d, tk::IDOK);
    });
    dialog.DoModal();
    EXPECT_EQ(script.stepsLeft(), 0);
}

// Its template asks for no close box; one that the window manager draws all
// the same closes it as Escape does.
TEST(ResultsDialog, EscapeAndACloseBoxOfTheWindowManagerCloseIt)
{
    const std::function<void(tk::CDialog&)> closers[] = {
        [](tk::CDialog& d) { tk::testing::pressKey(d, tk::IDOK, Qt::Key_Escape); },
        [](tk::CDialog& d) { tk::testing::pressCloseBox(d); },
    };
    for (const auto& close : closers) {
        CResultsDlg dialog;
        tk::testing::DialogScript script;
        script.then([&](tk::CDialog& d) {
            EXPECT_FALSE(d.hasSystemMenu());
            close(d);
            EXPECT_FALSE(d.isOpen());
        });
        EXPECT_EQ(dialog.DoModal(), tk::IDCANCEL);
    }
}

TEST(AboutDialog, ShowsThePictureEachTimeAndClosesOnOkEscapeOrCloseBox)
{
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
            EXPECT_TRUE(d.hasSystemMenu());
            int pictures = 0;
            std::string lines;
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
        EXPECT_FALSE(dialog.isOpen());
    }
}

}  // namespace
