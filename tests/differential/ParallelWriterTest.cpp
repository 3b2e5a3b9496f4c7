// Holds the brush writer's side-by-side formatting to the calling-thread
// path it keeps for small scenes: the same bytes, and on a failed lookup the
// same complete lines, the same face and the same reason, whether the text
// goes to memory or to a file.
#include "tests/support/StreamCapture.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TextFiles.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "bench/SceneGenerator.h"
#include "core/ase/Scene.h"
#include "core/t3d/BrushWriter.h"
#include "core/t3d/Writer.h"

namespace {

namespace fs = std::filesystem;

// What writing a brush gave: its complete lines and, when it failed, where.
struct Written {
    std::string text;
    bool failed = false;
    std::string objectName;
    int face = -1;
    std::string reason;
};

Written writtenBrush(const ASE::Scene& scene, const std::vector<TextureSize>& sizes, bool deriveFlags,
                     T3D::Formatting formatting)
{
    Written written;
    T3D::TextOut out;
    try {
        T3D::writeBrush(scene, sizes, 0x40, deriveFlags, out, formatting);
    } catch (const T3D::FaceLookupError& error) {
        written.failed = true;
        written.objectName = error.objectName;
        written.face = error.face;
        written.reason = error.what();
    }
    written.text = std::string(out.text());
    return written;
}

void expectSameWriting(const Written& parallel, const Written& single)
{
    EXPECT_EQ(parallel.failed, single.failed);
    EXPECT_EQ(parallel.objectName, single.objectName);
    EXPECT_EQ(parallel.face, single.face);
    EXPECT_EQ(parallel.reason, single.reason);
    EXPECT_EQ(parallel.text.size(), single.text.size());
    EXPECT_TRUE(parallel.text == single.text) << "the texts differ";
}

// A scene of well over the faces that are formatted side by side.
ASE::Scene largeScene(Bench::SceneVariant variant)
{
    Bench::SceneRecipe recipe;
    recipe.variant = variant;
    recipe.targetBytes = 4 << 20;
    recipe.seed = 7;
    ASE::LoadResult loaded = ASE::parseScene(Bench::generateSceneText(recipe));
    EXPECT_EQ(loaded.code(), ASE::LoadCode::LOAD_OK);
    ASE::Scene scene = std::move(loaded.scene);
    scene.name = "large.ase";
    EXPECT_GT(scene.totalFaceCount(), 10000);
    return scene;
}

class ParallelWriter : public testing::Test {
protected:
    // Writes scene through writeFile and compares the file and the outcome
    // with the calling-thread writing in memory.
    void expectSameFile(const ASE::Scene& scene, const std::vector<TextureSize>& sizes, const Written& single)
    {
        const std::string path = (folder_ / "out.t3d").string();
        std::filesystem::remove(path);
        const T3D::WriteResult written = T3D::writeFile(scene, path, sizes, 0x40, true);
        const T3D::WriteFailure failure = written.failure.value_or(T3D::WriteFailure{});
        EXPECT_EQ(written.code(), single.failed ? T3D::WRITE_UNEXPECTED : T3D::WRITE_OK);
        EXPECT_EQ(failure.objectName, single.objectName);
        EXPECT_EQ(failure.face, single.face);
        EXPECT_EQ(failure.reason, single.reason);
        if (!single.failed) {
            expectSameBytes(testing_support::readBytes(path), single.text);
            return;
        }
        EXPECT_FALSE(std::filesystem::exists(path)) << "a failed write left a file";
#if !defined(_WIN32)
        // A stream gets the lines written before the failure.
        expectSameBytes(
            testing_support::captureStream(
                folder_.path(), [&](const std::string& stream) { T3D::writeFile(scene, stream, sizes, 0x40, true); }),
            single.text);
#endif
    }

    static void expectSameBytes(const std::string& bytes, const std::string& expected)
    {
        EXPECT_TRUE(bytes == expected) << "the text differs: " << bytes.size() << " bytes, not " << expected.size();
    }

