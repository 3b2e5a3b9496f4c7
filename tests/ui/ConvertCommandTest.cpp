/*
 * These tests drive the Convert command through the real main dialog and compare what it writes
 * and shows with the writer, the command line and fixed texts. A test writes an ASE file, stores
 * the options, queues one step for each dialog in the order the dialogs open, and then runs the
 * main dialog, which plays the steps. The steps only record what the dialogs show, so the checks
 * mostly come after the run. Message boxes are not steps: they gather in a list that grows over a
 * whole test, as the recorded results do. Two tests call the warnings text and the texture size
 * list directly, without a window.
 */
#if defined(_WIN32)
#include "platform/toolkit/win32/Win32.h"
#endif

#include "tests/ui/MainDialogTest.h"

#include "app/CConvertorCommandLineInfo.h"
#include "app/UnattendedConversion.h"
#include "core/ase/LoadCodes.h"
#include "core/base/MessageEscape.h"
#include "core/t3d/Writer.h"
#include "dialogs/resources/ResourceIds.h"
#include "dialogs/ui/ConvertCommand.h"
#include "platform/settings/SettingsStore.h"
#include "platform/toolkit/Cursors.h"
#include "platform/toolkit/MessageBox.h"
#include "tests/support/Options.h"
#include "tests/support/SceneFixture.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

using tk::testing::click;
using tk::testing::type;

using res::IDC_HEIGHT;
using res::IDC_WIDTH;

// The fixture scene with one material per bitmap name and one object per
// material, object i ("Box i") using material i, so that every entry of the
// size list shows in the T3D text. An empty name gives a material without a
// *MAP_DIFFUSE block.
testing_scenes::SceneText sceneWithBitmaps(const std::vector<std::string>& bitmaps)
{
    // The fixture scene supplies everything except materials and objects; both lists are emptied
    // so that an index below counts from 0.
    testing_scenes::SceneText scene = fixture::sceneText();
    scene.materials.clear();
    scene.objects.clear();
    // The index ties the two lists together: object i refers to material i, so both must gain
    // exactly one entry per round. With {"wall.tga", "floor.bmp"}, "Box 1" refers to material 1,
    // which uses floor.bmp.
    for (std::size_t i = 0; i < bitmaps.size(); ++i) {
        testing_scenes::MaterialText material = fixture::wallStone();
        if (bitmaps[i].empty())
            material.maps.clear();
        else
            testing_scenes::valueOf(material.maps.at(0).fields, "*BITMAP") = "\"" + bitmaps[i] + "\"";
        scene.materials.push_back(material);
        testing_scenes::ObjectText object = fixture::box01();
        // The quotes belong to the field's value, because the scene text holds it as it stands in
        // the file.
        object.name = "\"Box " + std::to_string(i) + "\"";
        object.materialRef = std::to_string(i);
        scene.objects.push_back(object);
    }
    return scene;
}

// Reads strictly, with the loader's defaults. A failed load is only noted, since a function that
// returns a value cannot use an ASSERT macro, so the caller goes on with whatever scene the result
// holds.
ASE::Scene loaded(const std::string& path)
{
    ASE::LoadResult result = ASE::loadScene(path);
    EXPECT_EQ(result.code(), ASE::LoadCode::LOAD_OK);
    // A member of a local object is not moved by a plain return, so without std::move the whole
    // scene would be copied.
    return std::move(result.scene);
}

// The five texts of one Results dialog, kept as shown, so the counts are compared as "12" and not
// as numbers. The order of the members is the order in which the tests fill them in braces. The
// defaulted comparison lets whole vectors be compared.
struct ResultsShown {
    std::string fileName, brushName, polygons, textures, warnings;
    friend bool operator==(const ResultsShown&, const ResultsShown&) = default;
};

// Adds to the main dialog's fixture the steps for Results and texture prompts and a record of what
// they saw. The record is never cleared within a test, so a test that runs the window several
// times finds all runs in it; the next test starts with a new fixture object.
class ConvertCommandTest : public MainDialogTest {
protected:
    // Stores the options the Advanced dialog would have left.
    static void storeOptions(const ConversionOptions& options) { SettingsStore::save(options); }

    // A step for the Results dialog: notes what it shows and closes it.
    std::function<void(tk::CDialog&)> noteResults()
    {
        // The step runs later, inside the nested dialog, and writes into the fixture through this.
        return [this](tk::CDialog& results) {
            EXPECT_EQ(results.GetWindowText(), "Results");
            // The order of the control numbers must follow the members of ResultsShown: file,
            // brush, polygons, textures, warnings.
            m_results.push_back({results.GetDlgItemText(1046), results.GetDlgItemText(1040),
                                 results.GetDlgItemText(1044), results.GetDlgItemText(1045),
                                 results.GetDlgItemText(1048)});
            // Convert returns to the main window's step only after this dialog is closed.
            click(results, tk::IDOK);
        };
    }

    // A step for a texture prompt: notes its caption and the size it
    // shows, types width x height and closes with OK, or with Escape.
    std::function<void(tk::CDialog&)> answerPrompt(const char* width, const char* height, bool escape = false)
    {
        // Only the pointers of width and height are captured, so the texts must still exist when
        // the step runs; string literals do.
        return [this, width, height, escape](tk::CDialog& prompt) {
            m_captions.push_back(prompt.GetWindowText());
            // Read before anything is typed, so it holds the size the dialog offered and not the
            // answer.
            m_promptShown.push_back(prompt.GetDlgItemText(IDC_WIDTH) + " x " + prompt.GetDlgItemText(IDC_HEIGHT));
            // The new size is typed even when Escape follows, so that a test can tell whether
            // typed but unconfirmed values are dropped.
            type(prompt, IDC_WIDTH, width);
            type(prompt, IDC_HEIGHT, height);
            if (escape)
                tk::testing::pressKey(prompt, IDC_WIDTH, tk::testing::Key::Escape);
            else
                click(prompt, tk::IDOK);
        };
    }

    // What T3D::writeFile gives for this scene and these sizes.
    std::string writtenDirectly(const std::string& asePath, const std::vector<TextureSize>& sizes,
                                PolyFlagSet customFlags = 0, bool deriveFlags = true)
    {
        // Each call overwrites the same file in the test's folder, so no test may use direct.t3d
        // as the output of a conversion. Because the same writer makes both files, a difference
        // points to the sizes or flags that the command passed on.
        const std::string path = pathOf("direct.t3d");
        EXPECT_EQ(T3D::writeFile(loaded(asePath), path, sizes, customFlags, deriveFlags).code(), T3D::WRITE_OK);
        return readFile(path);
    }

