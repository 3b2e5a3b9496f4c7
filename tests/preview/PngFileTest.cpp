/*
 * Checks PNG files written with stored, uncompressed data, byte by byte for small pictures and by
 * decoding for a larger one. Pixels go in as 0xAARRGGBB numbers and come out as red, green and
 * blue bytes, with a filter byte before each row. The helpers here build the expected chunks from
 * a separate reference CRC, so the writer is not checked against itself. The last test covers
 * saving to disk, over an older file and into a folder that does not exist.
 */
#include "core/preview/PngFile.h"

#include "tests/support/StoredPng.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace testing_support::png;

// Writes the highest byte first, whatever the byte order of the machine. Each cast keeps the low 8
// bits of the shifted value, so 13 becomes 00 00 00 0D.
std::string bigEndian(std::uint32_t value)
{
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

// Lays a chunk out as length, type, data and CRC. The length counts the data alone, while the CRC
// covers the type and the data, so an empty IEND has length 0 and still a CRC over its four
// letters.
std::string chunk(std::string_view type, std::string_view data)
{
    const std::string typed = std::string(type) + std::string(data);
    return bigEndian(static_cast<std::uint32_t>(data.size())) + typed + bigEndian(referenceCrc(typed));
}

TEST(PngFile, OnePixelGivesTheFileWorkedOutByHand)
{
    const std::string file = preview::pngFileBytes(1, 1, {0xFF102030});
    // Filter 0 and the pixel; one final stored block of 4 bytes (its length
    // and the length's complement little-endian); Adler-32: a = 1 + 0x10 +
    // 0x20 + 0x30 = 0x61, b = 1 + 0x11 + 0x31 + 0x61 = 0xA4.
    const std::string idat("\x78\x01"
                           "\x01\x04\x00\xFB\xFF"
                           "\x00\x10\x20\x30"
                           "\x00\xA4\x00\x61",
                           15);
    // The literals hold zero bytes, so their lengths are given; without them the strings would end
    // at the first zero. The 8 signature bytes, 4 of length, 4 of type and 13 of IHDR data put the
    // first CRC at offset 29.
    const std::string expected = std::string("\x89PNG\r\n\x1a\n", 8) +
                                 chunk("IHDR", std::string("\0\0\0\1\0\0\0\1\x08\x02\0\0\0", 13)) +
                                 chunk("IDAT", idat) + chunk("IEND", "");
    EXPECT_EQ(file, expected);
    // The reference CRC gives the values every 1 x 1 RGB file and every
    // file's end carry.
    EXPECT_EQ(bigEndianAt(file, 29), 0x907753DEu);
    // IEND has no data, so the last four bytes of the file are its CRC.
    EXPECT_EQ(bigEndianAt(file, file.size() - 4), 0xAE426082u);
}

TEST(PngFile, TwoByTwoPixelsAreRowsOfRedGreenBlueAfterAFilterByte)
{
    // The four pixels carry the alpha values FF, 80, 00 and FF. The file stores no alpha, so the
    // half and fully transparent ones must come out with their colours unchanged.
    const std::vector<Chunk> chunks =
        readChunks(preview::pngFileBytes(2, 2, {0xFFFF0000, 0x8000FF00, 0x000000FF, 0xFFFFFFFF}));
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[0].type, "IHDR");
    EXPECT_EQ(chunks[0].data, std::string("\0\0\0\2\0\0\0\2\x08\x02\0\0\0", 13));
    EXPECT_EQ(chunks[1].type, "IDAT");
    // Each row is a zero filter byte and two pixels of 3 bytes, 7 bytes in all, so two rows make
    // 14. The blue pixel, third in the list, starts the second row.
    EXPECT_EQ(inflateStored(chunks[1].data), std::string("\0\xFF\0\0\0\xFF\0"
                                                         "\0\0\0\xFF\xFF\xFF\xFF",
                                                         14));
    EXPECT_EQ(chunks[2].type, "IEND");
}

TEST(PngFile, APictureLongerThanOneStoredBlockSpreadsOverSeveralWithOneAdler)
{
    // 300 x 100 pixels: 90,100 bytes of rows, two blocks.
    const int width = 300, height = 100;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    // Gives neighbouring pixels unlike colours, so a byte lost or repeated where the two blocks
    // meet would show in the decoded picture. Alpha is set to FF throughout because the file
    // cannot carry any other value back.
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
    const std::string file = preview::pngFileBytes(width, height, pixels);
    const std::vector<Chunk> chunks = readChunks(file);
    ASSERT_EQ(chunks.size(), 3u);
    // Two blocks: the first of the longest length, the second the rest.
    EXPECT_EQ(static_cast<unsigned char>(chunks[1].data[2]), 0u);
    // Bytes 0 and 1 are the zlib header and byte 2 starts the first block. The next four are its
    // length, 65535, and the complement of that, 0. Of the 90,100 bytes, 24,565 are left for the
    // second block.
    EXPECT_EQ(chunks[1].data.substr(3, 4), std::string("\xFF\xFF\0\0", 4));
    const Image image = decode(file);
    EXPECT_EQ(image.width, width);
    EXPECT_EQ(image.height, height);
    EXPECT_EQ(image.pixels, pixels);
}

// Opened in binary, since text mode on Windows would change the line ends inside the picture.
std::string contentsOf(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PngFile, SavingReplacesTheFileWholeAndAFolderThatIsMissingLeavesNothing)
{
    testing_support::TemporaryFolder folder("kestrane-png");
    const std::filesystem::path path = folder / "shot.png";
    // The unnamed stream is closed at the end of this statement, so the older file is complete
    // before the picture is saved over it.
    std::ofstream(path, std::ios::binary) << "an older and longer file than the picture that replaces it";
    ASSERT_TRUE(preview::savePngFile(path.string(), 1, 1, {0xFF102030}));
    EXPECT_EQ(contentsOf(path), preview::pngFileBytes(1, 1, {0xFF102030}));
    // One entry in the folder means that saving left no helper file beside the picture.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);

    const std::filesystem::path missing = folder / "no such folder" / "shot.png";
    // Saving must fail without creating the missing folder on the way, which the next line checks.
    EXPECT_FALSE(preview::savePngFile(missing.string(), 1, 1, {0xFF102030}));
    EXPECT_FALSE(std::filesystem::exists(missing.parent_path()));
}

}  // namespace
