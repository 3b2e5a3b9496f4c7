#include "app/UnattendedConversion.h"

#include <vector>

#include "app/ExitStatus.h"
#include "core/ase/Scene.h"
#include "core/convert/SameFile.h"
#include "core/t3d/PolyFlags.h"
#include "core/t3d/Writer.h"

namespace {

// Built by appending: GCC 12 warns falsely (-Wrestrict) on a literal
// plus a temporary string.
std::string codeSuffix(int code)
{
    std::string suffix = " (code ";
    suffix += std::to_string(code);
    suffix += ')';
    return suffix;
}

// kestrane: <ase file>:<line>: object "<name>": <reason> (code N), leaving
// out what is not known.
std::string loadFailureLine(const std::string& asePath, const ASE::LoadFailure& failure, int code)
{
    std::string line = "kestrane: " + asePath;
    if (failure.line > 0) {
        line += ':';
        line += std::to_string(failure.line);
    }
    line += ": ";
    if (!failure.objectName.empty())
        line += "object \"" + failure.objectName + "\": ";
    line += failure.reason.empty() ? std::string("cannot be converted") : failure.reason;
    return line + codeSuffix(code);
}

// kestrane: <t3d file>: object "<name>" face <n> <reason> (code N)
std::string writeFailureLine(const std::string& t3dPath, const T3D::WriteFailure& failure, int code)
{
    std::string line = "kestrane: " + t3dPath + ": ";
    if (failure.face >= 0)
        line += "object \"" + failure.objectName + "\" face " + std::to_string(failure.face) + " ";
    return line + failure.reason + codeSuffix(code);
}

void convert(CConvertorCommandLineInfo& info, ConversionOutcome& outcome)
{
    // A T3D path derived from an ASE file named like "scene.t3d" is that file.
    const std::string outputPath = info.GetOutputPath();
    if (NamesSameFile(outputPath, info.m_strInputPath)) {
        outcome.exitStatus = EXIT_INVALID_COMMAND_LINE;
        outcome.errorLine = "kestrane: " + outputPath + ": the T3D file would replace the ASE file itself";
        return;
    }
    ASE::Scene scene;
    ASE::LoadFailure loadFailure;
    outcome.loadResult = scene.load(info.m_strInputPath, &loadFailure);
    if (outcome.loadResult != ASE::LOAD_OK) {
        outcome.exitStatus = EXIT_CONVERSION_FAILED;
        outcome.errorLine = loadFailureLine(info.m_strInputPath, loadFailure, outcome.loadResult);
        return;
    }
    const std::vector<TextureSize> textureSizes(scene.materials.size(), TextureSize{256, 256});
    T3D::WriteFailure writeFailure;
    outcome.writeResult = T3D::writeFile(scene, outputPath, textureSizes, static_cast<PolyFlagSet>(info.m_nCustomFlags),
                                         info.DerivesFlags(), &writeFailure);
    if (outcome.writeResult != T3D::WRITE_OK) {
        outcome.exitStatus = EXIT_CONVERSION_FAILED;
        outcome.errorLine = writeFailureLine(outputPath, writeFailure, outcome.writeResult);
    }
}

}  // namespace

ConversionOutcome runUnattendedConversion(CConvertorCommandLineInfo& info)
{
    ConversionOutcome outcome;
    try {
        convert(info, outcome);
    } catch (...) {
        outcome.exitStatus = EXIT_CONVERSION_FAILED;
        outcome.errorLine = "kestrane: " + info.m_strInputPath + ": unexpected failure during the conversion";
    }
    return outcome;
}
