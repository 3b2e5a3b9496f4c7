#pragma once

#include <cstdint>
#include <string>

#include "core/base/ReadDecimalFlags.h"
#include "platform/cmdline/CCommandLineInfo.h"

// What the command line asks for.
enum class RunMode {
    Help,       // --help: the usage on standard output
    Version,    // --version: the program's name and version
    Window,     // no parameters
    Uninstall,  // first parameter the flag UNINSTALL
    Convert,    // an ASE path, optionally a T3D path and a flag value
    Invalid,
};

// The command-line record of the converter: long options first, then up to
// three parameters, the ASE path, the T3D path and a flag value, or the flag
// UNINSTALL first.
class CConvertorCommandLineInfo : public CCommandLineInfo {
public:
    static constexpr std::int32_t INVALID = 1000;

    // Takes the arguments from argv[1] on that begin with "--" and records
    // them; an unknown one makes the command line invalid. Returns how many
    // it took. Precondition: argv holds argc null-terminated texts.
    int takeLongOptions(int argc, char** argv);

    void ParseParam(const char* param, bool flag, bool last) override;

    // The T3D path of a conversion: the given one, or with a single parameter
    // the ASE path's file name cut at its first dot plus ".t3d", in the ASE
    // file's folder. Stores it in m_strOutputPath.
    std::string GetOutputPath();

    RunMode getRunMode() const;

    // Flags are derived from the ASE file unless a flag value was given.
    bool derivesFlags() const { return m_nParamCount != 3; }

    bool m_bHelp = false;
    bool m_bVersion = false;
    bool m_bLenient = false;  // --lenient: read files of other exporters too
    bool m_bMap = false;      // --map: write the brush inside a map
    bool m_bQuiet = false;    // --quiet: uninstall without its message
    bool m_bSync = false;     // --sync: the T3D file on the disk before success is reported
    bool m_bUninstall = false;
    std::string m_strInputPath;
    std::string m_strOutputPath;
    std::int32_t m_nCustomFlags = 0;
    std::int32_t m_nParamCount = 0;  // 0 to 3, INVALID once invalid
};

// Fills info from the program's arguments: the long options that stand
// before the first parameter, then the parameters, as if the long options
// were not there. After --help or --version the parameters are not read.
// --quiet goes only with UNINSTALL: with anything else the command line is
// invalid.
// Precondition: argv holds argc null-terminated texts.
void parseConvertorCommandLine(int argc, char** argv, CConvertorCommandLineInfo& info);
