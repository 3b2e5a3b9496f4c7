#pragma once

// The frame both screenshot programs share: the folder the pictures go to,
// a count of those that could not be written, and a dialog opened, changed,
// pictured and closed. Each program defines, for its own platform, the
// three functions declared first.
#include <cstdio>
#include <functional>
#include <string>

#include "core/ase/Scene.h"
#include "core/preview/BrushPolygons.h"
#include "core/t3d/Writer.h"
#include "dialogs/resources/ResourceIds.h"
#include "dialogs/ui/CResultsDlg.h"
#include "platform/toolkit/CDialog.h"
#include "platform/toolkit/testing/DialogScript.h"
#include "platform/toolkit/testing/ScriptedPrompts.h"
#include "platform/toolkit/testing/ShownHooks.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <stop_token>
#include <vector>

namespace shots {

// The program's name, for its messages.
extern const char* const PROGRAM;
// Lets an open dialog finish drawing before it is read back.
void settle();
// Writes the picture of window, frame included, into the PNG file at path.
bool capture(tk::WindowHandle window, const std::string& path);

inline std::string& folder()
{
    static std::string where;
    return where;
}

inline int& failures()
{
    static int count = 0;
    return count;
}

// Takes the folder from the command line; false, with the usage told, when
// there is not exactly one argument.
inline bool start(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", PROGRAM);
        return false;
    }
    folder() = argv[1];
    return true;
}

// Writes the picture of window as NAME.png in the folder and prints its path;
// a window that is missing or cannot be read back counts as a failure.
inline void save(tk::WindowHandle window, const std::string& name)
{
    const std::string path = folder() + "/" + name + ".png";
    if (window == nullptr || !capture(window, path)) {
        std::fprintf(stderr, "%s: cannot write %s\n", PROGRAM, path.c_str());
        ++failures();
        return;
    }
    std::printf("%s\n", path.c_str());
}

// Opens the dialog, lets prepare change it, saves its picture and closes it.
inline void shoot(tk::CDialog& dialog, const std::string& name, const std::function<void(tk::CDialog&)>& prepare = {})
{
    tk::testing::setDialogShownHook([&](tk::CDialog& open) {
        if (prepare)
            prepare(open);
        settle();
        save(open.GetSafeHwnd(), name);
        open.EndDialog(tk::IDCANCEL);
    });
    dialog.DoModal();
    tk::testing::setDialogShownHook(nullptr);
}

// Chooses the two files through the main window's "..." buttons, as a
// person would.
inline void chooseFiles(tk::CDialog& main, const std::string& asePath, const std::string& t3dPath)
{
    tk::testing::ScriptedPrompts files;
    files.answerNextFile(asePath);
    tk::testing::click(main, res::IDC_BROWSE_ASE);
    files.answerNextFile(t3dPath);
    tk::testing::click(main, res::IDC_BROWSE_T3D);
}

// Converts the bundled sample scene into t3dPath and fills results as the
// conversion does; a failure is told and counted.
inline bool convertSample(const std::string& t3dPath, CResultsDlg& results)
{
    const ASE::LoadResult loaded = ASE::loadScene(KESTRANE_SOURCE_DIR "/examples/room.ase");
    const ASE::Scene& scene = loaded.scene;
    if (loaded.failure ||
        T3D::writeFile(scene, t3dPath, std::vector<TextureSize>(scene.materials.size(), TextureSize{256, 256}), 0, true)
            .failure) {
        std::fprintf(stderr, "%s: cannot convert the sample scene\n", PROGRAM);
        ++failures();
        return false;
    }
    results.fileName = "room.t3d";
    results.brushName = "room";
    results.polygonCount = scene.totalFaceCount();
    results.textureCount = static_cast<std::int32_t>(scene.materials.size());
    results.t3dPath = t3dPath;
    return true;
}

// A read of the preview's brush that gives nothing until the window stops
// it, for the picture of the preview while it reads.
inline preview::ReadResult readUntilStopped(const std::string&, preview::BrushPolygons&, std::stop_token stop)
{
    std::mutex mutex;
    std::condition_variable_any never;
    std::unique_lock lock(mutex);
    never.wait(lock, stop, [] { return false; });
    return preview::ReadResult::Stopped;
}

inline int exitCode()
{
    return failures() == 0 ? 0 : 1;
}

}  // namespace shots
