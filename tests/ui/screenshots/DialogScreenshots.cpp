// Renders every dialog and message box of the program into PNG files, for a
// person to look at. Usage: kestrane_dialog_screenshots OUTPUT_FOLDER
// Run it on a real display (scripts/screenshots.sh uses Xvfb).
#include "core/ase/Scene.h"
#include "core/convert/Conversion.h"
#include "core/t3d/Writer.h"
#include "dialogs/preview/BrushPreviewWindow.h"
#include "dialogs/resources/KestraneResources.h"
#include "dialogs/resources/ResourceIds.h"
#include "dialogs/texture/CTextureSizeDlg.h"
#include "dialogs/ui/CAboutDlg.h"
#include "dialogs/ui/CAdvancedDlg.h"
#include "dialogs/ui/CConvertorDlg.h"
#include "dialogs/ui/CResultsDlg.h"
#include "dialogs/ui/ConvertCommand.h"
#include "platform/settings/Uninstall.h"
#include "platform/toolkit/CDialog.h"
#include "platform/toolkit/CFileDialog.h"
#include "platform/toolkit/DataExchange.h"
#include "platform/toolkit/MessageBox.h"
#include "platform/toolkit/WindowSystem.h"
#include "platform/toolkit/testing/CanvasInput.h"
#include "platform/toolkit/testing/DialogScript.h"
#include "platform/toolkit/testing/ScriptedPrompts.h"
#include "tests/support/DialogShots.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace shots {

const char* const PROGRAM = "kestrane_dialog_screenshots";

// Handles the events that are pending now, such as paints, and returns; it does not wait for
// timers that fall due later.
void settle()
{
    QApplication::processEvents();
}

// Draws the widget into a pixmap, so the picture holds the window's contents without the frame of
// the window manager. The window must not be null. The result is false when the file could not be
// written.
bool capture(tk::WindowHandle window, const std::string& path)
{
    return window->grab().save(QString::fromLocal8Bit(path), "PNG");
}

}  // namespace shots

namespace {

using shots::save;
using shots::shoot;

// Shows a real message box or file dialog and saves its picture once it is
// up and filled.
void shootModal(const std::string& name, const std::function<void()>& show)
{
    // Set before show(), which blocks until the box is closed; the timer fires in the event loop
    // the box runs meanwhile. Closing the box after the picture is what lets show() return.
    QTimer::singleShot(500, [name] {
        QWidget* box = QApplication::activeModalWidget();
        save(box, name);
        if (box)
            box->close();
    });
    show();
}

// The main window after both files were chosen through its buttons, and its
// right-click menu with the About entry.
void shootMainWithFilesAndMenu()
{
    CConvertorDlg main;
    shoot(main, "102-main-files-chosen", [](tk::CDialog& open) {
        {
            // The inner block ends the scripted answers once both files are chosen, before the
            // menu is opened.
            tk::testing::ScriptedPrompts files;
            files.answerNextFile("/maps/room.ase");
            tk::testing::click(open, 1003);
            files.answerNextFile("/maps/out");
            tk::testing::click(open, 1008);
        }
        // Set before the right click is sent, since a menu run by the event's handler holds up
        // sendEvent until the menu closes.
        QTimer::singleShot(200, [] {
            QWidget* menu = QApplication::activePopupWidget();
            save(menu, "102-main-menu");
            if (menu)
                menu->close();
        });
        QWidget* window = open.GetSafeHwnd();
        QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(60, 60), window->mapToGlobal(QPoint(60, 60)));
        QApplication::sendEvent(window, &rightClick);
    });
}

// The Results dialog of the bundled sample scene and its preview window.
void shootSamplePreview()
{
    const std::string t3dPath = shots::folder() + "/room-sample.t3d";
    CResultsDlg results;
    if (!shots::convertSample(t3dPath, results))
        return;
    shoot(results, "137-results-sample", [](tk::CDialog& open) {
        // Shot once the window has read the brush and drawn it.
        tk::testing::setCanvasWindowShownHook([](tk::CanvasWindow& shown) {
            auto& window = dynamic_cast<BrushPreviewWindow&>(shown);
            tk::testing::processEventsUntil([&window] { return !window.reading(); });
            QTimer::singleShot(100, window.GetSafeHwnd(), [&window] {
                save(window.GetSafeHwnd(), "preview-room");
                window.close();
            });
        });
        tk::testing::click(open, res::IDC_PREVIEW);
        tk::testing::setCanvasWindowShownHook(nullptr);
    });
    std::filesystem::remove(t3dPath);
}

