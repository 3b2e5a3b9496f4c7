/*
 * Reaches, inspects and removes the folders and files of the registry tree, one name at a time,
 * each looked up relative to a descriptor already held. openProgramFolder, openRegistryFolder and
 * openLocalMachine form a chain: each opens its parent through the one before, with the same
 * Missing mode, then takes one more step through openChild. openPath walks a caller's list of
 * names with that same step. namesIn and entryOf are the base of the two recursive functions,
 * holdsOnlyFolders and removeEntry. Nothing is cached between calls, so each result describes the
 * disk only at the moment it was read.
 */
#include "platform/registry/TreeFolder.h"

#include "platform/registry/RegistryPaths.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace tree_folder {
namespace {

// O_DIRECTORY makes a FIFO or a file fail at once instead of being opened. O_NOFOLLOW guards only
// the last part of a path, which is why folders are opened one name at a time.
constexpr int FOLDER_FLAGS = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Opens the folder `name` inside `parent`, never through a link; `created`
// tells whether this call made it.
FileDescriptor openChild(int parent, const std::string& name, Missing missing, bool& created)
{
    created = false;
    FileDescriptor folder(::openat(parent, name.c_str(), FOLDER_FLAGS));
    // Only ENOENT leads on to creation. A link or a file standing at the name gives another error,
    // and that goes back to the caller with the invalid descriptor.
    if (folder.get() >= 0 || errno != ENOENT || missing == Missing::Fail) {
        return folder;
    }
    // Another process may make the folder between the open above and this call. EEXIST then leads
    // to the second open with `created` still false.
    if (::mkdirat(parent, name.c_str(), 0777) == 0) {
        created = true;
    } else if (errno != EEXIST) {
        return folder;
    }
    folder.reset(::openat(parent, name.c_str(), FOLDER_FLAGS));
    return folder;
}

// The configuration folder may lie anywhere the user put it, so the way to
// it is followed as given.
FileDescriptor openConfiguration(Missing missing)
{
    const std::filesystem::path path = registry_paths::configurationFolder();
    // No system call has failed here, so errno is set by hand to give the caller the same cause as
    // a folder that is not there.
    if (path.empty()) {
        errno = ENOENT;
        return FileDescriptor(-1);
    }
    FileDescriptor folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0 && errno == ENOENT && missing == Missing::Create) {
        std::error_code error;
        // The error code is dropped on purpose: the open that follows decides the outcome and
        // leaves its own errno.
        std::filesystem::create_directories(path, error);
        folder.reset(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    }
    return folder;
}

// A removed folder keeps its inode while a descriptor holds it, but its link count falls to 0.
// When fstat itself fails the answer is false, and the caller's next call on the descriptor
// reports the error.
bool isRemoved(int folder)
{
    struct stat status {};
    return ::fstat(folder, &status) == 0 && status.st_nlink == 0;
}

struct DirectoryCloser {
    void operator()(DIR* directory) const { ::closedir(directory); }
};

}  // namespace

FileDescriptor openProgramFolder(Missing missing)
{
    const FileDescriptor config = openConfiguration(missing);
    if (config.get() < 0) {
        return FileDescriptor(-1);
    }
    bool created = false;
    return openChild(config.get(), registry_paths::TREE_FOLDERS.front(), missing, created);
}

FileDescriptor openRegistryFolder(Missing missing)
{
    // front() and back() name the outer and the inner folder. With a third name in the list,
    // back() would be looked for directly in the first folder and the middle one skipped.
    static_assert(registry_paths::TREE_FOLDERS.size() == 2, "the program's folder holds the registry's");
    const FileDescriptor program = openProgramFolder(missing);
    if (program.get() < 0) {
        return FileDescriptor(-1);
    }
    bool created = false;
    return openChild(program.get(), registry_paths::TREE_FOLDERS.back(), missing, created);
}

void removeProgramFolderIfEmpty()
{
    // Missing::Fail keeps a removal from creating the configuration folder. AT_REMOVEDIR refuses a
    // folder with entries, so the system tests for emptiness and removes in one step.
    const FileDescriptor config = openConfiguration(Missing::Fail);
    if (config.get() >= 0) {
        ::unlinkat(config.get(), registry_paths::TREE_FOLDERS.front(), AT_REMOVEDIR);
    }
}

FileDescriptor openLocalMachine(Missing missing)
{
    const FileDescriptor tree = openRegistryFolder(missing);
    if (tree.get() < 0) {
        return FileDescriptor(-1);
    }
    bool created = false;
    return openChild(tree.get(), registry_paths::LOCAL_MACHINE_FOLDER, missing, created);
}

