/*
 * Checks how a file choice travels from a filter text and a proposed start folder to a final path.
 * One group of tests calls the text and folder helpers directly. A second runs CFileDialog against
 * queued answers, then reads the recorded request, the resulting names and the process's current
 * directory. The last group sends the same kind of request to the real Qt dialogs, which block in
 * their modal loop, so a timer set beforehand plays the person. The current directory is shared
 * state here: the fixture saves it, moves into a temporary folder and moves back before deleting
 * that folder.
 */
#include "platform/registry/RegistryPaths.h"
#include "platform/toolkit/CFileDialog.h"
#include "platform/toolkit/FileDialogFolder.h"
#include "platform/toolkit/FileFilter.h"
#include "platform/toolkit/MessageBox.h"
#include "platform/toolkit/qt/QtUserPrompts.h"
#include "platform/toolkit/testing/ScriptedPrompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFont>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMessageBox>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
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
    // An empty text gives an empty list, not one entry with empty strings.
    EXPECT_TRUE(tk::parseFileFilter("").empty());
    // A double bar at the very start ends the list at once, so the complete pair behind it is not
    // read.
    EXPECT_TRUE(tk::parseFileFilter("||Hidden|*.x||").empty());
}

// Qt would take "*.*" literally and hide names without a dot, so the pattern becomes "*". The
// description keeps its own brackets, because Qt takes the patterns from the last bracketed group.
TEST(FileFilter, StarDotStarMeansEveryFileAlsoWithoutADot)
{
    EXPECT_EQ(tk::qtNameFilter({"All Files (*.*)", "*.*"}), "All Files (*.*) (*)");
    EXPECT_EQ(tk::qtNameFilter({"Unreal PCX Files (*.pcx)", "*.pcx"}), "Unreal PCX Files (*.pcx) (*.pcx)");
    // Patterns are translated one at a time: the semicolon becomes a space, "*.pcx" stays and
    // "*.*" becomes "*".
    EXPECT_EQ(tk::qtNameFilter({"Images", "*.pcx;*.*"}), "Images (*.pcx *)");
}

// Whether a name has an extension is decided from the part after the last slash: "/maps.old/out"
// still gets ".t3d", while "/maps/" has no name there and comes back unchanged.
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
    // Without a default extension the name stays as typed, with no trailing dot.
    EXPECT_EQ(tk::applyDefaultExtension("out", ""), "out");
}

// Gives each test a fresh folder with an empty "maps" inside and makes it the current directory,
// so relative choices and directory moves can be checked without touching the caller's folder.
class FileDialogInFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previous = fs::current_path();
        // The process number in the name keeps test programs running at the same time out of each
        // other's folder.
        m_root = fs::temp_directory_path() / ("kestrane-filedialog-" + std::to_string(::getpid()));
        fs::create_directories(m_root / "maps");
        fs::current_path(m_root);
    }
    void TearDown() override
    {
        // The process leaves the folder before it is deleted; otherwise later tests would run in a
        // directory that no longer exists.
        fs::current_path(m_previous);
        fs::remove_all(m_root);
    }

    fs::path m_previous;
    fs::path m_root;
    // Takes the answers, queued before DoModal, and keeps each question with its request, so a
    // test can check both what was asked and what came of it.
    tk::testing::ScriptedPrompts m_prompts;
};

