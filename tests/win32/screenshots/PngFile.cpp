/*
 * Builds a whole PNG file in memory and writes it out at the end. writePng puts a filter byte
 * before each row, storedZlib wraps the rows in a zlib stream, and chunk frames the header, data
 * and end parts in the order the format requires. Lengths and checksums are computed from finished
 * data, so each part must be complete before it is framed. Nothing is compressed, which avoids a
 * compression library but makes files slightly larger than their pixels.
 */
#include "tests/win32/screenshots/PngFile.h"

#include <array>
#include <fstream>
#include <string_view>

namespace {

std::uint32_t crc32(std::string_view bytes)
{
    // Built on the first call and kept. Entry n is the result of eight single-bit steps on n, so
    // the loop below can take a byte at a time.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes)
        c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void bigEndian(std::string& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

void chunk(std::string& out, std::string_view type, std::string_view data)
{
    // The length counts the data alone, while the checksum covers the type and the data.
    bigEndian(out, static_cast<std::uint32_t>(data.size()));
    std::string typed(type);
    typed += data;
    out += typed;
    bigEndian(out, crc32(typed));
}

// A zlib stream of stored (uncompressed) deflate blocks.
std::string storedZlib(std::string_view raw)
{
    std::string out("\x78\x01", 2);
    // A stored block has a 16-bit length, followed by its complement, both low byte first. 70000
    // bytes become blocks of 65535 and 4465, the second marked as last. The loop tests at its end,
    // so empty input still gets a final block.
    constexpr std::size_t kBlock = 65535;
    std::size_t offset = 0;
    do {
        const std::size_t length = std::min(kBlock, raw.size() - offset);
        const bool last = offset + length == raw.size();
        out += static_cast<char>(last ? 1 : 0);
        out += static_cast<char>(length & 0xFF);
        out += static_cast<char>(length >> 8);
        out += static_cast<char>(~length & 0xFF);
        out += static_cast<char>((~length >> 8) & 0xFF);
        out.append(raw.substr(offset, length));
        offset += length;
    } while (offset < raw.size());
    // The Adler-32 checksum of the raw bytes, which ends a zlib stream high byte first.
    std::uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    bigEndian(out, (b << 16) | a);
    return out;
}

}  // namespace

bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb)
{
    std::string raw;
    // rgb must hold at least rowBytes x height bytes, with no padding between rows.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    for (int y = 0; y < height; ++y) {
        raw += '\0';  // no filter
        raw.append(reinterpret_cast<const char*>(rgb.data()) + y * rowBytes, rowBytes);
    }
    std::string header;
    bigEndian(header, static_cast<std::uint32_t>(width));
    bigEndian(header, static_cast<std::uint32_t>(height));
    // The explicit length is needed because the text contains zero bytes, at which a plain literal
    // would end.
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter, no interlace
    std::string file("\x89PNG\r\n\x1a\n", 8);
    chunk(file, "IHDR", header);
    chunk(file, "IDAT", storedZlib(raw));
    chunk(file, "IEND", "");
    std::ofstream out(path, std::ios::binary);
    out.write(file.data(), static_cast<std::streamsize>(file.size()));
    return static_cast<bool>(out);
}
