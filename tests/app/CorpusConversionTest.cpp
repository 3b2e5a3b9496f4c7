#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/StreamCapture.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TextFiles.h"
#include <gtest/gtest.h>

#include "app/UnattendedConversion.h"
#include "core/ase/TextEncoding.h"

namespace {

namespace fs = std::filesystem;

using testing_support::countOf;
using testing_support::readBytes;

// The *MESH_FACE tokens of an ASE text, read as UTF-8 whatever it was saved as.
std::size_t faceLines(const std::string& bytes)
{
    const std::optional<std::string> decoded = ASE::utf16AsUtf8(bytes);
    const std::string& text = decoded ? *decoded : bytes;
    std::size_t count = 0;
    for (const char* before : {" ", "\t"})
        for (const char* after : {" ", "\t"})
            count += countOf(text, std::string(before) + "*MESH_FACE" + after);
    return count;
}

CConvertorCommandLineInfo commandLine(const std::string& file, const fs::path& output, bool lenient, bool map)
{
    CConvertorCommandLineInfo info;
    info.m_strInputPath = std::string(KESTRANE_CORPUS) + "/" + file;
    info.m_strOutputPath = output.string();
    info.m_nParamCount = 2;
    info.m_bLenient = lenient;
    info.m_bMap = map;
    return info;
}

UnattendedReport convert(const std::string& file, const fs::path& output, bool lenient, bool map = false)
{
    CConvertorCommandLineInfo info = commandLine(file, output, lenient, map);
    return runUnattendedConversion(info);
}

// The first column of EXPECTED.tsv with whether the strict conversion
// succeeds.
std::vector<std::pair<std::string, bool>> corpusFiles()
{
    std::vector<std::pair<std::string, bool>> files;
    std::ifstream table(KESTRANE_CORPUS "/EXPECTED.tsv");
    std::string row;
    std::getline(table, row);
    while (std::getline(table, row)) {
        std::istringstream fields(row);
        std::string file, loadResult, writeResult;
        std::getline(fields, file, '\t');
        std::getline(fields, loadResult, '\t');
        std::getline(fields, writeResult, '\t');
        files.emplace_back(file, loadResult == "0" && writeResult == "0");
    }
    return files;
}

// What a conversion writes where its T3D path is a stream, which gets the
// complete lines of a failed conversion too; none where the tests make no
// stream (Windows).
std::optional<std::string> writtenToAStream(CConvertorCommandLineInfo info)
{
#if defined(_WIN32)
    static_cast<void>(info);
    return std::nullopt;
#else
    return testing_support::captureStream(fs::path(info.m_strOutputPath).parent_path(), [&](const std::string& stream) {
        info.m_strOutputPath = stream;
        runUnattendedConversion(info);
    });
#endif
}

// Every real file of the corpus converts the way its EXPECTED.tsv row says:
// file, load_result, write_result_cli, polygons_written ("-" where the load
// fails). A failed conversion leaves no file; the polygons written are the
// Begin Polygon lines it sends to a stream, complete or not.
TEST(CorpusConversion, EveryFileGivesItsExpectedResult)
{
    const testing_support::TemporaryFolder folder{"kestrane-corpus"};
    std::ifstream table(KESTRANE_CORPUS "/EXPECTED.tsv");
    ASSERT_TRUE(table) << KESTRANE_CORPUS;
    std::string row;
    std::getline(table, row);  // the heading
    int files = 0;
    while (std::getline(table, row)) {
        std::istringstream fields(row);
        std::string file, loadResult, writeResult, polygons;
        std::getline(fields, file, '\t');
        std::getline(fields, loadResult, '\t');
        std::getline(fields, writeResult, '\t');
        std::getline(fields, polygons, '\t');
        ++files;

        CConvertorCommandLineInfo info;
        info.m_strInputPath = std::string(KESTRANE_CORPUS) + "/" + file;
        info.m_strOutputPath = (folder / (file + ".t3d")).string();
        info.m_nParamCount = 2;
        const UnattendedReport outcome = runUnattendedConversion(info);
        ASSERT_TRUE(outcome.loadResult) << file;
        EXPECT_EQ(ASE::codeNumber(*outcome.loadResult), std::stoi(loadResult)) << file;
        if (loadResult != "0")
            continue;
        ASSERT_TRUE(outcome.writeResult) << file;
        EXPECT_EQ(T3D::codeNumber(*outcome.writeResult), std::stoi(writeResult)) << file << ": " << outcome.errorLine;
        std::string text = readBytes(info.m_strOutputPath);
        if (writeResult != "0") {
            EXPECT_FALSE(fs::exists(info.m_strOutputPath)) << file << ": a failed conversion left a file";
            const std::optional<std::string> streamed = writtenToAStream(info);
            if (!streamed)
                continue;
            text = *streamed;
        }
        EXPECT_EQ(countOf(text, "Begin Polygon"), std::stoul(polygons)) << file;
    }
    EXPECT_GT(files, 0);
}

// With --lenient every file of the corpus converts, one polygon per
// *MESH_FACE line, and those that convert strictly come out byte for byte
// the same.
TEST(CorpusConversion, EveryFileConvertsLenientlyAndStrictOnesUnchanged)
{
    const testing_support::TemporaryFolder folder{"kestrane-corpus-lenient"};
    const auto files = corpusFiles();
    ASSERT_FALSE(files.empty());
    for (const auto& [file, convertsStrictly] : files) {
        SCOPED_TRACE(file);
        const UnattendedReport lenient = convert(file, folder / "lenient.t3d", true);
        EXPECT_EQ(lenient.exitStatus, 0) << lenient.errorLine;
        const std::string written = readBytes(folder / "lenient.t3d");
        EXPECT_EQ(countOf(written, "      Begin Polygon "),
                  faceLines(readBytes(std::string(KESTRANE_CORPUS) + "/" + file)));
        EXPECT_EQ(written.substr(written.size() - 11), "End Brush\r\n");
        if (convertsStrictly) {
            ASSERT_EQ(convert(file, folder / "strict.t3d", false).exitStatus, 0);
            EXPECT_EQ(written, readBytes(folder / "strict.t3d"));
            EXPECT_TRUE(lenient.warningLines.empty());
        } else if (file.find("UTF16") == std::string::npos) {
            // Refused strictly for a missing line or texture coordinates
            // that cannot be written, not for its encoding.
            EXPECT_FALSE(lenient.warningLines.empty());
        }
    }
}

// The lines of the map form before and after the brush of a file whose name
// up to its first dot is already an object name: the model is named like
// the brush, the actor "Brush_" and the brush's name.
std::pair<std::string, std::string> mapLinesAround(const std::string& file)
{
    const std::string brush = file.substr(0, file.find('.'));
    EXPECT_EQ(brush.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_"),
              std::string::npos);
    return {"Begin Map\r\n"
            "Begin Actor Class=Brush Name=Brush_" +
                brush +
                "\r\n"
                "    CsgOper=CSG_Add\r\n"
                "    MainScale=(SheerAxis=SHEER_ZX)\r\n"
                "    PostScale=(SheerAxis=SHEER_ZX)\r\n"
                "    Level=LevelInfo'MyLevel.LevelInfo0'\r\n"
                "    Tag=\"Brush\"\r\n",
            "    Brush=Model'MyLevel." + brush + "'\r\n    Name=\"Brush_" + brush + "\"\r\nEnd Actor\r\nEnd Map\r\n"};
}

// In the map form every file of the corpus holds exactly its bare brush's
// lines, unindented, between the map's own lines. Where the strict write
// fails it fails as the brush form does: no file, the same message, and a
// stream gets the map's first lines and then the same brush lines.
TEST(CorpusConversion, EveryMapFormHoldsExactlyItsBareBrushLines)
{
    const testing_support::TemporaryFolder folder{"kestrane-corpus-map"};
    const auto files = corpusFiles();
    ASSERT_FALSE(files.empty());
    for (const auto& [file, convertsStrictly] : files) {
        SCOPED_TRACE(file);
        const auto [before, after] = mapLinesAround(file);
        ASSERT_EQ(convert(file, folder / "bare.t3d", true).exitStatus, 0);
        const UnattendedReport map = convert(file, folder / "map.t3d", true, true);
        ASSERT_EQ(map.exitStatus, 0) << map.errorLine;
        EXPECT_EQ(readBytes(folder / "map.t3d"), before + readBytes(folder / "bare.t3d") + after);

        fs::remove(folder / "map-strict.t3d");
        const UnattendedReport bareStrict = convert(file, folder / "bare-strict.t3d", false);
        const UnattendedReport mapStrict = convert(file, folder / "map-strict.t3d", false, true);
        EXPECT_EQ(mapStrict.exitStatus, bareStrict.exitStatus);
        EXPECT_EQ(mapStrict.loadResult, bareStrict.loadResult);
        EXPECT_EQ(mapStrict.writeResult, bareStrict.writeResult);
        if (convertsStrictly || bareStrict.writeResult != T3D::WRITE_UNEXPECTED)
            continue;
        EXPECT_FALSE(fs::exists(folder / "map-strict.t3d"));
        const std::optional<std::string> bareLines =
            writtenToAStream(commandLine(file, folder / "bare-strict.t3d", false, false));
        const std::optional<std::string> mapLines =
            writtenToAStream(commandLine(file, folder / "map-strict.t3d", false, true));
        if (bareLines && mapLines) {
            EXPECT_EQ(*mapLines, before + *bareLines);
        }
    }
}

// The UTF-16 copy gives the polygons of the 8-bit file; only the brush name,
// taken from the file name, differs.
TEST(CorpusConversion, TheUtf16CopyGivesThePolygonsOfThe8BitFile)
{
    const testing_support::TemporaryFolder folder{"kestrane-corpus-utf16"};
    ASSERT_EQ(convert("assimp__ThreeCubesGreen.ASE", folder / "8bit.t3d", false).exitStatus, 0);
    ASSERT_EQ(convert("assimp__ThreeCubesGreen_UTF16LE.ASE", folder / "utf16.t3d", true).exitStatus, 0);
    const std::string eightBit = readBytes(folder / "8bit.t3d");
    const std::string utf16 = readBytes(folder / "utf16.t3d");
    EXPECT_EQ(eightBit.substr(0, eightBit.find("\r\n")), "Begin Brush Name=assimp__ThreeCubesGreen");
    EXPECT_EQ(utf16.substr(0, utf16.find("\r\n")), "Begin Brush Name=assimp__ThreeCubesGreen_UTF16LE");
    EXPECT_EQ(utf16.substr(utf16.find("\r\n")), eightBit.substr(eightBit.find("\r\n")));
    EXPECT_EQ(countOf(utf16, "Begin Polygon"), 36u);
}

// The example of the README: 16 objects of the Cafu file lack the line, the
// first of them on line 170.
TEST(CorpusConversion, AWarningCountsTheOtherObjectsOfItsKind)
{
    const testing_support::TemporaryFolder folder{"kestrane-corpus-warning"};
    const UnattendedReport outcome = convert("Cafu__regal_dirt.ase", folder / "out.t3d", true);
    ASSERT_EQ(outcome.exitStatus, 0);
    ASSERT_FALSE(outcome.warningLines.empty());
    EXPECT_EQ(outcome.warningLines[0], "kestrane: " KESTRANE_CORPUS "/Cafu__regal_dirt.ase:170: object \"Mesh1\": "
                                       "warning: no *PROP_MOTIONBLUR line, taken as 0 (and 15 more objects)");
}

}  // namespace
