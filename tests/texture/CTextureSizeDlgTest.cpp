/*
 * Drives the texture size dialog as a user would and checks the width and height it leaves behind.
 * A test passes open a step that types, clicks and closes the dialog while DoModal runs, then
 * reads the dialog's public fields. ScriptedPrompts answers the file dialog and records the
 * message boxes, and writePcx makes the image files to browse for. The dialog object lives for a
 * whole test, so a size carries over from one opening to the next. Browsing also moves the
 * process's current directory, which the fixture puts back.
 */
#include "dialogs/texture/CTextureSizeDlg.h"

#include "dialogs/resources/ResourceIds.h"
#include "platform/toolkit/MessageBox.h"
#include "platform/toolkit/testing/DialogScript.h"
#include "platform/toolkit/testing/ScriptedPrompts.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <QFont>
#include <QFontMetrics>
#include <QWidget>
#endif

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using tk::testing::click;
using tk::testing::type;

constexpr int kHeightEdit = 1060;
constexpr int kWidthEdit = 1061;
constexpr int kBrowse = 1066;

class TextureSizeDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previous = fs::current_path();
        // The process id keeps test programs that run at the same time out of each other's folder.
        m_folder = fs::temp_directory_path() / ("kestrane-texture-" + std::to_string(::getpid()));
        fs::create_directories(m_folder);
    }
    void TearDown() override
    {
        // Browsing can leave the process inside m_folder. Go back before removing it: Windows
        // refuses to delete the current directory, and elsewhere the next SetUp could not read it.
        fs::current_path(m_previous);
        fs::remove_all(m_folder);
    }

    // A PCX header with the given image window; the rest stays zero.
    std::string writePcx(const char* name, std::uint16_t xMin, std::uint16_t yMin, std::uint16_t xMax,
                         std::uint16_t yMax, unsigned char manufacturer = 10)
    {
        std::array<unsigned char, 128> header{};
        header[0] = manufacturer;
        // The window is four 16-bit numbers from byte 4 on, low byte first. For xMax = 1023 =
        // 0x03FF, byte 8 is 0xFF and byte 9 is 0x03.
        const std::uint16_t window[] = {xMin, yMin, xMax, yMax};
        for (int i = 0; i < 4; ++i) {
            header[static_cast<std::size_t>(4 + 2 * i)] = static_cast<unsigned char>(window[i] & 0xFF);
            header[static_cast<std::size_t>(5 + 2 * i)] = static_cast<unsigned char>(window[i] >> 8);
        }
        const fs::path path = m_folder / name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(header.data()), header.size());
        return path.string();
    }

    // Opens the dialog once, runs step inside it, returns the result.
    int open(const std::function<void(tk::CDialog&)>& step)
    {
        // Queue the step first, since DoModal returns only once the dialog has closed. The step
        // has to close it, by OK, Escape or EndDialog.
        m_script.then(step);
        const int result = m_dialog.DoModal();
        EXPECT_EQ(m_script.unexpectedDialogs(), 0);
        return result;
    }

    fs::path m_previous;
    fs::path m_folder;
    // Declared before m_dialog, so the prompts and the script are constructed before it and
    // destroyed after it.
    tk::testing::ScriptedPrompts m_prompts;
    tk::testing::DialogScript m_script;
    CTextureSizeDlg m_dialog;
};

TEST_F(TextureSizeDialog, OpensWithTheLastConfirmedSizeUnderTheCallersCaption)
{
    m_dialog.caption = "wall.pcx";
    open([](tk::CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), "wall.pcx");
        EXPECT_EQ(d.GetDlgItemText(kWidthEdit), "256");
        EXPECT_EQ(d.GetDlgItemText(kHeightEdit), "256");
        EXPECT_EQ(d.getFocusId(), tk::IDOK);
        type(d, kWidthEdit, "512");
        type(d, kHeightEdit, "128");
        click(d, tk::IDOK);
    });
    EXPECT_EQ(m_dialog.width, 512u);
    EXPECT_EQ(m_dialog.height, 128u);

    m_dialog.caption = "floor.pcx";
    EXPECT_EQ(open([](tk::CDialog& d) {
                  EXPECT_EQ(d.GetWindowText(), "floor.pcx");
                  EXPECT_EQ(d.GetDlgItemText(kWidthEdit), "512");
                  EXPECT_EQ(d.GetDlgItemText(kHeightEdit), "128");
                  click(d, tk::IDOK);
              }),
              tk::IDOK);
    EXPECT_TRUE(m_prompts.boxes().empty());
}

