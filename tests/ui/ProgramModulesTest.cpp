// Runs the program itself to see which code it loads: a conversion none of
// the window toolkit, window mode the dialogs module found from the
// program's own place, and never one from anywhere else.
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// The build passes the path in as a macro. In the build tree the module lies in the same folder as
// the program.
const fs::path PROGRAM = KESTRANE_PROGRAM;
const fs::path MODULE = PROGRAM.parent_path() / "kestrane-dialogs.so";

// Reads to the end of the stream instead of asking for a size, because files under /proc report a
// size of 0. A file that cannot be opened gives an empty string.
std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The program started in folder with a virtual display, its settings and
// its standard output and error in that folder.
class RunningProgram {
public:
    RunningProgram(const fs::path& program, const fs::path& folder, const std::vector<std::string>& arguments,
                   const std::vector<std::string>& environment)
    {
        std::vector<std::string> texts{program.string()};
        texts.insert(texts.end(), arguments.begin(), arguments.end());
        // argv points into the strings of texts, which therefore must not grow from here on: a
        // reallocation would move them. The list ends with a null pointer, as posix_spawn
        // requires.
        std::vector<char*> argv;
        for (std::string& text : texts)
            argv.push_back(text.data());
        argv.push_back(nullptr);
        std::vector<std::string> settings{"QT_QPA_PLATFORM=offscreen",
                                          "XDG_CONFIG_HOME=" + (folder / "config").string(),
                                          "XDG_RUNTIME_DIR=" + folder.string()};
        settings.insert(settings.end(), environment.begin(), environment.end());
        std::vector<char*> envp;
        for (std::string& setting : settings)
            envp.push_back(setting.data());
        // The child gets the settings above and, from this process, only PATH and the variables
        // starting with ASAN_. Nothing else set where the tests run can change what it loads.
        for (char** inherited = environ; *inherited != nullptr; ++inherited)
            if (std::string_view(*inherited).starts_with("PATH=") || std::string_view(*inherited).starts_with("ASAN_"))
                envp.push_back(*inherited);
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The actions are carried out in this order in the child before the program starts. Both
        // output files are truncated, so a test that starts several programs in one folder must
        // read them before the next start.
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, (folder / ".stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, (folder / ".stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // With -1 the destructor and wait leave the process alone; kill would take a pid of -1 to
        // mean every process it may signal.
        if (posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    // A copy would kill and reap the same process a second time.
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;
    ~RunningProgram()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }

    // Waits until the process maps a file whose path contains part, or has
    // ended; returns the mapped path, or "" when it ended first.
    std::string waitForMapping(const std::string& part) const
    {
        // A program that neither maps the file nor ends is given up after 60 seconds, also with
        // "".
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            const std::string maps = readBytes("/proc/" + std::to_string(m_pid) + "/maps");
            const std::size_t at = maps.find(part);
            if (at != std::string::npos) {
                // The path is the last field of a line of maps, as in "7f10-7f20 r-xp 0000 08:01
                // 42 /a/kestrane-dialogs.so". The last space before the match and the next line
                // end enclose the whole path, here /a/kestrane-dialogs.so.
                const std::size_t start = maps.rfind(' ', at) + 1;
                return maps.substr(start, maps.find('\n', at) - start);
            }
            int status = 0;
            // With WNOHANG the call gives 0 while the process runs and its pid once it has ended.
            // That also reaps it, so the status is kept for a later wait.
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                m_pid = -1;
                return "";
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return "";
    }

    // Waits for the end; the exit status, or -1 after a crash.
    int wait()
    {
        // A process is reaped only once; a second call, or one after waitForMapping saw the end,
        // returns the stored status.
        if (m_pid > 0) {
            int status = 0;
            ::waitpid(m_pid, &status, 0);
            m_exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            m_pid = -1;
        }
        return m_exitStatus;
    }

private:
    // Mutable because waitForMapping is const and yet records the end of the process.
    mutable pid_t m_pid = -1;
    mutable int m_exitStatus = -1;
};

class ProgramModules : public ::testing::Test {
protected:
    // A copy of the program laid out as an installation: bin/kestrane, and
    // lib/kestrane/kestrane-dialogs.so when withModule.
    fs::path install(bool withModule) const
    {
        const fs::path bin = folder / "prefix" / "bin";
        fs::create_directories(bin);
        // copy_file throws when the target exists, so a test can install only once into its
        // folder.
        fs::copy_file(PROGRAM, bin / "kestrane");
        if (withModule) {
            fs::create_directories(folder / "prefix" / "lib" / "kestrane");
            fs::copy_file(MODULE, folder / "prefix" / "lib" / "kestrane" / "kestrane-dialogs.so");
        }
        return bin / "kestrane";
    }

    const testing_support::TemporaryFolder folder{"kestrane-modules"};
};

TEST_F(ProgramModules, ACommandLineRunLoadsNothingOfTheToolkit)
{
    fs::copy_file(fs::path(KESTRANE_EXAMPLES) / "room.ase", folder / "room.ase");
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"room.ase", "out.t3d"}, {"--version"}, {"--help"}, {"missing.ase"}}) {
        // LD_DEBUG=files makes the glibc loader list the files it loads on standard error, which
        // is caught in .stderr.
        RunningProgram run(PROGRAM, folder, arguments, {"LD_DEBUG=files"});
        // Both sides are truth values: the run must succeed for all the arguments but missing.ase,
        // and must fail for that one.
        EXPECT_EQ(run.wait() == 0, arguments[0] != "missing.ase") << arguments[0];
        const std::string loaderTrace = readBytes(folder / ".stderr");
        // Without this check an empty trace would let the two searches below pass.
        EXPECT_NE(loaderTrace.find("libc.so"), std::string::npos) << "no loader trace for " << arguments[0];
        EXPECT_EQ(loaderTrace.find("Qt6"), std::string::npos) << arguments[0];
        EXPECT_EQ(loaderTrace.find("kestrane-dialogs"), std::string::npos) << arguments[0];
    }
    EXPECT_NE(readBytes(folder / "out.t3d").find("Begin Brush"), std::string::npos);
}