// The box that a conversion from the main window shows, pictured as boxName
// and the window under it as name.
void shootConversionBox(const std::string& name, const std::string& asePath, const std::string& t3dPath,
                        const std::string& boxName)
{
    CConvertorDlg main;
    shoot(main, name, [&](tk::CDialog& open) {
        shots::chooseFiles(open, asePath, t3dPath);
        QTimer::singleShot(500, [boxName] {
            QWidget* box = QApplication::activeModalWidget();
            save(box, boxName);
            if (box)
                box->close();
        });
        tk::testing::click(open, res::IDC_CONVERT);
    });
}

// The failure box of a conversion that only the lenient reading reads, with
// its hint; that of a conversion into a folder that does not exist, with
// the reason under its message.
void shootConversionBoxes()
{
    shootConversionBox("102-main-lenient-hint", KESTRANE_SOURCE_DIR "/tests/data/ase/corpus/Cafu__regal_dirt.ase",
                       shots::folder() + "/regal_dirt.t3d", "ase-read-error-lenient-hint");
    shootConversionBox("102-main-write-failure", KESTRANE_SOURCE_DIR "/examples/room.ase",
                       shots::folder() + "/no-such-folder/room.t3d", "conversion-error-reason");
}

// The preview window while it reads a brush: a read that waits until the
// window closes.
void shootPreviewWhileReading()
{
    BrushPreviewWindow window("room.t3d", "room", nullptr, shots::readUntilStopped);
    QTimer::singleShot(300, window.GetSafeHwnd(), [&window] {
        save(window.GetSafeHwnd(), "preview-reading");
        window.close();
    });
    window.runModal();
}

}  // namespace

int main(int argc, char** argv)
{
    if (!shots::start(argc, argv))
        return 2;
    // The file dialogs of the main window move the current directory.
    shots::folder() = std::filesystem::absolute(shots::folder()).string();
    tk::WindowSystem app(argc, argv, res::programResources());

    CConvertorDlg main;
    shoot(main, "102-main");
    shootMainWithFilesAndMenu();
    shootConversionBoxes();
    CAdvancedDlg advanced;
    advanced.options().useCustomFlags = true;
    advanced.options().polyFlags = 0x47;
    advanced.options().txOpt = TxCustom;
    advanced.options().txWidth = 512;
    advanced.options().txHeight = 128;
    shoot(advanced, "136-advanced");
    CAdvancedDlg derived;
    derived.options().polyFlags = 0x400091;
    derived.options().resetFiles = true;
    derived.options().lenient = true;
    shoot(derived, "136-advanced-derived");
    CAboutDlg about;
    shoot(about, "100-about");
    CResultsDlg results;
    results.fileName = "out.t3d";
    results.brushName = "room";
    results.polygonCount = 1000;
    results.textureCount = 2;
    results.warningCount = 1;
    shoot(results, "137-results");
    results.brushName = "SubtractiveCathedralNaveWithSideAisles";
    shoot(results, "137-results-long-name");
    results.fileName = "SubtractiveCathedralNaveWithSideAisles.t3d";
    shoot(results, "137-results-long-file-name");
    results.brushName = "stone_floor_\xe7\x9f\xb3\xe3\x81\xae\xe5\xba\x8a_2";
    results.fileName = "stone_floor_\xe7\x9f\xb3\xe3\x81\xae\xe5\xba\x8a_2.t3d";
    shoot(results, "137-results-underscores-beside-cjk");
    shootSamplePreview();
    shootPreviewWhileReading();
    CTextureSizeDlg texture;
    texture.caption = "wall.pcx";
    shoot(texture, "140-texture-size");

    shootModal("uninstalled", [] { tk::MessageBox(nullptr, UNINSTALLED_TEXT, UNINSTALLED_CAPTION, tk::MB_OK); });
    shootModal("substitutions", [] {
        ASE::LoadWarning warning;
        warning.line = 170;
        warning.objectName = "Mesh1";
        warning.text = "no *PROP_MOTIONBLUR line, taken as 0";
        warning.more = 15;
        const ConvertMessage message = warningsMessage({});
        tk::MessageBox(nullptr, std::string(message.text) + "\n" + warningText("regal_dirt.ase", warning),
                       message.caption, tk::MB_OK | tk::MB_ICONINFORMATION);
    });
    shootModal("ase-read-error",
               [] { tk::MessageBox(nullptr, "Anonynous error.", "ASE Read Error", tk::MB_OK | tk::MB_ICONWARNING); });
    shootModal("range-warning",
               [] { tk::AfxMessageBox(tk::rangeWarning(32, 2048), tk::MB_OK | tk::MB_ICONEXCLAMATION); });
    shootModal("file-open-pcx", [] {
        tk::CFileDialog dialog(true, "pcx", nullptr, tk::OFN_FILEMUSTEXIST,
                               "Unreal PCX Files (*.pcx)|*.pcx|All Files (*.*)|*.*||");
        dialog.DoModal();
    });
    return shots::exitCode();
}