// On Win32 the system draws the caption, cut to its room.
#ifndef _WIN32
TEST_F(TextureSizeDialog, ACaptionTooLongForTheTitleBarLeavesItsRoomToTheTextureName)
{
    struct Case {
        std::string caption, shown;
    } cases[] = {
        {"wall.pcx", "wall.pcx"},
        {"regal1_3dirt_diff.pcx", "regal1_3dirt_diff"},
    };
    for (const Case& c : cases) {
        m_dialog.caption = c.caption;
        open([&](tk::CDialog& d) {
            // The window text keeps the full caption; it is the title shown by Qt that loses the
            // extension when there is no room.
            EXPECT_EQ(d.GetWindowText(), c.caption);
            const QWidget* window = d.GetSafeHwnd();
            QFont titleFont = window->font();
            titleFont.setBold(true);
            const QFontMetrics metrics(titleFont);
            // Whether the caption fits beside a window icon and three
            // buttons, about two lines high each.
            const bool fits =
                metrics.horizontalAdvance(QString::fromStdString(c.caption)) <= window->width() - 8 * metrics.height();
            // Guards the cases themselves: with this system's font and window width the long
            // caption must really not fit, or the title check below would prove nothing. The room
            // taken off is 4 items of 2 line heights, 8 in all.
            EXPECT_EQ(fits, c.shown == c.caption) << c.caption;
            EXPECT_EQ(window->windowTitle().toStdString(), c.shown);
            click(d, tk::IDOK);
        });
    }
}
#endif

TEST_F(TextureSizeDialog, OkRefusesSizesOutsideTheRangeHeightFirst)
{
    // Both limits are valid sizes. "12a" is refused although it starts with digits. The last case
    // has both sizes out of range but expects one warning, for the height, which shows that the
    // height is checked first.
    struct Case {
        const char* width;
        const char* height;
        int refusedEdit;  // 0: accepted
        const char* warning;
    } cases[] = {
        {"32", "2048", 0, nullptr},
        {"2048", "32", 0, nullptr},
        {"20", "256", kWidthEdit, "Please enter an integer between 32 and 2048."},
        {"2049", "256", kWidthEdit, "Please enter an integer between 32 and 2048."},
        {"256", "12a", kHeightEdit, "Please enter a positive integer."},
        {"", "256", kWidthEdit, "Please enter a positive integer."},
        {"20", "5000", kHeightEdit, "Please enter an integer between 32 and 2048."},
    };
    for (const Case& c : cases) {
        // A new recorder per case, so the box count starts from zero and box 0 belongs to this
        // case.
        tk::testing::ScriptedPrompts prompts;
        const int result = open([&](tk::CDialog& d) {
            type(d, kWidthEdit, c.width);
            type(d, kHeightEdit, c.height);
            click(d, tk::IDOK);
            // OK closes the dialog when it accepts the sizes. If the dialog is still open they
            // were refused, and the step has to cancel it so that DoModal can return.
            if (d.isOpen()) {
                EXPECT_EQ(d.getFocusId(), c.refusedEdit) << c.width << " x " << c.height;
                d.EndDialog(tk::IDCANCEL);
            }
        });
        EXPECT_EQ(result, c.refusedEdit == 0 ? tk::IDOK : tk::IDCANCEL) << c.width << " x " << c.height;
        if (c.refusedEdit == 0) {
            EXPECT_TRUE(prompts.boxes().empty());
            continue;
        }
        ASSERT_EQ(prompts.boxes().size(), 1u);
        EXPECT_EQ(prompts.boxes()[0].text, c.warning);
        EXPECT_EQ(prompts.boxes()[0].caption, res::PROGRAM_NAME);
        EXPECT_EQ(prompts.boxes()[0].type, tk::MB_OK | tk::MB_ICONEXCLAMATION);
    }
}

TEST_F(TextureSizeDialog, ARefusedOkKeepsParsedValuesForALaterEscape)
{
    open([](tk::CDialog& d) {
        // 20 is a number below the range, x is no number. The height is stored once it parses,
        // although OK is refused, and cancelling does not bring back the old value. The width does
        // not parse and stays at 256.
        type(d, kHeightEdit, "20");
        type(d, kWidthEdit, "x");
        click(d, tk::IDOK);
        d.EndDialog(tk::IDCANCEL);
    });
    EXPECT_EQ(m_dialog.height, 20u);
    EXPECT_EQ(m_dialog.width, 256u);
}

TEST_F(TextureSizeDialog, BrowsingReadsTheSizeRetitlesAndFocusesOk)
{
    // Both edges of the window belong to the image: 1023 - 0 + 1 = 1024 wide and 511 - 0 + 1 = 512
    // high.
    m_prompts.answerNextFile(writePcx("wall.pcx", 0, 0, 1023, 511));
    m_dialog.caption = "wall.pcx";
    open([&](tk::CDialog& d) {
        click(d, kBrowse);
        EXPECT_EQ(d.GetWindowText(), "wall.pcx");
        EXPECT_EQ(d.GetDlgItemText(kWidthEdit), "1024");
        EXPECT_EQ(d.GetDlgItemText(kHeightEdit), "512");
        EXPECT_EQ(d.getFocusId(), tk::IDOK);
        click(d, tk::IDOK);
    });
    EXPECT_EQ(m_dialog.width, 1024u);
    EXPECT_EQ(m_dialog.height, 512u);
    EXPECT_EQ(fs::current_path(), m_folder);

    ASSERT_EQ(m_prompts.fileQuestions().size(), 1u);
    const auto& asked = m_prompts.fileQuestions()[0];
    EXPECT_TRUE(asked.hasOwner);
    EXPECT_TRUE(asked.request.open);
    EXPECT_TRUE(asked.request.fileMustExist);
    EXPECT_FALSE(asked.request.hideReadOnly);
    EXPECT_EQ(asked.request.defaultExtension, "pcx");
    EXPECT_EQ(asked.request.filters,
              (std::vector<tk::FileFilterEntry>{{"Unreal PCX Files (*.pcx)", "*.pcx"}, {"All Files (*.*)", "*.*"}}));
}

