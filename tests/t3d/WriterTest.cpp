/*
 * Checks what is on disk after a scene is written as a T3D brush: the bytes, the permission bits,
 * the links along the path and the other entries of the folder. The fixture gives each test a
 * temporary folder and a scene with one face, whose expected text is plain.t3d. Tests call
 * T3D::writeFile, look at the result code, then read the folder back. A scene that fails midway
 * must leave the old file in place. BrushFile does the same job in steps, and the old file is
 * replaced at finish.
 */
#include "core/t3d/Writer.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "tests/support/StreamCapture.h"
#include "tests/support/TemporaryFolder.h"
#include <gtest/gtest.h>

#include "SceneBuilders.h"
#include "tests/t3d/GoldenFile.h"

namespace {

using namespace testing_scenes;
using testing_support::readBytes;
namespace fs = std::filesystem;

// Gives bare names, without the temporary folder's path. Directory iteration has no fixed order,
// so the tests compare names where one entry is expected and otherwise just the count.
std::vector<fs::path> entriesOf(const fs::path& folder)
{
    std::vector<fs::path> entries;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        entries.push_back(entry.path().filename());
    return entries;
}

class Writer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The brush name is the scene name without its extension: crate.ase gives "Begin Brush
        // Name=crate", as plain.t3d has it. Changing the name or the face here breaks the
        // comparisons with that file.
        scene.name = "crate.ase";
        scene.objects.push_back(object("Crate01", {{0, 1, 2}}));
    }

    std::string path(const std::string& name) const { return (folder / name).string(); }

    const testing_support::TemporaryFolder folder{"kestrane-writer"};
    ASE::Scene scene;
};

TEST_F(Writer, WritesTheFileAndReplacesALongerOne)
{
    const std::string out = path("crate.t3d");
    // The unnamed stream closes at the end of the statement, so the 5000 bytes are on disk before
    // writeFile runs. Old bytes left behind the new text would show in the comparison.
    std::ofstream(out) << std::string(5000, 'x');
    EXPECT_EQ(T3D::writeFile(scene, out, {}, 0, true).code(), T3D::WRITE_OK);
    EXPECT_EQ(readBytes(out), golden("plain.t3d"));
}

TEST_F(Writer, GivesAReadOnlyFileItsOwnerWritePermission)
{
    const std::string out = path("crate.t3d");
    std::ofstream(out) << "old";
    ASSERT_EQ(::chmod(out.c_str(), 0444), 0);
    EXPECT_EQ(T3D::writeFile(scene, out, {}, 0, true).code(), T3D::WRITE_OK);
    EXPECT_EQ(readBytes(out), golden("plain.t3d"));
    struct stat status {};
    ASSERT_EQ(::stat(out.c_str(), &status), 0);
#if defined(_WIN32)
    // The read-only attribute is all of these bits that Windows keeps.
    EXPECT_EQ(status.st_mode & 0777, 0666u);
#else
    // The old bits plus the owner's write bit: 0444 | 0200 = 0644.
    EXPECT_EQ(status.st_mode & 0777, 0644u);
#endif
}

TEST_F(Writer, ReplacesTheFileWholeAndLeavesNothingBeside)
{
    const std::string out = path("crate.t3d");
    std::ofstream(out) << "old";
    EXPECT_EQ(T3D::writeFile(scene, out, {}, 0, true).code(), T3D::WRITE_OK);
    EXPECT_EQ(T3D::writeFile(scene, path("new.t3d"), {}, 0, true).code(), T3D::WRITE_OK);
    EXPECT_EQ(readBytes(out), golden("plain.t3d"));
    EXPECT_EQ(entriesOf(folder.path()).size(), 2u) << "a temporary file was left behind";
}

#if !defined(_WIN32)
TEST_F(Writer, KeepsTheOldFilesPermissionBits)
{
    const std::string out = path("crate.t3d");
    std::ofstream(out) << "old";
    // 0640 differs from the 0644 that a new file gets under the common umask 022, so a replacement
    // made without copying the bits would be noticed.
    ASSERT_EQ(::chmod(out.c_str(), 0640), 0);
    EXPECT_EQ(T3D::writeFile(scene, out, {}, 0, true).code(), T3D::WRITE_OK);
    EXPECT_EQ(fs::status(out).permissions(), fs::perms(0640));
}

