#include "core/convert/Conversion.h"
#include "bench/SceneGenerator.h"
#include "core/ase/LoadCodes.h"
#include "core/base/FastPaths.h"
#include "core/base/SideBySide.h"
#include "core/t3d/WriteCodes.h"
#include "core/t3d/Writer.h"
#include "tests/support/FolderContent.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TextFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

using testing_support::readBytes;

class Conversion : public ::testing::Test {
protected:
    // The stream is a temporary, so the file is closed and complete when the statement ends.
    // Binary mode keeps the line ends as they are, which the later comparison of bytes relies on.
    Conversion() { std::ofstream(asePath, std::ios::binary) << fixture::SCENE; }

    // A request whose prompt counts its questions and answers 64 x 32.
    ConversionRequest requestTo(const std::string& t3dPath)
    {
        ConversionRequest request;
        request.asePath = asePath;
        request.t3dPath = t3dPath;
        // The prompt holds a pointer to this fixture, so a request must not outlive the test that
        // made it.
        request.textureSizes = TextureSizePolicy::askPerBitmap([this](const std::string& caption) {
            captions.push_back(caption);
            return TextureSize{64, 32};
        });
        return request;
    }

    // Large enough to be read on several threads, and so written while read.
    static std::string largeScene()
    {
        Bench::SceneRecipe recipe;
        recipe.maxGridSide = 5;
        recipe.targetBytes = 3'000'000;
        return Bench::generateSceneText(recipe);
    }

    // Must stay declared before the two paths: members are initialised in this order and the paths
    // are built from it.
    testing_support::TemporaryFolder folder{"kestrane-conversion"};
    const std::string asePath = (folder / "room.ase").string();
    const std::string t3dPath = (folder / "room.t3d").string();
    std::vector<std::string> captions;
};

TEST_F(Conversion, ASuccessSummarisesTheSceneAndAsksThroughThePolicy)
{
    const ConversionResult result = runConversion(requestTo(t3dPath));
    EXPECT_EQ(result.status, ConversionStatus::Converted);
    EXPECT_EQ(result.loadResult, ASE::LoadCode::LOAD_OK);
    EXPECT_EQ(result.writeResult, T3D::WRITE_OK);
    EXPECT_EQ(result.failureText, "");
    // The fixture: one object of two faces, one material on brick.bmp.
    EXPECT_EQ(result.sceneName, "room.ase");
    EXPECT_EQ(result.polygonCount, 2);
    EXPECT_EQ(result.textureCount, 1);
    EXPECT_EQ(result.skippedObjects, 0);
    EXPECT_EQ(captions, std::vector<std::string>{"brick.pcx"});
    EXPECT_NE(readBytes(t3dPath).find("Begin Brush"), std::string::npos);
}

TEST_F(Conversion, EachFailureStopsAtItsStepAndSaysWhere)
{
    const std::string link = (folder / "link.t3d").string();
#if defined(_WIN32)
    // A symbolic link needs rights a Windows user seldom has; a hard link is
    // the other name of a file anyone can make there.
    std::filesystem::create_hard_link(asePath, link);
#else
    std::filesystem::create_symlink(asePath, link);
#endif
    const std::string unwritable = (folder / "no-such-folder" / "out.t3d").string();
    struct Case {
        const char* what;
        std::string aseText;
        std::string t3dPath;
        ConversionStatus status;
        std::optional<ASE::LoadCode> loadResult;
        std::optional<T3D::WriteCode> writeResult;
        std::string textStart, textPart, textEnd;  // of the failure text
        bool asked;
    };
    const std::string scene(fixture::SCENE);
    const Case cases[] = {
        {"the T3D file is the ASE file", scene, link, ConversionStatus::SameFile, std::nullopt, std::nullopt,
         link + ": ", "the T3D file is the ASE file itself", "; nothing was read or written", false},
        {"a failed load", fixture::edited("*PROP_MOTIONBLUR 0", ""), t3dPath, ConversionStatus::LoadFailed,
         ASE::LoadCode::NO_OBJECT_PROPERTIES, std::nullopt, asePath + ":", ": object \"Box 01\": ", " (code 8)", false},
        {"a failed write", scene, unwritable, ConversionStatus::WriteFailed, ASE::LoadCode::LOAD_OK,
         T3D::WRITE_CANNOT_OPEN, unwritable + ": ", "", " (code 12)", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(asePath, std::ios::binary) << c.aseText;
        captions.clear();
        const ConversionResult result = runConversion(requestTo(c.t3dPath));
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.loadResult, c.loadResult);
        EXPECT_EQ(result.writeResult, c.writeResult);
        const std::string& text = result.failureText;
        EXPECT_TRUE(text.starts_with(c.textStart)) << text;
        EXPECT_NE(text.find(c.textPart), std::string::npos) << text;
        EXPECT_TRUE(text.ends_with(c.textEnd)) << text;
        EXPECT_EQ(!captions.empty(), c.asked);
        EXPECT_EQ(readBytes(asePath), c.aseText);
        EXPECT_FALSE(std::filesystem::exists(t3dPath));
    }
}