TEST_F(TextureSizeDialog, ABrowsedSizeIsShownLimitedButKeptWholeUntilOk)
{
    // The edit shows the low 16 bits as a signed number, limited to 32 to 2048, while the field
    // keeps the whole result. 0 - 10 + 1 = -9 shows 32; taken as unsigned, its low bits would be
    // 65527 and show 2048.
    struct Case {
        std::uint16_t xMin, xMax;
        const char* shown;
        unsigned kept;  // width after Escape
    } cases[] = {
        {0, 4095, "2048", 4096u},
        {0, 15, "32", 16u},
        {10, 0, "32", static_cast<unsigned>(-9)},  // right edge left of the origin
        {0, 65535, "32", 65536u},                  // low 16 bits of 65536 are 0
    };
    for (const Case& c : cases) {
        m_prompts.answerNextFile(writePcx("odd.pcx", c.xMin, 0, c.xMax, 99));
        open([&](tk::CDialog& d) {
            click(d, kBrowse);
            EXPECT_EQ(d.GetDlgItemText(kWidthEdit), c.shown) << c.xMax;
            EXPECT_EQ(d.GetDlgItemText(kHeightEdit), "100");
            // Escape does not read the edits back, so the field still has the size from the file.
            tk::testing::pressKey(d, tk::IDOK, tk::testing::Key::Escape);
        });
        EXPECT_EQ(m_dialog.width, c.kept) << c.xMax;
        EXPECT_EQ(m_dialog.height, 100u);
    }
    // OK takes what the edit shows.
    m_prompts.answerNextFile(writePcx("big.pcx", 0, 0, 4095, 99));
    open([](tk::CDialog& d) {
        click(d, kBrowse);
        click(d, tk::IDOK);
    });
    EXPECT_EQ(m_dialog.width, 2048u);
}

TEST_F(TextureSizeDialog, ABadFileIsReportedAndChangesOnlyTheTitle)
{
    // The first byte is 13, not the 10 that starts a PCX file; the 10 in second place must not
    // count.
    std::ofstream(m_folder / "notes.txt") << "\x0D\x0A plain text";
    struct Case {
        std::string path;
        const char* message;
    } cases[] = {
        {(m_folder / "notes.txt").string(), "The file does not appear to be a vaild PCX file format."},
        {(m_folder / "gone.pcx").string(), "Unable to open file for reading."},
    };
    // Values other than the default 256, so a reset would be noticed.
    m_dialog.width = 300;
    m_dialog.height = 400;
    for (const Case& c : cases) {
        tk::testing::ScriptedPrompts prompts;
        prompts.answerNextFile(c.path);
        open([&](tk::CDialog& d) {
            d.GotoDlgCtrl(kHeightEdit);
            click(d, kBrowse);
            EXPECT_EQ(d.GetWindowText(), fs::path(c.path).filename().string());
            EXPECT_EQ(d.GetDlgItemText(kWidthEdit), "300");
            EXPECT_EQ(d.GetDlgItemText(kHeightEdit), "400");
            d.EndDialog(tk::IDCANCEL);
        });
        ASSERT_EQ(prompts.boxes().size(), 1u) << c.path;
        EXPECT_EQ(prompts.boxes()[0].text, c.message);
        EXPECT_EQ(prompts.boxes()[0].caption, "PCX Error");
        EXPECT_EQ(prompts.boxes()[0].type, tk::MB_OK);
        EXPECT_TRUE(prompts.boxes()[0].hasOwner);
        EXPECT_EQ(m_dialog.width, 300u);
        EXPECT_EQ(m_dialog.height, 400u);
    }
}

TEST_F(TextureSizeDialog, CancellingTheFileDialogChangesNothing)
{
    m_dialog.caption = "stone.pcx";
    m_prompts.answerNextFile(std::nullopt);
    open([](tk::CDialog& d) {
        // Typed but not yet confirmed: a cancelled file dialog must not refill the edit from the
        // stored 256. The OK below then stores 64.
        type(d, kWidthEdit, "64");
        click(d, kBrowse);
        EXPECT_EQ(d.GetWindowText(), "stone.pcx");
        EXPECT_EQ(d.GetDlgItemText(kWidthEdit), "64");
        click(d, tk::IDOK);
    });
    EXPECT_EQ(m_dialog.width, 64u);
    // Picking a file would have moved the current directory; a cancelled choice leaves it.
    EXPECT_EQ(fs::current_path(), m_previous);
}

}  // namespace
