#include "core/ase/FileText.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/base/FileDescriptor.h"
#include "core/base/SideBySide.h"

namespace ASE {

namespace {

// Below this a file is read in one piece: starting threads would cost more
// than they save. Above it the pieces fault their pages in side by side,
// which is what the copy into fresh memory spends its time on.
constexpr std::size_t PIECE_THRESHOLD = std::size_t{8} << 20;
constexpr unsigned MAX_PIECES = 8;
constexpr std::size_t GROWTH_STEP = std::size_t{1} << 16;

struct Piece {
    std::size_t got = 0;
    bool failed = false;  // a read error, not the end of the file
};

// Reads count bytes at offset into where, up to the end of the file.
Piece readAt(int fd, char* where, std::size_t count, std::size_t offset) noexcept
{
    Piece piece;
    while (piece.got < count) {
        const ssize_t got = ::pread(fd, where + piece.got, count - piece.got, static_cast<off_t>(offset + piece.got));
        if (got > 0) {
            piece.got += static_cast<std::size_t>(got);
        } else if (got == 0) {
            break;
        } else if (errno != EINTR) {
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
    const std::size_t pieces = workerCount(MAX_PIECES);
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

}  // namespace

void FileText::reserve(std::size_t capacity)
{
    if (capacity <= capacity_)
        return;
    std::unique_ptr<char[]> larger(new char[capacity]);
    if (size_ > 0)
        std::memcpy(larger.get(), bytes_.get(), size_);
    bytes_ = std::move(larger);
    capacity_ = capacity;
}

// Reads on from size_ with plain reads, for a file that is longer than it
// said or whose size is not known (a pipe, say).
bool FileText::readToEnd(int fd)
{
    if (size_ > 0 && ::lseek(fd, static_cast<off_t>(size_), SEEK_SET) < 0)
        return false;
    for (;;) {
        if (size_ == capacity_)
            reserve(std::max(2 * capacity_, capacity_ + GROWTH_STEP));
        const ssize_t got = ::read(fd, bytes_.get() + size_, capacity_ - size_);
        if (got > 0)
            size_ += static_cast<std::size_t>(got);
        else if (got == 0)
            return true;
        else if (errno != EINTR)
            return false;
    }
}

bool FileText::read(const std::string& path)
{
    size_ = 0;
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat status {};
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || S_ISDIR(status.st_mode))
        return false;
    const std::size_t expected = S_ISREG(status.st_mode) ? static_cast<std::size_t>(status.st_size) : 0;
    reserve(expected + 1);
    if (expected >= PIECE_THRESHOLD) {
        const std::optional<std::size_t> whole = readPieces(file.get(), bytes_.get(), expected);
        if (!whole)
            return false;
        size_ = *whole;
        if (size_ < expected)
            return true;
    }
    return readToEnd(file.get());
}

}  // namespace ASE
