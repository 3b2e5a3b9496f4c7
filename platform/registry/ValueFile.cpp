/*
 * Stores each registry value as a small file and reads it back, checking the whole file before the
 * caller's StoredValue changes. write builds the complete image in memory, puts it into a
 * temporary file beside the target and renames that over the name, so a reader meets the old file
 * or the new one, never a mixture. encodeFile and read must agree on the layout. No lock is taken
 * here; the counter in temporaryName is the only state shared between calls.
 */
#include "platform/registry/ValueFile.h"

#include "core/base/FileDescriptor.h"
#include "platform/registry/RegistryPaths.h"
#include "platform/registry/TreeFolder.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <unistd.h>

namespace value_file {
namespace {

constexpr std::array<std::uint8_t, 4> MAGIC = {'K', 'R', 'V', '1'};
// The four MAGIC bytes and the four of the type; the data starts at this offset.
constexpr std::size_t HEADER_BYTES = 8;
constexpr std::uint32_t DWORD_TYPE = 4;
constexpr int NAME_ATTEMPTS = 100;

// The lowest byte comes first: 4, 0, 0, 0 gives 4 and 0, 1, 0, 0 gives 256. Each byte is widened
// before its shift, as 128 or more shifted by 24 would not fit a signed int.
std::uint32_t littleEndian32(const std::uint8_t* bytes)
{
    return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
           std::uint32_t{bytes[3]} << 24;
}

bool writeAll(int fd, const std::uint8_t* bytes, std::size_t size)
{
    // A write may take only part of the bytes: of 12 with 5 written, 7 remain, starting at the
    // sixth. A result of 0 counts as failure, or the loop could spin forever.
    while (size > 0) {
        const long long written = file_access::writeSome(fd, reinterpret_cast<const char*>(bytes), size);
        if (written <= 0) {
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

std::vector<std::uint8_t> encodeFile(std::uint32_t type, const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> bytes(MAGIC.begin(), MAGIC.end());
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<std::uint8_t>(type >> shift));
    }
    // With size 0 `data` is not touched, so it may be null; the file is then the header alone.
    if (size > 0) {
        bytes.insert(bytes.end(), data, data + size);
    }
    return bytes;
}

// "~<value file>." and six letters that another save is unlikely to pick:
// the process, the moment and a count, mixed. The exclusive creation is
// what keeps saves apart; the mixing only spares them retries.
std::string temporaryName(const std::string& name)
{
    static std::atomic<std::uint64_t> count{0};
    const auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // Shift and multiplication bind tighter than ^, so three separate terms are mixed. The atomic
    // count keeps two threads apart that read the same clock value.
    std::uint64_t bits = now ^ static_cast<std::uint64_t>(::getpid()) << 40 ^ count++ * 0x9E3779B97F4A7C15u;
    bits = (bits ^ (bits >> 31)) * 0xBF58476D1CE4E5B9u;
    bits ^= bits >> 29;
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string temporary = registry_paths::TEMPORARY_PREFIX + name + '.';
    for (int i = 0; i < 6; ++i) {
        // Takes one base-62 digit at a time, leaving out the array's closing zero. Bits of 63
        // would give "bbaaaa": 63 % 62 is 1, then 63 / 62 leaves 1, then zeros.
        temporary += letters[bits % (sizeof letters - 1)];
        bits /= sizeof letters - 1;
    }
    return temporary;
}

// A new file of its own in folder, never one that was there before nor the
// target of a link; its name goes to `temporary`.
FileDescriptor createTemporary(int folder, const std::string& name, std::string& temporary)
{
    for (int attempt = 0; attempt < NAME_ATTEMPTS; ++attempt) {
        temporary = temporaryName(name);
        FileDescriptor file(
            ::openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        // Only a name already taken is worth another try; any other error would most likely come
        // back the same.
        if (file.get() >= 0 || errno != EEXIST) {
            return file;
        }
    }
    return FileDescriptor(-1);
}

}  // namespace

ReadStatus read(int folder, const std::string& name, StoredValue& value)
{
    FileDescriptor file(-1);
    switch (tree_folder::openRegularFile(folder, name, O_RDONLY, file)) {
    case tree_folder::Opened::Absent:
        return ReadStatus::Missing;
    case tree_folder::Opened::Failed:
        return ReadStatus::Unreadable;
    case tree_folder::Opened::File:
        break;
    }
    // One byte more than the largest valid file, 8 + 4096 + 1 = 4105. A longer file fills the
    // buffer and is refused by its size without being read to its end.
    std::vector<std::uint8_t> bytes(HEADER_BYTES + MAX_DATA_BYTES + 1);
    std::size_t size = 0;
    while (size < bytes.size()) {
        const long long got =
            file_access::readSome(file.get(), reinterpret_cast<char*>(bytes.data()) + size, bytes.size() - size);
        if (got < 0) {
            return ReadStatus::Unreadable;
        }
        if (got == 0) {
            break;
        }
        size += static_cast<std::size_t>(got);
    }
    if (size < HEADER_BYTES || size > HEADER_BYTES + MAX_DATA_BYTES ||
        !std::equal(MAGIC.begin(), MAGIC.end(), bytes.begin())) {
        return ReadStatus::Unreadable;
    }
    const std::uint32_t type = littleEndian32(bytes.data() + MAGIC.size());
    // A DWORD file is exactly 12 bytes. Other types may have any length up to the limit, none
    // included.
    if (type == DWORD_TYPE && size != HEADER_BYTES + 4) {
        return ReadStatus::Unreadable;
    }
    // `value` is first touched here, so a failed read leaves it as it was.
    value.type = type;
    value.data.assign(bytes.begin() + HEADER_BYTES, bytes.begin() + static_cast<std::ptrdiff_t>(size));
    return ReadStatus::Ok;
}

bool write(int folder, const std::string& name, std::uint32_t type, const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::uint8_t> bytes = encodeFile(type, data, size);
    std::string temporary;
    FileDescriptor file = createTemporary(folder, name, temporary);
    if (file.get() < 0) {
        return false;
    }
    // The order matters: the data is on disk before the name points to it, and close may still
    // report an error while the old file stands. Both names lie in one folder, so the rename stays
    // within one file system.
    const bool stored = writeAll(file.get(), bytes.data(), bytes.size()) && ::fsync(file.get()) == 0 && file.close() &&
                        ::renameat(folder, temporary.c_str(), folder, name.c_str()) == 0;
    if (!stored) {
        ::unlinkat(folder, temporary.c_str(), 0);
        return false;
    }
    // Makes the rename itself survive a crash; a failure here loses nothing.
    ::fsync(folder);
    return true;
}

}  // namespace ValueFile