TEST_F(FileDialogInFolder, SaveAddsTheExtensionAndMovesTheCurrentDirectory)
{
    m_prompts.answerNextFile((m_root / "maps" / "out").string());
    tk::CFileDialog dialog(false, "t3d", nullptr, tk::OFN_HIDEREADONLY | tk::OFN_OVERWRITEPROMPT,
                           "Unreal T3D Files (*.t3d)|*.t3d|All Files (*.*)|*.*||");
    ASSERT_EQ(dialog.DoModal(), tk::IDOK);
    // The extension is added before the path is split into its parts, so all getters agree: "out"
    // becomes "out.t3d", with title "out" and extension "t3d" without the dot.
    EXPECT_EQ(dialog.GetPathName(), (m_root / "maps" / "out.t3d").string());
    EXPECT_EQ(dialog.GetFileName(), "out.t3d");
    EXPECT_EQ(dialog.GetFileTitle(), "out");
    EXPECT_EQ(dialog.GetFileExt(), "t3d");
    // Without OFN_NOCHANGEDIR, confirming moves the current directory to the folder of the chosen
    // file.
    EXPECT_EQ(fs::current_path(), m_root / "maps");

    ASSERT_EQ(m_prompts.fileQuestions().size(), 1u);
    const tk::FileDialogRequest& asked = m_prompts.fileQuestions()[0].request;
    // The flags arrive as separate booleans. OFN_FILEMUSTEXIST was not passed, so fileMustExist
    // has to be false.
    EXPECT_FALSE(asked.open);
    EXPECT_TRUE(asked.overwritePrompt);
    EXPECT_TRUE(asked.hideReadOnly);
    EXPECT_FALSE(asked.fileMustExist);
    EXPECT_EQ(asked.defaultExtension, "t3d");
    EXPECT_EQ(asked.filters.size(), 2u);
    EXPECT_FALSE(m_prompts.fileQuestions()[0].hasOwner);
}

// The choice must be made absolute before the directory moves. Done the other way round,
// "maps/room.ase" would be resolved from inside maps and give maps/maps/room.ase.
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

// An empty optional stands for a cancelled dialog: no path is kept and the current directory stays
// where it was.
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

TEST_F(FileDialogInFolder, AnExistingFileIsTakenAsChosenAndOnlyAMissingNameGetsTheExtension)
{
    std::ofstream(m_root / "maps" / "noext") << "x";
    std::ofstream(m_root / "maps" / "room.ase") << "x";
    std::ofstream(m_root / "maps" / "room") << "x";
    struct Case {
        const char* chosen;
        const char* expected;
    } cases[] = {
        {"maps/noext", "maps/noext"},        // picked under "All Files (*.*)"
        {"maps/room", "maps/room"},          // exists as typed, although room.ase does too
        {"maps/crate", "maps/crate.ase"},    // typed, exists neither way: the extension is added
        {"maps/room.ase", "maps/room.ase"},  // has an extension
    };
    for (const Case& c : cases) {
        // The choice of the previous pass moved the current directory into maps, from where the
        // next relative name would point to maps/maps.
        fs::current_path(m_root);
        m_prompts.answerNextFile(c.chosen);
        tk::CFileDialog dialog(true, "ase", nullptr, tk::OFN_FILEMUSTEXIST,
                               "3ds ASE Files (*.ase)|*.ase|All Files (*.*)|*.*||");
        ASSERT_EQ(dialog.DoModal(), tk::IDOK) << c.chosen;
        EXPECT_EQ(dialog.GetPathName(), (m_root / c.expected).string()) << c.chosen;
    }
}

