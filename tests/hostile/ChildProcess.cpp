/*
 * Runs code in forked children and turns the way each one ended into a plain number. Running the
 * program goes through the one-child call, itself a case of the call for several, where all
 * forking and waiting is done. The remaining functions lower or query the rights and limits of the
 * process that calls them.
 */
#include "tests/hostile/ChildProcess.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Hostile {

std::vector<char*> programArgv(std::vector<std::string>& storage, const std::vector<std::string>& arguments)
{
    storage = arguments;
    storage.insert(storage.begin(), KESTRANE_EXE);
    std::vector<char*> argv;
    // Pointers are taken only once storage is complete, since a later insertion could move the
    // strings.
    for (std::string& argument : storage)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    return argv;
}

int runProgram(const std::filesystem::path& folder, const std::vector<std::string>& arguments)
{
    std::vector<std::string> storage;
    const std::vector<char*> argv = programArgv(storage, arguments);
    const std::string config = (folder / ".config").string();
    return runInChild([&] {
        const int devNull = ::open("/dev/null", O_WRONLY);
        if (devNull < 0 || ::dup2(devNull, 1) < 0 || ::dup2(devNull, 2) < 0 || ::chdir(folder.c_str()) != 0)
            return 127;
        ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        // No display: a mode that would open a window (uninstall's message
        // box) then prints instead of waiting for a person.
        ::unsetenv("QT_QPA_PLATFORM");
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        ::execv(argv[0], argv.data());
        // Reached only when execv fails; the caller then sees 127, not -1.
        return 127;
    });
}

int runInChild(const std::function<int()>& body)
{
    return runInChildrenAtOnce(1, [&](int) { return body(); }).front();
}

std::vector<int> runInChildrenAtOnce(int count, const std::function<int(int)>& body)
{
    std::vector<pid_t> children;
    for (int i = 0; i < count; ++i) {
        const pid_t child = ::fork();
        // Only the low eight bits of the result survive: 256 would arrive as 0.
        if (child == 0)
            ::_exit(body(i));
        // A failed fork is kept as -1, so results stay in step with i.
        children.push_back(child);
    }
    std::vector<int> results;
    for (const pid_t child : children) {
        int status = 0;
        // waitpid on -1 would collect some other child, hence the test first.
        const bool ended = child > 0 && ::waitpid(child, &status, 0) == child;
        results.push_back(ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    }
    return results;
}

bool becomeNobody()
{
    constexpr uid_t NOBODY = 65534;
    // The group goes first: after setuid the right to change it is gone.
    return ::setgid(NOBODY) == 0 && ::setuid(NOBODY) == 0;
}

void limitFileSize(std::size_t bytes)
{
    // By default this signal ends the process before write can return an error.
    std::signal(SIGXFSZ, SIG_IGN);
    const struct rlimit limit {
        bytes, bytes
    };
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

bool runsAsRoot()
{
    return ::geteuid() == 0;
}

}  // namespace Hostile