    const testing_support::TemporaryFolder folder_{"kestrane-parallel-writer"};
};

TEST_F(ParallelWriter, GeneratedScenesGiveTheSameBytes)
{
    for (const auto variant : {Bench::SceneVariant::Plain, Bench::SceneVariant::LastMaterialBare,
                               Bench::SceneVariant::ManyMaterials, Bench::SceneVariant::NoNormalsNoTverts}) {
        SCOPED_TRACE(std::string(Bench::variantName(variant)));
        const ASE::Scene scene = largeScene(variant);
        const std::vector<TextureSize> sizes(scene.materials.size(), TextureSize{128, 64});
        for (const bool derive : {true, false}) {
            const Written single = writtenBrush(scene, sizes, derive, T3D::Formatting::CallingThread);
            ASSERT_FALSE(single.failed) << single.reason;
            expectSameWriting(writtenBrush(scene, sizes, derive, T3D::Formatting::Any), single);
        }
        expectSameFile(scene, sizes, writtenBrush(scene, sizes, true, T3D::Formatting::CallingThread));
    }
}

// Where to damage a scene: the face counted across all objects in order,
// and what to break there.
enum class Damage { VertexIndex, CornerList, MaterialRef, TextureSizes, TextureFaceIndex };

struct DamageCase {
    const char* name;
    long long face;  // -1: a face in the middle of the brush
    Damage damage;
};

// The objects of list, object index replaced by object.
ASE::ObjectList replaced(const ASE::ObjectList& list, std::size_t index, ASE::GeomObject object)
{
    ASE::ObjectList objects;
    for (std::size_t i = 0; i < list.size(); ++i)
        objects.push_back(i == index ? std::move(object) : list[i]);
    return objects;
}

// Damages the face at the given brush-wide position.
void damage(ASE::Scene& scene, std::vector<TextureSize>& sizes, long long at, Damage what)
{
    if (at < 0)
        at = scene.totalFaceCount() / 2 + 5;
    std::size_t object = 0;
    while (at >= scene.objects[object].mesh.numFaces)
        at -= scene.objects[object++].mesh.numFaces;
    ASE::GeomObject damaged = scene.objects[object];
    ASE::Mesh& mesh = damaged.mesh;
    const auto corner = static_cast<std::size_t>(3 * at + 1);
    switch (what) {
    case Damage::VertexIndex:
        mesh.faceVertices[corner] = static_cast<int>(mesh.vertices.size());
        break;
    case Damage::CornerList:
        mesh.faceVertices.resize(corner);
        break;
    case Damage::MaterialRef:
        mesh.materialRef = static_cast<int>(scene.materials.size()) + 3;
        break;
    case Damage::TextureSizes:
        sizes.resize(static_cast<std::size_t>(mesh.materialRef));
        break;
    case Damage::TextureFaceIndex:
        mesh.textureFaces[corner] = -1;
        break;
    }
    scene.objects = replaced(scene.objects, object, std::move(damaged));
}

TEST_F(ParallelWriter, AFailedLookupKeepsTheSameLinesFaceAndReason)
{
    // Chunks hold 1024 faces: the cases fall on both sides of chunk edges,
    // at the very start and in the middle of the brush.
    const DamageCase cases[] = {
        {"vertex index at the first face", 0, Damage::VertexIndex},
        {"vertex index at the last face of a chunk", 2047, Damage::VertexIndex},
        {"vertex index at the first face of a chunk", 4096, Damage::VertexIndex},
        {"corner list cut short mid-brush", -1, Damage::CornerList},
        {"material reference of a later object", 5000, Damage::MaterialRef},
        {"missing texture size mid-brush", -1, Damage::TextureSizes},
        {"texture face index mid-brush", 6143, Damage::TextureFaceIndex},
    };
    const ASE::Scene base = largeScene(Bench::SceneVariant::Plain);
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASE::Scene scene = base;
        std::vector<TextureSize> sizes(scene.materials.size(), TextureSize{256, 256});
        damage(scene, sizes, c.face, c.damage);
        // A second fault further on must never show.
        damage(scene, sizes, scene.totalFaceCount() - 1, Damage::VertexIndex);
        const Written single = writtenBrush(scene, sizes, true, T3D::Formatting::CallingThread);
        ASSERT_TRUE(single.failed);
        expectSameWriting(writtenBrush(scene, sizes, true, T3D::Formatting::Any), single);
        expectSameFile(scene, sizes, single);
    }
}

}  // namespace
