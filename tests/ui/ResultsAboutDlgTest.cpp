#include "dialogs/ui/CAboutDlg.h"
#include "dialogs/ui/CResultsDlg.h"

#include "platform/toolkit/MessageBox.h"
#include "platform/toolkit/StaticControls.h"
#include "platform/toolkit/testing/DialogScript.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QPixmap>
#include <QToolTip>
#include <QtCore/qnamespace.h>

#include <gtest/gtest.h>

namespace {

using tk::testing::click;

struct ResultsShown {
    std::string title, brush, polygons, textures, warnings;
};

ResultsShown openResults(CResultsDlg& dialog, const std::function<void(tk::CDialog&)>& close)
{
    tk::testing::DialogScript script;
    ResultsShown shown;
    script.then([&](tk::CDialog& d) {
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

TEST(ResultsDialog, ALongBrushNameEndsInDotsAndShowsWholeAsItsToolTip)
{
    struct Case {
        std::string brushName;
        bool elided;
    } cases[] = {
        {"room", false},
        {"SubtractiveCathedralNaveWithSideAislesAndCrypt", true},
    };
    for (const Case& c : cases) {
        CResultsDlg dialog;
        dialog.brushName = c.brushName;
        tk::testing::DialogScript script;
        script.then([&](tk::CDialog& d) {
            auto* label = dynamic_cast<tk::EllipsisLabel*>(d.GetDlgItem(1040));
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(d.GetDlgItemText(1040), c.brushName);
            const QString shown = label->shownText();
            EXPECT_LE(label->fontMetrics().horizontalAdvance(shown), label->contentsRect().width()) << c.brushName;
            if (c.elided) {
                EXPECT_TRUE(shown.endsWith(QStringLiteral("...")));
                EXPECT_TRUE(QString::fromStdString(c.brushName).startsWith(shown.chopped(3)));
            } else {
                EXPECT_EQ(shown.toStdString(), c.brushName);
            }
            QToolTip::hideText();
            const QPoint inside = label->rect().center();
            QHelpEvent hover(QEvent::ToolTip, inside, label->mapToGlobal(inside));
            QApplication::sendEvent(label, &hover);
            EXPECT_EQ(QToolTip::text().toStdString(), c.elided ? c.brushName : std::string()) << c.brushName;
            QToolTip::hideText();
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
        d.GetSafeHwnd()->close();
        EXPECT_TRUE(d.IsOpen());
        tk::testing::pressKey(d, tk::IDOK, Qt::Key_Escape);
    });
    EXPECT_EQ(dialog.DoModal(), tk::IDCANCEL);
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
            EXPECT_TRUE(d.HasSystemMenu());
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
        EXPECT_FALSE(dialog.IsOpen());
    }
}

}  // namespace
