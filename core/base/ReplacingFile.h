#pragma once

#include <string>

class ReplacingFileHost;

// A file written so that it takes the place of the one at a path only once
// it is whole. Until commit succeeds, and after every failure but a failed
// overwrite (below), the path holds exactly what it held before, or nothing;
// its mode and attributes included.
//
// The text goes into a new temporary file beside the file (its name begins
// with a dot and ends in ".kestrane-partial", created exclusively, so it is
// never one that was there before, and held open while it is written);
// commit puts it in place in one atomic step. Destroying an uncommitted
// ReplacingFile removes the temporary file, and so does an interrupt
// (Ctrl-C, SIGTERM, SIGHUP, SIGQUIT; the console closing on Windows) before
// the process ends. A process killed outright may leave its temporary file
// behind, never a changed file at the path; the next ReplacingFile of the
// same file removes it.
//
// Where the path leads through symbolic links, the file they lead to is
// replaced and the links stay as they are. The new file gets the old one's
// owner, group, extended attributes (access lists included) and permission
// bits, with the owner's write permission added; permission bits that
// cannot be set are a warning (modeError), not a failure.
//
// Where a rename would not give the same file (no temporary file can be
// made beside it; it has other names; its owner, group or an extended
// attribute cannot be given to a new file), the text is made whole first,
// in the temporary file beside it or in one no name leads to, and commit
// then writes it over the old file in place. Only that last copy can change
// the old file without succeeding: then failedStep is Step::Overwrite.
//
// A path that is not a regular file (a pipe, a terminal, /dev/stdout) or
// reaches one through a process's descriptor link under /proc is written
// directly, as a stream: there is nothing to replace, and replacing a file
// the caller holds open would take the text away from it.
// How a pipe is opened: as a shell's redirection does, waiting until some
// program opens it for reading; or at once, failing with ENXIO when no
// program has it open for reading, for a caller that must never wait.
enum class PipeOpening { WaitForReader, ReaderNeededNow };

class ReplacingFile {
public:
    // The step of commit that failed.
    enum class Step {
        None,
        Finish,     // the text could not be closed: the old file is as it was
        Replace,    // the rename, or the opening of the old file in place, was refused: as it was
        Overwrite,  // the copy over the old file failed part way: it is overwritten and incomplete
        Flush,      // with durably, the new text is in place but not known to be on the disk
    };

    explicit ReplacingFile(ReplacingFileHost& host);
    ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    ~ReplacingFile();

    // Opens where the new text of path is written. False (errno set) when
    // the path cannot be written at all, as an open for writing would fail,
    // or the folder cannot hold its name: then nothing was created. With
    // durably, commit reports success only once the file and its folder are
    // on the disk. Throws std::bad_alloc only.
    bool open(const std::string& path, PipeOpening pipes = PipeOpening::WaitForReader, bool durably = false);

    // Opens as open does where the path is no stream: then nothing at the
    // path changes before commit, so that the text can be written before it
    // is known whether it will ever take the place of the file. False for a
    // stream, opening nothing, and where open fails.
    // Throws std::bad_alloc only.
    bool openBeside(const std::string& path, bool durably = false);

    // The descriptor to write the text to; valid between open and commit.
    int descriptor() const { return m_fd; }

    // Closes the text and puts it in place of the file at the path. False
    // (errno set) when a step fails; failedStep tells which and what the
    // file at the path holds then. The temporary file is removed in any case.
    bool commit();

    Step failedStep() const { return m_failedStep; }

    // The file the text replaces, links followed; set by open.
    const std::string& file() const { return m_target; }

    // After open: the errno of the permission bits that could not be given
    // to the new file, 0 when they were.
    int modeError() const { return m_modeError; }

private:
    // As open; a stream is opened as streams says, or not at all without it.
    bool openAt(const std::string& path, const PipeOpening* streams, bool durably);
    bool openTemporaryBeside(bool replacing, unsigned links);
    void removeAbandonedPartials() noexcept;
    bool fail(Step step);
    bool putInPlace();
    bool overwriteInPlace();
    bool writeOverOldFile();
    bool copyOver(int out);
    void removeTemporary() noexcept;

    ReplacingFileHost& m_host;
    int m_fd = -1;
    bool m_stream = false;
    bool m_inPlace = false;  // commit writes the text over the old file
    bool m_durably = false;
    int m_guard = -1;
    int m_modeError = 0;
    Step m_failedStep = Step::None;
    std::string m_target;     // the file the text replaces
    std::string m_temporary;  // the named temporary file beside it, if any
};
