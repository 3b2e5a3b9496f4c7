/*
 * Runs one conversion without a window and turns its result into an exit status and lines ready
 * for standard error. The parsed command line fills a request, runConversion carries it out, and
 * its codes, warnings, failure text and hint are copied into the report. Printing is left to the
 * caller.
 */
#include "app/UnattendedConversion.h"

#include "app/ExitStatus.h"
#include "core/convert/Conversion.h"

namespace {

int exitStatusOf(ConversionStatus status)
{
    switch (status) {
    case ConversionStatus::Converted:
        return EXIT_CONVERTED;
    case ConversionStatus::SameFile:
        return EXIT_INVALID_COMMAND_LINE;
    case ConversionStatus::LoadFailed:
    case ConversionStatus::WriteFailed:
    case ConversionStatus::Unexpected:
        break;
    }
    return EXIT_CONVERSION_FAILED;
}

}  // namespace

// info is not const because GetOutputPath stores the path it derives: "rooms/a.b.ase" alone gives
// "rooms/a.t3d".
UnattendedReport runUnattendedConversion(CConvertorCommandLineInfo& info)
{
    UnattendedReport outcome;
    try {
        ConversionRequest request;
        request.asePath = info.m_strInputPath;
        // A T3D path derived from an ASE file named like "scene.t3d" is that
        // file: the conversion refuses it.
        request.t3dPath = info.GetOutputPath();
        request.textureSizes = TextureSizePolicy::assumeDefault();
        request.customFlags = static_cast<PolyFlagSet>(info.m_nCustomFlags);
        // The number of parameters decides, not the value: m_nCustomFlags is 0 when no flags were
        // given, so a zero there could not tell an absent value from a given one.
        request.deriveFlags = info.derivesFlags();
        request.lenient = info.m_bLenient;
        request.durably = info.m_bSync;
        request.map = info.m_bMap;
        const ConversionResult result = runConversion(request);
        for (const ASE::LoadWarning& warning : result.warnings)
            outcome.warningLines.push_back("kestrane: " + warningText(request.asePath, warning));
        for (const std::string& warning : result.fileWarnings)
            outcome.warningLines.push_back("kestrane: " + warning);
        outcome.loadResult = result.loadResult;
        outcome.writeResult = result.writeResult;
        outcome.exitStatus = exitStatusOf(result.status);
        if (!result.failureText.empty())
            outcome.errorLine = "kestrane: " + result.failureText;
        if (result.lenientWouldConvert)
            outcome.hintLine =
                "kestrane: hint: --lenient reads this file, taking the missing lines as 3ds Max writes them";
    } catch (...) {
        // A fresh report holds exit status 0, which would read as success if the exception came
        // before the assignment above.
        outcome.exitStatus = EXIT_CONVERSION_FAILED;
        outcome.errorLine = "kestrane: " + unexpectedFailureText(info.m_strInputPath);
    }
    return outcome;
}
