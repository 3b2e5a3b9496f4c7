#include "app/CConvertorCommandLineInfo.h"

#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/CutAtFirstDot.h"

namespace {

// The arguments as main receives them, the program's name first.
class Arguments {
public:
    explicit Arguments(const std::vector<std::string>& parameters) : m_texts(parameters)
    {
        m_texts.insert(m_texts.begin(), "kestrane");
        for (std::string& text : m_texts)
            m_argv.push_back(text.data());
    }

    int argc() const { return static_cast<int>(m_argv.size()); }
    char** argv() { return m_argv.data(); }

private:
    std::vector<std::string> m_texts;
    std::vector<char*> m_argv;
};

CConvertorCommandLineInfo parse(const std::vector<std::string>& parameters)
{
    Arguments arguments(parameters);
    CConvertorCommandLineInfo info;
    parseConvertorCommandLine(arguments.argc(), arguments.argv(), info);
    return info;
}

struct ParameterCase {
    std::vector<std::string> arguments;
    RunMode mode;
    const char* input = "";
    const char* output = "";  // GetOutputPath() of a conversion
    std::int32_t customFlags = 0;
    bool derives = true;
};

void expectParsedAs(const ParameterCase& c)
{
    CConvertorCommandLineInfo info = parse(c.arguments);
    const std::string list = ::testing::PrintToString(c.arguments);
    ASSERT_EQ(info.getRunMode(), c.mode) << list;
    if (c.mode == RunMode::Invalid) {
        EXPECT_EQ(info.m_nParamCount, CConvertorCommandLineInfo::INVALID) << list;
        return;
    }
    EXPECT_EQ(info.m_strInputPath, c.input) << list;
    if (c.mode != RunMode::Convert)
        return;
    EXPECT_EQ(info.GetOutputPath(), c.output) << list;
    EXPECT_EQ(info.m_strOutputPath, c.output) << list;
    EXPECT_EQ(info.m_nCustomFlags, c.customFlags) << list;
    EXPECT_EQ(info.derivesFlags(), c.derives) << list;
}

TEST(CommandLine, ChoosesTheModeAndPathsOfEveryParameterList)
{
    using M = RunMode;
    const ParameterCase cases[] = {
        {{}, M::Window},
        {{"/UNINSTALL"}, M::Uninstall, "UNINSTALL"},
        {{"-UNINSTALL"}, M::Uninstall, "UNINSTALL"},
        {{"/uninstall"}, M::Invalid},
        {{"UNINSTALL"}, M::Convert, "UNINSTALL", "UNINSTALL.t3d"},
        {{"/UNINSTALL", "x.t3d"}, M::Uninstall, "UNINSTALL"},
        {{"/UNINSTALL", "x.t3d", "/5"}, M::Uninstall, "UNINSTALL"},
        {{"/UNINSTALL", "a", "b"}, M::Invalid},
        {{"/UNINSTALL", "a", "/1", "b"}, M::Invalid},
        {{"room.ase"}, M::Convert, "room.ase", "room.t3d"},
        {{"maps\\room.ase", "out.t3d"}, M::Convert, "maps\\room.ase", "out.t3d"},
        {{"room.ase", "out.t3d", "/1024"}, M::Convert, "room.ase", "out.t3d", 1024, false},
        {{"room.ase", "out.t3d", "-abc"}, M::Convert, "room.ase", "out.t3d", 0, false},
        {{"room.ase", "out.t3d", "1024"}, M::Invalid},
        {{"room.ase", "/out.t3d"}, M::Invalid},
        {{"room.ase", "out.t3d", "/1", "x"}, M::Invalid},
        // The conversion, not the parsing, refuses a T3D path naming the ASE file.
        {{"room.ase", "room.ase"}, M::Convert, "room.ase", "room.ase"},
        {{"room.ase", "ROOM.ASE"}, M::Convert, "room.ase", "ROOM.ASE"},
        {{"room"}, M::Convert, "room", "room.t3d"},
        // The file name is cut at its first dot; the folder is kept.
        {{"maps.old/room.ase"}, M::Convert, "maps.old/room.ase", "maps.old/room.t3d"},
        {{"./room.ase"}, M::Convert, "./room.ase", "./room.t3d"},
        {{"room.old.ase"}, M::Convert, "room.old.ase", "room.t3d"},
        {{"maps/.ase"}, M::Convert, "maps/.ase", "maps/.t3d"},
#if defined(_WIN32)
        // A backslash ends a folder on Windows, and so does a drive's colon.
        {{"maps.old\\room.ase"}, M::Convert, "maps.old\\room.ase", "maps.old\\room.t3d"},
        {{"C:room.old.ase"}, M::Convert, "C:room.old.ase", "C:room.t3d"},
        {{"\\\\srv.lan\\maps\\room.ase"}, M::Convert, "\\\\srv.lan\\maps\\room.ase", "\\\\srv.lan\\maps\\room.t3d"},
#else
        // A backslash is an ordinary character of a file name here.
        {{"maps.old\\room.ase"}, M::Convert, "maps.old\\room.ase", "maps.t3d"},
#endif
        // A '/' argument with a further '/' is an absolute path, not a flag.
        {{"/home/me/room.ase"}, M::Convert, "/home/me/room.ase", "/home/me/room.t3d"},
        {{"/home/me/room.ase", "/tmp/out.t3d", "/7"}, M::Convert, "/home/me/room.ase", "/tmp/out.t3d", 7, false},
        {{"/"}, M::Invalid},
        {{"-"}, M::Invalid},
        // The flag value is read like atoi; values of 2^31 and above keep
        // their bits, larger magnitudes count as 2^32 - 1.
        {{"a", "b", "/ +12x"}, M::Convert, "a", "b", 12, false},
        {{"a", "b", "/-3"}, M::Convert, "a", "b", -3, false},
        {{"a", "b", "/2147483647"}, M::Convert, "a", "b", INT_MAX, false},
        {{"a", "b", "/2147483648"}, M::Convert, "a", "b", INT_MIN, false},
        {{"a", "b", "/4294967295"}, M::Convert, "a", "b", -1, false},
        {{"a", "b", "/99999999999999999999999"}, M::Convert, "a", "b", -1, false},
        {{"a", "b", "/"}, M::Convert, "a", "b", 0, false},
    };
    for (const ParameterCase& c : cases)
        expectParsedAs(c);
}

TEST(CommandLine, LongOptionsCountOnlyBeforeTheFirstParameter)
{
    using M = RunMode;
    const ParameterCase cases[] = {
        {{"--help"}, M::Help},
        {{"--version"}, M::Version},
        {{"--version", "--help"}, M::Help},
        // After --help or --version nothing else is done, whatever follows.
        {{"--help", "/UNINSTALL"}, M::Help},
        {{"--version", "room.ase"}, M::Version},
        {{"--help", "a", "b", "c", "d"}, M::Help},
        // Unknown long options were invalid before and stay so.
        {{"--"}, M::Invalid},
        {{"--HELP"}, M::Invalid},
        {{"--help=all"}, M::Invalid},
        {{"--bogus"}, M::Invalid},
        {{"--help", "--bogus"}, M::Invalid},
        {{"--bogus", "--version"}, M::Invalid},
        {{"-help"}, M::Invalid},
        // Behind the first parameter a long option is what it always was.
        {{"room.ase", "--help"}, M::Invalid},
        {{"room.ase", "out.t3d", "--version"}, M::Convert, "room.ase", "out.t3d", 0, false},
        {{"/UNINSTALL", "--help"}, M::Invalid},
        {{"/UNINSTALL", "x.t3d", "--help"}, M::Uninstall, "UNINSTALL"},
    };
    for (const ParameterCase& c : cases)
        expectParsedAs(c);
}

// --lenient asks for nothing but the lenient reading, --sync for nothing but
// a flushed T3D file, --map for nothing but the map form: each list means
// with any of them in front what it means alone, and each sets only its own.
TEST(CommandLine, LenientSyncOrMapInFrontKeepsTheMeaningOfTheParameters)
{
    const std::vector<std::string> lists[] = {
        {},
        {"room.ase"},
        {"maps/room.old.ase", "out.t3d"},
        {"room.ase", "out.t3d", "/1024"},
        {"/UNINSTALL"},
        {"room.ase", "room.ase"},
        {"room.ase", "/out.t3d"},
        {"--help"},
    };
    using Given = bool CConvertorCommandLineInfo::*;
    const struct {
        const char* option;
        Given given;
    } options[] = {{"--lenient", &CConvertorCommandLineInfo::m_bLenient},
                   {"--sync", &CConvertorCommandLineInfo::m_bSync},
                   {"--map", &CConvertorCommandLineInfo::m_bMap}};
    for (const auto& option : options) {
        for (const std::vector<std::string>& list : lists) {
            std::string shown = option.option;
            shown += ' ';
            shown += ::testing::PrintToString(list);
            CConvertorCommandLineInfo alone = parse(list);
            std::vector<std::string> withOption{option.option};
            withOption.insert(withOption.end(), list.begin(), list.end());
            CConvertorCommandLineInfo given = parse(withOption);
            for (const auto& other : options) {
                EXPECT_FALSE(alone.*other.given) << shown << ": " << other.option;
                EXPECT_EQ(given.*other.given, other.given == option.given) << shown << ": " << other.option;
            }
            EXPECT_EQ(given.getRunMode(), alone.getRunMode()) << shown;
            EXPECT_EQ(given.m_nParamCount, alone.m_nParamCount) << shown;
            EXPECT_EQ(given.m_strInputPath, alone.m_strInputPath) << shown;
            EXPECT_EQ(given.GetOutputPath(), alone.GetOutputPath()) << shown;
            EXPECT_EQ(given.m_nCustomFlags, alone.m_nCustomFlags) << shown;
            EXPECT_EQ(given.derivesFlags(), alone.derivesFlags()) << shown;
        }
        EXPECT_EQ(parse({option.option, option.option, "room.ase"}).getRunMode(), RunMode::Convert);
        EXPECT_EQ(parse({"room.ase", option.option}).getRunMode(), RunMode::Invalid);
    }
    const CConvertorCommandLineInfo all = parse({"--sync", "--map", "--lenient", "room.ase"});
    EXPECT_TRUE(all.m_bSync && all.m_bMap && all.m_bLenient);
    EXPECT_EQ(all.getRunMode(), RunMode::Convert);
    EXPECT_EQ(parse({"--map", "--quiet", "room.ase"}).getRunMode(), RunMode::Invalid);
}

// --quiet leaves the message out of an uninstall that an installer runs;
// with any other mode it would promise a silence there is none of, so the
// command line is invalid. Behind the first parameter it is a flag again.
TEST(CommandLine, QuietGoesOnlyWithUninstall)
{
    using M = RunMode;
    struct QuietCase {
        ParameterCase parsed;
        bool quiet;
    };
    const QuietCase cases[] = {
        {{{"--quiet", "/UNINSTALL"}, M::Uninstall, "UNINSTALL"}, true},
        {{{"--quiet", "-UNINSTALL", "x.t3d", "/5"}, M::Uninstall, "UNINSTALL"}, true},
        {{{"--lenient", "--quiet", "/UNINSTALL"}, M::Uninstall, "UNINSTALL"}, true},
        {{{"/UNINSTALL"}, M::Uninstall, "UNINSTALL"}, false},
        {{{"/UNINSTALL", "x.t3d", "--quiet"}, M::Uninstall, "UNINSTALL"}, false},
        {{{"--quiet"}, M::Invalid}, true},
        {{{"--quiet", "room.ase"}, M::Invalid}, true},
        {{{"--quiet", "room.ase", "out.t3d", "/1024"}, M::Invalid}, true},
        {{{"--quiet", "UNINSTALL"}, M::Invalid}, true},
        {{{"--quiet", "/uninstall"}, M::Invalid}, true},
        {{{"/UNINSTALL", "--quiet"}, M::Invalid}, false},
        {{{"--QUIET", "/UNINSTALL"}, M::Invalid}, false},
        // --help and --version answer whatever else is given.
        {{{"--quiet", "--help"}, M::Help}, true},
        {{{"--version", "--quiet", "room.ase"}, M::Version}, true},
    };
    for (const QuietCase& c : cases) {
        expectParsedAs(c.parsed);
        EXPECT_EQ(parse(c.parsed.arguments).m_bQuiet, c.quiet) << ::testing::PrintToString(c.parsed.arguments);
    }
}

TEST(CommandLine, TakesTheLongOptionsAtTheFrontAndNothingBehindThem)
{
    struct Case {
        std::vector<std::string> arguments;
        int taken;
    };
    const Case cases[] = {
        {{}, 0},
        {{"room.ase", "--help"}, 0},
        {{"--help"}, 1},
        {{"--help", "--version", "room.ase", "--help"}, 2},
        {{"--bogus", "x"}, 1},
    };
    for (const Case& c : cases) {
        Arguments arguments(c.arguments);
        CConvertorCommandLineInfo info;
        EXPECT_EQ(info.takeLongOptions(arguments.argc(), arguments.argv()), c.taken)
            << ::testing::PrintToString(c.arguments);
        EXPECT_EQ(info.m_strInputPath, "");
    }
}

TEST(CommandLine, InvalidStaysInvalidAndKeepsTheFlagText)
{
    CConvertorCommandLineInfo info = parse({"room.ase", "/out.t3d"});
    EXPECT_EQ(info.m_strOutputPath, "out.t3d");
    info.ParseParam("x", false, true);
    EXPECT_EQ(info.m_nParamCount, CConvertorCommandLineInfo::INVALID);
}

TEST(CutAtFirstDot, KeepsWhatStandsBeforeTheFirstDot)
{
    const std::pair<const char*, const char*> cases[] = {
        {"wall.tga", "wall"}, {"a.b.c", "a"}, {".hidden", ""}, {"none", "none"}, {"", ""},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(CutAtFirstDot(text), expected) << text;
}

}  // namespace
