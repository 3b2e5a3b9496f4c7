#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The host system's side of ReplacingFile: what stands at a path, and the
// file operations the replacing needs, each a call of its own that can fail
// on its own. Every failure sets errno. Tests hand ReplacingFile a host that
// passes the calls on to the system's and fails the one they choose.
class ReplacingFileHost {
public:
    enum class Kind {
        Missing,  // nothing there yet: the file is made
        Regular,  // a file to replace
        Stream,   // anything else, written as it is (see ReplacingFile)
    };

    struct Found {
        Kind kind = Kind::Missing;
        std::string file;    // where a missing or regular path leads, links followed
        unsigned links = 1;  // the names a regular file has
    };

    virtual ~ReplacingFileHost() = default;

    // What path names; false when it cannot be told (a loop of links).
    virtual bool look(const std::string& path, Found& found) = 0;

    // Whether the folder of file can hold a name as long as file's (false
    // with ENAMETOOLONG, or another errno when the folder cannot be asked).
    virtual bool nameFits(const std::string& file) = 0;

    // A text that differs between processes that run at once, so that two
    // of them seldom try the same temporary name. Never fails.
    virtual std::string processTag() = 0;

    // Opens path for writing at its end, as the stream it is; -1 on failure.
    // Without waitForReader a pipe that no program reads fails at once.
    virtual int openStream(const std::string& path, bool waitForReader) = 0;

    // Whether the regular file could be written in place, once a read-only
    // attribute or a missing owner write permission is given back (it is not
    // locked against changes, held by another program, nor another user's).
    // Changes nothing.
    virtual bool mayWrite(const std::string& file) = 0;

    // The names of the entries of folder ("" for the current one).
    virtual bool listFolder(const std::string& folder, std::vector<std::string>& names) = 0;

    // Removes the temporary file at path when no process holds it open for
    // writing any more (its writer was killed); a link, a file in use or a
    // failure leaves everything as it was.
    virtual void removeAbandoned(const std::string& path) noexcept = 0;

    // Creates path, which must not exist (a link there is not followed),
    // holding it so that removeAbandoned leaves it alone until it is closed;
    // -1 on failure (EEXIST when the name is taken). With privately, nobody
    // else may read it; otherwise it gets the permissions of a new file.
    virtual int createExclusively(const std::string& path, bool privately) = 0;

    // A second descriptor of the temporary file open at fd that holds it as
    // createExclusively's did, so that it stays held between the close of
    // fd and the rename that follows; -1 where the host needs none or has
    // none left (then that moment is not held). Closed with close.
    virtual int keepHeld(int fd) noexcept = 0;

    // Gives the file open at fd the owner and group of like, where it does
    // not have them already; false when the host refuses.
    virtual bool giveOwner(int fd, const std::string& like) = 0;

    // Gives the file open at fd every extended attribute of like (access
    // lists included) that it does not have already; false when one cannot
    // be read or set.
    virtual bool copyAttributes(int fd, const std::string& like) = 0;

    // Gives the file open at fd the permission bits of like, with the
    // owner's write permission; false when the host refuses.
    virtual bool giveMode(int fd, const std::string& like) = 0;

    // Opens a new temporary file for reading and writing that no name leads
    // to (in the temporary folder, or in memory), so that nothing is left of
    // it however the process ends; -1 on failure.
    virtual int openAnonymous() = 0;

    // Closes fd, having done what the host needs so that a crash after the
    // rename that follows finds the old text or the new one, not an empty
    // file; with durably, not before the data is on the disk.
    virtual bool closeWritten(int fd, bool durably) = 0;

    // Closes fd; false when the system reports that the data may not have
    // reached the file.
    virtual bool close(int fd) noexcept = 0;

    // Puts from in the place of to in one step, replacing what is there.
    virtual bool moveIntoPlace(const std::string& from, const std::string& to) = 0;

    // Waits until the names of folder ("" for the current one) are on the disk.
    virtual bool flushFolder(const std::string& folder) = 0;

    // Gives an existing regular file that cannot be written (read-only
    // attribute, no owner write permission) that right; changed tells
    // whether it did.
    virtual bool makeWritable(const std::string& file, bool& changed) = 0;

    // Takes back what makeWritable gave. Never fails in a way that matters:
    // the file's text is what it is.
    virtual void makeReadOnly(const std::string& file) noexcept = 0;

    // Opens the regular file for writing from its start, leaving its length
    // as it is; -1 on failure.
    virtual int openInPlace(const std::string& file) = 0;

    // Copies everything from's file holds, from its start, to the position of
    // to; copied receives the bytes written, on failure too. The same on
    // every host (FileAccess).
    virtual bool copyText(int from, int to, std::uint64_t& copied);

    // Cuts the file open at fd to length bytes.
    virtual bool cutTo(int fd, std::uint64_t length) = 0;

    virtual void remove(const std::string& path) noexcept = 0;

    // Has the file at path (open at fd) removed should the process be ended
    // by an interrupt (Ctrl-C, a termination or hang-up signal, the console
    // closing) before release(guard); a guard of -1 when none is left. Never
    // fails in a way that matters: a file not guarded is removed by a later
    // replacing of the same file, as after a kill.
    virtual int guardAgainstInterrupts(const std::string& path, int fd) noexcept = 0;
    virtual void release(int guard) noexcept = 0;
};

// The running system's host.
ReplacingFileHost& systemReplacingFileHost();