TEST(FileDialogFolder, TheKernelsPseudoFileSystemsAreToldFromOtherFolders)
{
    const fs::path root = fs::temp_directory_path() / ("kestrane-pseudo-" + std::to_string(::getpid()));
    fs::create_directories(root);
    // The link lies in the temporary folder and its text names no pseudo file system, so the
    // answer is right only if links are resolved.
    fs::create_directory_symlink("/proc/self", root / "self");
    // Whole path components count: "/devices" merely begins with the letters of "/dev", and
    // "/tmp/proc" has the name in the wrong place.
    struct Case {
        std::string path;
        bool pseudo;
    } cases[] = {
        {"/proc", true},
        {"/proc/self/fd", true},
        {"/sys/kernel", true},
        {"/dev", true},
        {"/dev/null", true},
        {"/dev/fd", true},
        {(root / "self").string(), true},
        {"/", false},
        {"/devices", false},
        {"/tmp/proc", false},
        {root.string(), false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tk::isPseudoFileSystemPath(c.path), c.pseudo) << c.path;
    // The link itself is removed; remove_all does not follow it into /proc.
    fs::remove_all(root);
}

TEST_F(FileDialogInFolder, AFileInAPseudoFileSystemIsChosenButItsFolderNeverBecomesTheStart)
{
    m_prompts.answerNextFile("/proc/self/kestrane.t3d");
    tk::CFileDialog chosen(false, "t3d", nullptr, tk::OFN_OVERWRITEPROMPT, nullptr);
    ASSERT_EQ(chosen.DoModal(), tk::IDOK);
    EXPECT_EQ(chosen.GetPathName(), "/proc/self/kestrane.t3d");
    // The path is accepted, yet the directory does not move, although OFN_NOCHANGEDIR was not
    // given.
    EXPECT_EQ(fs::current_path(), m_root);

    // Started from such a folder, the dialogs start at home.
    fs::current_path("/proc/self");
    m_prompts.answerNextFile(std::nullopt);
    tk::CFileDialog next(true, "ase", nullptr, tk::OFN_FILEMUSTEXIST, nullptr);
    next.DoModal();
    ASSERT_EQ(m_prompts.fileQuestions().size(), 2u);
    EXPECT_EQ(m_prompts.fileQuestions()[0].request.initialFolder, m_root.string());
    const std::string started = m_prompts.fileQuestions()[1].request.initialFolder;
    EXPECT_FALSE(tk::isPseudoFileSystemPath(started)) << started;
    // An empty wish yields the fallback folder, the same one the dialog must have used in place of
    // /proc/self.
    EXPECT_EQ(started, tk::fileDialogFolder(""));
}

TEST_F(FileDialogInFolder, TheDialogIsAskedToStartInTheCurrentDirectory)
{
    fs::current_path(m_root / "maps");
    m_prompts.answerNextFile(std::nullopt);
    tk::CFileDialog dialog(false, "t3d", nullptr, tk::OFN_OVERWRITEPROMPT, nullptr);
    dialog.DoModal();
    ASSERT_EQ(m_prompts.fileQuestions().size(), 1u);
    EXPECT_EQ(m_prompts.fileQuestions()[0].request.initialFolder, (m_root / "maps").string());
}

// What the dialog's Open or Save button does.
void pressOpen(QFileDialog& dialog)
{
    // QFileDialog's accept is protected, so it is called by name through the meta-object. The
    // direct connection runs it before this function returns, which lets callers look at the
    // dialog right afterwards.
    QMetaObject::invokeMethod(&dialog, "accept", Qt::DirectConnection);
}

// The real Qt dialogs, driven from inside their modal loop.
class RealPromptInFolder : public FileDialogInFolder {
protected:
    // Opens the real file dialog for request; act plays the person and is
    // expected to close it; a dialog still open afterwards is cancelled. A
    // message box from inside the dialog goes to answerBox, without which it
    // is a refusal.
    std::optional<std::string> chooseInRealDialog(const tk::FileDialogRequest& request,
                                                  const std::function<void(QFileDialog&)>& act,
                                                  const std::function<void(QMessageBox&)>& answerBox = nullptr)
    {
        // Set before chooseFile, which blocks until the dialog closes. The timer fires once the
        // modal loop runs, while the captured references are still alive.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            // A refusal comes as a message box from inside the dialog.
            QTimer refusals;
            // The timer repeats because act may be stuck inside a message box's own loop; its
            // ticks still arrive there and can answer the box. Without that the test would hang.
            QObject::connect(&refusals, &QTimer::timeout, [&] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    if (answerBox) {
                        answerBox(*box);
                        return;
                    }
                    ADD_FAILURE() << "refused: " << box->text().toStdString();
                    box->reject();
                }
            });
            refusals.start(20);
            act(*dialog);
            // Closing a dialog that is still open lets chooseFile return, so a refused choice
            // becomes a test failure instead of an endless wait.
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the file dialog refused the choice";
                dialog->reject();
            }
        });
        // Calls the Qt implementation itself, so the scripted answers of the base fixture play no
        // part.
        return tk::QtUserPrompts().chooseFile(request);
    }

    static tk::FileDialogRequest openAse(const fs::path& folder)
    {
        tk::FileDialogRequest request;
        request.open = true;
        request.defaultExtension = "ase";
        request.filters = tk::parseFileFilter("3ds ASE Files (*.ase)|*.ase|All Files (*.*)|*.*||");
        request.fileMustExist = true;
        request.pathMustExist = true;
        request.initialFolder = folder.string();
        return request;
    }

    static tk::FileDialogRequest saveT3d(const fs::path& folder)
    {
        tk::FileDialogRequest request;
        request.open = false;
        request.defaultExtension = "t3d";
        request.filters = tk::parseFileFilter("Unreal T3D Files (*.t3d)|*.t3d|All Files (*.*)|*.*||");
        request.overwritePrompt = true;
        request.initialFolder = folder.string();
        return request;
    }
};