// Each name is the object's *NODE_NAME; the scene has no *MATERIAL_REF, so
// its textured faces fail the write. The name goes into the failure line and
// a warning line shown, never sent: one line that a terminal cannot act on.
TEST_F(Conversion, ControlCharactersOfANameAreEscapedInTheFailureAndWarningLines)
{
    using namespace std::string_literals;
    struct Case {
        const char* what;
        std::string name;
        std::string shown;
    };
    // The expected texts are raw strings, so their backslashes are real characters. Literals are
    // split where a hex escape would otherwise take in the B of "Box" as another digit, and the
    // name with a NUL needs the s suffix, as a plain literal would end there.
    const Case cases[] = {
        {"an ordinary name", "Box 01", "Box 01"},
        {"clear screen", "Box\x1b[2J", R"(Box\x1b[2J)"},
        {"window title",
         "\x1b]0;owned\x07"
         "Box",
         R"(\x1b]0;owned\x07Box)"},
        {"bell", "Box\x07", R"(Box\x07)"},
        {"a forged line", "Box\r\nkestrane: room.ase: converted (code 0)",
         R"(Box\r\nkestrane: room.ase: converted (code 0))"},
        {"NUL", "Bo\0x"s, R"(Bo\x00x)"},
        {"DEL", "Box\x7f", R"(Box\x7f)"},
        {"next line, C1", "Box\xc2\x85", R"(Box\u0085)"},
    };
    const std::string withoutMaterial = fixture::edited("*MATERIAL_REF 0", "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The name stands in both *NODE_NAME lines and is replaced in both. Line ends inside the
        // quotes belong to the name, so the forged line reaches the message as part of it.
        std::ofstream(asePath, std::ios::binary) << fixture::edited(withoutMaterial, "Box 01", c.name);
        const ConversionResult result = runConversion(requestTo(t3dPath));
        EXPECT_EQ(result.status, ConversionStatus::WriteFailed);
        EXPECT_EQ(result.failureText,
                  t3dPath + ": object \"" + c.shown + "\" face 0 has texture coordinates but no material (code 65535)");

        // Built by hand, since this scene gives no such warning; the point is that warningText
        // escapes the name just as the failure text does.
        ASE::LoadWarning warning;
        warning.line = 7;
        warning.objectName = c.name;
        warning.text = "no *TM_POS line, taken as 0 0 0";
        EXPECT_EQ(warningText("room.ase", warning),
                  "room.ase:7: object \"" + c.shown + "\": warning: no *TM_POS line, taken as 0 0 0");
    }
}

TEST_F(Conversion, AnExceptionFromThePromptEndsTheRunAsUnexpected)
{
    ConversionRequest request = requestTo(t3dPath);
    // The return type has to be written out: the body only throws, so it would be deduced as void.
    request.textureSizes =
        TextureSizePolicy::askPerBitmap([](const std::string&) -> TextureSize { throw std::runtime_error("closed"); });
    const ConversionResult result = runConversion(request);
    EXPECT_EQ(result.status, ConversionStatus::Unexpected);
    // The exception comes before the write has a result. The message names the ASE file and does
    // not repeat the exception's own text.
    EXPECT_EQ(result.writeResult, std::nullopt);
    EXPECT_EQ(result.failureText, asePath + ": unexpected failure during the conversion");
    EXPECT_FALSE(std::filesystem::exists(t3dPath));
}

