// kestrane_measure RUNS [--stdout FILE] -- PROGRAM [ARGUMENTS...] [--vs OTHER [ARGUMENTS...]]
// Runs PROGRAM RUNS times and prints one line: the median wall time in
// seconds, the median peak resident memory in KiB and the exit status of the
// last run. The figures are the child's own (wait4), so no shell is counted.
// With --vs, PROGRAM and OTHER run in turn (PROGRAM, OTHER, PROGRAM, ...),
// and the line goes on with OTHER's median wall time and the median of the
// ratios of PROGRAM's time to OTHER's, pair by pair, which a machine whose
// speed drifts moves far less than the ratio of the medians. --stdout
// applies to PROGRAM only.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Run {
    double seconds = 0.0;
    long kilobytes = 0;
    int status = -1;
};

[[noreturn]] void execChild(char** program, const char* stdoutPath)
{
    if (stdoutPath) {
        int fd = ::open(stdoutPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || ::dup2(fd, STDOUT_FILENO) < 0)
            ::_exit(126);
        ::close(fd);
    } else {
        int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0)
            ::dup2(null, STDOUT_FILENO);
    }
    ::execvp(program[0], program);
    ::_exit(127);
}

Run runOnce(char** program, const char* stdoutPath)
{
    Run run;
    auto start = std::chrono::steady_clock::now();
    pid_t child = ::fork();
    if (child < 0)
        return run;
    if (child == 0)
        execChild(program, stdoutPath);
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) < 0)
        return run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.kilobytes = usage.ru_maxrss;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

template <typename T>
T median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int usage()
{
    std::fprintf(
        stderr, "usage: kestrane_measure RUNS [--stdout FILE] -- PROGRAM [ARGUMENTS...] [--vs OTHER [ARGUMENTS...]]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
        return usage();
    int runs = std::atoi(argv[1]);
    int next = 2;
    const char* stdoutPath = nullptr;
    if (std::strcmp(argv[next], "--stdout") == 0 && next + 1 < argc) {
        stdoutPath = argv[next + 1];
        next += 2;
    }
    if (runs < 1 || next >= argc || std::strcmp(argv[next], "--") != 0 || next + 1 >= argc)
        return usage();
    char** program = argv + next + 1;
    char** other = nullptr;
    for (char** at = program; *at != nullptr; ++at) {
        if (std::strcmp(*at, "--vs") == 0) {
            *at = nullptr;  // ends PROGRAM's arguments
            other = at + 1;
            break;
        }
    }
    if (program[0] == nullptr || (other != nullptr && other[0] == nullptr))
        return usage();
    std::vector<double> seconds;
    std::vector<long> kilobytes;
    std::vector<double> otherSeconds;
    std::vector<double> ratios;
    Run last;
    for (int i = 0; i < runs; ++i) {
        last = runOnce(program, stdoutPath);
        seconds.push_back(last.seconds);
        kilobytes.push_back(last.kilobytes);
        if (other != nullptr) {
            const Run run = runOnce(other, nullptr);
            otherSeconds.push_back(run.seconds);
            ratios.push_back(run.seconds > 0.0 ? last.seconds / run.seconds : 0.0);
        }
    }
    std::printf("%.4f %ld %d", median(seconds), median(kilobytes), last.status);
    if (other != nullptr)
        std::printf(" %.4f %.2f", median(otherSeconds), median(ratios));
    std::printf("\n");
    return 0;
}
