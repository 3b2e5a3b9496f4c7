#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tests/platform/TemporaryConfigHome.h"
#include "tests/support/SceneText.h"
#include "tests/support/StoredOptions.h"
#include "tests/support/StreamCapture.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TextFiles.h"
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

using testing_support::countOf;
using testing_support::readBytes;

// What a crate scene holds beyond its triangle.
struct CrateParts {
    bool motionBlur = true;    // the *PROP_MOTIONBLUR line
    bool materialRef = false;  // a *MATERIAL_REF 0 line, though there is no material list
};

// A tiny scene: one object whose face has texture coordinates, as the
// exporter writes it.
std::string crateScene(CrateParts parts = {})
{
    testing_scenes::ObjectText crate = testing_scenes::exportedTriangle();
    crate.name = "\"Crate01\"";
    crate.properties = {{"*PROP_CASTSHADOW", "1"}, {"*PROP_RECVSHADOW", "0"}};
    if (parts.motionBlur)
        crate.properties.insert(crate.properties.begin(), {"*PROP_MOTIONBLUR", "0"});
    if (!parts.materialRef)
        crate.materialRef.reset();
    testing_scenes::SceneText scene;
    scene.materialList = false;
    scene.objects = {crate};
    return scene.text();
}

// text with its first from replaced by to.
std::string withFirstReplaced(std::string text, const std::string& from, const std::string& to)
{
    // from must occur in text: otherwise find gives npos and replace throws std::out_of_range,
    // which fails the test instead of running it on an unchanged scene.
    text.replace(text.find(from), from.size(), to);
    return text;
}

// The whole second line of a failure message, with its line break, so a comparison at the end of
// the output also shows that nothing follows it.
const std::string LENIENT_HINT =
    "kestrane: hint: --lenient reads this file, taking the missing lines as 3ds Max writes them\n";

// Outcome of one run. status is the shell's exit status, which is the program's own as its last
// command, or -1 when the shell did not exit normally.
struct ProgramRun {
    int status;
    std::string out;
    std::string err;
};

class CommandLineConversion : public ::testing::Test {
protected:
    // A copy, so tests can put files beside room.ase and run conversions aimed at it without
    // touching the example.
    void SetUp() override { fs::copy_file(KESTRANE_EXAMPLES "/room.ase", folder / "room.ase"); }

    // Runs the program in the temporary folder, with its settings in the
    // temporary config home. Arguments must not hold a single quote.
    // limits, when given, is a shell command run first, such as "ulimit -f 1;";
    // launcher, when given, a command that runs the program, such as "env ...".
    ProgramRun run(const std::vector<std::string>& arguments, const std::string& limits = {},
                   const std::string& launcher = {}) const
    {
        return runWithOutput(arguments, ">'" + (folder / ".stdout").string() + "'", limits, launcher);
    }

    // As run, with standard output sent where `output` (a redirection such
    // as ">/dev/full") says; out holds nothing then.
    ProgramRun runWithOutput(const std::vector<std::string>& arguments, const std::string& output,
                             const std::string& limits = {}, const std::string& launcher = {}) const
    {
        std::string command = limits + "cd '" + folder.string() + "' && " + launcher + " '" KESTRANE_EXE "'";
        for (const std::string& argument : arguments)
            command += " '" + argument + "'";
        command += " " + output + " 2>'" + (folder / ".stderr").string() + "'";
        const int raw = std::system(command.c_str());
        ProgramRun result{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readBytes(folder / ".stdout"),
                          readBytes(folder / ".stderr")};
        fs::remove(folder / ".stdout");
        fs::remove(folder / ".stderr");
        return result;
    }

    // name may contain folders, which are created first. Binary mode keeps line breaks as given,
    // and the temporary stream closes at the end of its statement, so the file is complete before
    // the program is run.
    void write(const fs::path& name, const std::string& text) const
    {
        fs::create_directories((folder / name).parent_path());
        std::ofstream(folder / name, std::ios::binary) << text;
    }

    // Relative paths in the arguments are resolved here, since run changes into this folder first.
    const testing_support::TemporaryFolder folder{"kestrane-cli"};
    const TemporaryConfigHome config;
};

