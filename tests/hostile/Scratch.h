#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// What the hostile-input and fault tests share: a private temporary folder,
// whole-file reads and writes, a small complete scene whose counts and names
// a test can spoil, and a way to run the program itself.
namespace Hostile {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed with
// everything in it (immutable flags cleared first) when the object goes.
class ScratchFolder {
public:
    ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder();

    const fs::path& path() const { return m_path; }
    fs::path operator/(const fs::path& name) const { return m_path / name; }

private:
    fs::path m_path;
};

std::string readBytes(const fs::path& file);
// Precondition: the folder of file exists.
void writeBytes(const fs::path& file, std::string_view bytes);

// One textured triangle in one object with one material; the fields are
// written into the text as they stand, so a test can put any token there.
struct TriangleScene {
    std::string materialCount = "1";
    std::string nodeName = "\"Tri\"";
    std::string numVertex = "3";
    std::string numFaces = "1";
    std::string numTVertex = "3";
    std::string beforeObject;  // inserted between the material list and the object

    std::string text() const;
};

// Runs the program with arguments in folder, output and errors thrown away;
// the exit status, or -1 when it did not exit normally (a crash).
int runProgram(const fs::path& folder, const std::vector<std::string>& arguments);

// Runs body in a forked child process, so that it can give up rights or
// take on limits without touching the test itself; body's result, or -1 when
// the child did not exit normally. The child ends with _exit, running no
// destructors of the parent's objects.
int runInChild(const std::function<int()>& body);

// Gives up root for the user "nobody"; false when that fails. Only for a
// child of runInChild.
bool becomeNobody();

// Limits the size of every file this process writes to bytes; a write past
// it fails with EFBIG, like a write to a full disk. Only for a child of
// runInChild.
void limitFileSize(std::size_t bytes);

// Whether the process runs with the rights of root, which ignores the
// permission bits that would otherwise make a folder read-only.
bool runsAsRoot();

} // namespace Hostile
