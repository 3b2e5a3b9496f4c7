/*
 * Loads scenes from real files and checks the result: the scene's name, its objects, and on
 * failure the code, line, object name and reason. Tests write their input into a temporary folder
 * with write() and hand the path to loadScene, except the pipe test, where a thread feeds the
 * loader while it reads. The failure table edits the shared fixture text and uses lineOf to work
 * out the expected line from that edited text, so the expectations follow the fixture when it
 * changes.
 */
#include "core/ase/Scene.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "tests/support/SceneFixture.h"
#include "tests/support/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;
using fixture::edited;

// GoogleTest builds a new instance for each test, so no test sees files written by another.
class LoadTest : public testing::Test {
protected:
    std::string write(const std::string& name, std::string_view text) const
    {
        const fs::path path = folder_ / name;
        // Binary mode keeps line ends as given, which the CR LF case needs. The temporary stream
        // closes at the end of this statement, so the text is on disk before the path is returned.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    const testing_support::TemporaryFolder folder_{"kestrane-load"};
};

TEST_F(LoadTest, NamesTheSceneAfterTheFile)
{
    const ASE::LoadResult loaded = ASE::loadScene(write("room.ase", fixture::SCENE));
    const ASE::Scene& scene = loaded.scene;
    EXPECT_EQ(ASE::codeNumber(loaded.code()), 0);
    EXPECT_EQ(scene.name, "room.ase");
    EXPECT_EQ(scene.objects.size(), 1u);
}

TEST_F(LoadTest, AMissingFileGivesOneAndLeavesTheSceneAlone)
{
    const ASE::LoadResult loaded = ASE::loadScene((folder_ / "absent.ase").string());
    EXPECT_EQ(loaded.code(), ASE::LoadCode::LOAD_CANNOT_OPEN);
    // The name is set to the file's only on a load that could open it; here the default stays.
    EXPECT_EQ(loaded.scene.name, "NO_NAME");
    ASSERT_TRUE(loaded.failure);
    EXPECT_EQ(loaded.failure->reason, "cannot open file");
    EXPECT_EQ(ASE::loadScene(folder_.string()).code(), ASE::LoadCode::LOAD_CANNOT_OPEN) << "a folder";
}

TEST_F(LoadTest, ReadsAFileThatEndsInsideItsLastToken)
{
    // The text stops right after the digit 7, with no line end and no closing braces, so the
    // number is ended by the end of the file alone.
    const std::string text =
        std::string(fixture::SCENE.substr(0, fixture::SCENE.rfind("*MATERIAL_REF"))) + "*MATERIAL_REF 7";
    const ASE::LoadResult loaded = ASE::loadScene(write("cut.ase", text));
    const ASE::Scene& scene = loaded.scene;
    EXPECT_EQ(ASE::codeNumber(loaded.code()), 0);
    EXPECT_EQ(scene.objects.at(0).mesh.materialRef, 7);
}

#if !defined(_WIN32)
// A named pipe has one writer, whose text is lost to any reader that opens
// the pipe and closes it again unread; the next open would then wait for a
// writer that never comes.
TEST_F(LoadTest, ReadsANamedPipeOpenedOnce)
{
    const fs::path pipe = folder_ / "scene.ase";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // If the loader closed the pipe early, a write would raise SIGPIPE and end the whole test
    // program; ignored, it makes write return -1 and the loop below stops.
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    // Opening a pipe for writing blocks until a reader opens it, so the writer needs its own
    // thread beside loadScene.
    std::thread writer([&] {
        const int out = ::open(pipe.c_str(), O_WRONLY | O_CLOEXEC);
        if (out < 0)
            return;
        for (std::string_view rest = fixture::SCENE; !rest.empty();) {
            const ssize_t written = ::write(out, rest.data(), rest.size());
            if (written <= 0)
                break;
            // write may take only part of the text, so the rest is offered again until none is
            // left.
            rest.remove_prefix(static_cast<std::size_t>(written));
        }
        ::close(out);
    });
    const ASE::LoadResult loaded = ASE::loadScene(pipe.string());
    // Joined before the old signal handling returns, since the thread may still be writing.
    writer.join();
    std::signal(SIGPIPE, previous);
    EXPECT_EQ(ASE::codeNumber(loaded.code()), 0);
    EXPECT_EQ(loaded.scene.objects.size(), 1u);
}
#endif

// 1-based line of the first occurrence of what in the fixture text.
std::int64_t lineOf(std::string_view text, std::string_view what)
{
    const auto at = text.find(what);
    return 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n');
}

struct FailureCase {
    const char* name;
    std::string text;
    int code;
    std::int64_t line;
    // Empty when the failure lies outside any object, as in the header or a material.
    const char* objectName;
    const char* reason;
};

TEST_F(LoadTest, AFailedLoadSaysWhereAndWhy)
{
    // The line goes together with its line end, so vertex 3 moves up to where vertex 2 was and is
    // the misnumbered line reported.
    const std::string noVertex2 = edited("   *MESH_VERTEX 2 10 10 0\n", "");
    const std::string noMotionBlur = edited(" *PROP_MOTIONBLUR 0\n", "");
    const std::string twoMaterials = edited("*MATERIAL_COUNT 1", "*MATERIAL_COUNT 2");
    const std::string crlfNoTFaceList = edited(edited("*MESH_TFACELIST {", "{"), "\n", "\r\n");
    // A missing line is reported at the line where the search for it began,
    // the last one read; a misnumbered line at that line itself.
    const FailureCase cases[] = {
        {"header", "\n\n*3DSMAX", 11, 3, "", "not an ASE file (first token is not *3DSMAX_ASCIIEXPORT)"},
        {"misnumbered vertex", noVertex2, -7, lineOf(noVertex2, "*MESH_VERTEX 3"), "Box 01",
         "vertex line 2 missing or misnumbered"},
        {"missing property", noMotionBlur, 8, lineOf(noMotionBlur, "*MESH_VERTEXNORMAL 3"), "Box 01",
         "no *PROP_MOTIONBLUR line"},
        {"missing material", twoMaterials, 11, lineOf(twoMaterials, "*UVW_BLUR_OFFSET"), "",
         "*MATERIAL 1 missing or misnumbered"},
        {"CR LF file", crlfNoTFaceList, 4, lineOf(crlfNoTFaceList, "*MESH_TVERT 2"), "Box 01",
         "no *MESH_TFACELIST line"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ASE::LoadResult loaded = ASE::loadScene(write("broken.ase", c.text));
        EXPECT_EQ(ASE::codeNumber(loaded.code()), c.code);
        ASSERT_TRUE(loaded.failure);
        const ASE::LoadFailure& failure = *loaded.failure;
        EXPECT_EQ(failure.line, c.line);
        EXPECT_EQ(failure.objectName, c.objectName);
        EXPECT_EQ(failure.reason, c.reason);
    }
}

}  // namespace
