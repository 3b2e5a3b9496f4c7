// Conversions into a T3D file that holds a good text already, killed or
// interrupted half way or run side by side: the path always holds one whole
// text, the old one or a new one, never lines of one over another, and an
// interrupt leaves no partial file behind.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "bench/SceneGenerator.h"
#include "tests/hostile/ChildProcess.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TextFiles.h"

namespace {

namespace fs = std::filesystem;
using testing_support::readBytes;

class InterruptedWrite : public ::testing::Test {
protected:
    // Writes a generated scene of about bytes bytes as name.
    void generate(const std::string& name, std::size_t bytes, std::uint64_t seed) const
    {
        Bench::SceneRecipe recipe;
        recipe.targetBytes = bytes;
        recipe.seed = seed;
        testing_support::writeBytes(folder / name, Bench::generateSceneText(recipe));
    }

    // The T3D text of input, converted alone into a file of its own.
    std::string convertedAlone(const std::string& input) const
    {
        const std::string output = input + ".alone.t3d";
        EXPECT_EQ(Hostile::runProgram(folder.path(), {input, output}), 0) << input;
        return readBytes(folder / output);
    }

    // The files in the folder whose names say they are a conversion's
    // temporary files.
    std::vector<fs::path> partialFiles() const
    {
        std::vector<fs::path> found;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder.path()))
            if (entry.path().extension() == ".kestrane-partial")
                found.push_back(entry.path());
        return found;
    }

    // Sends signal to the conversion child once its partial file holds more
    // than 2 MiB; how it ended, and whether it was seen writing.
    int interruptWhileWriting(pid_t child, int signal, bool& writing) const
    {
        writing = false;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!writing && std::chrono::steady_clock::now() < giveUp) {
            for (const fs::path& partial : partialFiles()) {
                std::error_code error;
                writing = writing || fs::file_size(partial, error) > (2 << 20);
            }
            std::this_thread::yield();
        }
        ::kill(child, signal);
        int status = 0;
        if (::waitpid(child, &status, 0) != child)
            return -1;
        return status;
    }

    testing_support::TemporaryFolder folder;
};

constexpr int INTERRUPTS[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Starts the program converting input into output; its process id. The
// interrupts do what they do by default, whatever the test was started with,
// and a signal that dumps core dumps none.
pid_t startConversion(const fs::path& folder, const std::string& input, const std::string& output)
{
    const pid_t child = ::fork();
    if (child == 0) {
        const int devNull = ::open("/dev/null", O_WRONLY);
        if (devNull < 0 || ::dup2(devNull, 1) < 0 || ::dup2(devNull, 2) < 0 || ::chdir(folder.c_str()) != 0)
            ::_exit(127);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        for (const int interrupt : INTERRUPTS)
            std::signal(interrupt, SIG_DFL);
        const struct rlimit noCore {
            0, 0
        };
        ::setrlimit(RLIMIT_CORE, &noCore);
        ::execl(KESTRANE_EXE, KESTRANE_EXE, input.c_str(), output.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return child;
}

TEST_F(InterruptedWrite, AConversionKilledWhileItWritesLeavesTheOldFileAsItWas)
{
    generate("big.ase", 24 << 20, 3);
    generate("small.ase", 1 << 20, 4);
    const std::string old = std::string(40 << 20, 'x') + "\r\nEnd Brush\r\n";
    testing_support::writeBytes(folder / "out.t3d", old);

    const pid_t child = startConversion(folder.path(), "big.ase", "out.t3d");
    ASSERT_GT(child, 0);
    bool writing = false;
    const int status = interruptWhileWriting(child, SIGKILL, writing);
    ASSERT_TRUE(writing) << "the conversion was never seen writing";
    ASSERT_TRUE(WIFSIGNALED(status)) << "the conversion ended before it was killed";
    EXPECT_TRUE(readBytes(folder / "out.t3d") == old) << "the old file changed";
    EXPECT_EQ(partialFiles().size(), 1u) << "a kill leaves the partial file";

    // The next conversion into the same file removes what the killed one left.
    EXPECT_EQ(Hostile::runProgram(folder.path(), {"small.ase", "out.t3d"}), 0);
    EXPECT_TRUE(partialFiles().empty()) << "the killed conversion's partial file was not removed";
}

TEST_F(InterruptedWrite, AnInterruptRemovesThePartialFileAndEndsTheProgramAsTheSignalDoes)
{
    generate("big.ase", 24 << 20, 3);
    const std::string old = "Begin Brush Name=old\r\nEnd Brush\r\n";
    testing_support::writeBytes(folder / "out.t3d", old);
    for (const int signal : INTERRUPTS) {
        SCOPED_TRACE(strsignal(signal));
        const pid_t child = startConversion(folder.path(), "big.ase", "out.t3d");
        ASSERT_GT(child, 0);
        bool writing = false;
        const int status = interruptWhileWriting(child, signal, writing);
        ASSERT_TRUE(writing) << "the conversion was never seen writing";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "status " << status;
        EXPECT_EQ(readBytes(folder / "out.t3d"), old);
        EXPECT_TRUE(partialFiles().empty()) << "the partial file was left behind";
    }
}

// Eight processes of two scenes into one path, over and over: every time
// the path ends up with one of the two texts, whole.
TEST_F(InterruptedWrite, ConversionsSideBySideIntoOnePathLeaveOneWholeText)
{
    generate("a.ase", 1 << 20, 5);
    generate("b.ase", 1 << 20, 6);
    const std::string a = convertedAlone("a.ase");
    const std::string b = convertedAlone("b.ase");
    ASSERT_NE(a, b);
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        std::vector<pid_t> children;
        for (int i = 0; i < 8; ++i)
            children.push_back(startConversion(folder.path(), i % 2 == 0 ? "a.ase" : "b.ase", "shared.t3d"));
        for (const pid_t child : children) {
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        const std::string text = readBytes(folder / "shared.t3d");
        EXPECT_TRUE(text == a || text == b) << "a text of " << text.size() << " bytes, neither scene's";
    }
    EXPECT_TRUE(partialFiles().empty());
}

}  // namespace
