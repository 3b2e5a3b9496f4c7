#include "core/base/ReplacingFile.h"

#include <atomic>
#include <cerrno>

#include "core/base/FileAccess.h"
#include "core/base/ReplacingFileHost.h"

namespace {

using namespace ReplacingFileHost;

// Enough tries that only a folder filled on purpose with our names runs out.
constexpr int MAX_NAME_TRIES = 100;
// The part of the file's name the temporary name keeps, so that it stays
// within the 255 bytes or characters a name may have.
constexpr std::size_t KEPT_NAME_BYTES = 200;
constexpr const char* TEMPORARY_ENDING = ".kestrane-partial";

bool cannotCreateIn(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

// A temporary name beside target that this process has not tried before.
std::string temporaryNameFor(const std::string& target)
{
    static std::atomic<unsigned> counter{0};
    const std::string folder = folderPart(target);
    const std::string name = target.substr(folder.size(), KEPT_NAME_BYTES);
    return folder + '.' + name + '.' + processTag() + '-' + std::to_string(counter++) + TEMPORARY_ENDING;
}

}  // namespace

ReplacingFile::~ReplacingFile()
{
    if (m_fd >= 0)
        FileAccess::close(m_fd);
    removeTemporary();
}

bool ReplacingFile::open(const std::string& path, PipeOpening pipes)
{
    if (path.empty() || folderPart(path).size() == path.size()) {
        errno = path.empty() ? ENOENT : EISDIR;
        return false;
    }
    Found found;
    if (!look(path, found))
        return false;
    if (found.kind == Kind::stream) {
        m_fd = openStream(path, pipes == PipeOpening::WaitForReader);
        return m_fd >= 0;
    }
    const bool replacing = found.kind == Kind::regular;
    if (replacing) {
        FileAccess::makeWritable(found.file);
        if (!writableInPlace(found.file))
            return false;
    }
    if (openTemporaryBeside(found.file, replacing))
        return true;
    if (!replacing || !cannotCreateIn(errno))
        return false;
    m_fd = openCutToNothing(found.file);
    return m_fd >= 0;
}

bool ReplacingFile::openTemporaryBeside(const std::string& target, bool replacing)
{
    for (int attempt = 0; attempt < MAX_NAME_TRIES; ++attempt) {
        std::string candidate = temporaryNameFor(target);
        m_fd = createExclusively(candidate, replacing ? &target : nullptr);
        if (m_fd >= 0) {
            m_temporary = std::move(candidate);
            m_target = target;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

bool ReplacingFile::commit()
{
    const int fd = m_fd;
    m_fd = -1;
    if (m_temporary.empty())
        return FileAccess::close(fd);
    if (closeWritten(fd) && moveIntoPlace(m_temporary, m_target)) {
        m_temporary.clear();
        return true;
    }
    const int error = errno;
    removeTemporary();
    errno = error;
    return false;
}

void ReplacingFile::removeTemporary() noexcept
{
    if (m_temporary.empty())
        return;
    remove(m_temporary);
    m_temporary.clear();
}