FileDescriptor openPath(int start, const std::vector<std::string>& names, Missing missing, bool* created)
{
    // A folder removed while held open still opens as "."; it is a key
    // deleted under its handle, and nothing is reached from it.
    if (isRemoved(start)) {
        errno = ENOENT;
        return FileDescriptor(-1);
    }
    bool madeLast = false;
    // Opening "." gives a descriptor of its own, so the caller keeps `start` whatever happens to
    // this one.
    FileDescriptor folder(::openat(start, ".", FOLDER_FLAGS));
    for (const std::string& name : names) {
        if (folder.get() < 0) {
            break;
        }
        // The child is opened before the assignment replaces its parent's descriptor. Each step
        // overwrites madeLast: for {"A", "B"} with only A present it goes false, then true; with
        // no names it stays false.
        folder = openChild(folder.get(), name, missing, madeLast);
    }
    if (created != nullptr) {
        *created = madeLast;
    }
    return folder;
}

Opened openRegularFile(int folder, const std::string& name, int flags, FileDescriptor& file)
{
    // Looking first keeps a FIFO or a device from being opened at all; the
    // check after the open catches one put there in between.
    struct stat status {};
    if (::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
        if (!S_ISREG(status.st_mode)) {
            return Opened::Absent;
        }
    } else if (errno != ENOENT) {
        return Opened::Failed;
    } else if ((flags & O_CREAT) == 0) {
        return Opened::Absent;
    }
    // O_NONBLOCK keeps the open from waiting on a FIFO that appeared since the look, and O_NOCTTY
    // keeps a terminal from becoming the controlling one. The mode 0600 matters only when O_CREAT
    // makes the file.
    file.reset(::openat(folder, name.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600));
    if (file.get() < 0) {
        // ELOOP is how O_NOFOLLOW reports a link, and ENOENT means the file went after the look.
        // Both count as no regular file.
        return errno == ENOENT || errno == ELOOP ? Opened::Absent : Opened::Failed;
    }
    if (::fstat(file.get(), &status) != 0) {
        file.reset(-1);
        return Opened::Failed;
    }
    if (!S_ISREG(status.st_mode)) {
        file.reset(-1);
        return Opened::Absent;
    }
    return Opened::File;
}

Entry entryOf(int folder, const std::string& name)
{
    struct stat status {};
    if (::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno == ENOENT ? Entry::Missing : Entry::Other;
    }
    if (S_ISREG(status.st_mode)) {
        return Entry::File;
    }
    if (S_ISDIR(status.st_mode)) {
        return Entry::Folder;
    }
    return S_ISLNK(status.st_mode) ? Entry::Link : Entry::Other;
}

std::optional<std::vector<std::string>> namesIn(int folder)
{
    // The stream below takes over its descriptor and closes it, so it gets a fresh one. A
    // duplicate would share the read position with the caller's and might start in the middle.
    const int listed = ::openat(folder, ".", FOLDER_FLAGS);
    if (listed < 0) {
        return std::nullopt;
    }
    const std::unique_ptr<DIR, DirectoryCloser> directory(::fdopendir(listed));
    if (directory == nullptr) {
        ::close(listed);
        return std::nullopt;
    }
    std::vector<std::string> names;
    for (;;) {
        // readdir returns null both at the end and on an error, and only errno tells them apart.
        // It is cleared before each call because the work in the loop may have set it.
        errno = 0;
        const dirent* entry = ::readdir(directory.get());
        if (entry == nullptr) {
            break;
        }
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    // A partial list is dropped, so that no caller takes it for the whole folder.
    if (errno != 0) {
        return std::nullopt;
    }
    return names;
}

bool holdsOnlyFolders(int folder)
{
    const std::optional<std::vector<std::string>> names = namesIn(folder);
    if (!names) {
        return false;
    }
    // An empty folder passes, as the loop never runs. Each level of nesting keeps one more
    // descriptor open during the recursion.
    for (const std::string& name : *names) {
        if (entryOf(folder, name) != Entry::Folder) {
            return false;
        }
        const FileDescriptor inside(::openat(folder, name.c_str(), FOLDER_FLAGS));
        if (inside.get() < 0 || !holdsOnlyFolders(inside.get())) {
            return false;
        }
    }
    return true;
}

bool removeEntry(int folder, const std::string& name)
{
    if (entryOf(folder, name) != Entry::Folder) {
        // An entry that is already gone counts as removed.
        return ::unlinkat(folder, name.c_str(), 0) == 0 || errno == ENOENT;
    }
    const FileDescriptor inside(::openat(folder, name.c_str(), FOLDER_FLAGS));
    // The names are all read before the first removal, so deleting does not disturb the listing.
    const std::optional<std::vector<std::string>> names = inside.get() < 0 ? std::nullopt : namesIn(inside.get());
    if (!names) {
        return false;
    }
    bool emptied = true;
    for (const std::string& each : *names) {
        // The call stands left of && so that it runs even after a failure: of a, b and c with b
        // stuck, c still goes and the result is false.
        emptied = removeEntry(inside.get(), each) && emptied;
    }
    return emptied && ::unlinkat(folder, name.c_str(), AT_REMOVEDIR) == 0;
}

}  // namespace TreeFolder
