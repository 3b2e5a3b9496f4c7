/*
 * Owns a uniquely named temporary folder for the lifetime of an object, and reads and writes whole
 * files as raw bytes. The constructor creates the folder or throws; the destructor first undoes
 * what would block deletion, then deletes the tree and ignores errors.
 */
#include "tests/hostile/ScratchFolder.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <linux/fs.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <unistd.h>

namespace Hostile {

namespace {

void clearImmutableFlags(const fs::path& folder)
{
    std::error_code ec;
    // Errors land in ec instead of being thrown, since the destructor calls this; a failed step
    // ends the walk.
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        const int fd = ::open(it->path().c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        int flags = 0;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_IMMUTABLE_FL) != 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        ::close(fd);
    }
}

}  // namespace

ScratchFolder::ScratchFolder()
{
    std::string pattern = (fs::temp_directory_path() / "kestrane-hostile-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder");
    m_path = pattern;
}

ScratchFolder::~ScratchFolder()
{
    clearImmutableFlags(m_path);
    std::error_code ignored;
    // Entries can be removed only from a folder its owner may write and search, so a test may
    // leave this one read-only.
    fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(m_path, ignored);
}

std::string readBytes(const fs::path& file)
{
    // Binary mode keeps every byte as stored; an unopenable file yields an empty string.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const fs::path& file, std::string_view bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

}  // namespace Hostile
