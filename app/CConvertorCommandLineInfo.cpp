#include "app/CConvertorCommandLineInfo.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#include "core/base/CutAtFirstDot.h"
#include "core/convert/SameFile.h"

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

std::int32_t ReadDecimalFlags(const char* text)
{
    while (isBlank(*text))
        ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    constexpr std::uint64_t largest = std::numeric_limits<std::uint32_t>::max();
    std::uint64_t magnitude = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        magnitude = std::min(magnitude * 10 + static_cast<std::uint64_t>(*text - '0'), largest);
    // The bits of a flag set: 2147483648 to 4294967295 are sets with bit 31.
    const std::uint32_t bits = static_cast<std::uint32_t>(negative ? 0 - magnitude : magnitude);
    return static_cast<std::int32_t>(bits);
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
        // Any spelling of the input file itself, not only the same text:
        // converting into it would destroy the scene.
        m_nParamCount = flag || NamesSameFile(m_strOutputPath, m_strInputPath) ? INVALID : 2;
        break;
    case 2:
        if (flag) {
            m_nParamCount = 3;
            m_nCustomFlags = ReadDecimalFlags(param);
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
        const std::size_t nameStart = m_strInputPath.rfind('/') + 1;  // 0 without a folder
        m_strOutputPath = m_strInputPath.substr(0, nameStart) +
                          CutAtFirstDot(std::string_view(m_strInputPath).substr(nameStart)) + ".t3d";
    }
    return m_strOutputPath;
}

RunMode CConvertorCommandLineInfo::GetRunMode() const
{
    if (m_nParamCount == 0)
        return RunMode::Window;
    if (m_nParamCount > 3)
        return RunMode::Invalid;
    return m_bUninstall ? RunMode::Uninstall : RunMode::Convert;
}
