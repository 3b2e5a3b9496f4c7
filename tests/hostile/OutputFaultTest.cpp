// The T3D file cannot be written: a full device, a folder that is a file, a
// folder without write permission, a directory in the file's place, a file
// locked against every change. Each failure has its code and exit status, and
// whatever stood at the path before stays as it was.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/ase/Scene.h"
#include "core/t3d/Writer.h"
#include "tests/hostile/ChildProcess.h"
#include "tests/hostile/TriangleScene.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TextFiles.h"

namespace {

namespace fs = std::filesystem;

class OutputFault : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing_support::writeBytes(folder / "room.ase", Hostile::TriangleScene().text());
        ASE::LoadResult loaded = ASE::loadScene((folder / "room.ase").string());
        ASSERT_EQ(loaded.code(), ASE::LoadCode::LOAD_OK);
        scene = std::move(loaded.scene);
    }

    T3D::WriteCode write(const fs::path& path, T3D::WriteFailure* failure = nullptr) const
    {
        const std::vector<TextureSize> sizes(scene.materials.size());
        const T3D::WriteResult written = T3D::writeFile(scene, path.string(), sizes, 0, true);
        if (failure && written.failure)
            *failure = *written.failure;
        return written.code();
    }

    // The program's exit status converting room.ase into output.
    int convert(const std::string& output) const { return Hostile::runProgram(folder.path(), {"room.ase", output}); }

    testing_support::TemporaryFolder folder;
    ASE::Scene scene;
};

// Sets the immutable attribute, which stops even root from writing; false
// where the file system or the rights do not allow it.
bool makeImmutable(const fs::path& file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    const bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                      (flags |= FS_IMMUTABLE_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
    ::close(fd);
    return done;
}

TEST_F(OutputFault, AFullDeviceIsAFailedWriteNotASuccess)
{
    T3D::WriteFailure failure;
    EXPECT_EQ(write("/dev/full", &failure), T3D::WRITE_UNEXPECTED);
    EXPECT_NE(failure.reason.find("No space left on device"), std::string::npos) << failure.reason;
    EXPECT_EQ(convert("/dev/full"), 1);
}

// A disk that fills up part way through: the write fails and says so, and
// the file written before stays as it was.
TEST_F(OutputFault, ADiskThatFillsUpWhileWritingIsAFailedWrite)
{
    const std::string old(1000, 'x');
    testing_support::writeBytes(folder / "room.t3d", old);
    const int status = Hostile::runInChild([&] {
        Hostile::limitFileSize(300);
        return write(folder / "room.t3d") == T3D::WRITE_UNEXPECTED ? 0 : 1;
    });
    EXPECT_EQ(status, 0) << "the write did not fail with WRITE_UNEXPECTED";
    EXPECT_EQ(testing_support::readBytes(folder / "room.t3d"), old);
}

TEST_F(OutputFault, AFolderThatIsARegularFileCannotBeOpened)
{
    testing_support::writeBytes(folder / "notes", "a file, not a folder");
    EXPECT_EQ(write(folder / "notes" / "room.t3d"), T3D::WRITE_CANNOT_OPEN);
    EXPECT_EQ(convert("notes/room.t3d"), 1);
    EXPECT_EQ(testing_support::readBytes(folder / "notes"), "a file, not a folder");
}

// Root writes into any folder whatever its permission bits say, so as root
// the write runs in a child process that has given up root for "nobody".
TEST_F(OutputFault, AFolderWithoutWritePermissionCannotBeWrittenInto)
{
    fs::create_directory(folder / "locked");
    fs::permissions(folder.path(), fs::perms::owner_all | fs::perms::others_exec);
    fs::permissions(folder / "locked",
                    fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec);
    const fs::path output = folder / "locked" / "room.t3d";
    if (!Hostile::runsAsRoot()) {
        EXPECT_EQ(write(output), T3D::WRITE_CANNOT_OPEN);
        EXPECT_EQ(convert("locked/room.t3d"), 1);
    } else {
        const int status = Hostile::runInChild([&] {
            if (!Hostile::becomeNobody())
                return 2;
            return write(output) == T3D::WRITE_CANNOT_OPEN ? 0 : 1;
        });
        ASSERT_NE(status, 2) << "cannot give up root";
        EXPECT_EQ(status, 0) << "the write did not fail with WRITE_CANNOT_OPEN";
    }
    EXPECT_FALSE(fs::exists(output));
}

// Where no file can be made beside it, a file that may be written is
// written in place, from length 0: the whole new text, nothing of the old.
TEST_F(OutputFault, AWritableFileInAFolderWithoutWritePermissionIsWrittenInPlace)
{
    fs::create_directory(folder / "locked");
    const fs::path output = folder / "locked" / "room.t3d";
    testing_support::writeBytes(output, std::string(100000, 'x'));
    fs::permissions(output, fs::perms::all);
    fs::permissions(folder.path(), fs::perms::owner_all | fs::perms::others_exec);
    fs::permissions(folder / "locked",
                    fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec);
    const int status = Hostile::runInChild([&] {
        if (Hostile::runsAsRoot() && !Hostile::becomeNobody())
            return 2;
        return write(output) == T3D::WRITE_OK ? 0 : 1;
    });
    ASSERT_NE(status, 2) << "cannot give up root";
    EXPECT_EQ(status, 0) << "the write did not succeed";
    const std::string text = testing_support::readBytes(output);
    EXPECT_EQ(text.rfind("Begin Brush Name=room\r\n", 0), 0u);
    EXPECT_EQ(text.substr(text.size() - 11), "End Brush\r\n");
}

TEST_F(OutputFault, ADirectoryInTheFilesPlaceIsLeftAsItIs)
{
    fs::create_directory(folder / "room.t3d");
    testing_support::writeBytes(folder / "room.t3d" / "keep.txt", "kept");
    EXPECT_EQ(write(folder / "room.t3d"), T3D::WRITE_CANNOT_OPEN);
    EXPECT_EQ(convert("room.t3d"), 1);
    EXPECT_TRUE(fs::is_directory(folder / "room.t3d"));
    EXPECT_EQ(testing_support::readBytes(folder / "room.t3d" / "keep.txt"), "kept");
}

TEST_F(OutputFault, AnEmptyPathCannotBeOpened)
{
    EXPECT_EQ(write(""), T3D::WRITE_CANNOT_OPEN);
    EXPECT_EQ(convert(""), 1);
}

TEST_F(OutputFault, AFileLockedAgainstChangesKeepsItsContent)
{
    testing_support::writeBytes(folder / "room.t3d", "locked content");
    if (!makeImmutable(folder / "room.t3d"))
        GTEST_SKIP() << "this file system or these rights do not allow the immutable attribute";
    EXPECT_EQ(write(folder / "room.t3d"), T3D::WRITE_CANNOT_OPEN);
    EXPECT_EQ(convert("room.t3d"), 1);
    EXPECT_EQ(testing_support::readBytes(folder / "room.t3d"), "locked content");
}

TEST_F(OutputFault, AReadOnlyFileIsReplacedAndMadeWritable)
{
    testing_support::writeBytes(folder / "room.t3d", "old content that is longer than nothing");
    fs::permissions(folder / "room.t3d", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(convert("room.t3d"), 0);
    EXPECT_EQ(testing_support::readBytes(folder / "room.t3d").rfind("Begin Brush Name=room\r\n", 0), 0u);
    EXPECT_NE(fs::status(folder / "room.t3d").permissions() & fs::perms::owner_write, fs::perms::none);
}

}  // namespace
