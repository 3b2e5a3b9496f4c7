#pragma once

#include <string>

// The host system's side of ReplacingFile: what stands at a path, and the
// few file operations the replacing needs. Every failure sets errno.
namespace ReplacingFileHost {

enum class Kind {
    missing,  // nothing there yet: the file is made
    regular,  // a file to replace
    stream,   // anything else, written as it is (see ReplacingFile)
};

struct Found {
    Kind kind = Kind::missing;
    std::string file;  // where a missing or regular path leads, links followed
};

// What path names; false when it cannot be told (a loop of links).
bool look(const std::string& path, Found& found);

// The folder part of path, ending in its separator ("" for a bare name).
std::string folderPart(const std::string& path);

// A text that differs between processes, so that two of them seldom try
// the same temporary name.
std::string processTag();

// Opens path for writing at its end, as the stream it is; -1 on failure.
// Without waitForReader a pipe that no program reads fails at once.
int openStream(const std::string& path, bool waitForReader);

// Whether the regular file can be opened for writing (it is not locked
// against changes or held by another program).
bool writableInPlace(const std::string& file);

// Opens the regular file for writing, cut to length 0; -1 on failure.
int openCutToNothing(const std::string& file);

// Creates path, which must not exist (a link there is not followed);
// -1 on failure. With like, the file gets the owner and the permission bits
// of the file like names, with the owner's write permission, where the host
// allows; until then nobody else may read it.
int createExclusively(const std::string& path, const std::string* like);

// Closes fd, having done what the host needs so that a crash after the
// rename that follows finds the old text or the new one, not an empty file.
bool closeWritten(int fd);

// Puts from in the place of to in one step, replacing what is there.
bool moveIntoPlace(const std::string& from, const std::string& to);

void remove(const std::string& path) noexcept;

}  // namespace ReplacingFileHost
