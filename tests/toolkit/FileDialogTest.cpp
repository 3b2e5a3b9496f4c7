#include "platform/toolkit/CFileDialog.h"
#include "platform/toolkit/FileFilter.h"
#include "platform/toolkit/MessageBox.h"
#include "platform/toolkit/testing/ScriptedPrompts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using tk::FileFilterEntry;

TEST(FileFilter, PairsAreSplitAtBarsAndEndAtTheDoubleBar)
{
    EXPECT_EQ(tk::parseFileFilter("3ds ASE Files (*.ase)|*.ase|All Files (*.*)|*.*||"),
              (std::vector<FileFilterEntry>{{"3ds ASE Files (*.ase)", "*.ase"}, {"All Files (*.*)", "*.*"}}));
    // Without the closing bars, and with a description missing its patterns.
    EXPECT_EQ(tk::parseFileFilter("Images|*.pcx;*.bmp|Lonely"),
              (std::vector<FileFilterEntry>{{"Images", "*.pcx;*.bmp"}}));
    EXPECT_TRUE(tk::parseFileFilter("").empty());
    EXPECT_TRUE(tk::parseFileFilter("||Hidden|*.x||").empty());
}

TEST(FileFilter, StarDotStarMeansEveryFileAlsoWithoutADot)
{
    EXPECT_EQ(tk::qtNameFilter({"All Files (*.*)", "*.*"}), "All Files (*.*) (*)");
    EXPECT_EQ(tk::qtNameFilter({"Unreal PCX Files (*.pcx)", "*.pcx"}), "Unreal PCX Files (*.pcx) (*.pcx)");
    EXPECT_EQ(tk::qtNameFilter({"Images", "*.pcx;*.*"}), "Images (*.pcx *)");
}

TEST(FileFilter, DefaultExtensionIsAddedOnlyToANameWithoutOne)
{
    struct Case {
        const char* typed;
        const char* expected;
    } cases[] = {
        {"out", "out.t3d"},
        {"/maps/out", "/maps/out.t3d"},
        {"out.t3d", "out.t3d"},
        {"out.txt", "out.txt"},                  // another extension is kept
        {"/maps.old/out", "/maps.old/out.t3d"},  // a dot in a folder is no extension
        {"/maps/", "/maps/"},                    // no file name at all
    };
    for (const Case& c : cases)
        EXPECT_EQ(tk::applyDefaultExtension(c.typed, "t3d"), c.expected) << c.typed;
    EXPECT_EQ(tk::applyDefaultExtension("out", ""), "out");
}

class FileDialogInFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previous = fs::current_path();
        m_root = fs::temp_directory_path() / ("kestrane-filedialog-" + std::to_string(::getpid()));
        fs::create_directories(m_root / "maps");
        fs::current_path(m_root);
    }
    void TearDown() override
    {
        fs::current_path(m_previous);
        fs::remove_all(m_root);
    }

    fs::path m_previous;
    fs::path m_root;
    tk::testing::ScriptedPrompts m_prompts;
};

TEST_F(FileDialogInFolder, SaveAddsTheExtensionAndMovesTheCurrentDirectory)
{
    m_prompts.answerNextFile((m_root / "maps" / "out").string());
    tk::CFileDialog dialog(false, "t3d", nullptr, tk::OFN_HIDEREADONLY | tk::OFN_OVERWRITEPROMPT,
                           "Unreal T3D Files (*.t3d)|*.t3d|All Files (*.*)|*.*||");
    ASSERT_EQ(dialog.DoModal(), tk::IDOK);
    EXPECT_EQ(dialog.GetPathName(), (m_root / "maps" / "out.t3d").string());
    EXPECT_EQ(dialog.GetFileName(), "out.t3d");
    EXPECT_EQ(dialog.GetFileTitle(), "out");
    EXPECT_EQ(dialog.GetFileExt(), "t3d");
    EXPECT_EQ(fs::current_path(), m_root / "maps");

    ASSERT_EQ(m_prompts.fileQuestions().size(), 1u);
    const tk::FileDialogRequest& asked = m_prompts.fileQuestions()[0].request;
    EXPECT_FALSE(asked.open);
    EXPECT_TRUE(asked.overwritePrompt);
    EXPECT_TRUE(asked.hideReadOnly);
    EXPECT_FALSE(asked.fileMustExist);
    EXPECT_EQ(asked.defaultExtension, "t3d");
    EXPECT_EQ(asked.filters.size(), 2u);
    EXPECT_FALSE(m_prompts.fileQuestions()[0].hasOwner);
}

TEST_F(FileDialogInFolder, ARelativeChoiceResolvesAgainstTheCurrentDirectory)
{
    std::ofstream(m_root / "maps" / "room.ase") << "x";
    m_prompts.answerNextFile("maps/room.ase");
    tk::CFileDialog dialog(true, "ase", nullptr, tk::OFN_FILEMUSTEXIST,
                           "3ds ASE Files (*.ase)|*.ase|All Files (*.*)|*.*||");
    ASSERT_EQ(dialog.DoModal(), tk::IDOK);
    EXPECT_EQ(dialog.GetPathName(), (m_root / "maps" / "room.ase").string());
    EXPECT_EQ(dialog.GetFileName(), "room.ase");
    EXPECT_EQ(fs::current_path(), m_root / "maps");
    EXPECT_TRUE(m_prompts.fileQuestions()[0].request.fileMustExist);
}

TEST_F(FileDialogInFolder, CancelChangesNothing)
{
    m_prompts.answerNextFile(std::nullopt);
    tk::CFileDialog dialog(true, "pcx", nullptr, tk::OFN_FILEMUSTEXIST, "Unreal PCX Files (*.pcx)|*.pcx||");
    EXPECT_EQ(dialog.DoModal(), tk::IDCANCEL);
    EXPECT_EQ(dialog.GetPathName(), "");
    EXPECT_EQ(fs::current_path(), m_root);
}

TEST_F(FileDialogInFolder, NoChangeDirKeepsTheCurrentDirectory)
{
    m_prompts.answerNextFile((m_root / "maps" / "a.t3d").string());
    tk::CFileDialog dialog(false, "t3d", nullptr, tk::OFN_NOCHANGEDIR, nullptr);
    ASSERT_EQ(dialog.DoModal(), tk::IDOK);
    EXPECT_EQ(fs::current_path(), m_root);
}

}  // namespace
