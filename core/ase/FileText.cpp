#include "core/ase/FileText.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "core/base/FastPaths.h"
#include "core/base/FileAccess.h"
#include "core/base/FileDescriptor.h"
#include "core/base/LargePages.h"
#include "core/base/SideBySide.h"

namespace ASE {

namespace {

// Below this a file is read in one piece: starting threads would cost more
// than they save. Above it the pieces fault their pages in side by side,
// which is what the copy into fresh memory spends its time on.
constexpr std::size_t PIECE_THRESHOLD = std::size_t{8} << 20;
constexpr std::size_t GROWTH_STEP = std::size_t{1} << 16;
// The largest block a text of unknown size is read into: the most that is
// held beyond twice the text.
constexpr std::size_t BLOCK_LIMIT = std::size_t{32} << 20;
// Memory this large is first touched a large page at a time, where it can be.
constexpr std::size_t LARGE_PAGES_BYTES = std::size_t{4} << 20;

struct Piece {
    std::size_t got = 0;
    bool failed = false;  // a read error, not the end of the file
};

// Reads count bytes at offset into where, up to the end of the file.
Piece readAt(int fd, char* where, std::size_t count, std::size_t offset) noexcept
{
    Piece piece;
    while (piece.got < count) {
        const long long got = file_access::readAt(fd, where + piece.got, count - piece.got, offset + piece.got);
        if (got > 0) {
            piece.got += static_cast<std::size_t>(got);
        } else if (got == 0) {
            break;
        } else {
            piece.failed = true;
            break;
        }
    }
    return piece;
}

// Reads the first size bytes in pieces side by side. The unbroken run of
// bytes from the start, or nothing when a read failed.
std::optional<std::size_t> readPieces(int fd, char* where, std::size_t size)
{
    const std::size_t pieces = FAST_PATHS ? workerCount() : 1;
    const std::size_t pieceSize = (size + pieces - 1) / pieces;
    const auto startOf = [&](std::size_t i) { return std::min(size, i * pieceSize); };
    const auto sizeOf = [&](std::size_t i) { return std::min(pieceSize, size - startOf(i)); };
    std::vector<Piece> done(pieces);
    runSideBySide(pieces, [&](std::size_t i) { done[i] = readAt(fd, where + startOf(i), sizeOf(i), startOf(i)); });
    std::size_t whole = 0;
    for (std::size_t i = 0; i < pieces; ++i) {
        if (done[i].failed)
            return std::nullopt;
        whole += done[i].got;
        if (done[i].got < sizeOf(i))
            break;
    }
    return whole;
}

// Fills `where` from the file's read position up to count bytes or the end
// of the file. The bytes that came, or nothing after a read error.
std::optional<std::size_t> fill(int fd, char* where, std::size_t count)
{
    std::size_t filled = 0;
    while (filled < count) {
        const long long got = file_access::readSome(fd, where + filled, count - filled);
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    return filled;
}

// One part of a text read past the room reserved for it.
struct Block {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
};

}  // namespace

void FileText::reserve(std::size_t capacity)
{
    if (capacity <= m_capacity)
        return;
    std::unique_ptr<char[]> larger(new char[capacity]);
    if (capacity >= LARGE_PAGES_BYTES)
        preferLargePages(larger.get(), capacity);
    if (m_size > 0)
        std::memcpy(larger.get(), m_bytes.get(), m_size);
    m_bytes = std::move(larger);
    m_capacity = capacity;
}

bool FileText::readFirstBytes(int fd)
{
    reserve(FIRST_BYTES);
    const std::optional<std::size_t> got = fill(fd, m_bytes.get(), FIRST_BYTES);
    m_size = got.value_or(0);
    return got.has_value();
}

// Reads on from the read position with plain reads, for a file that is
// longer than it said or whose size is not known (a pipe, say). Past the
// room reserved, what comes goes into blocks of its own that are put
// together at the end, each let go once copied: growing one buffer would
// hold the old and the new one at once, three times the text.
bool FileText::readToEnd(int fd)
{
    const std::optional<std::size_t> got = fill(fd, m_bytes.get() + m_size, m_capacity - m_size);
    if (!got)
        return false;
    m_size += *got;
    if (m_size < m_capacity)
        return true;
    std::vector<Block> blocks;
    std::size_t total = m_size;
    for (;;) {
        Block block;
        const std::size_t room = std::min(std::max(total, GROWTH_STEP), BLOCK_LIMIT);
        block.bytes.reset(new char[room]);
        const std::optional<std::size_t> filled = fill(fd, block.bytes.get(), room);
        if (!filled)
            return false;
        block.size = *filled;
        total += block.size;
        blocks.push_back(std::move(block));
        if (*filled < room)
            break;
    }
    std::unique_ptr<char[]> whole(new char[total + 1]);
    if (total + 1 >= LARGE_PAGES_BYTES)
        preferLargePages(whole.get(), total + 1);
    std::memcpy(whole.get(), m_bytes.get(), m_size);
    m_bytes.reset();
    for (Block& block : blocks) {
        std::memcpy(whole.get() + m_size, block.bytes.get(), block.size);
        m_size += block.size;
        block.bytes.reset();
    }
    m_bytes = std::move(whole);
    m_capacity = total + 1;
    return true;
}

bool FileText::read(const std::string& path, const GoOn& goOn)
{
    m_size = 0;
    const FileDescriptor file(file_access::openForReading(path));
    file_access::Status status;
    if (file.get() < 0 || !file_access::describe(file.get(), status) || status.directory)
        return false;
    const auto expected = static_cast<std::size_t>(status.size);
    if (goOn) {
        if (!readFirstBytes(file.get()))
            return false;
        if (!goOn(text()))
            return true;
    }
    reserve(expected + 1);
    if (expected >= PIECE_THRESHOLD) {
        const std::optional<std::size_t> whole = readPieces(file.get(), m_bytes.get(), expected);
        if (!whole)
            return false;
        m_size = *whole;
        if (m_size < expected)
            return true;
        if (!file_access::seekTo(file.get(), m_size))
            return false;
    }
    return readToEnd(file.get());
}

}  // namespace ASE