TEST_F(ProgramModules, WindowModeOpensTheModuleBesideTheProgramInTheBuildTree)
{
    RunningProgram run(PROGRAM, folder, {}, {});
    // maps shows paths with symbolic links resolved, hence the canonical form. The program stays
    // in window mode for the second search and is killed by the destructor.
    EXPECT_EQ(run.waitForMapping("kestrane-dialogs.so"), fs::canonical(MODULE).string());
    EXPECT_NE(run.waitForMapping("libQt6Widgets"), "");
}

TEST_F(ProgramModules, AnInstalledProgramOpensTheModuleOfItsOwnPrefix)
{
    // The equality below tells the two copies apart: only the one under prefix/lib/kestrane may be
    // mapped.
    const fs::path program = install(true);
    // A module in the current directory is never looked at.
    fs::copy_file(MODULE, folder / "kestrane-dialogs.so");
    RunningProgram run(program, folder, {}, {});
    EXPECT_EQ(run.waitForMapping("kestrane-dialogs.so"),
              fs::canonical(folder / "prefix" / "lib" / "kestrane" / "kestrane-dialogs.so").string());
}

TEST_F(ProgramModules, WithoutItsModuleWindowModeFailsClearlyAndUninstallStillWorks)
{
    const fs::path program = install(false);
    fs::copy_file(MODULE, folder / "kestrane-dialogs.so");  // not where the program looks

    RunningProgram window(program, folder, {}, {});
    EXPECT_EQ(window.wait(), 1);
    const std::string windowError = readBytes(folder / ".stderr");
    // rfind from position 0 can match only at the start, so this checks the beginning of the
    // message and leaves the reason after it open.
    EXPECT_EQ(windowError.rfind("kestrane: cannot open the conversion window: ", 0), 0u) << windowError;

    // Uses the same folder and so replaces the output of the run above, which has been read by
    // now. With no module to show the message box, the text goes to standard output and the exit
    // status is still 0.
    RunningProgram uninstall(program, folder, {"/UNINSTALL"}, {});
    EXPECT_EQ(uninstall.wait(), 0);
    EXPECT_EQ(readBytes(folder / ".stdout"), "All registry entries for this application have \n"
                                             "been removed. Running this application\n"
                                             "again will restore them.\n");
    const std::string uninstallError = readBytes(folder / ".stderr");
    EXPECT_EQ(uninstallError.rfind("kestrane: cannot show the message box: ", 0), 0u) << uninstallError;
}

}  // namespace
