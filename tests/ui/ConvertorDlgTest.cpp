/*
 * Runs the convertor's main window and checks its file buttons, tool tips, About box, menu and
 * ways of closing, and what ends up in the stored options. A test first queues steps with
 * script.then, in the order in which the dialogs are expected to open, and then calls
 * runMainDialog, whose result is the code the window ended with. A step for a dialog opened from
 * the main window is queued after the main step but runs in the middle of it, while the click or
 * command that opened that dialog is still waiting. Answers to file dialogs are queued in prompts,
 * which also records the requests for checking after the run.
 */
#include "tests/ui/MainDialogTest.h"

#include "platform/registry/Registry.h"
#include "platform/settings/SettingsStore.h"
#include "platform/toolkit/MessageBox.h"
#include "tests/support/FolderContent.h"
#include "tests/support/Options.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <QToolTip>

#include <filesystem>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <vector>

namespace {

using tk::testing::click;

// Whether the stored options hold a value of this name.
bool storedValueExists(const char* name)
{
    HKEY key = nullptr;
    // A key that cannot be opened counts as holding no value, so a false result does not tell a
    // missing key from a missing value.
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Orbisle\\Kestrane", 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return false;
    DWORD value = 0;
    // On input this is the room in value, the four bytes of a DWORD. Only ERROR_SUCCESS gives
    // true, so a value that cannot be read into that room is reported as absent.
    DWORD size = sizeof value;
    const LONG status = RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

// Once the menu that is about to open is up, records its entries ("-" for a
// separator) and chooses its last one with Enter.
void chooseLastEntryOfTheNextMenu(std::vector<std::string>& entries)
{
    // The zero timer fires only once an event loop runs again, which is the menu's own loop while
    // it is open. So this function must be called before the menu is opened, and entries must live
    // until the menu has closed, because the callback holds a reference to it.
    QTimer::singleShot(0, [&entries] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // A failed ASSERT leaves only this callback; the test that called the function carries on.
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions())
            entries.push_back(action->isSeparator() ? "-" : action->text().toStdString());
        // Enter triggers the active action, so the last entry has to be made active before the key
        // is sent.
        menu->setActiveAction(menu->actions().back());
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(menu, &enter);
    });
}

// Adds nothing to the base fixture and serves to give these tests a suite name of their own;
// script, prompts and the helper functions are inherited.
class ConvertorDlgTest : public MainDialogTest {};

TEST_F(ConvertorDlgTest, OpensWithOnlyTheAseButtonAdvancedAndExitUsable)
{
    script.then([](tk::CDialog& main) {
        EXPECT_EQ(main.GetWindowText(), "Kestrane Convertor");
        EXPECT_FALSE(main.GetSafeHwnd()->windowIcon().isNull());
        expectInitialFileControls(main);
        EXPECT_TRUE(main.IsWindowEnabled(IDC_ADVANCED));
        EXPECT_TRUE(main.IsWindowEnabled(tk::IDCANCEL));
        click(main, tk::IDCANCEL);
    });
    // The Exit button is the one with the number IDCANCEL, and that number is also what the dialog
    // returns.
    EXPECT_EQ(runMainDialog(), tk::IDCANCEL);
}

