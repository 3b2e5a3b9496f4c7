// Renders every dialog of the Windows program into PNG files, caption and
// frame included, for a person to look at beside the Qt pictures.
// Usage: kestrane_win32_dialog_screenshots OUTPUT_FOLDER (run under Wine;
// scripts/screenshots.sh does).
#include "platform/toolkit/win32/Win32.h"

#include "core/preview/PngFile.h"
#include "dialogs/preview/BrushPreviewWindow.h"
#include "dialogs/resources/KestraneResources.h"
#include "dialogs/resources/ResourceIds.h"
#include "dialogs/texture/CTextureSizeDlg.h"
#include "dialogs/ui/CAboutDlg.h"
#include "dialogs/ui/CAdvancedDlg.h"
#include "dialogs/ui/CConvertorDlg.h"
#include "dialogs/ui/CResultsDlg.h"
#include "platform/toolkit/CDialog.h"
#include "platform/toolkit/MessageBox.h"
#include "platform/toolkit/WindowSystem.h"
#include "platform/toolkit/testing/CanvasInput.h"
#include "platform/toolkit/testing/DialogScript.h"
#include "platform/toolkit/testing/ScriptedPrompts.h"
#include "tests/support/DialogShots.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace shots {

const char* const PROGRAM = "kestrane_win32_dialog_screenshots";

// Lets the window paint and Wine show it before it is read back.
void settle()
{
    const DWORD end = GetTickCount() + 300;
    MSG message{};
    // Goes on for the full 300 ms even when the queue is empty, as more paint messages can still
    // arrive. The short sleep keeps the loop from using a whole processor.
    while (GetTickCount() < end) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(10);
    }
}

bool capture(tk::WindowHandle window, const std::string& path)
{
    RECT bounds{};
    GetWindowRect(window, &bounds);
    const int width = bounds.right - bounds.left;
    const int height = bounds.bottom - bounds.top;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // rows top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;  // 0x00RRGGBB words
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP picture = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool ok = picture != nullptr;
    if (ok) {
        HGDIOBJ previous = SelectObject(memory, picture);
        ok = BitBlt(memory, 0, 0, width, height, screen, bounds.left, bounds.top, SRCCOPY) != FALSE;
        GdiFlush();
        const auto* words = static_cast<const std::uint32_t*>(bits);
        const std::vector<std::uint32_t> pixels(words, words + static_cast<std::size_t>(width) * height);
        ok = ok && preview::savePngFile(path, width, height, pixels);
        SelectObject(memory, previous);
        DeleteObject(picture);
    }
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return ok;
}

}  // namespace shots

namespace {

using shots::shoot;

// The Results dialog of the bundled sample scene and its preview window.
void shootSamplePreview()
{
    const std::string t3dPath = shots::folder() + "/room-sample.t3d";
    CResultsDlg results;
    if (!shots::convertSample(t3dPath, results))
        return;
    tk::testing::setCanvasWindowShownHook([](tk::CanvasWindow& shown) {
        auto& preview = dynamic_cast<BrushPreviewWindow&>(shown);
        tk::testing::processEventsUntil([&preview] { return !preview.reading(); });
        shots::settle();
        shots::save(preview.GetSafeHwnd(), "preview-room");
        preview.close();
    });
    shoot(results, "137-results-sample", [](tk::CDialog& open) { tk::testing::click(open, res::IDC_PREVIEW); });
    tk::testing::setCanvasWindowShownHook(nullptr);
    DeleteFileW(tk::win32::widen(t3dPath).c_str());
}

// The preview window while it reads a brush: a read that waits until the
// window closes.
void shootPreviewWhileReading()
{
    BrushPreviewWindow window("room.t3d", "room", nullptr, shots::readUntilStopped);
    tk::testing::setCanvasWindowShownHook([](tk::CanvasWindow& shown) {
        shots::settle();
        shots::save(shown.GetSafeHwnd(), "preview-reading");
        shown.close();
    });
    window.runModal();
    tk::testing::setCanvasWindowShownHook(nullptr);
}

// Pictures the box that a failed write shows, once it is up, and closes it.
VOID CALLBACK saveConversionErrorBox(HWND, UINT, UINT_PTR timer, DWORD)
{
    KillTimer(nullptr, timer);
    HWND box = FindWindowW(L"#32770", L"Conversion Error");
    shots::save(box, "conversion-error-reason");
    if (box)
        PostMessageW(box, WM_COMMAND, tk::IDCANCEL, 0);
}

// The box of a conversion into a folder that does not exist: the message,
// and the reason under it, as the main window shows it after Convert.
void shootWriteFailure()
{
    CConvertorDlg main;
    shoot(main, "102-main-write-failure", [](tk::CDialog& open) {
        shots::chooseFiles(open, KESTRANE_SOURCE_DIR "/examples/room.ase",
                           shots::folder() + "\\no-such-folder\\room.t3d");
        SetTimer(nullptr, 0, 800, &saveConversionErrorBox);
        tk::testing::click(open, res::IDC_CONVERT);
    });
}

}  // namespace

int main(int argc, char** argv)
{
    if (!shots::start(argc, argv))
        return 2;
    tk::WindowSystem app(argc, argv, res::programResources());

    CConvertorDlg main;
    shoot(main, "102-main");
    {
        tk::testing::ScriptedPrompts prompts;
        prompts.answerNextFile("C:\\maps\\room.ase");
        prompts.answerNextFile("C:\\maps\\room.t3d");
        shoot(main, "102-main-files-chosen", [](tk::CDialog& open) {
            tk::testing::click(open, res::IDC_BROWSE_ASE);
            tk::testing::click(open, res::IDC_BROWSE_T3D);
        });
    }
    CAdvancedDlg advanced;
    shoot(advanced, "136-advanced", [](tk::CDialog& open) {
        tk::testing::click(open, res::IDC_CUSTOM_FLAGS);
        tk::testing::click(open, res::IDC_CUSTOM_SIZE);
    });
    shoot(advanced, "136-advanced-derived", [](tk::CDialog& open) {
        tk::testing::click(open, res::IDC_DERIVE_FLAGS);
        tk::testing::click(open, res::IDC_ASSUME_256);
    });
    CAboutDlg about;
    shoot(about, "100-about");
    CResultsDlg results;
    results.fileName = "room.t3d";
    results.brushName = "room";
    results.polygonCount = 1000;
    results.textureCount = 2;
    results.warningCount = 1;
    shoot(results, "137-results");
    results.brushName = "SubtractiveCathedralNaveWithSideAisles";
    results.fileName = "SubtractiveCathedralNaveWithSideAisles.t3d";
    shoot(results, "137-results-long-names");
    shootWriteFailure();
    CTextureSizeDlg texture;
    texture.caption = "wall.pcx";
    shoot(texture, "140-texture-size");
    shootSamplePreview();
    shootPreviewWhileReading();
    return shots::exitCode();
}