TEST_F(CommandLineConversion, ConvertsBesideTheInput)
{
    const ProgramRun result = run({"room.ase"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    const std::string text = readBytes(folder / "room.t3d");
    // rfind with position 0 can match only at the very start, so this is a "starts with" check;
    // the other tests use it the same way.
    EXPECT_EQ(text.rfind("Begin Brush Name=room\r\n", 0), 0u);
    // One polygon for each of the twelve faces in room.ase.
    EXPECT_EQ(countOf(text, "      Begin Polygon "), 12u);
    EXPECT_EQ(countOf(text, "Flags=2129920 "), 2u);  // the floor: receives shadows, "Blinn"
}

// A file whose own name, and whose floor's bitmap, hold whole T3D lines:
// written, each line break becomes "__" (and in the texture name each blank
// '_' too), so the brush stays one brush. The floor (material 0, "Blinn",
// receives shadows) has two faces.
TEST_F(CommandLineConversion, LineBreaksInTheFileNameAndABitmapCannotEndTheBrush)
{
    const std::string injected = "\r\n   End PolyList\r\nEnd Brush\r\nBegin Map\r\nX";
    std::string scene = readBytes(folder / "room.ase");
    const std::string bitmap = "stone_floor.bmp";
    scene.replace(scene.find(bitmap), bitmap.size(), "stone" + injected + ".bmp");
    const std::string name = "hall" + injected;
    write(name + ".ase", scene);

    const ProgramRun result = run({name + ".ase"});
    EXPECT_EQ(result.status, 0) << result.err;
    const std::string text = readBytes(folder / (name + ".t3d"));
    const std::string written = "__   End PolyList__End Brush__Begin Map__X";
    EXPECT_EQ(text.rfind("Begin Brush Name=hall" + written + "\r\n   Begin PolyList\r\n", 0), 0u) << text;
    const std::string texture = "stone_____End_PolyList__End_Brush__Begin_Map__X";
    for (const char* link : {"0", "1"})
        EXPECT_EQ(countOf(text, "\r\n      Begin Polygon Texture=" + texture + " Flags=2129920 Link=" + link + "\r\n"),
                  1u)
            << text;
    EXPECT_EQ(countOf(text, "\nEnd Brush\r\n"), 1u);
    const std::string ending = "\r\n   End PolyList\r\nEnd Brush\r\n";
    ASSERT_GE(text.size(), ending.size());
    EXPECT_EQ(text.substr(text.size() - ending.size()), ending);
    EXPECT_EQ(countOf(text, "\r"), countOf(text, "\r\n"));
    EXPECT_EQ(countOf(text, "\n"), countOf(text, "\r\n"));
}

// The editor takes the first "Flags=" and "Link=" of a polygon line, so a
// bitmap name with blanks would set the polygon's flags and link: each
// blank becomes '_'. The reader keeps the name after its folder. The brush
// name, the file's, keeps its blank.
TEST_F(CommandLineConversion, BlanksInABitmapNameCannotSetThePolygonsFlagsAndLink)
{
    std::string scene = readBytes(folder / "room.ase");
    const std::string bitmap = "stone_floor.bmp";
    scene.replace(scene.find(bitmap), bitmap.size(), "D:\\x\\wall Flags=0 Link=77.bmp");
    write("my room.ase", scene);

    const ProgramRun result = run({"my room.ase"});
    EXPECT_EQ(result.status, 0) << result.err;
    const std::string text = readBytes(folder / "my room.t3d");
    EXPECT_EQ(text.rfind("Begin Brush Name=my room\r\n", 0), 0u);
    for (const char* link : {"0", "1"})
        EXPECT_EQ(
            countOf(text, std::string("\r\n      Begin Polygon Texture=wall_Flags=0_Link=77 Flags=2129920 Link=") +
                              link + "\r\n"),
            1u)
            << text;
    EXPECT_EQ(countOf(text, " Link=77 "), 0u);
}

TEST_F(CommandLineConversion, DerivesTheOutputPathFromTheFileName)
{
    struct Case {
        const char* input;
        const char* output;
    };
    // The cut is made at the first dot of the file name, not of the path: room.old.ase gives
    // room.t3d, while the dots in "./" and "maps.old/" stay. A name without a dot just gets the
    // ending.
    const Case cases[] = {
        {"./room.ase", "room.t3d"},
        {"maps.old/room.ase", "maps.old/room.t3d"},
        {"room.old.ase", "room.t3d"},
        {"room", "room.t3d"},
    };
    for (const Case& c : cases) {
        // Inputs that do not exist yet are made from room.ase, so every case converts the same
        // scene.
        if (!fs::exists(folder / c.input)) {
            fs::create_directories((folder / c.input).parent_path());
            fs::copy_file(folder / "room.ase", folder / c.input);
        }
        // Three of the cases write room.t3d; without this, the file left by an earlier case would
        // satisfy the check below.
        fs::remove(folder / c.output);
        const ProgramRun result = run({c.input});
        EXPECT_EQ(result.status, 0) << c.input << ": " << result.err;
        EXPECT_TRUE(fs::exists(folder / c.output)) << c.input;
    }
    // These are the names a cut at the first dot of the whole path would give: maps.t3d from
    // maps.old/room.ase, and .t3d from ./room.ase.
    EXPECT_FALSE(fs::exists(folder / "maps.t3d"));
    EXPECT_FALSE(fs::exists(folder / ".t3d"));
}

// The third parameter replaces the derived flags on all twelve polygons, the two floor faces
// included.
TEST_F(CommandLineConversion, GivenPathAndCustomFlags)
{
    const ProgramRun result = run({"room.ase", "out.t3d", "/1024"});
    EXPECT_EQ(result.status, 0) << result.err;
    const std::string text = readBytes(folder / "out.t3d");
    EXPECT_EQ(countOf(text, "Flags=1024 "), 12u);
    // With a T3D path given, none is derived from the input's name.
    EXPECT_FALSE(fs::exists(folder / "room.t3d"));

    // 2147483648 is 2^31, one more than a signed 32-bit number holds, so it is kept as a negative
    // value and has to be written back as unsigned.
    ASSERT_EQ(run({"room.ase", "out.t3d", "/2147483648"}).status, 0);
    EXPECT_EQ(countOf(readBytes(folder / "out.t3d"), "Flags=2147483648 "), 12u);
}

TEST_F(CommandLineConversion, ATargetNamingTheInputIsRefusedInOneLineButCaseCounts)
{
    // The link's target is relative to the link's own folder, so it leads to room.ase. Comparing
    // the path texts alone would not find this case.
    fs::create_symlink("room.ase", folder / "link.t3d");
    // Has to exist, or maps/../room.ase could not be resolved to the input.
    fs::create_directory(folder / "maps");
    // ASE text under a .t3d name: the path derived from it is the file itself, so the refusal must
    // also cover a run with one parameter.
    write("scene.t3d", readBytes(folder / "room.ase"));
    const std::string before = readBytes(folder / "room.ase");
    struct Case {
        std::vector<std::string> arguments;
        // The path as the message shows it, which is how it was typed or derived and not its
        // resolved form.
        std::string t3dAsGiven;
    };
    const Case cases[] = {
        {{"room.ase", "room.ase"}, "room.ase"},
        {{"room.ase", "./room.ase"}, "./room.ase"},
        {{"room.ase", "maps/../room.ase", "/5"}, "maps/../room.ase"},
        {{"room.ase", "link.t3d"}, "link.t3d"},
        {{"--lenient", "./room.ase", "room.ase"}, "room.ase"},
        {{"scene.t3d"}, "scene.t3d"},  // the T3D path derived from it
    };
    for (const Case& c : cases) {
        const ProgramRun result = run(c.arguments);
        const std::string list = ::testing::PrintToString(c.arguments);
        EXPECT_EQ(result.status, 2) << list;
        EXPECT_EQ(result.out, "") << list;
        EXPECT_EQ(result.err,
                  "kestrane: " + c.t3dAsGiven + ": the T3D file is the ASE file itself; nothing was read or written\n")
            << list;
    }
    EXPECT_EQ(readBytes(folder / "room.ase"), before);
    EXPECT_EQ(readBytes(folder / "scene.t3d"), before);

    // Differs from the input only in case, so on a case-sensitive file system, which this test
    // needs, it is another file and gets converted. The brush is still named after the input,
    // room.
    const ProgramRun result = run({"room.ase", "ROOM.ASE"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(readBytes(folder / "ROOM.ASE").rfind("Begin Brush Name=room\r\n", 0), 0u);
}

TEST_F(CommandLineConversion, AnInvalidCommandLineWritesNothing)
{
    // In order: a third parameter without a flag sign, a flag where the T3D path belongs, a fourth
    // parameter, the uninstall flag in the wrong case, and --quiet with a conversion.
    const std::vector<std::string> lists[] = {{"room.ase", "out.t3d", "1024"},
                                              {"room.ase", "/out.t3d"},
                                              {"room.ase", "out.t3d", "/1", "x"},
                                              {"/uninstall"},
                                              {"--quiet", "room.ase", "out.t3d"}};
    for (const auto& list : lists) {
        const ProgramRun result = run(list);
        EXPECT_EQ(result.status, 2) << ::testing::PrintToString(list);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err.rfind("usage: kestrane", 0), 0u) << result.err;
    }
    EXPECT_FALSE(fs::exists(folder / "out.t3d"));
}

TEST_F(CommandLineConversion, HelpAndVersionAnswerOnStandardOutput)
{
    // An empty outStart means that standard output must stay empty, not that anything may stand
    // there.
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string outStart;
        bool usageOnStderr;
    };
    const std::string version = "kestrane " KESTRANE_VERSION "\n";
    // --help and --version win over file parameters behind them, but an unknown long option makes
    // the whole line invalid even after --help. Behind the first parameter, --help is a flag in
    // the place of the T3D path, hence the usage error.
    const Case cases[] = {
        {{"--help"}, 0, "usage: kestrane ", false},
        {{"--version"}, 0, version, false},
        {{"--help", "room.ase"}, 0, "usage: kestrane ", false},
        {{"--version", "room.ase", "out.t3d"}, 0, version, false},
        {{"--bogus"}, 2, "", true},
        {{"--help", "--bogus", "room.ase"}, 2, "", true},
        {{"room.ase", "--help"}, 2, "", true},
    };
    for (const Case& c : cases) {
        const std::string list = ::testing::PrintToString(c.arguments);
        const ProgramRun result = run(c.arguments);
        EXPECT_EQ(result.status, c.status) << list;
        EXPECT_EQ(result.out.substr(0, c.outStart.size()), c.outStart) << list;
        // The comparison above passes for any output when outStart is empty; this one closes that
        // gap.
        EXPECT_EQ(result.out.empty(), c.outStart.empty()) << list;
        EXPECT_EQ(result.err.rfind("usage: kestrane ", 0) == 0, c.usageOnStderr) << list << result.err;
        EXPECT_EQ(result.err.empty(), !c.usageOnStderr) << list << result.err;
    }
    EXPECT_FALSE(fs::exists(folder / "room.t3d"));
    EXPECT_FALSE(fs::exists(folder / "out.t3d"));
    // The table checks only how the output starts; here it must be the version line and nothing
    // more.
    EXPECT_EQ(run({"--version"}).out, version);
}

TEST_F(CommandLineConversion, ALongOptionBehindTheParametersKeepsItsOldMeaning)
{
    // The third parameter "--help" is the flag "-help": flags 0, not derived,
    // and a polygon without flags has no Flags= field.
    const ProgramRun result = run({"room.ase", "out.t3d", "--help"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "");
    const std::string text = readBytes(folder / "out.t3d");
    EXPECT_EQ(countOf(text, "      Begin Polygon "), 12u);
    EXPECT_EQ(countOf(text, "Flags="), 0u);
}

// An installer runs the uninstall unattended, where a message box, which a
// display at hand would bring up, would wait for a click that never comes:
// the minute given to each run only keeps such a fault from holding the test.
TEST_F(CommandLineConversion, QuietUninstallRemovesTheOptionsAndSaysNothing)
{
    const char* const displays[] = {"QT_QPA_PLATFORM=offscreen", "-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM"};
    for (const char* display : displays) {
        ASSERT_TRUE(testing_support::storeOptions());
        const ProgramRun result = run({"--quiet", "/UNINSTALL"}, {}, std::string("timeout 60 env ") + display);
        EXPECT_EQ(result.status, 0) << display;
        EXPECT_EQ(result.out, "") << display;
        EXPECT_EQ(result.err, "") << display;
        EXPECT_FALSE(testing_support::optionsStored()) << display;
        EXPECT_TRUE(fs::is_empty(config.folder())) << display;
    }
}

// What a run answers on standard output has to arrive: a full device, a
// closed stream. Uninstall runs without a display, where it prints.
TEST_F(CommandLineConversion, AnAnswerThatCannotBeWrittenIsAFailure)
{
    struct Case {
        std::vector<std::string> arguments;
        const char* output;
        const char* reason;
    };
    const Case cases[] = {
        {{"--help"}, ">/dev/full", "No space left on device"},
        {{"--version"}, ">/dev/full", "No space left on device"},
        {{"--help"}, ">&-", "Bad file descriptor"},
        {{"--version"}, ">&-", "Bad file descriptor"},
        {{"/UNINSTALL"}, ">/dev/full", "No space left on device"},
        {{"/UNINSTALL"}, ">&-", "Bad file descriptor"},
    };
    for (const Case& c : cases) {
        const std::string what = ::testing::PrintToString(c.arguments) + " " + c.output;
        ASSERT_TRUE(testing_support::storeOptions());
        const ProgramRun result =
            runWithOutput(c.arguments, c.output, {}, "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM");
        EXPECT_EQ(result.status, 1) << what;
        EXPECT_EQ(result.err, std::string("kestrane: write error: ") + c.reason + "\n") << what;
    }
}

// The key's folder locked against changes: nothing can be removed, and the
// line says what stayed instead of the message that all went.
TEST_F(CommandLineConversion, AnUninstallThatCannotRemoveTheOptionsSaysWhatStayed)
{
    ASSERT_TRUE(testing_support::storeOptions());
    const fs::path key = config.localMachine() / "software" / "orbisle" / "kestrane";
    ASSERT_TRUE(fs::is_directory(key));
    const std::string chattr = "chattr +i '" + key.string() + "' 2>/dev/null";
    if (std::system(chattr.c_str()) != 0)
        GTEST_SKIP() << "this file system or these rights do not allow the immutable attribute (chattr +i)";
    const ProgramRun result = run({"/UNINSTALL"}, {}, "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM");
    const ProgramRun quiet = run({"--quiet", "/UNINSTALL"});
    std::system(("chattr -i '" + key.string() + "'").c_str());

    const std::string line = "kestrane: cannot remove the stored options: the values PolyFlags, Custom, TxOpt, "
                             "TxHeight, TxWidth, Lenient and Map of the key Software\\Orbisle\\Kestrane in " +
                             (config.folder() / "kestrane" / "registry").string() + " remain\n";
    for (const ProgramRun& run : {result, quiet}) {
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, line);
    }
    EXPECT_TRUE(testing_support::optionsStored());
}

#ifndef KESTRANE_HAS_UI
TEST_F(CommandLineConversion, WithoutTheWindowNoParametersShowTheUsage)
{
    const ProgramRun result = run({});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.rfind("usage: kestrane", 0), 0u) << result.err;
}
#endif

TEST_F(CommandLineConversion, ALoadFailureNamesFileLineAndObject)
{
    ProgramRun result = run({"missing.ase"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.rfind("kestrane: missing.ase: ", 0), 0u) << result.err;
    EXPECT_EQ(countOf(result.err, "\n"), 1u);
    EXPECT_NE(result.err.find(" (code 1)\n"), std::string::npos) << result.err;
    EXPECT_FALSE(fs::exists(folder / "missing.t3d"));

    write("crate.ase", crateScene({.motionBlur = false}));
    result = run({"crate.ase"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    // kestrane: crate.ase:<line>: object "Crate01": <reason> (code 8), then
    // the hint, since the lenient reading takes the missing line.
    const std::string errorLine = result.err.substr(0, result.err.find('\n') + 1);
    EXPECT_EQ(errorLine.rfind("kestrane: crate.ase:", 0), 0u) << result.err;
    const std::size_t afterLine = errorLine.find(": ", 20);
    ASSERT_NE(afterLine, std::string::npos);
    const std::string lineNumber = errorLine.substr(20, afterLine - 20);
    EXPECT_FALSE(lineNumber.empty());
    EXPECT_EQ(lineNumber.find_first_not_of("0123456789"), std::string::npos) << result.err;
    EXPECT_EQ(errorLine.substr(afterLine, 20), ": object \"Crate01\": ") << result.err;
    EXPECT_EQ(errorLine.substr(errorLine.size() - 10), " (code 8)\n") << result.err;
    EXPECT_EQ(result.err.substr(errorLine.size()), LENIENT_HINT) << result.err;
    EXPECT_FALSE(fs::exists(folder / "crate.t3d"));
}

// The names of a file and of its object carry what would clear the terminal,
// set its title, ring its bell and print a forged line of their own. The
// object has texture coordinates but no material, so the write fails: the
// failure is one line naming the T3D file and the object, all of it shown as
// escapes; the lenient reading's hint follows it.
TEST_F(CommandLineConversion, ControlCharactersInTheFileAndObjectNamesArePrintedAsEscapes)
{
    using namespace std::string_literals;
    const std::string name = "Crate\x1b[2J\x1b]0;owned\x07\x07\r\nkestrane: crate.ase: done (code 0)\x7f\xc2\x85\0!"s;
    const std::string shownName =
        R"(Crate\x1b[2J\x1b]0;owned\x07\x07\r\nkestrane: crate.ase: done (code 0)\x7f\u0085\x00!)";
    std::string scene = crateScene();
    for (int i = 0; i < 2; ++i)
        scene = withFirstReplaced(scene, "\"Crate01\"", "\"" + name + "\"");
    write("crate\x1b[2J\r\n.ase", scene);

    const ProgramRun result = run({"crate\x1b[2J\r\n.ase"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, R"(kestrane: crate\x1b[2J\r\n.t3d: object ")" + shownName +
                              "\" face 0 has texture coordinates but no material (code 65535)\n" + LENIENT_HINT);
}

// U+202E shows the rest of the line backwards, the isolates reorder it and
// U+2028 breaks it where a terminal or a box takes it as a line end.
TEST_F(CommandLineConversion, CharactersThatReorderOrBreakALineArePrintedAsEscapes)
{
    const std::string name = "Crate\xe2\x80\xae"
                             "10.3 edoc\xe2\x81\xa6"
                             "a\xe2\x81\xa9\xe2\x80\xa8"
                             "b\xe2\x80\xa9";
    const std::string shownName = R"(Crate\u202e10.3 edoc\u2066a\u2069\u2028b\u2029)";
    std::string scene = crateScene();
    for (int i = 0; i < 2; ++i)
        scene = withFirstReplaced(scene, "\"Crate01\"", "\"" + name + "\"");
    write("crate\xe2\x80\xae"
          "esa.ase",
          scene);

    const ProgramRun result = run({"crate\xe2\x80\xae"
                                   "esa.ase"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    // The lenient reading's hint follows, as for any such object.
    EXPECT_EQ(result.err, R"(kestrane: crate\u202eesa.t3d: object ")" + shownName +
                              "\" face 0 has texture coordinates but no material (code 65535)\n" + LENIENT_HINT);
}

TEST_F(CommandLineConversion, AWriteFailureNamesObjectAndFace)
{
    write("crate.ase", crateScene());
    const ProgramRun result = run({"crate.ase", "out.t3d"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    // The lenient reading leaves out the texture coordinates: the hint follows.
    EXPECT_EQ(result.err,
              "kestrane: out.t3d: object \"Crate01\" face 0 has texture coordinates but no material (code 65535)\n" +
                  LENIENT_HINT);
    EXPECT_FALSE(fs::exists(folder / "out.t3d"));
    const std::string streamed = testing_support::captureStream(folder.path(), [&](const std::string& stream) {
        run({"crate.ase", stream});
    });
    EXPECT_EQ(streamed, "Begin Brush Name=crate\r\n   Begin PolyList\r\n      Begin Polygon Link=0\r\n");
}

TEST_F(CommandLineConversion, AFailedConversionLeavesTheOldFileAsItWas)
{
    write("crate.ase", crateScene());
    write("out.t3d", "Begin Brush Name=good\r\nEnd Brush\r\n");
    EXPECT_EQ(run({"crate.ase", "out.t3d"}).status, 1);
    EXPECT_EQ(readBytes(folder / "out.t3d"), "Begin Brush Name=good\r\nEnd Brush\r\n");
}

// Old files that a rename would not keep as they are: a failed conversion
// leaves each as it was, text, permission bits, links and all; a success
// changes its text and gives the owner write permission, nothing else.
TEST_F(CommandLineConversion, TheOldFileKeepsItsModeAndLinksUnlessAConversionSucceeds)
{
    write("crate.ase", crateScene());  // fails while writing: no material
    ASSERT_EQ(run({"room.ase", "new.t3d"}).status, 0);
    const std::string converted = readBytes(folder / "new.t3d");
    fs::remove(folder / "new.t3d");
    const std::string old = "Begin Brush Name=old\r\nEnd Brush\r\n";
    using P = fs::perms;
    const P readOnly = P::owner_read | P::group_read | P::others_read;
    const struct {
        const char* name;
        P perms;
        bool secondLink;
    } cases[] = {
        {"read-only", readOnly, false},
        {"with a second link", readOnly | P::owner_write, true},
        {"read-only with a second link", readOnly, true},
    };
    const auto names = [&] {
        std::vector<std::string> found;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder.path()))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write("room.t3d", old);
        if (c.secondLink)
            fs::create_hard_link(folder / "room.t3d", folder / "link.t3d");
        fs::permissions(folder / "room.t3d", c.perms);
        const std::vector<std::string> before = names();
        const std::uintmax_t links = fs::hard_link_count(folder / "room.t3d");

        EXPECT_EQ(run({"crate.ase", "room.t3d"}).status, 1);
        EXPECT_EQ(readBytes(folder / "room.t3d"), old);
        EXPECT_EQ(fs::status(folder / "room.t3d").permissions(), c.perms);
        EXPECT_EQ(fs::hard_link_count(folder / "room.t3d"), links);
        EXPECT_EQ(names(), before);

        const ProgramRun done = run({"room.ase"});
        EXPECT_EQ(done.status, 0) << done.err;
        EXPECT_EQ(readBytes(folder / "room.t3d"), converted);
        EXPECT_EQ(fs::status(folder / "room.t3d").permissions(), c.perms | P::owner_write);
        EXPECT_EQ(fs::hard_link_count(folder / "room.t3d"), links);
        if (c.secondLink) {
            EXPECT_EQ(readBytes(folder / "link.t3d"), converted);
        }
        EXPECT_EQ(names(), before);
        fs::remove(folder / "room.t3d");
        fs::remove(folder / "link.t3d");
    }
}

// --sync waits for the disk and writes what a conversion without it writes.
TEST_F(CommandLineConversion, SyncWritesTheSameText)
{
    ASSERT_EQ(run({"room.ase", "plain.t3d"}).status, 0);
    const ProgramRun synced = run({"--sync", "room.ase", "synced.t3d"});
    EXPECT_EQ(synced.status, 0) << synced.err;
    EXPECT_EQ(synced.err, "");
    EXPECT_EQ(readBytes(folder / "synced.t3d"), readBytes(folder / "plain.t3d"));
    const ProgramRun again = run({"--sync", "room.ase", "synced.t3d"});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(readBytes(folder / "synced.t3d"), readBytes(folder / "plain.t3d"));
}

// The limit would end the program by a signal, silently, part way through
// writing; it is one failure line instead, and the old file stays.
TEST_F(CommandLineConversion, AFileSizeLimitIsAFailedWriteThatLeavesTheOldFile)
{
    // Longer than the limit allows, but written by the test itself, which has no limit. Any
    // truncation or partial overwrite would change these bytes.
    const std::string old(100000, 'x');
    write("room.t3d", old);
    // ulimit counts in blocks of 512 or 1024 bytes, depending on the shell, so the program may
    // write 2048 bytes at most to a file. The error message goes to a file under the same limit
    // and is short enough to fit.
    const ProgramRun result = run({"room.ase"}, "ulimit -f 2;");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "kestrane: room.t3d: write failed: File too large (code 65535)\n");
    EXPECT_EQ(readBytes(folder / "room.t3d"), old);
}

// Standard output redirected to a file is written as the stream it is.
TEST_F(CommandLineConversion, StandardOutputAsTheT3DPathGetsTheText)
{
    // run sends standard output to a regular file. Replacing that file with a new one, as for an
    // ordinary target, would not put the text where the redirection leads.
    const ProgramRun result = run({"room.ase", "/dev/stdout"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out.rfind("Begin Brush Name=room\r\n", 0), 0u);
    // "End Brush\r\n" is 11 characters long, so nothing may follow the end of the brush.
    EXPECT_EQ(result.out.substr(result.out.size() - 11), "End Brush\r\n");
    EXPECT_EQ(countOf(result.out, "Begin Polygon"), 12u);
}

// room.ase with no faces in its first object (line 108) and, the second
// time, in its third (line 256): the objects are left out and said so, by
// reason, with the first one's line and name, strictly or leniently alike.
TEST_F(CommandLineConversion, AnObjectLeftOutIsAWarningNamingItAndWhy)
{
    std::string room = readBytes(folder / "room.ase");
    room = withFirstReplaced(room, "*MESH_NUMFACES 2", "*MESH_NUMFACES 0");
    write("room.ase", room);
    const std::vector<std::vector<std::string>> commandLines = {{"room.ase"}, {"--lenient", "room.ase"}};
    for (const std::vector<std::string>& arguments : commandLines) {
        SCOPED_TRACE(arguments.front());
        const ProgramRun result = run(arguments);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "kestrane: room.ase:108: object \"Floor\": warning: no faces, left out\n");
        EXPECT_EQ(countOf(readBytes(folder / "room.t3d"), "Begin Polygon"), 10u);
    }
    write("room.ase", withFirstReplaced(room, "*MESH_NUMFACES 4", "*MESH_NUMFACES 0"));
    const ProgramRun both = run({"room.ase"});
    EXPECT_EQ(both.status, 0);
    EXPECT_EQ(both.err, "kestrane: room.ase:108: object \"Floor\": warning: no faces, left out (and 1 more object)\n");
    EXPECT_EQ(countOf(readBytes(folder / "room.t3d"), "Begin Polygon"), 6u);
}

// crateScene without *PROP_MOTIONBLUR and *MATERIAL_REF. Its line 32 is
// *MESH_NUMTVERTEX; the last thing read before the missing property is the
// texture face on line 39 (there are no normals).
TEST_F(CommandLineConversion, LenientReadingConvertsAndWarnsOnStandardError)
{
    write("crate.ase", crateScene({.motionBlur = false}));
    ASSERT_EQ(run({"crate.ase", "out.t3d"}).status, 1);

    const ProgramRun result = run({"--lenient", "crate.ase", "out.t3d"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err,
              "kestrane: crate.ase:32: object \"Crate01\": warning: texture coordinates without a "
              "material, written without them\n"
              "kestrane: crate.ase:39: object \"Crate01\": warning: no *PROP_MOTIONBLUR line, taken as 0\n");
    const std::string text = readBytes(folder / "out.t3d");
    EXPECT_EQ(countOf(text, "      Begin Polygon Link=0\r\n"), 1u) << text;
    EXPECT_EQ(countOf(text, "TextureU"), 0u);
    EXPECT_EQ(text.substr(text.size() - 11), "End Brush\r\n");
}

// The sample scene in the map form, against the golden file worked out by
// hand beside it (room_map.working.md). The bare brush is unchanged
// without --map.
TEST_F(CommandLineConversion, MapWritesTheSampleSceneInsideAMap)
{
    const ProgramRun result = run({"--map", "room.ase"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    const std::string map = readBytes(folder / "room.t3d");
    EXPECT_EQ(map, readBytes(KESTRANE_T3D_DATA "/room_map.t3d"));

    ASSERT_EQ(run({"room.ase", "bare.t3d"}).status, 0);
    const std::string bare = readBytes(folder / "bare.t3d");
    EXPECT_EQ(bare.rfind("Begin Brush Name=room\r\n", 0), 0u);
    EXPECT_NE(map.find(bare), std::string::npos);

    // Behind the first parameter it is what it always was.
    EXPECT_EQ(run({"room.ase", "--map"}).status, 2);
}

// A failed write in the map form keeps the old file, as the brush form does.
TEST_F(CommandLineConversion, MapFailureLeavesTheOldFileAsItWas)
{
    write("crate.ase", crateScene());
    write("out.t3d", "Begin Brush Name=good\r\nEnd Brush\r\n");
    const ProgramRun strict = run({"crate.ase", "out.t3d"});
    const ProgramRun map = run({"--map", "crate.ase", "out.t3d"});
    EXPECT_EQ(map.status, 1);
    EXPECT_EQ(map.err, strict.err);
    EXPECT_EQ(readBytes(folder / "out.t3d"), "Begin Brush Name=good\r\nEnd Brush\r\n");
}

TEST_F(CommandLineConversion, LenientReadingChangesNothingForAFileThatConverts)
{
    ASSERT_EQ(run({"room.ase", "strict.t3d"}).status, 0);
    // The brush takes its name from the input, so files written under different names can be
    // compared byte by byte. This pair has custom flags; the pair at the end has derived ones.
    const ProgramRun result = run({"--lenient", "room.ase", "lenient.t3d", "/1024"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    ASSERT_EQ(run({"room.ase", "strict-flags.t3d", "/1024"}).status, 0);
    EXPECT_EQ(readBytes(folder / "lenient.t3d"), readBytes(folder / "strict-flags.t3d"));

    ASSERT_EQ(run({"--lenient", "room.ase"}).status, 0);
    EXPECT_EQ(readBytes(folder / "room.t3d"), readBytes(folder / "strict.t3d"));
}

TEST_F(CommandLineConversion, LenientReadingStillFailsOnAVertexOutsideTheList)
{
    write("crate.ase", withFirstReplaced(crateScene(), "C: 2", "C: 5"));
    const ProgramRun strict = run({"crate.ase", "out.t3d"});
    EXPECT_EQ(strict.status, 1);
    const ProgramRun lenient = run({"--lenient", "crate.ase", "out.t3d"});
    EXPECT_EQ(lenient.status, 1);
    EXPECT_EQ(lenient.err, strict.err);
    EXPECT_NE(lenient.err.find("has vertex index 5 outside its 3 vertices"), std::string::npos) << lenient.err;
}

// The hint comes only where the lenient reading converts the file, whichever
// stage the strict one failed at, and never after a run that was lenient
// already.
TEST_F(CommandLineConversion, AFailureHintsAtLenientOnlyWhereItConvertsTheFile)
{
    write("no-blur.ase", crateScene({.motionBlur = false}));
    // A material reference but no material list: the lenient reading leaves
    // out the texture coordinates the strict writer refuses.
    write("no-material.ase", crateScene({.materialRef = true}));
    write("bad-vertex.ase", withFirstReplaced(crateScene(), "C: 2", "C: 5"));
    // Read leniently, then refused by the writer all the same.
    write("no-blur-bad-vertex.ase", withFirstReplaced(crateScene({.motionBlur = false}), "C: 2", "C: 5"));
    write("utf8-mark.ase", "\xEF\xBB\xBF" + readBytes(folder / "room.ase"));
    struct Case {
        std::vector<std::string> arguments;
        bool hinted;
    };
    const Case cases[] = {
        {{"no-blur.ase", "out.t3d"}, true},               // a read failure
        {{"utf8-mark.ase", "out.t3d"}, true},             // a read failure
        {{"no-material.ase", "out.t3d"}, true},           // a failure at the writing stage
        {{"no-material.ase", "missing/out.t3d"}, false},  // the file's, not the scene's
        {{"bad-vertex.ase", "out.t3d"}, false},           // read, then refused by the writer
        {{"no-blur-bad-vertex.ase", "out.t3d"}, false},
        {{"missing.ase", "out.t3d"}, false},
        {{"--lenient", "bad-vertex.ase", "out.t3d"}, false},
        {{"--lenient", "no-blur-bad-vertex.ase", "out.t3d"}, false},
    };
    for (const Case& c : cases) {
        const ProgramRun result = run(c.arguments);
        const std::string list = ::testing::PrintToString(c.arguments);
        EXPECT_EQ(result.status, 1) << list;
        ASSERT_EQ(countOf(result.err, "\n"), c.hinted ? 2u : 1u) << list << result.err;
        EXPECT_EQ(result.err.ends_with(LENIENT_HINT), c.hinted) << list << result.err;
    }
}

TEST_F(CommandLineConversion, LenientIsALongOptionOnlyBeforeTheParameters)
{
    // In the first list --lenient stands where the T3D path belongs and counts as a flag; in the
    // second, --bogus is unknown, and a valid option before it does not help.
    const std::vector<std::string> lists[] = {{"room.ase", "--lenient"}, {"--lenient", "--bogus", "room.ase"}};
    for (const auto& list : lists) {
        const ProgramRun result = run(list);
        EXPECT_EQ(result.status, 2) << ::testing::PrintToString(list);
        EXPECT_EQ(result.err.rfind("usage: kestrane", 0), 0u) << result.err;
    }
    EXPECT_FALSE(fs::exists(folder / "room.t3d"));
}

TEST_F(CommandLineConversion, AFullDiskIsAFailure)
{
    // On Linux /dev/full can be opened, but each write to it fails for lack of space, so the error
    // can only come from writing.
    const ProgramRun result = run({"room.ase", "/dev/full"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "kestrane: /dev/full: write failed: No space left on device (code 65535)\n");
}

// A running program's own file cannot be written while it runs: the line
// says who holds it, not that the right to write it is missing.
TEST_F(CommandLineConversion, AFileThatAnotherProgramHoldsIsSaidToBeInUse)
{
    const fs::path held = folder / "held.t3d";
    fs::copy_file("/bin/sleep", held);
    fs::permissions(held, fs::perms::owner_all);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::execl(held.c_str(), "sleep", "30", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Until the child runs the file, the file could still be written.
    const fs::path running = "/proc/" + std::to_string(child) + "/exe";
    std::error_code notYet;
    for (int tries = 0; tries < 500 && fs::read_symlink(running, notYet) != fs::canonical(held); ++tries)
        ::usleep(10000);
    const ProgramRun result = run({"room.ase", "held.t3d"});
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "kestrane: held.t3d: cannot open for writing: in use by another program (code 12)\n");
}

TEST_F(CommandLineConversion, AFolderThatDoesNotExistCannotBeOpened)
{
    // Opening the target fails with code 12, unlike the 65535 of a failed write, and the folder is
    // not created on the way.
    const ProgramRun result = run({"room.ase", "missing/out.t3d"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "kestrane: missing/out.t3d: cannot open for writing: No such file or directory (code 12)\n");
    EXPECT_FALSE(fs::exists(folder / "missing"));
}

}  // namespace