    // One conversion from the window: choose, convert, exit. The steps of
    // the dialogs that open on the way must be queued after this call.
    void queueConversion(const std::string& asePath, const std::string& t3dPath, int conversions = 1)
    {
        // The paths are captured by value because this step runs in runMainDialog, after this
        // function has returned.
        script.then([this, asePath, t3dPath, conversions](tk::CDialog& main) {
            chooseFiles(main, asePath, t3dPath);
            // Each click comes back only when the dialogs it opened are closed. With two
            // conversions, the queue therefore holds this step first, then the dialog steps of the
            // first conversion, then those of the second.
            for (int i = 0; i < conversions; ++i)
                click(main, IDC_CONVERT);
            // The cursor is read while the window is still open, after the last conversion, to
            // show that the wait cursor was taken back.
            m_cursorAfter = tk::currentCursor();
            // Closing the main dialog is what lets runMainDialog return.
            click(main, tk::IDCANCEL);
        });
    }

    // One entry per Results dialog, in the order in which they opened.
    std::vector<ResultsShown> m_results;
    std::vector<std::string> m_captions;
    // The size each prompt offered, as "width x height", in step with m_captions.
    std::vector<std::string> m_promptShown;
    // Starts as the wait cursor, so a check for the arrow fails if the main step never ran.
    tk::StandardCursor m_cursorAfter = tk::StandardCursor::IDC_WAIT;
};

