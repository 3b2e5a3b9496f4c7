#include "app/CConvertorCommandLineInfo.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string_view>

#include "core/base/CutAtFirstDot.h"
#include "core/base/PathParts.h"

namespace {

// The long options. A new one is an entry here and a field of the record
// that says it was given.
struct LongOption {
    std::string_view name;
    bool CConvertorCommandLineInfo::*given;
};

constexpr LongOption LONG_OPTIONS[] = {
    {"--help", &CConvertorCommandLineInfo::m_bHelp},       {"--version", &CConvertorCommandLineInfo::m_bVersion},
    {"--lenient", &CConvertorCommandLineInfo::m_bLenient}, {"--map", &CConvertorCommandLineInfo::m_bMap},
    {"--quiet", &CConvertorCommandLineInfo::m_bQuiet},     {"--sync", &CConvertorCommandLineInfo::m_bSync},
};

bool isLongOption(const char* argument)
{
    return argument[0] == '-' && argument[1] == '-';
}

}  // namespace

int CConvertorCommandLineInfo::takeLongOptions(int argc, char** argv)
{
    int taken = 0;
    for (int i = 1; i < argc && isLongOption(argv[i]); ++i, ++taken) {
        const auto known = std::ranges::find(LONG_OPTIONS, std::string_view(argv[i]), &LongOption::name);
        if (known == std::end(LONG_OPTIONS))
            m_nParamCount = INVALID;
        else
            this->*known->given = true;
    }
    return taken;
}

void parseConvertorCommandLine(int argc, char** argv, CConvertorCommandLineInfo& info)
{
    const int taken = info.takeLongOptions(argc, argv);
    if (info.m_bHelp || info.m_bVersion)
        return;
    // The last long option stands where the program's name stood.
    ParseCommandLine(argc - taken, argv + taken, info);
    // Only uninstall has a message to leave out; a conversion already says
    // nothing on success, and its failures must always be told.
    if (info.m_bQuiet && !info.m_bUninstall)
        info.m_nParamCount = CConvertorCommandLineInfo::INVALID;
}

void CConvertorCommandLineInfo::ParseParam(const char* param, bool flag, bool)
{
    switch (m_nParamCount) {
    case 0:
        m_nParamCount = 1;
        if (flag) {
            if (std::strcmp(param, "UNINSTALL") == 0)
                m_bUninstall = true;
            else
                m_nParamCount = INVALID;
        }
        m_strInputPath = param;
        break;
    case 1:
        m_strOutputPath = param;
        // A T3D path that names the ASE file is refused by the conversion,
        // which says so: it is a valid command line asking the impossible.
        m_nParamCount = flag ? INVALID : 2;
        break;
    case 2:
        if (flag) {
            m_nParamCount = 3;
            m_nCustomFlags = readDecimalFlags(param);
        } else {
            m_nParamCount = INVALID;
        }
        break;
    default:
        m_nParamCount = INVALID;
        break;
    }
}

std::string CConvertorCommandLineInfo::GetOutputPath()
{
    if (m_nParamCount == 1) {
        const std::size_t nameStart = fileNameStart(m_strInputPath);
        m_strOutputPath = m_strInputPath.substr(0, nameStart) +
                          CutAtFirstDot(std::string_view(m_strInputPath).substr(nameStart)) + ".t3d";
    }
    return m_strOutputPath;
}

RunMode CConvertorCommandLineInfo::getRunMode() const
{
    if (m_nParamCount > 3)
        return RunMode::Invalid;
    if (m_bHelp)
        return RunMode::Help;
    if (m_bVersion)
        return RunMode::Version;
    if (m_nParamCount == 0)
        return RunMode::Window;
    return m_bUninstall ? RunMode::Uninstall : RunMode::Convert;
}