// Typing a name and pressing Enter leaves the focus in the name field,
// where Qt keeps the name as typed for its overwrite check.
TEST_F(RealPromptInFolder, ATypedNameThatGetsTheExtensionIsAskedAboutLikeAPickedFile)
{
    const fs::path keep = m_root / "maps" / "keepme.t3d";
    std::ofstream(keep) << "x";
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "replaced" : "kept");
        std::vector<std::string> questions;
        const std::optional<std::string> chosen = chooseInRealDialog(
            saveT3d(m_root / "maps"),
            [](QFileDialog& dialog) {
                // Qt's own file dialog gives its name field this object name, which makes the test
                // depend on that widget-based dialog.
                auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                ASSERT_NE(name, nullptr);
                dialog.activateWindow();
                // A field receives the keyboard focus only in an active window, so the test waits
                // for that before it asks for the focus.
                ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
                name->setFocus();
                ASSERT_TRUE(name->hasFocus());
                name->setText(QStringLiteral("keepme"));
                QTest::keyClick(name, Qt::Key_Return);
                // After "No" the file dialog stays open for another name. Rejecting it here yields
                // the empty result and keeps chooseInRealDialog from reporting a refusal.
                if (dialog.isVisible())
                    dialog.reject();
            },
            [&](QMessageBox& box) {
                questions.push_back(box.text().toStdString());
                box.button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
            });
        // Exactly one question: none would mean that keepme.t3d could be replaced silently, two
        // that the same file was asked about twice.
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_NE(questions[0].find("keepme.t3d"), std::string::npos) << questions[0];
        EXPECT_EQ(chosen, replace ? std::optional<std::string>(keep.string()) : std::nullopt);
    }
}

TEST_F(RealPromptInFolder, APseudoFileSystemFolderIsNotWhereTheDialogStarts)
{
    for (const char* folder : {"/sys", "/dev", ""}) {
        QString started;
        chooseInRealDialog(saveT3d(folder), [&](QFileDialog& dialog) {
            // The folder is read while the dialog is open, because the dialog belongs to
            // chooseFile and is out of reach afterwards.
            started = dialog.directory().absolutePath();
            dialog.reject();
        });
        EXPECT_EQ(started.toStdString(), fs::path(tk::fileDialogFolder("")).string()) << folder;
        EXPECT_FALSE(tk::isPseudoFileSystemPath(started.toStdString())) << folder;
    }
}