// The link stays a link; the file it leads to, through a relative link and
// an absolute one, gets the text.
TEST_F(Writer, ALinkedPathReplacesTheFileTheLinksLeadTo)
{
    fs::create_directory(folder / "maps");
    std::ofstream(folder / "maps" / "crate.t3d") << "old";
    // The chain is absolute.t3d, relative.t3d, maps/crate.t3d. A relative target counts from the
    // folder of its link, not from the current directory.
    fs::create_symlink("maps/crate.t3d", folder / "relative.t3d");
    fs::create_symlink(folder / "relative.t3d", folder / "absolute.t3d");
    EXPECT_EQ(T3D::writeFile(scene, path("absolute.t3d"), {}, 0, true).code(), T3D::WRITE_OK);
    EXPECT_TRUE(fs::is_symlink(folder / "absolute.t3d"));
    EXPECT_TRUE(fs::is_symlink(folder / "relative.t3d"));
    EXPECT_EQ(readBytes(folder / "maps" / "crate.t3d"), golden("plain.t3d"));
    EXPECT_EQ(entriesOf(folder / "maps").size(), 1u) << "a temporary file was left behind";
}

TEST_F(Writer, ALinkToAMissingFileCreatesIt)
{
    fs::create_symlink("made.t3d", folder / "link.t3d");
    EXPECT_EQ(T3D::writeFile(scene, path("link.t3d"), {}, 0, true).code(), T3D::WRITE_OK);
    EXPECT_TRUE(fs::is_symlink(folder / "link.t3d"));
    EXPECT_EQ(readBytes(folder / "made.t3d"), golden("plain.t3d"));
}

TEST_F(Writer, ALoopOfLinksCannotBeOpened)
{
    // The two links lead to each other, so following them never reaches a file.
    fs::create_symlink("b.t3d", folder / "a.t3d");
    fs::create_symlink("a.t3d", folder / "b.t3d");
    EXPECT_EQ(T3D::writeFile(scene, path("a.t3d"), {}, 0, true).code(), T3D::WRITE_CANNOT_OPEN);
    EXPECT_EQ(entriesOf(folder.path()).size(), 2u);
}
#endif

TEST_F(Writer, CannotOpenCreatesNothing)
{
    const std::string cases[] = {path("missing/crate.t3d"), folder.string(), ""};
    for (const std::string& out : cases) {
        const T3D::WriteResult written = T3D::writeFile(scene, out, {}, 0, true);
        // Without a failure this gives a default one, so a wrong success shows as a failed check
        // instead of a read from an empty optional.
        const T3D::WriteFailure failure = written.failure.value_or(T3D::WriteFailure{});
        EXPECT_EQ(written.code(), T3D::WRITE_CANNOT_OPEN) << out;
        EXPECT_EQ(failure.face, -1);
        EXPECT_EQ(failure.reason.rfind("cannot open for writing: ", 0), 0u) << failure.reason;
    }
    EXPECT_FALSE(fs::exists(path("missing")));
}

TEST_F(Writer, AFullDiskIsAFailure)
{
    // On Linux this device opens normally and refuses each write with ENOSPC, so the failure comes
    // after opening and its code is WRITE_UNEXPECTED, not WRITE_CANNOT_OPEN.
    const T3D::WriteResult written = T3D::writeFile(scene, "/dev/full", {}, 0, true);
    const T3D::WriteFailure failure = written.failure.value_or(T3D::WriteFailure{});
    EXPECT_EQ(written.code(), T3D::WRITE_UNEXPECTED);
    EXPECT_EQ(failure.reason, "write failed: No space left on device");
}

