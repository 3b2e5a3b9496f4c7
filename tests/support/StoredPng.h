#pragma once

// A reader of the PNG files our encoder writes (8-bit RGB, stored deflate
// blocks), written from the format alone, that checks every CRC-32, the
// zlib header, each block's length against its complement and the
// Adler-32 as it reads, through GoogleTest's expectations.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support::png {

// CRC-32 bit by bit, as the PNG format defines it, apart from the table
// the encoder uses.
inline std::uint32_t referenceCrc(std::string_view bytes)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ ((crc & 1) ? 0xEDB88320u : 0);
    }
    return ~crc;
}

inline std::uint32_t referenceAdler(std::string_view bytes)
{
    std::uint32_t a = 1, b = 0;
    for (const unsigned char byte : bytes) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

inline std::uint32_t bigEndianAt(std::string_view bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes.at(at + i));
    return value;
}

struct Chunk {
    std::string type;
    std::string data;
};

// The chunks of a PNG file, each CRC checked.
inline std::vector<Chunk> readChunks(std::string_view file)
{
    std::vector<Chunk> chunks;
    EXPECT_EQ(file.substr(0, 8), std::string_view("\x89PNG\r\n\x1a\n", 8));
    for (std::size_t at = 8; at < file.size();) {
        const std::uint32_t length = bigEndianAt(file, at);
        const std::string_view typed = file.substr(at + 4, 4 + length);
        EXPECT_EQ(bigEndianAt(file, at + 8 + length), referenceCrc(typed)) << typed.substr(0, 4);
        chunks.push_back({std::string(typed.substr(0, 4)), std::string(typed.substr(4))});
        at += 12 + length;
    }
    return chunks;
}

// The bytes of a zlib stream of stored deflate blocks, its headers and
// Adler-32 checked.
inline std::string inflateStored(std::string_view stream)
{
    EXPECT_EQ(stream.substr(0, 2), std::string_view("\x78\x01", 2));
    EXPECT_EQ((0x78 * 256 + 0x01) % 31, 0);
    std::string raw;
    std::size_t at = 2;
    bool last = false;
    while (!last && at + 5 <= stream.size()) {
        const unsigned header = static_cast<unsigned char>(stream[at]);
        EXPECT_EQ(header & ~1u, 0u) << "a block that is not stored";
        last = (header & 1) != 0;
        const unsigned length = static_cast<unsigned char>(stream[at + 1]) | static_cast<unsigned char>(stream[at + 2])
                                                                                 << 8;
        const unsigned complement =
            static_cast<unsigned char>(stream[at + 3]) | static_cast<unsigned char>(stream[at + 4]) << 8;
        EXPECT_EQ(length ^ complement, 0xFFFFu);
        raw += stream.substr(at + 5, length);
        at += 5 + length;
    }
    EXPECT_TRUE(last);
    EXPECT_EQ(stream.size(), at + 4);
    EXPECT_EQ(bigEndianAt(stream, at), referenceAdler(raw));
    return raw;
}

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0xFFRRGGBB, rows top first
};

// The picture of a file of IHDR, one IDAT and IEND whose rows are all
// unfiltered; an empty image when it is not such a file.
inline Image decode(std::string_view file)
{
    const std::vector<Chunk> chunks = readChunks(file);
    if (chunks.size() != 3 || chunks[0].type != "IHDR" || chunks[1].type != "IDAT" || chunks[2].type != "IEND" ||
        chunks[0].data.size() != 13 || chunks[0].data.substr(8) != std::string("\x08\x02\0\0\0", 5)) {
        ADD_FAILURE() << "not an 8-bit RGB file of three chunks";
        return {};
    }
    Image image;
    image.width = static_cast<int>(bigEndianAt(chunks[0].data, 0));
    image.height = static_cast<int>(bigEndianAt(chunks[0].data, 4));
    const std::string raw = inflateStored(chunks[1].data);
    const std::size_t rowBytes = 1 + static_cast<std::size_t>(image.width) * 3;
    if (raw.size() != rowBytes * image.height) {
        ADD_FAILURE() << "the rows do not fill the picture";
        return {};
    }
    for (std::size_t row = 0; row < raw.size(); row += rowBytes) {
        EXPECT_EQ(raw[row], '\0') << "a filtered row";
        for (std::size_t at = row + 1; at < row + rowBytes; at += 3) {
            const auto byte = [&](std::size_t i) {
                return static_cast<std::uint32_t>(static_cast<unsigned char>(raw[i]));
            };
            image.pixels.push_back(0xFF000000u | byte(at) << 16 | byte(at + 1) << 8 | byte(at + 2));
        }
    }
    return image;
}

}  // namespace testing_support::png
