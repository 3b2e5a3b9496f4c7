/*
 * On systems other than Windows, checks MappedFile against real files: that text() shows the bytes
 * of the file and that changed() tells when the file was altered after map(). The tests write a
 * patterned file, map it, then release parts of it, cut it short or overwrite it through the
 * system, and look at the mapping again. The pattern has no zero bytes, so zeros that stand in for
 * lost data cannot pass for content.
 */
#include "core/base/MappedFile.h"

#include <gtest/gtest.h>

#include <string>

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/TemporaryFolder.h"
#include "tests/support/TextFiles.h"

namespace {

namespace fs = std::filesystem;

class MappedFileTest : public testing::Test {
protected:
    const testing_support::TemporaryFolder folder_{"kestrane-mappedfile"};

    // The default name is the same each time, so a second write in a test replaces the first file.
    fs::path write(const std::string& bytes, const char* name = "scene.ase") const
    {
        const fs::path file = folder_ / name;
        testing_support::writeBytes(file, bytes);
        return file;
    }
};

// Bytes that differ from one position to the next, so that a page in the
// wrong place shows.
std::string patterned(std::size_t size)
{
    std::string bytes(size, '\0');
    std::uint32_t state = 0x9E3779B9;
    for (char& c : bytes) {
        state = state * 1664525u + 1013904223u;
        // Takes the top byte, as the low bits of such a generator repeat after a few steps.
        // Setting the lowest bit makes the byte odd and so never zero: 0x9E becomes 0x9F.
        c = static_cast<char>(state >> 24 | 1);
    }
    return bytes;
}

constexpr std::size_t PAGE = 4096;

// The sizes lie around a page border, where mistakes in rounding show: at PAGE + 1 the second page
// holds a single byte, and the rest of that page must not appear in text().
TEST_F(MappedFileTest, MapsEveryByteOfAFile)
{
    for (const std::size_t size : {std::size_t{1}, PAGE - 1, PAGE, PAGE + 1, (std::size_t{3} << 20) + 5}) {
        const std::string bytes = patterned(size);
        // Declared inside the loop, so the mapping of one size is gone before the next pass writes
        // to the same path.
        MappedFile file;
        ASSERT_TRUE(file.map(write(bytes).string())) << size;
        // Compared inside EXPECT_TRUE so that a failure prints the size and not megabytes of
        // bytes.
        EXPECT_TRUE(file.text() == bytes) << size;
        EXPECT_FALSE(file.changed()) << size;
    }
}

TEST_F(MappedFileTest, AnEmptyFileAFolderAMissingFileAndAPipeAreNotMapped)
{
    const fs::path pipe = folder_ / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const int keepOpen = ::open(pipe.c_str(), O_RDWR | O_CLOEXEC);  // so that opening it does not wait
    for (const fs::path& path : {write(""), folder_.path(), folder_ / "missing.ase", pipe}) {
        MappedFile file;
        EXPECT_FALSE(file.map(path.string())) << path;
        EXPECT_TRUE(file.text().empty()) << path;
        EXPECT_FALSE(file.changed()) << path;
    }
    ::close(keepOpen);
}

TEST_F(MappedFileTest, AStretchLetGoReadsTheSameBytesAgain)
{
    const std::string bytes = patterned(64 * PAGE + 17);
    MappedFile file;
    ASSERT_TRUE(file.map(write(bytes).string()));
    const char* start = file.text().data();
    // Neither end lies on a page border, so the bytes next to the stretch share pages with it and
    // must survive too.
    file.release(start + 100, start + 40 * PAGE + 5);
    file.release(start - PAGE, start + bytes.size() + PAGE);  // clamped to the mapping
    EXPECT_TRUE(file.text() == bytes);
    EXPECT_FALSE(file.changed());
}

// Touching a mapped page wholly past the end of its file normally raises SIGBUS. Here the file
// shrinks to 8202 bytes, so the pages from the fourth on lose their backing; the view must keep
// its size and read zeros there.
TEST_F(MappedFileTest, AReadPastTheEndTheFileWasCutToSeesZerosAndTellsTheChange)
{
    const std::string bytes = patterned(8 * PAGE);
    const fs::path path = write(bytes);
    MappedFile file;
    ASSERT_TRUE(file.map(path.string()));
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(2 * PAGE + 10)), 0);
    const std::string_view text = file.text();
    EXPECT_EQ(text.size(), bytes.size());
    EXPECT_EQ(text.substr(5 * PAGE), std::string(3 * PAGE, '\0'));
    EXPECT_EQ(text.substr(0, 2 * PAGE), std::string_view(bytes).substr(0, 2 * PAGE));
    EXPECT_TRUE(file.changed());
}

TEST_F(MappedFileTest, AFileWrittenAgainInPlaceIsChanged)
{
    const std::string bytes = patterned(3 * PAGE);
    const fs::path path = write(bytes);
    // Puts the modification time far in the past. A write shortly after map() could otherwise fall
    // into the same clock tick and leave the time as it was.
    const timespec longAgo[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), longAgo, 0), 0);
    MappedFile file;
    ASSERT_TRUE(file.map(path.string()));
    EXPECT_FALSE(file.changed());
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // Overwrites one byte, so the size cannot give the change away. The letter x has an even code
    // and the pattern only odd ones, so the content really differs.
    ASSERT_EQ(::pwrite(fd, "x", 1, 7), 1);
    ::close(fd);
    EXPECT_TRUE(file.changed());
}

}  // namespace
#endif