TEST_F(ConvertorDlgTest, ChoosingTheFilesEnablesTheNextStep)
{
    // An empty file is enough here, because Convert is never clicked and only the name matters.
    const std::string asePath = writeFile("room.ase", "");
    script.then([&](tk::CDialog& main) {
        // The answer has to be waiting before the click, since the click is what asks for the
        // file.
        prompts.answerNextFile(asePath);
        click(main, IDC_BROWSE_ASE);
        EXPECT_EQ(main.GetDlgItemText(IDC_ASE_NAME), "room.ase");
        EXPECT_TRUE(main.IsWindowEnabled(IDC_BROWSE_T3D));
        EXPECT_EQ(main.getFocusId(), IDC_BROWSE_T3D);
        EXPECT_FALSE(main.IsWindowEnabled(IDC_CONVERT));

        prompts.answerNextFile(pathOf("out"));  // typed without an extension
        click(main, IDC_BROWSE_T3D);
        // The label shows the file name without its folder, and with the default extension added:
        // the answer "out" becomes "out.t3d".
        EXPECT_EQ(main.GetDlgItemText(IDC_T3D_NAME), "out.t3d");
        EXPECT_TRUE(main.IsWindowEnabled(IDC_CONVERT));
        EXPECT_EQ(main.getFocusId(), IDC_CONVERT);

        // Another ASE file keeps the T3D file and Convert.
        prompts.answerNextFile(writeFile("hall.ase", ""));
        click(main, IDC_BROWSE_ASE);
        EXPECT_EQ(main.GetDlgItemText(IDC_ASE_NAME), "hall.ase");
        EXPECT_EQ(main.GetDlgItemText(IDC_T3D_NAME), "out.t3d");
        EXPECT_TRUE(main.IsWindowEnabled(IDC_CONVERT));
        click(main, tk::IDCANCEL);
    });
    runMainDialog();

    const auto& files = prompts.fileQuestions();
    // Two ASE questions and one T3D question were asked. The ASSERT stops the test before the
    // indexing below if fewer were recorded.
    ASSERT_EQ(files.size(), 3u);
    const tk::FileDialogRequest& ase = files[0].request;
    EXPECT_TRUE(ase.open);
    EXPECT_EQ(ase.defaultExtension, "ase");
    EXPECT_EQ(ase.initialFileName, "");
    EXPECT_TRUE(ase.fileMustExist);
    EXPECT_FALSE(ase.hideReadOnly);
    EXPECT_FALSE(ase.overwritePrompt);
    EXPECT_EQ(ase.filters,
              (std::vector<tk::FileFilterEntry>{{"3ds ASE Files (*.ase)", "*.ase"}, {"All Files (*.*)", "*.*"}}));
    const tk::FileDialogRequest& t3d = files[1].request;
    EXPECT_FALSE(t3d.open);
    EXPECT_EQ(t3d.defaultExtension, "t3d");
    EXPECT_EQ(t3d.initialFileName, "");  // not proposed from the ASE name
    EXPECT_TRUE(t3d.hideReadOnly);
    EXPECT_TRUE(t3d.overwritePrompt);
    EXPECT_EQ(t3d.filters,
              (std::vector<tk::FileFilterEntry>{{"Unreal T3D Files (*.t3d)", "*.t3d"}, {"All Files (*.*)", "*.*"}}));
    EXPECT_TRUE(files[0].hasOwner);
    EXPECT_TRUE(files[1].hasOwner);
}

TEST_F(ConvertorDlgTest, TheT3dDialogStartsInTheFolderOfTheAseFileTypedWhole)
{
    std::filesystem::create_directories(pathOf("maps"));
    const std::string asePath = writeFile("maps/room.ase", "");
    script.then([&](tk::CDialog& main) {
        chooseFiles(main, asePath, pathOf("maps/out"));
        click(main, tk::IDCANCEL);
    });
    runMainDialog();
    ASSERT_EQ(prompts.fileQuestions().size(), 2u);
    // No ASE file is chosen when the first dialog opens, so it starts in m_previousDirectory; the
    // second follows the folder of the ASE file just chosen.
    EXPECT_EQ(prompts.fileQuestions()[0].request.initialFolder, m_previousDirectory.string());
    EXPECT_EQ(prompts.fileQuestions()[1].request.initialFolder, pathOf("maps"));
}

TEST_F(ConvertorDlgTest, CancellingAFileDialogChangesNothing)
{
    const std::string asePath = writeFile("room.ase", "");
    script.then([&](tk::CDialog& main) {
        prompts.answerNextFile(std::nullopt);
        click(main, IDC_BROWSE_ASE);
        expectInitialFileControls(main);

        prompts.answerNextFile(asePath);
        click(main, IDC_BROWSE_ASE);
        prompts.answerNextFile(std::nullopt);
        click(main, IDC_BROWSE_T3D);
        EXPECT_EQ(main.GetDlgItemText(IDC_ASE_NAME), "room.ase");
        // "empty" is the text the label shows while no file is chosen. Cancelling the T3D dialog
        // leaves it there, keeps the ASE name and leaves Convert disabled.
        EXPECT_EQ(main.GetDlgItemText(IDC_T3D_NAME), "empty");
        EXPECT_FALSE(main.IsWindowEnabled(IDC_CONVERT));
        click(main, tk::IDCANCEL);
    });
    runMainDialog();
}