// A scene large enough to be read on several threads is written while it is
// read, into a new file beside the T3D file. Whatever goes wrong, and
// wherever, gives what a write after the load gives: a failure in an object
// read after the first objects were written, and a failed lookup in one of
// those, leave the old file as it was and nothing beside it; the load's
// failure comes first.
TEST_F(Conversion, ALargeSceneWrittenWhileItIsReadFailsAndSucceedsAsWrittenAfterTheLoad)
{
    const std::string whole = largeScene();
    const std::size_t lastObject = whole.rfind("*GEOMOBJECT");
    const std::size_t vertexLine = whole.find("\t*MESH_VERTEX    2", lastObject);
    const std::size_t firstReference = whole.find("*MATERIAL_REF ", whole.find("*GEOMOBJECT"));
    ASSERT_NE(vertexLine, std::string::npos);
    ASSERT_NE(firstReference, std::string::npos);
    const auto withoutLastObjectsVertex2 = [&](std::string text) {
        const std::size_t from = text.rfind('\n', text.find("\t*MESH_VERTEX    2", text.rfind("*GEOMOBJECT"))) + 1;
        return text.erase(from, text.find('\n', from) + 1 - from);
    };
    const auto withFirstReferencePastTheMaterials = [&](std::string text) {
        return text.insert(firstReference + std::string_view("*MATERIAL_REF ").size(), "99");
    };
    struct Case {
        const char* what;
        std::string text;
        ConversionStatus status;
        std::optional<ASE::LoadCode> loadResult;
        std::optional<T3D::WriteCode> writeResult;
        bool map = false;
    };
    const auto vertexLineMissing = static_cast<ASE::LoadCode>(-(5 + 2));
    const Case cases[] = {
        {"the last object fails to load", withoutLastObjectsVertex2(whole), ConversionStatus::LoadFailed,
         vertexLineMissing, std::nullopt},
        {"the first object fails to write, the last to load",
         withoutLastObjectsVertex2(withFirstReferencePastTheMaterials(whole)), ConversionStatus::LoadFailed,
         vertexLineMissing, std::nullopt},
        {"the first object fails to write", withFirstReferencePastTheMaterials(whole), ConversionStatus::WriteFailed,
         ASE::LoadCode::LOAD_OK, T3D::WRITE_UNEXPECTED},
        {"all is well", whole, ConversionStatus::Converted, ASE::LoadCode::LOAD_OK, T3D::WRITE_OK},
        {"all is well, in the map form", whole, ConversionStatus::Converted, ASE::LoadCode::LOAD_OK, T3D::WRITE_OK,
         true},
    };
    for (const Case& c : cases) {
        testing_support::writeBytes(asePath, c.text);
        testing_support::writeBytes(t3dPath, "the old text\r\n");
        ConversionRequest request = requestTo(t3dPath);
        request.textureSizes = TextureSizePolicy::fixed({64, 64});
        request.map = c.map;
        request.workers = std::max(workerCount(), 2u);  // read ahead on a machine of one core too
        const auto before = testing_support::folderContent(folder);
        const ConversionResult result = runConversion(request);
        EXPECT_EQ(result.status, c.status) << c.what;
        EXPECT_EQ(result.loadResult, c.loadResult) << c.what;
        EXPECT_EQ(result.writeResult, c.writeResult) << c.what;

        // What the same scene gives written after its load, into a file
        // of its own.
        const ASE::LoadResult loaded = ASE::loadScene(asePath);
        const ASE::Scene& scene = loaded.scene;
        const std::string afterTheLoad = (folder.path() / "after-the-load.t3d").string();
        T3D::FileHandling handling;
        handling.form = c.map ? T3D::FileForm::Map : T3D::FileForm::Brush;
        const T3D::WriteResult written =
            loaded.failure ? T3D::WriteResult{}
                           : T3D::writeFile(scene, afterTheLoad,
                                            std::vector<TextureSize>(scene.materials.size(), TextureSize{64, 64}),
                                            request.customFlags, request.deriveFlags, handling);
        // Not printed when they differ: megabytes of scene and brush.
        if (c.status == ConversionStatus::Converted) {
            EXPECT_TRUE(readBytes(t3dPath) == readBytes(afterTheLoad)) << c.what;
        } else {
            EXPECT_TRUE(testing_support::folderContent(folder) == before) << c.what << ": the old file, nothing beside";
        }
        if (c.status == ConversionStatus::WriteFailed) {
            ASSERT_TRUE(written.failure) << c.what;
            const T3D::WriteFailure& failure = *written.failure;
            EXPECT_EQ(result.failureText, t3dPath + ": object \"" + failure.objectName + "\" face 0 " + failure.reason +
                                              " (code " + std::to_string(T3D::codeNumber(failure.code)) + ")")
                << c.what;
        }
        std::filesystem::remove(afterTheLoad);
    }
}

