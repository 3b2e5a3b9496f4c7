/*
 * Copies one open file's text to another through a single buffer, the count of bytes written
 * doubling as the next read offset.
 */
#include "core/base/ReplacingFileHost.h"

#include <cerrno>
#include <new>

#include "core/base/FileAccess.h"

namespace {

// The text of an in-place copy goes through a buffer of this size.
constexpr std::size_t COPY_STEP = std::size_t{1} << 20;

// Adds each byte written to written as it goes.
bool writeAll(int fd, const char* bytes, std::size_t count, std::uint64_t& written)
{
    while (count > 0) {
        const long long done = file_access::writeSome(fd, bytes, count);
        if (done < 0)
            return false;
        // Nothing written and no error would repeat this loop forever, so it counts as a full
        // disk.
        if (done == 0) {
            errno = ENOSPC;
            return false;
        }
        bytes += done;
        count -= static_cast<std::size_t>(done);
        written += static_cast<std::uint64_t>(done);
    }
    return true;
}

}  // namespace

bool ReplacingFileHost::copyText(int from, int to, std::uint64_t& copied)
{
    copied = 0;
    std::string buffer;
    try {
        buffer.resize(COPY_STEP);
    } catch (const std::bad_alloc&) {
        errno = ENOMEM;
        return false;
    }
    for (;;) {
        // writeAll succeeds only once all of got is written, so copied is where the next read
        // starts: with full reads, 1572864 bytes are read at 0, 1048576 and 1572864, where got is
        // 0.
        const long long got = file_access::readAt(from, buffer.data(), buffer.size(), copied);
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        if (!writeAll(to, buffer.data(), static_cast<std::size_t>(got), copied))
            return false;
    }
}