// Converts the same scene twice per case, once from the window with stored options and once
// through the command line parser, and compares the two files byte for byte.
TEST_F(ConvertCommandTest, WritesTheSameFileAsTheCommandLine)
{
    const std::string asePath = writeFile("room.ase", readFile(KESTRANE_SOURCE_DIR "/examples/room.ase"));
    // Each case states one choice twice: as the options the window reads and as the arguments that
    // mean the same on the command line. The two must be changed together.
    struct Case {
        const char* what;
        ConversionOptions options;
        std::vector<const char*> longOptions;
        std::vector<const char*> flagArgument;
    };
    // These flags must name the same bit as the "/1024" of the second case, or the two files would
    // differ.
    const ConversionOptions custom = testing_support::customFlags(PF_AutoVPan);
    ConversionOptions map;
    map.map = true;
    const Case cases[] = {
        {"derived flags", ConversionOptions{}, {}, {}},
        {"custom flags", custom, {}, {"/1024"}},
        {"map", map, {"--map"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        storeOptions(c.options);
        const std::string windowPath = pathOf("window.t3d");
        queueConversion(asePath, windowPath);
        script.then(noteResults());
        runMainDialog();

        const std::string cliPath = pathOf("cli.t3d");
        // The program's name fills the first place, as in a real argument list. Long options come
        // before the two paths, and the flag number after them.
        std::vector<const char*> arguments{"kestrane"};
        arguments.insert(arguments.end(), c.longOptions.begin(), c.longOptions.end());
        arguments.insert(arguments.end(), {asePath.c_str(), cliPath.c_str()});
        arguments.insert(arguments.end(), c.flagArgument.begin(), c.flagArgument.end());
        CConvertorCommandLineInfo info;
        parseConvertorCommandLine(static_cast<int>(arguments.size()), const_cast<char**>(arguments.data()), info);
        // Stops here if the arguments were read as something other than a conversion, since the
        // run below would then compare nothing useful.
        ASSERT_EQ(info.getRunMode(), RunMode::Convert);
        ASSERT_EQ(runUnattendedConversion(info).exitStatus, 0);

        const std::string written = readFile(windowPath);
        // Two empty files would also be equal, so the text must contain at least one brush.
        EXPECT_NE(written.find("Begin Brush"), std::string::npos);
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the file begins with the map header. The answer must be yes exactly when the map
        // option is set.
        EXPECT_EQ(written.rfind("Begin Map\r\n", 0) == 0, c.options.map);
        EXPECT_EQ(written, readFile(cliPath));
        EXPECT_EQ(m_cursorAfter, tk::StandardCursor::IDC_ARROW);
    }
    // room.ase: objects of 2, 6 and 4 faces, two materials, none left out.
    const ResultsShown expected{"window.t3d", "room", "12", "2", "0"};
    // The results of the three runs have piled up, and neither flags nor map change what is
    // counted: 2 + 6 + 4 faces make 12 polygons each time.
    EXPECT_EQ(m_results, (std::vector<ResultsShown>{expected, expected, expected}));
    EXPECT_TRUE(prompts.boxes().empty());
}

// The brush is named by the file name up to its first dot, so room.old.ase gives "room", and the
// T3D name "out" is shown with its extension added.
TEST_F(ConvertCommandTest, ResultsNameTheT3dFileAndTheBrushAndCountWhatWasLeftOut)
{
    // The second object has no faces and is left out with a warning.
    testing_scenes::SceneText scene = sceneWithBitmaps({"wall.tga", "floor.bmp"});
    scene.objects.at(1).numFaces = "0";
    const std::string text = scene.text();
    // Only the second object has a face count of 0, so this finds the line the warning must name.
    // The line number is one more than the count of line breaks before this place.
    const std::size_t second = text.find("*MESH_NUMFACES 0");
    const std::string asePath = writeFile("room.old.ase", text);
    queueConversion(asePath, pathOf("out"));
    script.then(noteResults());
    runMainDialog();
    // The 2 polygons are the first object's. Both materials still count as textures, though the
    // object that used the second one is left out.
    EXPECT_EQ(m_results, (std::vector<ResultsShown>{{"out.t3d", "room", "2", "2", "1"}}));
    // The warning follows in a box of its own, as the command line says it.
    const auto line =
        std::to_string(1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(second), '\n'));
    ASSERT_EQ(prompts.boxes().size(), 1u);
    const auto& box = prompts.boxes().back();
    EXPECT_EQ(box.caption, "Conversion Warnings");
    EXPECT_EQ(box.type, tk::MB_OK | tk::MB_ICONINFORMATION);
    EXPECT_EQ(box.text, "The ASE file was converted with these warnings:\n\nroom.old.ase:" + line +
                            ": object \"Box 1\": warning: no faces, left out");
}

// The box after a conversion names what the reading substituted or left
// out and what the new T3D file lacks of the old one, as the command line's
// warning lines do; a warning of the T3D file alone is no substitution.
TEST(WarningsBox, ListsTheReadingsWarningsThenTheT3dFilesUnderOneMessage)
{
    ASE::LoadWarning substituted;
    substituted.line = 7;
    substituted.objectName = "Box01";
    substituted.text = "no *TM_POS line, taken as 0 0 0";
    ASE::LoadWarning leftOut = substituted;
    leftOut.kind = ASE::LoadWarning::Kind::NoFacesLeftOut;
    leftOut.text = "no faces, left out";
    // Warnings of the T3D file arrive with their path already in front and are shown as they are,
    // while those of the reading get the ASE file's name and line added.
    const std::string fileWarning = "/maps/room.t3d: warning: cannot set the permission bits: Operation not permitted";
    const std::string converted = "The ASE file was converted with these warnings:\n";
    const std::string accepted = "The ASE file was accepted with these substitutions:\n";
    const std::string substitutedLine = "room.ase:7: object \"Box01\": warning: no *TM_POS line, taken as 0 0 0";
    const std::string leftOutLine = "room.ase:7: object \"Box01\": warning: no faces, left out";
    struct Case {
        const char* what;
        std::vector<ASE::LoadWarning> warnings;
        std::vector<std::string> fileWarnings;
        std::string text;
        std::string caption;
    };
    // The milder heading about substitutions is used only if every warning is a substitution. One
    // object left out, or one warning of the T3D file, changes both the heading and the caption.
    // Groups are parted by an empty line, the reading's first.
    const Case cases[] = {
        {"none", {}, {}, "", ""},
        {"a substitution", {substituted}, {}, accepted + "\n" + substitutedLine, "Files of Other Exporters"},
        {"an object left out", {leftOut}, {}, converted + "\n" + leftOutLine, "Conversion Warnings"},
        {"the T3D file's alone", {}, {fileWarning}, converted + "\n" + fileWarning, "Conversion Warnings"},
        {"a substitution and the T3D file's",
         {substituted},
         {fileWarning},
         converted + "\n" + substitutedLine + "\n\n" + fileWarning,
         "Conversion Warnings"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WarningsBox box = warningsBox("room.ase", c.warnings, c.fileWarnings);
        EXPECT_EQ(box.text, c.text);
        // With nothing to show, the caption may be a null pointer, from which a string must not be
        // built, so it is compared as an empty text.
        EXPECT_EQ(box.caption ? std::string(box.caption) : std::string(), c.caption);
    }
}

TEST_F(ConvertCommandTest, ASceneWithoutMaterialsIsWrittenWithAnEmptySizeList)
{
    // Without materials the object has neither texture coordinates nor a
    // material reference.
    std::string text = fixture::edited("*MATERIAL_LIST {", "{");
    // The count is set to 0 because texture coordinates go with a material, and the object here
    // has none.
    text = fixture::edited(text, "*MESH_NUMTVERTEX 3", "*MESH_NUMTVERTEX 0");
    text = fixture::edited(text, "*MATERIAL_REF 0", "");
    const std::string asePath = writeFile("bare.ase", text);
    // Makes sure the edits really removed the materials; otherwise the test would run on an
    // ordinary scene.
    ASSERT_TRUE(loaded(asePath).materials.empty());
    const std::string t3dPath = pathOf("bare.t3d");
    queueConversion(asePath, t3dPath);
    script.then(noteResults());
    runMainDialog();
    // The object is still written with its 2 polygons, while the textures count drops to 0.
    EXPECT_EQ(m_results, (std::vector<ResultsShown>{{"bare.t3d", "bare", "2", "0", "0"}}));
    EXPECT_EQ(readFile(t3dPath), writtenDirectly(asePath, {}));
}

TEST_F(ConvertCommandTest, EveryLoadFailureHasItsMessageAndResetsTheWindow)
{
    const char* const anonymous = "Anonynous error.";
    // The text is what goes into the file, the code is what the strict loader must report for it,
    // and message and caption are what the window must show for that code.
    struct Case {
        const char* what;
        std::string text;
        int code;
        const char* message;
        const char* caption;
        bool lenientReads = false;  // the hint follows the message
    };
    // Where a block's keyword is taken away, its opening brace stays, so the braces of the file
    // still match. Each text is broken in one place only, so that one load code is the cause.
    const Case cases[] = {
        {"no texture vertices", fixture::edited("*MESH_TVERTLIST {", "{"), ASE::NO_TEXTURE_VERTICES,
         "The ASE file contains at least one object that does not have\ntexture vertices. Aborting conversion.",
         "Invalid ASE file"},
        {"no texture faces", fixture::edited("*MESH_TFACELIST {", "{"), ASE::NO_TEXTURE_FACES,
         "The ASE file contains at least one object that does not have\ntexture faces. Aborting conversion.",
         "Invalid ASE file"},
        {"invalid normals", fixture::edited("*MESH_FACENORMAL 1 0 0 -1", ""), ASE::INVALID_NORMALS,
         "The ASE file contains at least one object that does not have\nvalid mesh normals. Aborting conversion.",
         "Invalid ASE file"},
        {"no ASE header", "just some text\r\n", ASE::NOT_ASE_FILE,
         "The file does not appear to be a valid ASE file.\nAborting conversion.", "Invalid ASE file"},
        {"invalid vertex normals", fixture::edited("*MESH_VERTEXNORMAL 2 0 0 1", ""), ASE::INVALID_VERTEX_NORMALS,
         anonymous, "ASE Read Error"},
        {"no object properties", fixture::edited("*PROP_MOTIONBLUR 0", ""), ASE::NO_OBJECT_PROPERTIES, anonymous,
         "ASE Read Error", true},
        {"a missing keyword", fixture::edited("*NODE_NAME \"Box 01\"", ""), -1, anonymous, "ASE Read Error"},
        {"a file that is gone", "", ASE::codeNumber(ASE::LoadCode::LOAD_CANNOT_OPEN), anonymous, "ASE Read Error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string asePath = writeFile("broken.ase", c.text);
        const std::string t3dPath = pathOf("broken.t3d");
        // The case of the missing file is known by its code. Its file is written and then removed,
        // so the path is made in the same way as for the others.
        const bool gone = c.code == ASE::codeNumber(ASE::LoadCode::LOAD_CANNOT_OPEN);
        // For the other cases the text is first loaded directly, which proves that it fails with
        // the intended code before the window is asked about it.
        if (gone)
            std::filesystem::remove(asePath);
        else
            ASSERT_EQ(ASE::codeNumber(ASE::loadScene(asePath).code()), c.code);
        // "Re-Use files" is chosen, and the window is reset all the same.
        script.then([&](tk::CDialog& main) {
            if (gone) {
                prompts.answerNextFile(asePath);
                click(main, IDC_BROWSE_ASE);
                prompts.answerNextFile(t3dPath);
                click(main, IDC_BROWSE_T3D);
            } else {
                chooseFiles(main, asePath, t3dPath);
            }
            click(main, IDC_CONVERT);
            // Checked inside the step, while the dialog still exists.
            expectInitialFileControls(main);
            EXPECT_EQ(tk::currentCursor(), tk::StandardCursor::IDC_ARROW);
            click(main, tk::IDCANCEL);
        });
        // Boxes from earlier cases remain in the list, so each case looks for exactly one more and
        // then reads the last.
        const std::size_t boxesBefore = prompts.boxes().size();
        runMainDialog();
        ASSERT_EQ(prompts.boxes().size(), boxesBefore + 1);
        const auto& box = prompts.boxes().back();
        // The hint is joined by an empty line, and only where the case expects it.
        EXPECT_EQ(box.text, c.lenientReads ? std::string(c.message) + "\n\n" + lenientReadingHint() : c.message);
        EXPECT_EQ(box.caption, c.caption);
        EXPECT_EQ(box.type, tk::MB_OK | tk::MB_ICONWARNING);
        // The box for a load failure has no owner window, unlike the box for a failed write.
        EXPECT_FALSE(box.hasOwner);
        EXPECT_FALSE(std::filesystem::exists(t3dPath));
    }
}

// The fixture's object twice, both without *PROP_MOTIONBLUR, the second also
// without *TM_POS: refused strictly, converted with the box ticked, and the
// substitutions listed in one box after the Results, by the file's name.
TEST_F(ConvertCommandTest, AcceptingFilesOfOtherExportersConvertsAndListsTheSubstitutionsOnce)
{
    testing_scenes::SceneText twice = fixture::sceneText();
    // A reference into the object list: the push_back below may move the list's contents, so it
    // must not be used after that.
    testing_scenes::ObjectText& first = twice.objects.at(0);
    first.properties = testing_scenes::without(first.properties, "*PROP_MOTIONBLUR");
    // Copied after *PROP_MOTIONBLUR has been removed, so both objects lack it and only the second
    // also lacks *TM_POS.
    testing_scenes::ObjectText box02 = first;
    box02.name = "\"Box 02\"";
    box02.tm = testing_scenes::without(box02.tm, "*TM_POS");
    twice.objects.push_back(box02);
    const std::string scene = twice.text();
    const std::string asePath = writeFile("other.ase", scene);
    // The line of the first part at or after from, counted from 1.
    const auto lineOf = [&](const std::string& part, std::size_t from) {
        const auto at = static_cast<std::ptrdiff_t>(scene.find(part, from));
        return std::to_string(1 + std::count(scene.begin(), scene.begin() + at, '\n'));
    };
    // Both objects have a *TM_ROW2 line. Searching from the second object's name finds the right
    // one.
    const std::size_t second = scene.find("*NODE_NAME \"Box 02\"");

    ConversionOptions lenient;
    lenient.lenient = true;
    // The strict run must come first: it has to leave no T3D file, and the accepted run writes one
    // under the same name.
    for (const bool accept : {false, true}) {
        SCOPED_TRACE(accept ? "accepted" : "strict");
        storeOptions(accept ? lenient : ConversionOptions{});
        const std::string t3dPath = pathOf("other.t3d");
        queueConversion(asePath, t3dPath);
        // A refused file opens no Results dialog, so a step for it would be left over in the
        // strict run.
        if (accept)
            script.then(noteResults());
        const std::size_t boxesBefore = prompts.boxes().size();
        runMainDialog();
        ASSERT_EQ(prompts.boxes().size(), boxesBefore + 1);
        const auto& box = prompts.boxes().back();
        if (!accept) {
            EXPECT_EQ(box.text, std::string("Anonynous error.\n\n") + lenientReadingHint());
            EXPECT_FALSE(std::filesystem::exists(t3dPath));
            continue;
        }
        // Two objects of 2 faces give 4 polygons, and they share one material. Three values were
        // substituted, but the missing *PROP_MOTIONBLUR of both objects is one warning with "and 1
        // more object", so the count is 2.
        EXPECT_EQ(m_results, (std::vector<ResultsShown>{{"other.t3d", "other", "4", "1", "2"}}));
        EXPECT_EQ(box.caption, "Files of Other Exporters");
        EXPECT_EQ(box.type, tk::MB_OK | tk::MB_ICONINFORMATION);
        EXPECT_TRUE(box.hasOwner);
        // *TM_POS is searched from the end of *TM_ROW2 of Box 02; the
        // property from the last vertex normal of Box 01.
        EXPECT_EQ(box.text, "The ASE file was accepted with these substitutions:\n"
                            "\nother.ase:" +
                                lineOf("*MESH_VERTEXNORMAL 3", 0) +
                                ": object \"Box 01\": warning: no *PROP_MOTIONBLUR line, taken as 0 (and 1 more "
                                "object)"
                                "\n\nother.ase:" +
                                lineOf("*TM_ROW2", second) +
                                ": object \"Box 02\": warning: no *TM_POS line, taken as 0 0 0");
    }
}

// A file, its object and its bitmap named with control characters, read
// leniently with a prompt per texture: the names, the prompt's caption, the
// Results and the substitutions box show them as escapes; the box keeps its
// own line breaks. The files' names hold DEL, the one control character a
// Windows file name may hold.
TEST_F(ConvertCommandTest, ControlCharactersOfNamesShowAsEscapesInEveryDialog)
{
    testing_scenes::SceneText controlled = sceneWithBitmaps({"wall\x1b]0;owned\x07.tga"});
    testing_scenes::ObjectText& box = controlled.objects.at(0);
    // The name holds a line break, an escape byte and the two UTF-8 bytes of the control character
    // U+0085, so single bytes and a longer sequence are both tested.
    box.name = "\"Box\r\n\x1b[2J\xc2\x85\"";
    box.properties = testing_scenes::without(box.properties, "*PROP_MOTIONBLUR");
    const std::string scene = controlled.text();
    const std::string asePath = writeFile("hall\x7f.ase", scene);
    // The missing property is reported at the last vertex normal. Counting over the raw text also
    // counts line breaks inside the object's name.
    const auto warned = static_cast<std::ptrdiff_t>(scene.find("*MESH_VERTEXNORMAL 3"));
    const std::string warnedLine = std::to_string(1 + std::count(scene.begin(), scene.begin() + warned, '\n'));
    ConversionOptions options = testing_support::promptedSizes();
    options.lenient = true;
    storeOptions(options);

    // Filled by the step, because the dialog's controls can no longer be read after the run.
    std::vector<std::string> namesShown;
    script.then([&](tk::CDialog& main) {
        chooseFiles(main, asePath, pathOf("out\x7f.t3d"));
        namesShown = {main.GetDlgItemText(IDC_ASE_NAME), main.GetDlgItemText(IDC_T3D_NAME)};
        click(main, IDC_CONVERT);
        click(main, tk::IDCANCEL);
    });
    script.then(answerPrompt("64", "64"));
    script.then(noteResults());
    runMainDialog();

    // In these raw literals the backslash is an ordinary character, so the expected text is the
    // visible escape and not the control byte.
    EXPECT_EQ(namesShown, (std::vector<std::string>{R"(hall\x7f.ase)", R"(out\x7f.t3d)"}));
    // The prompt asks for the texture by its .pcx name, although the scene names a .tga file.
    EXPECT_EQ(m_captions, (std::vector<std::string>{R"(wall\x1b]0;owned\x07.pcx)"}));
    EXPECT_EQ(m_results, (std::vector<ResultsShown>{{R"(out\x7f.t3d)", R"(hall\x7f)", "2", "1", "1"}}));
    ASSERT_EQ(prompts.boxes().size(), 1u);
    EXPECT_EQ(prompts.boxes()[0].text,
              "The ASE file was accepted with these substitutions:\n\n"
              R"(hall\x7f.ase:)" +
                  warnedLine + R"(: object "Box\r\n\x1b[2J\u0085": warning: no *PROP_MOTIONBLUR line, taken as 0)");
}

TEST_F(ConvertCommandTest, PromptsOncePerDistinctBitmapAndReusesTheEarlierAnswer)
{
    // The first and third materials share wall.tga, so three materials lead to two questions.
    const std::string asePath = writeFile("prompt.ase", sceneWithBitmaps({"wall.tga", "floor.bmp", "wall.tga"}).text());
    ConversionOptions options = testing_support::promptedSizes();
    options.txWidth = 999;  // the custom size plays no part in prompt mode
    storeOptions(options);
    const std::string t3dPath = pathOf("prompt.t3d");
    queueConversion(asePath, t3dPath);
    script.then(answerPrompt("512", "128"));
    script.then(answerPrompt("64", "1024"));
    script.then(noteResults());
    runMainDialog();

    EXPECT_EQ(m_captions, (std::vector<std::string>{"wall.pcx", "floor.pcx"}));
    // The second prompt offers 512 x 128, the answer to the first, and not the initial 256 x 256.
    EXPECT_EQ(m_promptShown, (std::vector<std::string>{"256 x 256", "512 x 128"}));
    // The size list has one entry per material and not per bitmap, so the third entry repeats the
    // first.
    EXPECT_EQ(readFile(t3dPath), writtenDirectly(asePath, {{512, 128}, {64, 1024}, {512, 128}}));
}

// The first 128 bytes of a PCX picture of this size.
std::string pcxHeader(int width, int height)
{
    // The smallest corner stays at 0, so the largest coordinates are width - 1 and height - 1,
    // stored low byte first. A height of 1024 becomes 1023, which is the bytes 0xFF and 0x03.
    std::string header(128, '\0');
    header[0] = 10;
    header[8] = static_cast<char>((width - 1) & 0xFF);
    header[9] = static_cast<char>((width - 1) >> 8);
    header[10] = static_cast<char>((height - 1) & 0xFF);
    header[11] = static_cast<char>((height - 1) >> 8);
    return header;
}

TEST_F(ConvertCommandTest, NamesBeyondAsciiPassTheFileDialogsThePcxBrowseAndTheConversion)
{
    // Latin letters, a character beyond 16 bits and CJK, in folders and names.
    const std::string folder = pathOf("R\u00e4ume \u65e5\u672c");
    // The fixture's paths are UTF-8 text. They go through toPath because a path built from a plain
    // string is read in the system's own encoding, which on Windows need not be UTF-8.
    ASSERT_TRUE(std::filesystem::create_directory(utf8_path::toPath(folder)));
    const std::string aseName = "Z\u00fcrich \U0001F600.ase";
    const std::string asePath = writeFile(aseName, sceneWithBitmaps({"bild.bmp"}).text());
    const std::string t3dPath = folder + "/Z\u00fcrich.t3d";
    const std::string pcxName = "bild \U0001F600.pcx";
    const std::string pcxPath = folder + "/" + pcxName;
    // There is no picture data after the header, so the size in the prompt can come only from the
    // header.
    testing_support::writeBytes(utf8_path::toPath(pcxPath), pcxHeader(64, 1024));
    storeOptions(testing_support::promptedSizes());

    std::string aseShown, t3dShown, promptAfterBrowse;
    script.then([&](tk::CDialog& main) {
        chooseFiles(main, asePath, t3dPath);
        aseShown = main.GetDlgItemText(IDC_ASE_NAME);
        t3dShown = main.GetDlgItemText(IDC_T3D_NAME);
        click(main, IDC_CONVERT);
        click(main, tk::IDCANCEL);
    });
    script.then([&](tk::CDialog& prompt) {
        // The answer must be waiting before the click, since the click itself opens the file
        // dialog.
        prompts.answerNextFile(pcxPath);
        click(prompt, res::IDC_BROWSE_TEXTURE);
        // Browsing replaces the prompt's caption as well as its size, and both are read before OK
        // closes the prompt.
        promptAfterBrowse =
            prompt.GetWindowText() + " " + prompt.GetDlgItemText(IDC_WIDTH) + " x " + prompt.GetDlgItemText(IDC_HEIGHT);
        click(prompt, tk::IDOK);
    });
    script.then(noteResults());
    runMainDialog();

    EXPECT_EQ(aseShown, aseName);
    EXPECT_EQ(t3dShown, "Z\u00fcrich.t3d");
    EXPECT_EQ(promptAfterBrowse, pcxName + " 64 x 1024");
    // The text after << is evaluated only if the check fails, so the first box is never read from
    // an empty list.
    EXPECT_TRUE(prompts.boxes().empty()) << prompts.boxes()[0].text;
    ASSERT_EQ(m_results.size(), 1u);
    EXPECT_EQ(m_results[0].fileName, "Z\u00fcrich.t3d");
    EXPECT_EQ(readFile(t3dPath), writtenDirectly(asePath, {{64, 1024}}));
}

// The prompt dialog holds a last size that only OK changes. Escape makes the texture take that
// held size and leaves it as it was, also for the next conversion in the same window.
TEST_F(ConvertCommandTest, EscapeAtAPromptKeepsWhatTheDialogHeld)
{
    const std::string asePath = writeFile("prompt.ase", sceneWithBitmaps({"wall.tga", "floor.bmp"}).text());
    storeOptions(testing_support::promptedSizes());
    const std::string t3dPath = pathOf("prompt.t3d");
    // Two conversions of the same files under "Re-Use files": the dialog
    // keeps its last values between them.
    queueConversion(asePath, t3dPath, 2);
    script.then(answerPrompt("512", "128", true));
    script.then(answerPrompt("64", "96"));
    std::string firstConversion;
    // This step reads the T3D file before it closes the first Results dialog, because the second
    // conversion overwrites the same file. The file is already complete when the dialog opens.
    script.then([&, results = noteResults()](tk::CDialog& dialog) {
        firstConversion = readFile(t3dPath);
        results(dialog);
    });
    script.then(answerPrompt("1024", "2048", true));
    script.then(answerPrompt("128", "128", true));
    script.then(noteResults());
    runMainDialog();

    // The typed 512 x 128 was dropped, so the second prompt still offers 256 x 256. Its 64 x 96
    // was confirmed and is offered by both prompts of the second conversion.
    EXPECT_EQ(m_promptShown, (std::vector<std::string>{"256 x 256", "256 x 256", "64 x 96", "64 x 96"}));
    // The first prompt of the run was escaped while it held 256 x 256.
    EXPECT_EQ(firstConversion, writtenDirectly(asePath, {{256, 256}, {64, 96}}));
    // Both prompts were escaped, so neither 1024 x 2048 nor 128 x 128 was taken and each texture
    // got the held 64 x 96.
    EXPECT_EQ(readFile(t3dPath), writtenDirectly(asePath, {{64, 96}, {64, 96}}));
}

TEST_F(ConvertCommandTest, CustomSizeAppliesToEveryMaterialWithoutAPrompt)
{
    // The material in the middle has no bitmap and must get the custom size all the same.
    const std::string asePath = writeFile("custom.ase", sceneWithBitmaps({"wall.tga", "", "floor.bmp"}).text());
    storeOptions(testing_support::customSize(512, 128));
    const std::string t3dPath = pathOf("custom.t3d");
    queueConversion(asePath, t3dPath);
    script.then(noteResults());
    runMainDialog();
    EXPECT_EQ(readFile(t3dPath), writtenDirectly(asePath, {{512, 128}, {512, 128}, {512, 128}}));
    // Shows that the size really changes the written text; without this, the comparison above
    // could pass with any size.
    EXPECT_NE(readFile(t3dPath), writtenDirectly(asePath, {{256, 256}, {256, 256}, {256, 256}}));
}

TEST_F(ConvertCommandTest, AfterASuccessTheFilesAreReusedOrReset)
{
    const std::string asePath = writeFile("room.ase", std::string(fixture::SCENE));
    for (const bool reset : {false, true}) {
        SCOPED_TRACE(reset ? "Reset files" : "Re-Use files");
        ConversionOptions options;
        options.resetFiles = reset;
        storeOptions(options);
        // Capturing by reference is sound because the step runs within this round of the loop,
        // while reset is still alive.
        script.then([&](tk::CDialog& main) {
            chooseFiles(main, asePath, pathOf("out.t3d"));
            click(main, IDC_CONVERT);
            if (reset) {
                expectInitialFileControls(main);
                // The old paths are kept but a new ASE file does not bring
                // Convert back: a T3D file must be chosen again.
                prompts.answerNextFile(asePath);
                click(main, IDC_BROWSE_ASE);
                EXPECT_FALSE(main.IsWindowEnabled(IDC_CONVERT));
            } else {
                EXPECT_EQ(main.GetDlgItemText(IDC_ASE_NAME), "room.ase");
                EXPECT_EQ(main.GetDlgItemText(IDC_T3D_NAME), "out.t3d");
                EXPECT_TRUE(main.IsWindowEnabled(IDC_CONVERT));
                // The first output is removed, so the file found afterwards can only come from the
                // second conversion.
                std::filesystem::remove(pathOf("out.t3d"));
                click(main, IDC_CONVERT);
                EXPECT_TRUE(std::filesystem::exists(pathOf("out.t3d")));
            }
            click(main, tk::IDCANCEL);
        });
        script.then(noteResults());
        // "Re-Use files" converts twice and so opens a second Results dialog. The number of steps
        // must match the number of dialogs.
        if (!reset)
            script.then(noteResults());
        runMainDialog();
    }
}

TEST_F(ConvertCommandTest, AWriteFailureIsReportedOverTheWindowAndTheOptionStillApplies)
{
    const std::string asePath = writeFile("room.ase", std::string(fixture::SCENE));
    // The parent folder does not exist, so opening the file for writing fails with ENOENT.
    const std::string unwritable = pathOf("no-such-folder/out.t3d");
    for (const bool reset : {false, true}) {
        SCOPED_TRACE(reset ? "Reset files" : "Re-Use files");
        ConversionOptions options;
        options.resetFiles = reset;
        storeOptions(options);
        // Queued before the run, because the box opens while Convert is being handled.
        prompts.answerNextBox(tk::IDCANCEL);  // either button does the same
        script.then([&](tk::CDialog& main) {
            chooseFiles(main, asePath, unwritable);
            click(main, IDC_CONVERT);
            if (reset) {
                expectInitialFileControls(main);
            } else {
                EXPECT_EQ(main.GetDlgItemText(IDC_T3D_NAME), "out.t3d");
                EXPECT_TRUE(main.IsWindowEnabled(IDC_CONVERT));
            }
            click(main, tk::IDCANCEL);
        });
        const std::size_t boxesBefore = prompts.boxes().size();
        runMainDialog();  // no Results dialog: the script has no step for one
        ASSERT_EQ(prompts.boxes().size(), boxesBefore + 1);
        const auto& box = prompts.boxes().back();
        // The reason under the message, as the command line gives it, for
        // the path as the file dialog gave it.
        const std::string chosen = utf8_path::fromPath(utf8_path::toPath(unwritable).make_preferred());
        EXPECT_EQ(box.text, "Unable to perform conversion. The ASE file may not contain the required data.\n\n" +
                                escapeForMessage(chosen) + ": cannot open for writing: " + std::strerror(ENOENT) +
                                " (code 12)");
        EXPECT_EQ(box.caption, "Conversion Error");
        EXPECT_EQ(box.type, tk::MB_OKCANCEL);
        EXPECT_TRUE(box.hasOwner);
        EXPECT_EQ(box.ownerTitle, "Kestrane Convertor");
    }
}

// Holds a file as another program does while it lives: open without
// sharing on Windows; elsewhere, as the running program's own file (so the
// file is replaced by a copy of a program first).
class HeldByAnotherProgram {
public:
    explicit HeldByAnotherProgram(const std::string& path)
    {
#if defined(_WIN32)
        // A share mode of 0 refuses every other opening of the file until the handle is closed.
        // OPEN_ALWAYS creates the file if it is not there yet.
        m_handle = CreateFileW(utf8_path::toPath(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_ALWAYS, 0, nullptr);
        EXPECT_NE(m_handle, INVALID_HANDLE_VALUE);
#else
        std::filesystem::copy_file("/bin/sleep", path, std::filesystem::copy_options::overwrite_existing);
        // The copy needs the right to execute, or the child below could not start it.
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        // The child does nothing but start the copy, and it leaves through _exit if that fails, so
        // it never runs any of the test's own code or clean-up.
        m_child = ::fork();
        if (m_child == 0) {
            ::execl(path.c_str(), "sleep", "30", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Until the child has started the copy, this link still names the test program, and the
        // file is not yet held. Waiting for the link to change removes that race.
        const std::filesystem::path running = "/proc/" + std::to_string(m_child) + "/exe";
        // With an error code, a link that cannot be read yet gives an empty path and another try
        // instead of an exception. 500 tries of 10 ms limit the wait to about 5 seconds.
        std::error_code notYet;
        for (int tries = 0;
             tries < 500 && std::filesystem::read_symlink(running, notYet) != std::filesystem::canonical(path); ++tries)
            ::usleep(10000);
#endif
    }
    // The file must be free when this returns. Elsewhere than on Windows, waiting for the killed
    // child makes sure that it has ended and also collects it.
    ~HeldByAnotherProgram()
    {
#if defined(_WIN32)
        CloseHandle(m_handle);
#else
        ::kill(m_child, SIGKILL);
        ::waitpid(m_child, nullptr, 0);
#endif
    }
    // A copy would release the same handle or child a second time.
    HeldByAnotherProgram(const HeldByAnotherProgram&) = delete;
    HeldByAnotherProgram& operator=(const HeldByAnotherProgram&) = delete;

private:
#if defined(_WIN32)
    HANDLE m_handle = INVALID_HANDLE_VALUE;
#else
    pid_t m_child = -1;
#endif
};

// The box after a failed write keeps its message and gives the reason under
// it; where the lenient reading would convert the file, whichever stage
// failed, the hint follows.
TEST_F(ConvertCommandTest, AFailedWriteGivesItsReasonAndTheHintWhereTheLenientReadingConverts)
{
    const std::string message = "Unable to perform conversion. The ASE file may not contain the required data.";
    struct Case {
        const char* what;
        std::string text;
        bool held;
        std::string reason;  // after the T3D path
        bool hinted;
    };
    // Only the bad material reference gets the hint, because the lenient reading can repair it. A
    // file in use or a vertex that does not exist would fail in that reading too.
    const Case cases[] = {
        {"a material reference past the list", fixture::edited("*MATERIAL_REF 0", "*MATERIAL_REF 7"), false,
         ": object \"Box 01\" face 0 has material reference 7 but the scene has 1 materials (code 65535)", true},
        {"a file that another program holds", std::string(fixture::SCENE), true,
         ": cannot open for writing: in use by another program (code 12)", false},
        {"a vertex outside the list", fixture::edited("A: 0 B: 1 C: 2", "A: 0 B: 1 C: 9"), false,
         ": object \"Box 01\" face 0 has vertex index 9 outside its 4 vertices (code 65535)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string asePath = writeFile("scene.ase", c.text);
        const std::string t3dPath = pathOf("out.t3d");
        // An optional lets one case hold the file while the others do not, and lets go of it at a
        // chosen moment.
        std::optional<HeldByAnotherProgram> held;
        if (c.held)
            held.emplace(t3dPath);
        queueConversion(asePath, t3dPath);
        const std::size_t boxesBefore = prompts.boxes().size();
        runMainDialog();
        // Released before the checks, so that a failing ASSERT does not matter to it and the file
        // can be removed below, which Windows refuses while the handle is open.
        held.reset();
        ASSERT_EQ(prompts.boxes().size(), boxesBefore + 1);
        const auto& box = prompts.boxes().back();
        const std::string hint = c.hinted ? std::string("\n\n") + lenientReadingHint() : std::string();
        EXPECT_EQ(box.text, message + "\n\n" + escapeForMessage(t3dPath) + c.reason + hint);
        EXPECT_EQ(box.caption, "Conversion Error");
        // The held file is left on the disk, and the next case must not find it.
        std::filesystem::remove(t3dPath);
    }
}

#if !defined(_WIN32)
// The window never waits for a program to read a pipe: without a reader the
// conversion fails at once and says so (a wait would hang this test until
// its time-out); with one, the pipe gets the brush.
TEST_F(ConvertCommandTest, APipeThatNoProgramReadsFailsAtOnceAndOneThatIsReadGetsTheBrush)
{
    const std::string asePath = writeFile("room.ase", std::string(fixture::SCENE));
    const std::string pipePath = pathOf("pipe.t3d");
    // From here on the chosen T3D path is a pipe and not a regular file.
    ASSERT_EQ(::mkfifo(pipePath.c_str(), 0600), 0);
    queueConversion(asePath, pipePath);
    // No Results step is queued, because without a reader the conversion ends in the box.
    runMainDialog();
    ASSERT_EQ(prompts.boxes().size(), 1u);
    EXPECT_EQ(prompts.boxes().back().text,
              "Unable to perform conversion. The ASE file may not contain the required data.\n\n" +
                  escapeForMessage(pipePath) + ": cannot open for writing: no program reads it (code 12)");

    // The scene's brush is far smaller than what a pipe holds.
    const int reader = ::open(pipePath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // The reading end was opened without blocking, so it opens though nobody writes yet, and it
    // stays open during the second conversion as the reader the pipe needs.
    ASSERT_GE(reader, 0);
    queueConversion(asePath, pipePath);
    script.then(noteResults());
    runMainDialog();
    // Still the one box of the first run; the second run added none.
    EXPECT_EQ(prompts.boxes().size(), 1u);
    // The conversion is over by now, so the whole brush lies in the pipe, and one read into 65536
    // bytes takes it all.
    std::string received(1 << 16, '\0');
    const ssize_t got = ::read(reader, received.data(), received.size());
    ::close(reader);
    // Checked before the conversion to an unsigned size, where a result of -1 would become a huge
    // number.
    ASSERT_GT(got, 0);
    received.resize(static_cast<std::size_t>(got));
    EXPECT_EQ(received, writtenDirectly(asePath, {{256, 256}}));
}
#endif

TEST_F(ConvertCommandTest, AT3dFileThatIsTheAseFileIsRefusedAndTheSceneKept)
{
    // The overwrite question of the T3D file dialog has been answered with
    // yes already when Convert is pressed. In prompt mode a read scene would
    // ask for the size of its texture.
    storeOptions(testing_support::promptedSizes());
    const std::string scene(fixture::SCENE);
    const std::string asePath = writeFile("room.ase", scene);
    // A hard link is a second name for the same file, so comparing the paths as text would not
    // notice it.
    std::filesystem::create_hard_link(asePath, pathOf("hard.ase"));
    struct Case {
        const char* what;
        std::string t3dPath;
    };
    std::vector<Case> cases = {
        {"the same path", asePath},
        {"a hard link to it", pathOf("hard.ase")},
    };
    // Windows lets only privileged users make symbolic links.
    std::error_code noSymbolicLinks;
    // The form with an error code does not throw where links are not allowed; the case is then
    // left out.
    std::filesystem::create_symlink(asePath, pathOf("link.ase"), noSymbolicLinks);
#if !defined(_WIN32)
    // Elsewhere the link must succeed, so that its case cannot be skipped unnoticed.
    ASSERT_FALSE(noSymbolicLinks);
#endif
    if (!noSymbolicLinks)
        cases.push_back({"a symbolic link to it", pathOf("link.ase")});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Answered with OK, and the file is still not overwritten: the box only reports the
        // refusal.
        prompts.answerNextBox(tk::IDOK);
        script.then([&](tk::CDialog& main) {
            chooseFiles(main, asePath, c.t3dPath);
            click(main, IDC_CONVERT);
            // "Re-Use files": the choice stays, so another T3D file can be picked.
            EXPECT_TRUE(main.IsWindowEnabled(IDC_CONVERT));
            EXPECT_EQ(tk::currentCursor(), tk::StandardCursor::IDC_ARROW);
            click(main, tk::IDCANCEL);
        });
        const std::size_t boxesBefore = prompts.boxes().size();
        runMainDialog();  // no texture prompt and no Results dialog
        ASSERT_EQ(prompts.boxes().size(), boxesBefore + 1);
        const auto& box = prompts.boxes().back();
        EXPECT_EQ(box.text, "The T3D file is the ASE file itself; converting would destroy the scene.\nPlease choose "
                            "another T3D file.");
        EXPECT_EQ(box.caption, "Conversion Error");
        EXPECT_EQ(box.type, tk::MB_OKCANCEL);
        EXPECT_TRUE(box.hasOwner);
        // The scene is compared after each case, since a single wrong write would destroy the
        // input of the next.
        EXPECT_EQ(readFile(asePath), scene);
    }
}

TEST_F(ConvertCommandTest, OptionsChangedInAdvancedApplyToTheNextConversion)
{
    const std::string asePath = writeFile("room.ase", sceneWithBitmaps({"wall.tga"}).text());
    const std::string t3dPath = pathOf("out.t3d");
    // Advanced is closed before Convert is pressed, so the conversion must take the options just
    // confirmed and not those the window started with.
    script.then([&](tk::CDialog& main) {
        chooseFiles(main, asePath, t3dPath);
        click(main, IDC_ADVANCED);
        click(main, IDC_CONVERT);
        click(main, tk::IDCANCEL);
    });
    script.then([](tk::CDialog& advanced) {
        click(advanced, 1056);  // Use Custom Flags
        click(advanced, 1018);  // PF_TwoSided
        click(advanced, 1059);  // Use Custom Size
        // Control 1061 takes the width and 1060 the height, which gives the 1024 x 64 expected
        // below.
        advanced.SetDlgItemText(1061, "1024");
        advanced.SetDlgItemText(1060, "64");
        click(advanced, tk::IDOK);
    });
    script.then(noteResults());
    runMainDialog();
    // The last argument turns derived flags off, so the file carries the one flag chosen in the
    // dialog.
    EXPECT_EQ(readFile(t3dPath), writtenDirectly(asePath, {{1024, 64}}, PF_TwoSided, false));
}

// The list builder on its own, for what the window cannot show apart.
TEST(TextureSizeList, FollowsTheModeAndAsksOncePerDistinctBitmap)
{
    const auto material = [](const char* bitmap, std::uint32_t flags) {
        ASE::Material m;
        m.bitmap = bitmap;
        m.flags = flags;
        return m;
    };
    // A material counts as textured only with both flags; the third material below has just one of
    // them.
    constexpr std::uint32_t textured = ASE::MAT_MAP_DIFFUSE | ASE::MAT_BITMAP;
    const ASE::MaterialList materials{
        material("my.wall.tga", textured),
        material("stone", textured),
        material("plain.tga", ASE::MAT_MAP_DIFFUSE),  // no *BITMAP read
        material("NO_BITMAP", textured),              // named so in the file
        material("plain.tga", textured),              // nearest earlier: the untextured one
        material("stone", ASE::MAT_NAME),             // untextured, asked nothing
        material("my.wall.tga", textured),
    };
    // Every mode carries the custom size 512 x 128, so a mode that should ignore it would show it
    // by mistake in the list.
    const auto mode = [](std::int32_t txOpt) {
        return testing_support::customSize(512, 128, static_cast<TextureSizeMode>(txOpt));
    };
    struct Case {
        const char* what;
        ConversionOptions options;
        std::vector<std::string> captions;
        std::vector<TextureSize> sizes;
    };
    // The two answers differ from each other and from the fixed sizes, so each entry of the list
    // shows where it came from.
    const TextureSize a{256, 256}, c{512, 128};
    const TextureSize first{100, 200}, second{300, 400};
    // In prompt mode materials 0 and 1 are asked and get 100 x 200 and 300 x 400. Materials 2, 3
    // and 5 get 256 x 256 without a question, material 4 takes over that size from material 2,
    // which has the same bitmap name, and material 6 reuses the answer of material 0. The caption
    // cuts my.wall.tga at its first dot.
    const Case cases[] = {
        {"assume 256 x 256", mode(TxAssume256), {}, {a, a, a, a, a, a, a}},
        {"custom size", mode(TxCustom), {}, {c, c, c, c, c, c, c}},
        {"an unknown mode counts as custom", mode(7), {}, {c, c, c, c, c, c, c}},
        {"prompt", mode(TxPrompt), {"my.pcx", "stone.pcx"}, {first, second, a, a, a, a, first}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        std::vector<std::string> captions;
        const std::vector<TextureSize> answers{first, second};
        const auto sizes =
            buildTextureSizeList(materials, textureSizePolicy(each.options, [&](const std::string& caption) {
                                     captions.push_back(caption);
                                     // The caption was added just before, so the first question
                                     // takes answer 0. A third question would make at() throw and
                                     // so fail the test.
                                     return answers.at(captions.size() - 1);
                                 }));
        EXPECT_EQ(captions, each.captions);
        EXPECT_EQ(sizes, each.sizes);
    }
    const auto unexpectedPrompt = [](const std::string& caption) {
        ADD_FAILURE() << "asked for " << caption;
        return TextureSize{};
    };
    // With no materials there is nothing to ask, so the list is empty even in prompt mode, and the
    // callback reports a failure if it is called.
    EXPECT_TRUE(buildTextureSizeList({}, textureSizePolicy(mode(TxPrompt), unexpectedPrompt)).empty());
}

}  // namespace
