/*
 * Builds a PNG file in memory and writes it out in one go. Pixels become filtered rows, the rows a
 * zlib stream with its Adler-32 sum, and the stream a chunk with its CRC. The bytes are complete
 * before the target is opened, and the replacement is committed only after the last of them is
 * written.
 */
#include "core/preview/PngFile.h"

#include "core/base/FileAccess.h"
#include "core/base/ReplacingFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <new>
#include <string_view>

namespace preview {
namespace {

std::uint32_t crc32(std::string_view bytes)
{
    // Entry n is what eight shift steps make of the byte n, so the loop below handles a byte per
    // lookup. The table is built once, on the first call, and the language makes that safe between
    // threads.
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
    for (const unsigned char b : bytes)
        c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::uint32_t adler32(std::string_view bytes)
{
    // 5552 bytes is the longest run whose sums cannot overflow 32 bits
    // before they are reduced.
    constexpr std::size_t kRun = 5552;
    std::uint32_t a = 1, b = 0;
    for (std::size_t start = 0; start < bytes.size(); start += kRun) {
        const std::size_t end = std::min(bytes.size(), start + kRun);
        for (std::size_t i = start; i < end; ++i) {
            // char may be signed; without the cast a byte of 0xFF would add -1 instead of 255.
            a += static_cast<unsigned char>(bytes[i]);
            b += a;
        }
        a %= 65521;
        b %= 65521;
    }
    return (b << 16) | a;
}

void appendBigEndian(std::string& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

void appendChunk(std::string& out, std::string_view type, std::string_view data)
{
    appendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeStart = out.size();
    out += type;
    out += data;
    // The checksum covers type and data but not the length before them, hence the start noted
    // after the length was appended. IEND has no data, yet its four type bytes are still summed.
    appendBigEndian(out, crc32(std::string_view(out).substr(typeStart)));
}

// A zlib stream of stored deflate blocks, each at most 65535 bytes long.
std::string storedZlibStream(std::string_view raw)
{
    constexpr std::size_t kLongestBlock = 65535;
    std::string out("\x78\x01", 2);  // deflate with a 32 KiB window, no dictionary
    // Five header bytes a block, with 16 to cover the last block's header, the two bytes above and
    // the four of the checksum, so out does not grow again.
    out.reserve(raw.size() + raw.size() / kLongestBlock * 5 + 16);
    std::size_t offset = 0;
    // The body runs at least once, so empty input still yields the final block a stream needs.
    // 70000 bytes make two blocks, 65535 and then 4465, the second marked last.
    do {
        const std::size_t length = std::min(kLongestBlock, raw.size() - offset);
        const bool last = offset + length == raw.size();
        // A stored block repeats its length with the bits inverted, both low byte first: 4465 is
        // 0x1171 and its complement 0xEE8E, written 71 11 8E EE.
        const std::size_t complement = ~length & 0xFFFF;
        out += static_cast<char>(last ? 1 : 0);
        out += static_cast<char>(length & 0xFF);
        out += static_cast<char>(length >> 8);
        out += static_cast<char>(complement & 0xFF);
        out += static_cast<char>(complement >> 8);
        out.append(raw.substr(offset, length));
        offset += length;
    } while (offset < raw.size());
    appendBigEndian(out, adler32(raw));
    return out;
}

// The rows as PNG filters them: a filter byte (0, none) before each row of
// red, green and blue bytes.
std::string filteredRows(int width, int height, const std::vector<std::uint32_t>& pixels)
{
    std::string raw;
    // Widened before multiplying, so that a large picture does not overflow int. A picture of 2 x
    // 1 takes 7 bytes.
    raw.reserve(static_cast<std::size_t>(height) * (1 + static_cast<std::size_t>(width) * 3));
    for (int y = 0; y < height; ++y) {
        raw += '\0';
        const std::uint32_t* row = pixels.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            raw += static_cast<char>((row[x] >> 16) & 0xFF);
            raw += static_cast<char>((row[x] >> 8) & 0xFF);
            raw += static_cast<char>(row[x] & 0xFF);
        }
    }
    return raw;
}

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const long long done = file_access::writeSome(fd, bytes.data(), bytes.size());
        if (done <= 0) {
            // A write that takes nothing need not set errno, so an error is put there for the
            // caller; a negative count leaves errno as the call set it.
            if (done == 0)
                errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(done));
    }
    return true;
}

}  // namespace

std::string pngFileBytes(int width, int height, const std::vector<std::uint32_t>& pixels)
{
    std::string header;
    appendBigEndian(header, static_cast<std::uint32_t>(width));
    appendBigEndian(header, static_cast<std::uint32_t>(height));
    header.append("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, adaptive filters, no interlace
    std::string file("\x89PNG\r\n\x1a\n", 8);
    appendChunk(file, "IHDR", header);
    appendChunk(file, "IDAT", storedZlibStream(filteredRows(width, height, pixels)));
    appendChunk(file, "IEND", "");
    return file;
}

bool savePngFile(const std::string& path, int width, int height, const std::vector<std::uint32_t>& pixels)
{
    try {
        const std::string bytes = pngFileBytes(width, height, pixels);
        ReplacingFile file;
        // The order matters: a failed open or write ends the chain before commit.
        return file.open(path) && writeAll(file.descriptor(), bytes) && file.commit();
    } catch (const std::bad_alloc&) {
        errno = ENOMEM;
        return false;
    }
}

}  // namespace Preview
