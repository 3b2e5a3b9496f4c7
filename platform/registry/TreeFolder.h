#pragma once

#include "core/base/FileDescriptor.h"

#include <optional>
#include <string>
#include <vector>

// The folders and files of the registry tree. Everything below the user's
// configuration folder is the registry's own, and what it did not make there
// is not entered: each name is opened relative to a folder already held
// open, a symbolic link is never followed, and nothing is opened that could
// make the caller wait (a FIFO, a device). Failures set errno.
namespace tree_folder {

enum class Missing { Fail, Create };

// The folder that holds HKEY_LOCAL_MACHINE and the lock file. The
// configuration folder itself is opened as the user has laid it out, links
// and all; the registry's folders inside it must be real folders. An invalid
// descriptor when there is no configuration folder or a folder cannot be
// opened (or, with Missing::Create, made).
FileDescriptor openRegistryFolder(Missing missing);

// The folder of HKEY_LOCAL_MACHINE; as openRegistryFolder.
FileDescriptor openLocalMachine(Missing missing);

// The program's folder, which holds the registry's; as openRegistryFolder.
FileDescriptor openProgramFolder(Missing missing);

// Removes the program's folder from the configuration folder when nothing
// is left in it; the configuration folder is the user's and stays.
void removeProgramFolderIfEmpty();

// The folder reached from `start` through `names`, each a real folder inside
// the one before; `start` itself, opened anew, when names is empty. Nothing
// is reached from a folder that was removed while held open. With
// Missing::Create the missing ones are made, and `created` (when not null)
// tells whether the last one was made by this call.
FileDescriptor openPath(int start, const std::vector<std::string>& names, Missing missing, bool* created = nullptr);

enum class Opened { File, Absent, Failed };

// Opens `name` in `folder` with the open flags `flags` (O_CREAT among them
// makes a missing file) when it is a regular file. Absent when nothing of
// that name is there or what is there is not a regular file; Failed when
// the system refuses.
Opened openRegularFile(int folder, const std::string& name, int flags, FileDescriptor& file);

enum class Entry { Missing, File, Folder, Link, Other };

// What stands at `name` in `folder`, links not followed: a regular file, a
// folder, a link or anything else (also when the system cannot tell).
Entry entryOf(int folder, const std::string& name);

// The names in `folder` but "." and ".."; nothing when it cannot be read.
std::optional<std::vector<std::string>> namesIn(int folder);

// Whether nothing but folders lies in `folder`, however deep: no file, no
// link, nothing else. False when a folder cannot be read.
bool holdsOnlyFolders(int folder);

// Removes `name` from `folder`: a folder with everything in it, anything
// else as the one entry, so that a link goes and what it points to stays.
// False when anything could not be removed.
bool removeEntry(int folder, const std::string& name);

}  // namespace TreeFolder