TEST_F(ConvertorDlgTest, ToolTipsNameWhatEachControlDoes)
{
    script.then([](tk::CDialog& main) {
        EXPECT_EQ(main.toolTipText(2), "Exit application");
        EXPECT_EQ(main.toolTipText(IDC_T3D_NAME), "Name of T3D file to create");
        EXPECT_EQ(main.toolTipText(IDC_ASE_NAME), "Name of ASE file to convert");
        EXPECT_EQ(main.toolTipText(IDC_BROWSE_ASE), "Open ASE file");
        EXPECT_EQ(main.toolTipText(IDC_ADVANCED), "Advanced options");
        EXPECT_EQ(main.toolTipText(IDC_CONVERT), "Convert ASE file to T3D file");
        EXPECT_EQ(main.toolTipText(IDC_BROWSE_T3D), "Choose location of T3D file");

        // The statics have no number and no text; the disabled T3D button
        // explains itself under the mouse.
        EXPECT_EQ(main.toolTipText(-1), "");
        QWidget* browseT3d = main.GetDlgItem(IDC_BROWSE_T3D);
        // The event carries the same point twice, in the button's own coordinates and in those of
        // the screen. Sending it directly shows the tip without waiting for the mouse to rest.
        QHelpEvent overButton(QEvent::ToolTip, QPoint(2, 2), browseT3d->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(browseT3d, &overButton);
        EXPECT_TRUE(QToolTip::isVisible());
        EXPECT_EQ(QToolTip::text().toStdString(), "Choose location of T3D file");
        click(main, tk::IDCANCEL);
    });
    runMainDialog();
}

TEST_F(ConvertorDlgTest, SystemCommandSixteenOpensTheAboutBox)
{
    // The low four bits of a system command do not count; other commands
    // open nothing.
    script.then([](tk::CDialog& main) {
        main.sysCommand(16);
        // 16 | 0xF is 31, and with the low four bits cleared that is 16 again, so this opens the
        // box a second time. 32 and 0xF060 have no low bits set and stay different from 16.
        main.sysCommand(16 | 0xF);
        main.sysCommand(32);
        main.sysCommand(0xF060);
        click(main, tk::IDCANCEL);
    });
    // One step for each of the two commands that open the box.
    for (int opening = 0; opening < 2; ++opening) {
        script.then([](tk::CDialog& about) {
            EXPECT_EQ(about.GetWindowText(), "About Kestrane");
            click(about, tk::IDOK);
        });
    }
    runMainDialog();
}

TEST_F(ConvertorDlgTest, RightClickAndShiftF10OpenTheMenuWithAboutAfterASeparator)
{
    const std::function<void(tk::CDialog&)> openers[] = {
        [](tk::CDialog& main) {
            QWidget* window = main.GetSafeHwnd();
            QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(5, 5), window->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(window, &rightClick);
        },
        [](tk::CDialog& main) {
            QKeyEvent shiftF10(QEvent::KeyPress, Qt::Key_F10, Qt::ShiftModifier);
            // The key goes to a button inside the dialog, not to the window itself, so the menu
            // must also open when a child control receives the key.
            QApplication::sendEvent(main.GetDlgItem(IDC_BROWSE_ASE), &shiftF10);
        },
    };
    for (const auto& open : openers) {
        std::vector<std::string> entries;
        script.then([&](tk::CDialog& main) {
            // Must come before open, which does not return until the menu has closed.
            chooseLastEntryOfTheNextMenu(entries);
            open(main);
            click(main, tk::IDCANCEL);
        });
        script.then([](tk::CDialog& about) {
            EXPECT_EQ(about.GetWindowText(), "About Kestrane");
            click(about, tk::IDOK);
        });
        runMainDialog();
        // The size is unsigned, so with a single entry size() - 2 would wrap round to a huge
        // index. Only the last two entries are compared; those ahead of them may be anything.
        ASSERT_GE(entries.size(), 2u);
        EXPECT_EQ(entries[entries.size() - 2], "-");
        EXPECT_EQ(entries.back(), "About Kestrane Convertor");
    }
}

TEST_F(ConvertorDlgTest, ExitEscapeAndTheCloseBoxEndWithoutSaving)
{
    const std::function<void(tk::CDialog&)> closers[] = {
        [](tk::CDialog& main) { click(main, tk::IDCANCEL); },
        [](tk::CDialog& main) { tk::testing::pressKey(main, IDC_BROWSE_ASE, Qt::Key_Escape); },
        [](tk::CDialog& main) { main.GetSafeHwnd()->close(); },
    };
    for (const auto& close : closers) {
        // Each way of closing starts from an empty store; otherwise values left by an earlier pass
        // would decide the checks below.
        SettingsStore::removeAll();
        script.then(close);
        EXPECT_EQ(runMainDialog(), tk::IDCANCEL);
        // Opening the first time creates the key with "PolyFlags" only; the
        // other values come only when the Advanced dialog closes.
        EXPECT_TRUE(storedValueExists("PolyFlags"));
        for (const char* name : {"Custom", "TxOpt", "TxWidth", "TxHeight"})
            EXPECT_FALSE(storedValueExists(name)) << name;
    }
}

TEST_F(ConvertorDlgTest, TheMainDialogLoadsTheStoredOptionsWhenItOpens)
{
    // 640 differs from the default width of 256, so seeing it in the Advanced dialog shows that it
    // came from the store.
    SettingsStore::save(testing_support::customSize(640, DEFAULT_TEXTURE_SIDE));
    script.then([](tk::CDialog& main) {
        // The options are loaded again when Advanced opens; what it shows is
        // what is stored.
        click(main, IDC_ADVANCED);
        click(main, tk::IDCANCEL);
    });
    script.then([](tk::CDialog& advanced) {
        EXPECT_EQ(advanced.GetWindowText(), "Advanced T3D Flags");
        EXPECT_TRUE(advanced.IsDlgButtonChecked(1059));
        EXPECT_EQ(advanced.GetDlgItemText(1061), "640");
        click(advanced, 1058);
        // Leaving with Cancel still stores the choice made with 1058: the options loaded after the
        // run hold TxPrompt and no longer the custom size saved at the start.
        click(advanced, tk::IDCANCEL);
    });
    runMainDialog();
    ConversionOptions after;
    SettingsStore::load(after);
    EXPECT_EQ(after.txOpt, TxPrompt);
}

// A FIFO where a value file belongs would keep the window from ever
// showing (the test program's time limit catches that); a key folder that
// is a link would take the options somewhere else. Either way the window
// opens with the defaults, and the Advanced dialog's save leaves the link's
// target as it was.
TEST_F(ConvertorDlgTest, OpensWithTheDefaultsWhereTheStoreHoldsFifosOrALink)
{
    namespace fs = std::filesystem;
    const testing_support::TemporaryFolder elsewhere;
    // The folder on disk that stands for the registry key Software\Orbisle\Kestrane, with its
    // names in lower case.
    const fs::path key = m_config.localMachine() / "software" / "orbisle" / "kestrane";
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"a FIFO for every value",
         [&] {
             for (const auto& entry : fs::directory_iterator(key)) {
                 // mkfifo fails if the name is taken, so the value file is removed before a FIFO
                 // gets its name.
                 fs::remove(entry.path());
                 ASSERT_EQ(::mkfifo(entry.path().c_str(), 0600), 0);
             }
         }},
        {"a key folder that is a link",
         [&] {
             // The real folder moves with its 640 by 480 values inside, so a store that followed
             // the link would find readable options and show 640 instead of 256.
             fs::rename(key, elsewhere / "kestrane");
             fs::create_symlink(elsewhere / "kestrane", key);
         }},
    };
    for (const auto& [what, make] : cases) {
        SCOPED_TRACE(what);
        // Clears what the previous pass left, such as the FIFOs, before save writes ordinary
        // values again. The order matters: save must fill the key folder before make spoils it.
        fs::remove_all(m_config.folder() / "kestrane");
        SettingsStore::save(testing_support::customSize(640, 480));
        make();
        // Taken after make, because the link case itself moves files into elsewhere. In the FIFO
        // case the folder is empty both times.
        const auto before = testing_support::folderContent(elsewhere);
        script.then([](tk::CDialog& main) {
            click(main, IDC_ADVANCED);
            click(main, tk::IDCANCEL);
        });
        script.then([](tk::CDialog& advanced) {
            EXPECT_TRUE(advanced.IsDlgButtonChecked(res::IDC_ASSUME_256));
            EXPECT_EQ(advanced.GetDlgItemText(res::IDC_WIDTH), "256");
            EXPECT_EQ(advanced.GetDlgItemText(res::IDC_HEIGHT), "256");
            // OK closes the Advanced dialog and so triggers the save that must not reach the
            // link's target, which the comparison after the run checks.
            click(advanced, tk::IDOK);
        });
        runMainDialog();
        EXPECT_EQ(testing_support::folderContent(elsewhere), before);
    }
}

}  // namespace
