// Runs the program itself with no display at hand: uninstall must still work
// and say its text on standard output; the window must refuse clearly.
#include "tests/platform/TemporaryConfigHome.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

struct ProgramRun {
    int status = -1;
    std::string output;  // standard output and standard error, in that order
};

ProgramRun runWithoutDisplay(const std::string& arguments)
{
    const std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" KESTRANE_PROGRAM "' " + arguments + " 2>&1 </dev/null";
    ProgramRun run;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    std::array<char, 256> buffer{};
    std::size_t read = 0;
    while ((read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        run.output.append(buffer.data(), read);
    const int raw = ::pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

TEST(ProgramWithoutDisplay, UninstallPrintsItsTextAndSucceeds)
{
    TemporaryConfigHome home;
    for (const char* flag : {"/UNINSTALL", "-UNINSTALL", "/UNINSTALL x.t3d /5"}) {
        const ProgramRun run = runWithoutDisplay(flag);
        EXPECT_EQ(run.status, 0) << flag;
        EXPECT_EQ(run.output, "All registry entries for this application have \n"
                              "been removed. Running this application\n"
                              "again will restore them.\n")
            << flag;
    }
}

TEST(ProgramWithoutDisplay, WindowModeExplainsAndExitsWith2)
{
    const ProgramRun run = runWithoutDisplay("");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("no display"), std::string::npos) << run.output;
}

}  // namespace
