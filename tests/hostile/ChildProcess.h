#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// Faults that need another process: the program itself, and a child that
// gives up rights or takes on limits without touching the test.
namespace Hostile {

// Runs the program with arguments in folder, with its settings under
// folder/.config, no display, output and errors thrown away; the exit
// status, or -1 when it did not exit normally (a crash).
int runProgram(const std::filesystem::path& folder, const std::vector<std::string>& arguments);

// The argument vector that runs the program with arguments, for execv,
// made before a fork; storage receives its texts and must outlive it.
std::vector<char*> programArgv(std::vector<std::string>& storage, const std::vector<std::string>& arguments);

// Runs body in a forked child process; body's result, or -1 when the child
// did not exit normally. The child ends with _exit, running no destructors
// of the parent's objects.
int runInChild(const std::function<int()>& body);

// Runs body(0) to body(count - 1) in as many forked children at once; the
// result of each, or -1 for one that did not exit normally (or could not be
// started). The children end as those of runInChild do.
std::vector<int> runInChildrenAtOnce(int count, const std::function<int(int)>& body);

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

}  // namespace Hostile