TEST_F(Writer, AFailureLeavesTheOldFileAsItWasAndStreamsTheCompleteLines)
{
    struct Case {
        const char* golden;
        ASE::Scene scene;
        const char* objectName;
        int face;
    };
    ASE::Scene materialRef;
    materialRef.name = "crate.ase";
    materialRef.materials.push_back(texturedMaterial("stone.bmp", "Flat", 0.0));
    materialRef.objects.push_back(object("Crate01", {{0, 1, 2}}));
    // The one material has index 0, so reference 1 is out of range. Crate01 before it refers to no
    // material, which puts complete lines ahead of the failure.
    materialRef.objects.push_back(object("Crate02", {{0, 1, 2}, {0, 1, 2}}, 1));

    // Material 0 exists and there are texture coordinates, so this object gets past the reference
    // that stops the scene above and fails on the size of its texture.
    ASE::GeomObject textured = object("Crate02", {{0, 1, 2}}, 0);
    addTextureCoordinates(textured, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    ASE::Scene textureSize = materialRef;
    textureSize.objects = {materialRef.objects[0], textured};

    ASE::Scene vertexIndex = materialRef;
    // The object has vertices 0 to 2, so index 7 is out of range. Face 0 is valid, hence the
    // expected face is 1.
    vertexIndex.objects = {object("Crate01", {{0, 1, 2}, {0, 7, 2}})};

    const Case cases[] = {
        {"fail_material_ref.t3d", materialRef, "Crate02", 0},
        {"fail_texture_size.t3d", textureSize, "Crate02", 0},
        {"fail_vertex_index.t3d", vertexIndex, "Crate01", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        const std::string out = path(c.golden);
        const std::string old(100000, 'x');
        std::ofstream(out) << old;
        const T3D::WriteResult written = T3D::writeFile(c.scene, out, {}, 0, true);
        const T3D::WriteFailure failure = written.failure.value_or(T3D::WriteFailure{});
        EXPECT_EQ(written.code(), T3D::WRITE_UNEXPECTED);
        EXPECT_EQ(readBytes(out), old);
        EXPECT_EQ(failure.objectName, c.objectName);
        EXPECT_EQ(failure.face, c.face);
#if !defined(_WIN32)
        // A stream has nothing to keep: it gets the complete lines.
        const std::string streamed = testing_support::captureStream(
            folder.path(), [&](const std::string& stream) { T3D::writeFile(c.scene, stream, {}, 0, true); });
        EXPECT_EQ(streamed, golden(c.golden));
#endif
    }
    // One old file per case, three in all; anything that the failed writes or the captured streams
    // left in the folder would raise the count.
    EXPECT_EQ(entriesOf(folder.path()).size(), std::size(cases)) << "a temporary file was left behind";
}

// A brush file begins only where nothing at the path changes before it is
// finished (not for a stream); begun and given up, it leaves the folder as it
// was; finished, it gives what writeFile gives.
TEST_F(Writer, ABrushFileBeginsOnlyBesideTheFileAndEndsAsWriteFileDoes)
{
    const std::string out = path("crate.t3d");
    std::ofstream(out) << "old";
    const ASE::GeomObject first = scene.objects[0];
    const std::vector<const ASE::GeomObject*> objects{&first};
    {
        // No finish here: leaving the block destroys the BrushFile, which has to discard what
        // write produced. The checks therefore come after the block.
        T3D::BrushFile file;
        ASSERT_TRUE(file.begin(out, scene, {}, 0, true, {}));
        file.write(objects);
    }
    EXPECT_EQ(entriesOf(folder), std::vector<fs::path>{"crate.t3d"});
    EXPECT_EQ(readBytes(out), "old");
    {
        T3D::BrushFile file;
        ASSERT_TRUE(file.begin(out, scene, {}, 0, true, {}));
        file.write(objects);
        EXPECT_EQ(file.finish().code(), T3D::WRITE_OK);
    }
    EXPECT_EQ(readBytes(out), golden("plain.t3d"));
    EXPECT_EQ(entriesOf(folder), std::vector<fs::path>{"crate.t3d"});
#if !defined(_WIN32)
    // Opening a pipe without a reader would wait for one.
    const std::string pipe = path("pipe.t3d");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    EXPECT_FALSE(T3D::BrushFile().begin(pipe, scene, {}, 0, true, {}));
    fs::remove(pipe);
    ASSERT_EQ(::chmod(out.c_str(), 0444), 0);
    // The unnamed object is gone at the end of the statement, so this brush is begun and never
    // finished. A finished write would have turned 0444 into 0644.
    EXPECT_TRUE(T3D::BrushFile().begin(out, scene, {}, 0, true, {}));
    struct stat status {};
    ASSERT_EQ(::stat(out.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0444u) << "the permission is given by a success only";
    EXPECT_EQ(entriesOf(folder), std::vector<fs::path>{"crate.t3d"});
#endif
}

TEST_F(Writer, ALargeSceneIsWrittenWhole)
{
    // Many polygons, so that the buffer goes out in several writes.
    ASE::Scene big;
    big.name = "big.ase";
    for (int i = 0; i < 2000; ++i)
        big.objects.push_back(object("Crate", {{0, 1, 2}}));
    const std::string out = path("big.t3d");
    EXPECT_EQ(T3D::writeFile(big, out, {}, 0, true).code(), T3D::WRITE_OK);
    const std::string plain = golden("plain.t3d");
    const std::string header = "Begin Brush Name=crate\r\n   Begin PolyList\r\n";
    const std::string tail = "   End PolyList\r\nEnd Brush\r\n";
    // Between the header and the tail of the golden file lies the text of a single polygon. The
    // objects here have the same face, so the expected text is that polygon 2000 times under the
    // new brush name.
    const std::string polygon = plain.substr(header.size(), plain.size() - header.size() - tail.size());
    const std::string text = readBytes(out);
    std::string expected = "Begin Brush Name=big\r\n   Begin PolyList\r\n";
    for (int i = 0; i < 2000; ++i)
        expected += polygon;
    // A plain bool, because EXPECT_EQ would print both long texts on a mismatch.
    EXPECT_TRUE(text == expected + tail);
}

}  // namespace
