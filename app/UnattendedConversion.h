#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/CConvertorCommandLineInfo.h"
#include "core/ase/LoadCodes.h"
#include "core/t3d/WriteCodes.h"

// What one unattended conversion tells its command line: the results of the
// conversion (runConversion's ConversionResult) as the exit status and the
// lines for standard error.
struct UnattendedReport {
    std::optional<ASE::LoadCode> loadResult;    // ASE::loadScene's result, once it has run
    std::optional<T3D::WriteCode> writeResult;  // T3D::writeFile's result, once it has run
    int exitStatus = 0;
    std::string errorLine;  // one line for standard error, without line end; empty on success
    // After a failure that the lenient reading would not have had: what
    // would read the file, for standard error below the error line.
    std::string hintLine;
    // After a conversion that succeeded, one line per reason objects were
    // left out and per kind of substitution, for standard error, without
    // line ends. A failure has
    // its error line alone. Every line has its paths and names escaped
    // (escapeForMessage): it is printed as it is.
    std::vector<std::string> warningLines;
};

// Converts the ASE file of info into its T3D file without any window or
// stored option: every texture 256 x 256, flags derived unless given, read
// leniently when info asks for it. A T3D path that names the ASE file itself
// is refused with the exit status of an invalid command line and an error
// line saying so, and nothing is read or written.
// Precondition: info.getRunMode() is RunMode::Convert. Never throws.
UnattendedReport runUnattendedConversion(CConvertorCommandLineInfo& info);
