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
#include "platform/settings/Uninstall.h"

namespace {

// A run whose answer is text on standard output succeeds only when that text
// arrived: a full disk, a closed or broken stream fail it with a line on
// standard error (exit 1), as other command-line tools do.
int statusAfterStandardOutput(int status)
{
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

bool CConvertorApp::InitInstance()
{
    CConvertorCommandLineInfo info;
    ParseConvertorCommandLine(getArgc(), getArgv(), info);
    switch (info.GetRunMode()) {
    case RunMode::Help:
        printUsage(stdout);
        setExitStatus(statusAfterStandardOutput(EXIT_CONVERTED));
        break;
    case RunMode::Version:
        printVersion();
        setExitStatus(statusAfterStandardOutput(EXIT_CONVERTED));
        break;
    case RunMode::Window:
        setExitStatus(runWindowMode(getArgc(), getArgv()));
        break;
    case RunMode::Uninstall:
        if (info.m_bQuiet)
            setExitStatus(uninstallQuietly() ? EXIT_CONVERTED : EXIT_CONVERSION_FAILED);
        else
            setExitStatus(statusAfterStandardOutput(runUninstallMode(getArgc(), getArgv())));
        break;
    case RunMode::Convert: {
        const ConversionOutcome outcome = runUnattendedConversion(info);
        for (const std::string& warning : outcome.warningLines)
            printLine(stderr, warning);
        if (!outcome.errorLine.empty())
            printLine(stderr, outcome.errorLine);
        if (!outcome.hintLine.empty())
            printLine(stderr, outcome.hintLine);
        setExitStatus(outcome.exitStatus);
        break;
    }
    case RunMode::Invalid:
        printUsage(stderr);
        setExitStatus(EXIT_INVALID_COMMAND_LINE);
        break;
    }
    return false;
}
