#include "platform/registry/ValueFile.h"

#include "core/base/FileDescriptor.h"
#include "platform/registry/RegistryPaths.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <unistd.h>

namespace ValueFile {
namespace {

constexpr std::array<std::uint8_t, 4> MAGIC = {'K', 'R', 'V', '1'};
constexpr std::size_t HEADER_BYTES = 8;
constexpr std::uint32_t DWORD_TYPE = 4;

std::uint32_t littleEndian32(const std::uint8_t* bytes)
{
    return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
           std::uint32_t{bytes[3]} << 24;
}

bool writeAll(int fd, const std::uint8_t* bytes, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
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
    if (size > 0) {
        bytes.insert(bytes.end(), data, data + size);
    }
    return bytes;
}

// Makes the rename itself survive a crash; a failure here loses nothing.
void syncFolder(const std::filesystem::path& folder)
{
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0) {
        ::fsync(fd.get());
    }
}

}  // namespace

ReadStatus read(const std::filesystem::path& file, StoredValue& value)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::error_code error;
        return std::filesystem::exists(file, error) ? ReadStatus::Unreadable : ReadStatus::Missing;
    }
    std::vector<std::uint8_t> bytes(HEADER_BYTES + MAX_DATA_BYTES + 1);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (in.bad()) {
        return ReadStatus::Unreadable;
    }
    const auto size = static_cast<std::size_t>(in.gcount());
    if (size < HEADER_BYTES || size > HEADER_BYTES + MAX_DATA_BYTES ||
        !std::equal(MAGIC.begin(), MAGIC.end(), bytes.begin())) {
        return ReadStatus::Unreadable;
    }
    const std::uint32_t type = littleEndian32(bytes.data() + MAGIC.size());
    if (type == DWORD_TYPE && size != HEADER_BYTES + 4) {
        return ReadStatus::Unreadable;
    }
    value.type = type;
    value.data.assign(bytes.begin() + HEADER_BYTES, bytes.begin() + size);
    return ReadStatus::Ok;
}

bool write(const std::filesystem::path& file, std::uint32_t type, const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::uint8_t> bytes = encodeFile(type, data, size);
    std::string temporary =
        (file.parent_path() / (RegistryPaths::TEMPORARY_PREFIX + file.filename().string() + ".XXXXXX")).string();
    FileDescriptor fd(::mkstemp(temporary.data()));
    if (fd.get() < 0) {
        return false;
    }
    const bool stored = writeAll(fd.get(), bytes.data(), bytes.size()) && ::fsync(fd.get()) == 0 && fd.close() &&
                        ::rename(temporary.c_str(), file.c_str()) == 0;
    if (!stored) {
        ::unlink(temporary.c_str());
        return false;
    }
    syncFolder(file.parent_path());
    return true;
}

}  // namespace ValueFile
