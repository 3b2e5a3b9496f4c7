#include "core/ase/Scene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/ase/SceneFixture.h"
#include "tests/support/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;
using fixture::edited;

class LoadTest : public testing::Test {
protected:
    std::string write(const std::string& name, std::string_view text) const
    {
        const fs::path path = folder_ / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    const testing_support::TemporaryFolder folder_{"kestrane-load"};
};

TEST_F(LoadTest, NamesTheSceneAfterTheFile)
{
    const ASE::LoadResult loaded = ASE::loadScene(write("room.ase", fixture::SCENE));
    const ASE::Scene& scene = loaded.scene;
    EXPECT_EQ(ASE::codeNumber(loaded.code()), 0);
    EXPECT_EQ(scene.name, "room.ase");
    EXPECT_EQ(scene.objects.size(), 1u);
}

TEST_F(LoadTest, AMissingFileGivesOneAndLeavesTheSceneAlone)
{
    const ASE::LoadResult loaded = ASE::loadScene((folder_ / "absent.ase").string());
    EXPECT_EQ(loaded.code(), ASE::LoadCode::LOAD_CANNOT_OPEN);
    EXPECT_EQ(loaded.scene.name, "NO_NAME");
    ASSERT_TRUE(loaded.failure);
    EXPECT_EQ(loaded.failure->reason, "cannot open file");
    EXPECT_EQ(ASE::loadScene(folder_.string()).code(), ASE::LoadCode::LOAD_CANNOT_OPEN) << "a folder";
}

TEST_F(LoadTest, ReadsAFileThatEndsInsideItsLastToken)
{
    const std::string text =
        std::string(fixture::SCENE.substr(0, fixture::SCENE.rfind("*MATERIAL_REF"))) + "*MATERIAL_REF 7";
    const ASE::LoadResult loaded = ASE::loadScene(write("cut.ase", text));
    const ASE::Scene& scene = loaded.scene;
    EXPECT_EQ(ASE::codeNumber(loaded.code()), 0);
    EXPECT_EQ(scene.objects.at(0).mesh.materialRef, 7);
}

// 1-based line of the first occurrence of what in the fixture text.
std::int64_t lineOf(std::string_view text, std::string_view what)
{
    const auto at = text.find(what);
    return 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n');
}

struct FailureCase {
    const char* name;
    std::string text;
    int code;
    std::int64_t line;
    const char* objectName;
    const char* reason;
};

TEST_F(LoadTest, AFailedLoadSaysWhereAndWhy)
{
    const std::string noVertex2 = edited("   *MESH_VERTEX 2 10 10 0\n", "");
    const std::string noMotionBlur = edited(" *PROP_MOTIONBLUR 0\n", "");
    const std::string twoMaterials = edited("*MATERIAL_COUNT 1", "*MATERIAL_COUNT 2");
    const std::string crlfNoTFaceList = edited(edited("*MESH_TFACELIST {", "{"), "\n", "\r\n");
    // A missing line is reported at the line where the search for it began,
    // the last one read; a misnumbered line at that line itself.
    const FailureCase cases[] = {
        {"header", "\n\n*3DSMAX", 11, 3, "", "not an ASE file (first token is not *3DSMAX_ASCIIEXPORT)"},
        {"misnumbered vertex", noVertex2, -7, lineOf(noVertex2, "*MESH_VERTEX 3"), "Box 01",
         "vertex line 2 missing or misnumbered"},
        {"missing property", noMotionBlur, 8, lineOf(noMotionBlur, "*MESH_VERTEXNORMAL 3"), "Box 01",
         "no *PROP_MOTIONBLUR line"},
        {"missing material", twoMaterials, 11, lineOf(twoMaterials, "*UVW_BLUR_OFFSET"), "",
         "*MATERIAL 1 missing or misnumbered"},
        {"CR LF file", crlfNoTFaceList, 4, lineOf(crlfNoTFaceList, "*MESH_TVERT 2"), "Box 01",
         "no *MESH_TFACELIST line"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ASE::LoadResult loaded = ASE::loadScene(write("broken.ase", c.text));
        EXPECT_EQ(ASE::codeNumber(loaded.code()), c.code);
        ASSERT_TRUE(loaded.failure);
        const ASE::LoadFailure& failure = *loaded.failure;
        EXPECT_EQ(failure.line, c.line);
        EXPECT_EQ(failure.objectName, c.objectName);
        EXPECT_EQ(failure.reason, c.reason);
    }
}

}  // namespace
