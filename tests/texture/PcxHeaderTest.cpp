/*
 * Writes small PCX files byte by byte and checks both the code that readPcxImageSize returns and
 * what it leaves in its size argument. On success each side is max - min + 1, without any limit.
 * On failure the argument must keep its former value, so those tests fill it with known numbers
 * first. Further cases cover files shorter than the header, a name outside ASCII, data after the
 * header, and closing the file on the good and the bad path.
 */
#include "core/texture/PcxHeader.h"

#include "tests/support/TemporaryFolder.h"
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#if !defined(_WIN32)
#include <sys/resource.h>
#endif
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

// A full 128-byte header with the manufacturer byte and the image window.
Bytes header(std::uint16_t xMin, std::uint16_t yMin, std::uint16_t xMax, std::uint16_t yMax)
{
    Bytes bytes(128, 0);
    bytes[0] = 10;
    // Version, encoding and bits per pixel of the PCX format. The size does not depend on them: a
    // file that ends before them is still accepted below.
    bytes[1] = 5;
    bytes[2] = 1;
    bytes[3] = 8;
    const std::uint16_t window[] = {xMin, yMin, xMax, yMax};
    for (std::size_t i = 0; i < 4; ++i) {
        // The cast keeps the low byte: 260 is 0x0104 and is stored as 04, then 01.
        bytes[4 + 2 * i] = static_cast<unsigned char>(window[i]);
        bytes[5 + 2 * i] = static_cast<unsigned char>(window[i] >> 8);
    }
    return bytes;
}

class PcxHeaderTest : public ::testing::Test {
protected:
    std::string write(const std::string& name, const Bytes& bytes) const
    {
        const fs::path file = folder_ / name;
        // Binary mode is needed: in text mode Windows would write each 0x0A as 0x0D 0x0A and shift
        // the coordinates behind it.
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return file.string();
    }
    const fs::path& folder() const { return folder_; }

private:
    const testing_support::TemporaryFolder folder_{"kestrane-pcx"};
};

// Bytes missing from a short file count as zero: {10, 0, 0, 0, 4} has xMin 4 and xMax 0, so the
// width is 0 - 4 + 1 = -3. Zero and negative sizes also come back with PcxOk, which leaves
// limiting them to the caller. The widest window gives 65536, one more than 16 bits can hold.
TEST_F(PcxHeaderTest, TheSizeIsTheInclusiveWindowTakenAsItStands)
{
    struct Case {
        const char* what;
        Bytes bytes;
        std::int32_t width;
        std::int32_t height;
    };
    Bytes crLfEof = header(0x0D, 0x1A, 0x0A0D, 0x1A0A);
    // Cuts the file right after the window, 4 + 4 * 2 = 12 bytes, so that 0x1A is its very last
    // byte.
    crLfEof.resize(12);
    const Case cases[] = {
        {"256 x 128", header(0, 0, 255, 127), 256, 128},
        {"origin subtracted", header(5, 7, 260, 70), 256, 64},
        {"right edge one left of the origin", header(10, 3, 9, 2), 0, 0},
        {"right edge far left of the origin", header(10, 0, 0, 0), -9, 1},
        {"widest window", header(0, 0, 65535, 65535), 65536, 65536},
        {"one byte, the manufacturer", Bytes{10}, 1, 1},
        {"only the first coordinate", Bytes{10, 0, 0, 0, 4}, -3, 1},
        // 0x0A0D - 0x0D + 1 = 2561; 0x1A0A - 0x1A + 1 = 6641: no byte is
        // taken for a line end or an end-of-file mark.
        {"line-end and end-of-file bytes", crLfEof, 2561, 6641},
    };
    for (const Case& c : cases) {
        const std::string file = write("image.pcx", c.bytes);
        // No case expects -100, so a size that was never written would be noticed.
        PcxImageSize size{-100, -100};
        ASSERT_EQ(readPcxImageSize(file, size), PcxOk) << c.what;
        EXPECT_EQ(size, (PcxImageSize{c.width, c.height})) << c.what;
    }
}

TEST_F(PcxHeaderTest, AFileThatDoesNotStartWithTenIsNotPcxAndLeavesTheSize)
{
    Bytes lineEnd = header(0, 0, 255, 255);
    lineEnd[0] = 0x0D;
    Bytes eleven = header(0, 0, 255, 255);
    eleven[0] = 11;
    // An empty file has no first byte and is refused like a wrong one. 0x8A is 10 with the top bit
    // set, so a test of the lower seven bits alone would let it pass.
    for (const Bytes& bytes : {Bytes{}, lineEnd, eleven, Bytes{0}, Bytes{0x8A}}) {
        const std::string file = write("other.pcx", bytes);
        PcxImageSize size{3, 4};
        EXPECT_EQ(readPcxImageSize(file, size), PcxNotPcx) << bytes.size();
        EXPECT_EQ(size, (PcxImageSize{3, 4}));
    }
}

TEST_F(PcxHeaderTest, AFileThatCannotBeReadLeavesTheSize)
{
    // A folder and an empty name must give the same code as a missing file. Some systems let a
    // folder be opened and fail only when it is read.
    for (const std::string& name : {(folder() / "missing.pcx").string(), folder().string(), std::string()}) {
        PcxImageSize size{3, 4};
        EXPECT_EQ(readPcxImageSize(name, size), PcxCannotOpen) << name;
        EXPECT_EQ(size, (PcxImageSize{3, 4}));
    }
}

TEST_F(PcxHeaderTest, ANameInAnyScriptOpens)
{
    const fs::path file = folder() / fs::path(u8"Ziegel-Zürich-磚.pcx");
    const Bytes bytes = header(0, 0, 63, 31);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The reader takes the name as UTF-8 in a std::string. The bytes are copied one by one because
    // u8string holds char8_t.
    const std::u8string name = file.u8string();
    PcxImageSize size;
    ASSERT_EQ(readPcxImageSize(std::string(name.begin(), name.end()), size), PcxOk);
    EXPECT_EQ(size, (PcxImageSize{64, 32}));
}

TEST_F(PcxHeaderTest, OnlyTheHeaderMattersNotWhatFollowsIt)
{
    // Columns 1 to 32 and rows 1 to 16 make 32 x 16.
    Bytes bytes = header(1, 1, 32, 16);
    bytes.resize(4096, 0xFF);
    PcxImageSize size;
    ASSERT_EQ(readPcxImageSize(write("big.pcx", bytes), size), PcxOk);
    EXPECT_EQ(size, (PcxImageSize{32, 16}));
}

#if !defined(_WIN32)
TEST_F(PcxHeaderTest, EveryPathClosesTheFile)
{
    const std::string good = write("good.pcx", header(0, 0, 7, 7));
    const std::string bad = write("bad.pcx", Bytes{1});
    // With few descriptors allowed, a leak on either path soon makes the
    // file impossible to open.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit few = saved;
    // Only the soft limit is lowered. A process may raise it again up to its hard limit, so the
    // saved value can be put back.
    few.rlim_cur = 32;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &few), 0);
    PcxImageSize size;
    // Counted instead of asserted inside the loop, so the old limit is restored before a failure
    // is reported.
    int failures = 0;
    for (int i = 0; i < 100; ++i) {
        failures += readPcxImageSize(good, size) != PcxOk;
        failures += readPcxImageSize(bad, size) != PcxNotPcx;
    }
    ::setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_EQ(failures, 0);
}
#endif

}  // namespace
