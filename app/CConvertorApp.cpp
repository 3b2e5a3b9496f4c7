/*
 * Maps the command line to one run mode, carries it out and returns the process exit status.
 * runProgram prepares the argument texts and hands them to InitInstance, which parses them once
 * and switches on the resulting mode. Modes that answer on standard output pass their status
 * through statusAfterStandardOutput, while a conversion's report goes to standard error and leaves
 * its status as it is.
 */
#include "app/CConvertorApp.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/CConvertorCommandLineInfo.h"
#include "app/ExitStatus.h"
#include "app/UnattendedConversion.h"
#include "app/Usage.h"
#include "app/WindowModes.h"
#include "platform/cmdline/ConsoleLine.h"
#include "platform/cmdline/ProgramArguments.h"
#include "platform/settings/Uninstall.h"

namespace {

// A run whose answer is text on standard output succeeds only when that text
// arrived: a full disk, a closed or broken stream fail it with a line on
// standard error (exit 1), as other command-line tools do.
int statusAfterStandardOutput(int status)
{
    // A stream whose error flag was raised by an earlier write can still flush without error.
    // Clearing errno keeps an unrelated old value from being reported as the reason.
    errno = 0;
    if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0)
        return status;
    const int reason = errno;
    if (reason != 0)
        std::fprintf(stderr, "kestrane: write error: %s\n", std::strerror(reason));
    else
        std::fputs("kestrane: write error\n", stderr);
    return EXIT_CONVERSION_FAILED;
}

}  // namespace

int CConvertorApp::InitInstance(int argc, char** argv)
{
    CConvertorCommandLineInfo info;
    parseConvertorCommandLine(argc, argv, info);
    switch (info.getRunMode()) {
    case RunMode::Help:
        printUsage(stdout);
        return statusAfterStandardOutput(EXIT_CONVERTED);
    case RunMode::Version:
        printVersion();
        return statusAfterStandardOutput(EXIT_CONVERTED);
    case RunMode::Window:
        return runWindowMode(argc, argv);
    case RunMode::Uninstall:
        if (info.m_bQuiet)
            return uninstallQuietly() ? EXIT_CONVERTED : EXIT_CONVERSION_FAILED;
        return statusAfterStandardOutput(runUninstallMode(argc, argv));
    case RunMode::Convert: {
        const UnattendedReport outcome = runUnattendedConversion(info);
        for (const std::string& warning : outcome.warningLines)
            printLine(stderr, warning);
        if (!outcome.errorLine.empty())
            printLine(stderr, outcome.errorLine);
        if (!outcome.hintLine.empty())
            printLine(stderr, outcome.hintLine);
        return outcome.exitStatus;
    }
    // An unknown long option leads here even beside --help, because getRunMode tests validity
    // first: "--help --other" gives exit 2.
    case RunMode::Invalid:
        break;
    }
    printUsage(stderr);
    return EXIT_INVALID_COMMAND_LINE;
}

int runProgram(int argc, char** argv)
{
    // A named local, so that whatever argv() points to lives until InitInstance returns.
    ProgramArguments arguments(argc, argv);
    return CConvertorApp().InitInstance(arguments.argc(), arguments.argv());
}