TEST_F(RealPromptInFolder, AnExtensionlessFilePickedOrTypedIsTakenAsItIs)
{
    const fs::path noext = m_root / "maps" / "noext";
    std::ofstream(noext) << "x";
    // The first picker chooses the full path under the all-files filter; the second gives the bare
    // name with the ASE filter still set. Both must return "noext", not "noext.ase".
    const std::function<void(QFileDialog&)> pickers[] = {
        [&](QFileDialog& dialog) {
            dialog.selectNameFilter(QStringLiteral("All Files (*.*) (*)"));
            dialog.selectFile(QString::fromStdString(noext.string()));
            pressOpen(dialog);
        },
        [](QFileDialog& dialog) {
            dialog.selectFile(QStringLiteral("noext"));
            pressOpen(dialog);
        },
    };
    for (const auto& pick : pickers)
        EXPECT_EQ(chooseInRealDialog(openAse(m_root / "maps"), pick), noext.string());
}

// With fileMustExist set, "room" can be accepted only because the extension is added before the
// check, which then finds room.ase.
TEST_F(RealPromptInFolder, ATypedNameThatDoesNotExistGetsTheDefaultExtension)
{
    std::ofstream(m_root / "maps" / "room.ase") << "x";
    const std::optional<std::string> chosen = chooseInRealDialog(openAse(m_root / "maps"), [](QFileDialog& dialog) {
        dialog.selectFile(QStringLiteral("room"));
        pressOpen(dialog);
    });
    EXPECT_EQ(chosen, (m_root / "maps" / "room.ase").string());
}

TEST_F(RealPromptInFolder, TheDialogStartsInTheFolderItIsGivenNotInTheLastOneVisited)
{
    std::ofstream(m_root / "elsewhere.ase") << "x";
    // A first choice in another folder is what Qt would remember.
    chooseInRealDialog(openAse(m_root), [&](QFileDialog& dialog) {
        dialog.selectFile(QString::fromStdString((m_root / "elsewhere.ase").string()));
        pressOpen(dialog);
    });
    QString started;
    chooseInRealDialog(openAse(m_root / "maps"), [&](QFileDialog& dialog) {
        started = dialog.directory().absolutePath();
        dialog.reject();
    });
    EXPECT_EQ(started.toStdString(), (m_root / "maps").string());
}

// Qt's file dialogs store their history and view as they go: in the
// program's own folder, which uninstall removes, not in the file of the
// configuration folder that every Qt program shares.
TEST(FileDialogSettings, AreKeptInTheProgramsOwnFolder)
{
    const fs::path own = registry_paths::toolkitFolder() / "QtProject.conf";
    ASSERT_FALSE(own.empty());
    EXPECT_EQ(QFile::encodeName(QSettings(QSettings::UserScope, "QtProject").fileName()).toStdString(), own.string());
    {
        // The dialog is never shown: it is destroyed at the closing brace, and its destructor
        // writes the settings file.
        QFileDialog dialog;
    }
    EXPECT_TRUE(fs::is_regular_file(own));
}

TEST(MessageBoxWidth, ANarrowBoxKeepsRoomForItsCaptionAndTheTitleButtons)
{
    QFont titleFont = QApplication::font("QMessageBox");
    titleFont.setBold(true);
    const QFontMetrics metrics(titleFont);
    struct Case {
        const char* text;
        const char* caption;
    } cases[] = {
        {"Anonynous error.", "ASE Read Error"},
        {"x", "Invalid ASE file"},
    };
    for (const Case& c : cases) {
        int width = 0;
        // The box blocks its caller, so the measuring step is queued first. It closes the box, and
        // width is set by the time showMessageBox returns.
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            width = box->width();
            box->close();
        });
        tk::MessageBoxRequest request;
        request.text = c.text;
        request.caption = c.caption;
        request.type = tk::MB_OK | tk::MB_ICONWARNING;
        tk::QtUserPrompts().showMessageBox(request);
        // The caption beside the window icon and three title buttons, each
        // taken as a square two lines of text high.
        const int needed = metrics.horizontalAdvance(QString::fromLatin1(c.caption)) + 4 * 2 * metrics.height();
        EXPECT_GE(width, needed) << c.caption;
    }
}

}  // namespace