// Hands what it is given on to another sink, counting the takes and
// noting a drop.
class ForwardingSink : public ASE::ObjectSink {
public:
    explicit ForwardingSink(ASE::ObjectSink& to) : to_(to) {}

    void take(const ASE::Scene& scene, const std::vector<const ASE::GeomObject*>& objects) noexcept override
    {
        ++takes;
        to_.take(scene, objects);
    }
    void drop() noexcept override
    {
        dropped = true;
        to_.drop();
    }

    int takes = 0;
    bool dropped = false;

private:
    ASE::ObjectSink& to_;
};

// Objects are handed over only when a large mapped file is read ahead: on
// the fast paths, but for Windows, where it is read into memory first.
#if defined(_WIN32)
constexpr bool HANDS_OVER = false;
#else
constexpr bool HANDS_OVER = FAST_PATHS;
#endif

// A load may fail once it has handed every object over, without dropping
// them (memory running out as the last are moved into the scene): the
// conversion itself then leaves the old file as it was and removes the
// partial file that holds their brush.
TEST_F(Conversion, ALoadFailingAfterEveryObjectWasHandedOverLeavesTheOldFile)
{
    testing_support::writeBytes(asePath, largeScene());
    const std::string old = "the old text\r\n";
    testing_support::writeBytes(t3dPath, old);
    // By name alone: a failure shows the names, not megabytes of brush.
    const auto namesInFolder = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> before = namesInFolder();
    int takes = 0;
    bool dropped = false;
    bool partialWritten = false;
    const SceneLoader failingAtTheEnd = [&](const std::string& path, ASE::Reading reading, ASE::ObjectSink* sink,
                                            unsigned workers) {
        if (!sink)
            return ASE::loadScene(path, reading, nullptr, workers);
        ForwardingSink forwarding(*sink);
        ASE::LoadResult loaded = ASE::loadScene(path, reading, &forwarding, workers);
        takes += forwarding.takes;
        dropped = dropped || forwarding.dropped;
        partialWritten = namesInFolder() != before;
        loaded.failure = ASE::LoadFailure{ASE::LoadCode::PARSE_UNEXPECTED, 0, {}, "out of memory"};
        return loaded;
    };
    ConversionRequest request = requestTo(t3dPath);
    request.textureSizes = TextureSizePolicy::fixed({64, 64});
    request.lenient = true;
    request.workers = std::max(workerCount(), 2u);  // read ahead on a machine of one core too
    const ConversionResult result = runConversion(request, failingAtTheEnd);
    EXPECT_EQ(result.status, ConversionStatus::LoadFailed);
    EXPECT_EQ(result.loadResult, ASE::LoadCode::PARSE_UNEXPECTED);
    EXPECT_EQ(takes > 0, HANDS_OVER) << "the objects were handed over while they were read";
    EXPECT_FALSE(dropped) << "the load did not drop them";
    EXPECT_EQ(partialWritten, HANDS_OVER) << "their brush went into a file beside the old one";
    EXPECT_EQ(namesInFolder(), before) << "nothing beside the old file";
    EXPECT_TRUE(readBytes(t3dPath) == old) << "the old file as it was";
}

}  // namespace
