/*
 * Reads the command line into one record, asks it for a single run mode and carries that mode out.
 * Window mode and uninstall with a message get the whole argument list again and choose their own
 * exit status. A conversion prints nothing itself: it hands back its lines as data, and they are
 * written here.
 */
#include "app/CConvertorApp.h"

#include <cstdio>

#include "app/CConvertorCommandLineInfo.h"
#include "app/ExitStatus.h"
#include "app/UnattendedConversion.h"
#include "app/Usage.h"
#include "app/WindowModes.h"
#include "platform/cmdline/ConsoleLine.h"
#include "platform/settings/Uninstall.h"

bool CConvertorApp::InitInstance()
{
    CConvertorCommandLineInfo info;
    ParseConvertorCommandLine(GetArgc(), GetArgv(), info);
    switch (info.GetRunMode()) {
    case RunMode::Help:
        printUsage(stdout);
        SetExitStatus(EXIT_CONVERTED);
        break;
    case RunMode::Version:
        printVersion();
        SetExitStatus(EXIT_CONVERTED);
        break;
    case RunMode::Window:
        SetExitStatus(runWindowMode(GetArgc(), GetArgv()));
        break;
    case RunMode::Uninstall:
        if (info.m_bQuiet) {
            uninstallQuietly();
            SetExitStatus(EXIT_CONVERTED);
        } else {
            SetExitStatus(runUninstallMode(GetArgc(), GetArgv()));
        }
        break;
    case RunMode::Convert: {
        const ConversionOutcome outcome = runUnattendedConversion(info);
        // The hint goes last because it tells how to get past the error printed just above it.
        for (const std::string& warning : outcome.warningLines)
            PrintLine(stderr, warning);
        if (!outcome.errorLine.empty())
            PrintLine(stderr, outcome.errorLine);
        if (!outcome.hintLine.empty())
            PrintLine(stderr, outcome.hintLine);
        SetExitStatus(outcome.exitStatus);
        break;
    }
    case RunMode::Invalid:
        printUsage(stderr);
        SetExitStatus(EXIT_INVALID_COMMAND_LINE);
        break;
    }
    // False in every mode, so the outcome travels only through SetExitStatus.
    return false;
}
