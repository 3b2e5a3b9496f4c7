/*
 * Writes files with known bytes into a temporary folder and checks that FileText gives them back
 * unchanged, for sizes on both sides of 8 MiB and for a pipe. Paths that are no readable file must
 * make read return false.
 */
#include "core/ase/FileText.h"

#include "tests/support/TemporaryFolder.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#if !defined(_WIN32)
#include <sys/stat.h>
#endif
#include <thread>

namespace {

namespace fs = std::filesystem;

class FileTextTest : public testing::Test {
protected:
    const testing_support::TemporaryFolder folder_{"kestrane-filetext"};
};

// Bytes that differ from one position to the next, so that a piece read into
// the wrong place shows.
std::string patterned(std::size_t size)
{
    std::string bytes(size, '\0');
    std::uint32_t state = 0x12345678;
    // The top byte is kept because the low bits of such a generator repeat after short periods.
    // The fixed start gives the same bytes on every run.
    for (char& c : bytes) {
        state = state * 1664525u + 1013904223u;
        c = static_cast<char>(state >> 24);
    }
    return bytes;
}

TEST_F(FileTextTest, ReadsEveryByteOfSmallAndLargeFiles)
{
    // Large sizes are read in pieces side by side; the odd ones do not split
    // evenly.
    constexpr std::size_t MIB = std::size_t{1} << 20;
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, 8 * MIB - 1, 8 * MIB, 8 * MIB + 3, 9 * MIB + 4097}) {
        SCOPED_TRACE("size " + std::to_string(size));
        const std::string bytes = patterned(size);
        const fs::path path = folder_ / "data.ase";
        // The temporary stream is closed at the end of this statement, so the bytes are in the
        // file before it is read.
        std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(size));
        ASE::FileText file;
        ASSERT_TRUE(file.read(path.string()));
        // Compared inside EXPECT_TRUE so that a mismatch does not print megabytes.
        EXPECT_TRUE(file.text() == bytes);
    }
}

#if !defined(_WIN32)
TEST_F(FileTextTest, ReadsAPipeToItsEnd)
{
    const fs::path path = folder_ / "pipe";
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    const std::string bytes = patterned(300000);
    // Opening a pipe for writing waits for a reader, so the writer needs its own thread.
    std::thread writer([&] { std::ofstream(path, std::ios::binary) << bytes; });
    ASE::FileText file;
    const bool read = file.read(path.string());
    // Joined before the assertion, which may return early: destroying a joinable thread ends the
    // program.
    writer.join();
    ASSERT_TRUE(read);
    EXPECT_TRUE(file.text() == bytes);
}
#endif

TEST_F(FileTextTest, AFolderOrAMissingFileIsNotRead)
{
    ASE::FileText file;
    EXPECT_FALSE(file.read(folder_.string()));
    EXPECT_FALSE(file.read((folder_ / "absent.ase").string()));
}

}  // namespace
