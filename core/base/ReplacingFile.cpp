#include "core/base/ReplacingFile.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "core/base/PathParts.h"
#include "core/base/ReplacingFileHost.h"

namespace {

using Kind = ReplacingFileHost::Kind;

// Enough tries that only a folder filled on purpose with our names runs out.
constexpr int MAX_NAME_TRIES = 100;
// The part of the file's name the temporary name keeps, so that it stays
// within the 255 bytes or characters a name may have.
constexpr std::size_t KEPT_NAME_BYTES = 200;
constexpr std::string_view TEMPORARY_ENDING = ".kestrane-partial";

bool cannotCreateIn(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

// What every temporary name of target begins with, in its folder.
std::string temporaryStem(const std::string& target, std::size_t folderLength)
{
    return '.' + target.substr(folderLength, KEPT_NAME_BYTES) + '.';
}

// Whether name is stem followed by a process tag, '-', a count and the
// ending: a temporary file of the same target, by this process or another.
bool isTemporaryName(std::string_view name, std::string_view stem)
{
    if (name.size() <= stem.size() + TEMPORARY_ENDING.size() || !name.starts_with(stem) ||
        !name.ends_with(TEMPORARY_ENDING))
        return false;
    const std::string_view middle = name.substr(stem.size(), name.size() - stem.size() - TEMPORARY_ENDING.size());
    return middle.find('-') != std::string_view::npos && middle.find('/') == std::string_view::npos &&
           middle.find('\\') == std::string_view::npos;
}

}  // namespace

ReplacingFile::ReplacingFile(ReplacingFileHost& host) : m_host(host) {}

ReplacingFile::ReplacingFile() : ReplacingFile(systemReplacingFileHost()) {}

ReplacingFile::~ReplacingFile()
{
    if (m_fd >= 0)
        m_host.close(m_fd);
    removeTemporary();
}

bool ReplacingFile::open(const std::string& path, PipeOpening pipes, bool durably)
{
    return openAt(path, &pipes, durably);
}

bool ReplacingFile::openBeside(const std::string& path, bool durably)
{
    return openAt(path, nullptr, durably);
}

bool ReplacingFile::openAt(const std::string& path, const PipeOpening* streams, bool durably)
{
    m_durably = durably;
    if (path.empty() || folderPart(path).size() == path.size()) {
        errno = path.empty() ? ENOENT : EISDIR;
        return false;
    }
    ReplacingFileHost::Found found;
    if (!m_host.look(path, found))
        return false;
    if (found.kind == Kind::Stream) {
        if (streams == nullptr)
            return false;
        m_stream = true;
        m_fd = m_host.openStream(path, *streams == PipeOpening::WaitForReader);
        return m_fd >= 0;
    }
    m_target = found.file;
    const bool replacing = found.kind == Kind::Regular;
    if (!m_host.nameFits(m_target) || (replacing && !m_host.mayWrite(m_target)))
        return false;
    removeAbandonedPartials();
    if (openTemporaryBeside(replacing, found.links))
        return true;
    if (!replacing || !cannotCreateIn(errno))
        return false;
    m_fd = m_host.openAnonymous();
    m_inPlace = true;
    return m_fd >= 0;
}

void ReplacingFile::removeAbandonedPartials() noexcept
{
    try {
        const std::string folder(folderPart(m_target));
        const std::string stem = temporaryStem(m_target, folder.size());
        std::vector<std::string> names;
        if (!m_host.listFolder(folder, names))
            return;
        for (const std::string& name : names)
            if (isTemporaryName(name, stem))
                m_host.removeAbandoned(folder + name);
    } catch (...) {
        // Without memory for the names the files stay, for a later run.
    }
}

// A new file beside the target, under a name this process has not tried
// before; for a replacing, with all of the old file that a rename keeps, or
// marked to be copied over it in place where a rename would not keep it all.
bool ReplacingFile::openTemporaryBeside(bool replacing, unsigned links)
{
    static std::atomic<unsigned> counter{0};
    const std::string folder(folderPart(m_target));
    const std::string stem = folder + temporaryStem(m_target, folder.size()) + m_host.processTag() + '-';
    for (int attempt = 0; attempt < MAX_NAME_TRIES; ++attempt) {
        std::string candidate = stem + std::to_string(counter++) + std::string(TEMPORARY_ENDING);
        m_fd = m_host.createExclusively(candidate, replacing);
        if (m_fd < 0) {
            if (errno != EEXIST)
                return false;
            continue;
        }
        m_temporary = std::move(candidate);
        m_guard = m_host.guardAgainstInterrupts(m_temporary, m_fd);
        if (replacing) {
            m_inPlace = links > 1 || !m_host.giveOwner(m_fd, m_target) || !m_host.copyAttributes(m_fd, m_target);
            if (!m_inPlace && !m_host.giveMode(m_fd, m_target))
                m_modeError = errno;
        }
        return true;
    }
    return false;
}

bool ReplacingFile::commit()
{
    const bool done = m_stream    ? m_host.close(std::exchange(m_fd, -1)) || fail(Step::Finish)
                      : m_inPlace ? overwriteInPlace()
                                  : putInPlace();
    const int error = errno;
    removeTemporary();
    errno = error;
    return done;
}

bool ReplacingFile::fail(Step step)
{
    m_failedStep = step;
    return false;
}

// From the close of the text to the rename, a second descriptor keeps the
// temporary file held, so that another run does not take it for one whose
// writer was killed.
bool ReplacingFile::putInPlace()
{
    const int held = m_host.keepHeld(m_fd);
    const bool closed = m_host.closeWritten(std::exchange(m_fd, -1), m_durably);
    const bool moved = closed && m_host.moveIntoPlace(m_temporary, m_target);
    const int error = errno;
    if (held >= 0)
        m_host.close(held);
    errno = error;
    if (!closed)
        return fail(Step::Finish);
    if (!moved)
        return fail(Step::Replace);
    m_temporary.clear();
    if (m_durably && !m_host.flushFolder(std::string(folderPart(m_target))))
        return fail(Step::Flush);
    return true;
}

// The text is closed on every path, so that its file can be removed (on
// Windows not before).
bool ReplacingFile::overwriteInPlace()
{
    const bool done = writeOverOldFile();
    const int error = errno;
    m_host.close(std::exchange(m_fd, -1));
    errno = error;
    return done;
}

// The text is whole in m_fd: only now is the old file opened and written.
// A failure before the first byte is written leaves it as it was, its
// read-only attribute included.
bool ReplacingFile::writeOverOldFile()
{
    bool madeWritable = false;
    if (!m_host.makeWritable(m_target, madeWritable))
        return fail(Step::Replace);
    const int out = m_host.openInPlace(m_target);
    const bool done = out >= 0 ? copyOver(out) : fail(Step::Replace);
    const int error = errno;
    if (!done && madeWritable)
        m_host.makeReadOnly(m_target);
    errno = error;
    return done;
}

// Writes the text over the file open at out and closes out.
bool ReplacingFile::copyOver(int out)
{
    std::uint64_t copied = 0;
    if (!m_host.copyText(m_fd, out, copied)) {
        const int error = errno;
        m_host.close(out);
        errno = error;
        return fail(copied == 0 ? Step::Replace : Step::Overwrite);
    }
    if (!m_host.cutTo(out, copied)) {
        const int error = errno;
        m_host.close(out);
        errno = error;
        return fail(Step::Overwrite);
    }
    return m_host.closeWritten(out, m_durably) || fail(Step::Overwrite);
}

void ReplacingFile::removeTemporary() noexcept
{
    m_host.release(std::exchange(m_guard, -1));
    if (m_temporary.empty())
        return;
    m_host.remove(m_temporary);
    m_temporary.clear();
}
