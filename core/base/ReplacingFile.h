#pragma once

#include <string>

// A file written so that it takes the place of the one at a path only once
// it is whole. The text goes into a new temporary file beside the file (its
// name begins with a dot and ends in ".kestrane-partial", created
// exclusively, so it is never one that was there before); commit puts it in
// place in one atomic step. Until then, and on every failure, the path holds
// exactly what it held before, or nothing; destroying an uncommitted
// ReplacingFile removes the temporary file. A process killed while it writes
// may leave its temporary file behind, never a changed file at the path.
//
// Where the path leads through symbolic links, the file they lead to is
// replaced and the links stay as they are. An existing file keeps its
// permission bits, with the owner's write permission added. Two other cases
// are written directly, as a stream, from the start:
// - a path that is not a regular file (a pipe, a terminal, /dev/stdout) or
//   reaches one through a process's descriptor link under /proc: there is
//   nothing to replace, and replacing a file the caller holds open would
//   take the text away from it;
// - a regular file in a folder where no temporary file can be made (no
//   write permission): the file is cut to length 0 first, so that a failure
//   leaves a text that is visibly short, never new lines over old ones.
// How a pipe is opened: as a shell's redirection does, waiting until some
// program opens it for reading; or at once, failing with ENXIO when no
// program has it open for reading, for a caller that must never wait.
enum class PipeOpening { WaitForReader, ReaderNeededNow };

class ReplacingFile {
public:
    ReplacingFile() = default;
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    ~ReplacingFile();

    // Opens where the new text of path is written. False (errno set) when
    // the path cannot be written at all, as an open for writing would fail:
    // then nothing was created. Throws std::bad_alloc only.
    bool open(const std::string& path, PipeOpening pipes = PipeOpening::WaitForReader);

    // The descriptor to write the text to; valid between open and commit.
    int descriptor() const { return m_fd; }

    // Closes the text and puts it in place of the file at the path. False (errno set) when any step fails; the temporary file is
    // removed then, and the path holds what it held before open.
    bool commit();

private:
    bool openTemporaryBeside(const std::string& target, bool replacing);
    void removeTemporary() noexcept;

    int m_fd = -1;
    std::string m_target;     // the file the text replaces
    std::string m_temporary;  // empty when the text goes straight to the path
};
