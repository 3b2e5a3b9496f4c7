// Checks of the reference reader itself and of the scene generator, by
// result codes worked out by hand from the reading rules.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "bench/SceneGenerator.h"
#include "tests/differential/Mutator.h"
#include "tests/differential/ReferenceReader.h"
#include "tests/differential/SceneDifference.h"

namespace {

// V = 3, F = 2, T = 2; every section present.
constexpr std::string_view BASE_SCENE = R"(*3DSMAX_ASCIIEXPORT 200
*MATERIAL_LIST {
 *MATERIAL_COUNT 1
 *MATERIAL 0 {
  *MATERIAL_NAME "Wall"
  *MAP_DIFFUSE {
   *MAP_NAME "Map #1"
   *BITMAP "c:\maps\brick.bmp"
  }
 }
}
*GEOMOBJECT {
 *NODE_NAME "Box"
 *NODE_TM { *NODE_NAME "Box" *INHERIT_POS 0 0 0 *INHERIT_ROT 0 0 0 *INHERIT_SCL 1 1 1
  *TM_ROW0 1 0 0 *TM_ROW1 0 1 0 *TM_ROW2 0 0 1 *TM_ROW3 0 0 0 *TM_POS 0 0 0
  *TM_ROTAXIS 0 0 0 *TM_ROTANGLE 0 *TM_SCALE 1 1 1 *TM_SCALEAXIS 0 0 0 *TM_SCALEAXISANG 0 }
 *MESH {
  *TIMEVALUE 0
  *MESH_NUMVERTEX 3
  *MESH_NUMFACES 2
  *MESH_VERTEX_LIST {
   *MESH_VERTEX 0 0 0 0
   *MESH_VERTEX 1 1 0 0
   *MESH_VERTEX 2 0 1 0
  }
  *MESH_FACE_LIST {
   *MESH_FACE 0: A: 0 B: 1 C: 2 AB: 1 BC: 1 CA: 0 *MESH_SMOOTHING 1 *MESH_MTLID 0
   *MESH_FACE 1: A: 2 B: 1 C: 0 AB: 1 BC: 1 CA: 0 *MESH_SMOOTHING 1 *MESH_MTLID 0
  }
  *MESH_NUMTVERTEX 2
  *MESH_TVERTLIST {
   *MESH_TVERT 0 0 0 0
   *MESH_TVERT 1 1 1 0
  }
  *MESH_TFACELIST {
   *MESH_TFACE 0 0 1 1
   *MESH_TFACE 1 1 0 0
  }
  *MESH_NORMALS {
   *MESH_FACENORMAL 0 0 0 1
    *MESH_VERTEXNORMAL 0 0 0 1
    *MESH_VERTEXNORMAL 1 0 0 1
    *MESH_VERTEXNORMAL 2 0 0 1
   *MESH_FACENORMAL 1 0 0 -1
    *MESH_VERTEXNORMAL 2 0 0 -1
    *MESH_VERTEXNORMAL 1 0 0 -1
    *MESH_VERTEXNORMAL 0 0 0 -1
  }
 }
 *PROP_MOTIONBLUR 0
 *PROP_CASTSHADOW 1
 *PROP_RECVSHADOW 1
 *MATERIAL_REF 0
}
)";

// Works on a copy of BASE_SCENE and swaps just the first match, so a pattern has to be long enough
// to hit the intended place. "*NODE_NAME", for instance, would change the object's own name and
// leave the one inside *NODE_TM alone.
std::string edited(std::string_view from, std::string_view to)
{
    std::string text(BASE_SCENE);
    auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // A pattern that is not found has already failed the test above, but EXPECT does not stop it.
    // This guard keeps npos away from replace, which would throw std::out_of_range.
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// One edit of BASE_SCENE with the parse code and the skippedObjects count it must lead to. An
// empty from stands for the unedited scene.
struct CodeCase {
    const char* what;
    std::string_view from;
    std::string_view to;
    int code;
    int skipped;
};

TEST(ReferenceReader, GivesTheCodeOfEachKindOfDamage)
{
    // The negative codes depend on the counts in BASE_SCENE, so changing V, F or T there means
    // working them out again: texture face 1 gives -(6+2+2+1) = -11. Different damage can share a
    // code. The lost face list and the lost texture vertex both give -9, and a lost *TM_SCALE also
    // gives -11. A count of exactly 0 leaves the object out with code 0 and one skipped object,
    // while a vertex count of -1 also gives 0 but skips nothing.
    const CodeCase cases[] = {
        {"intact", "", "", 0, 0},
        {"vertex 2 missing: -(5+2)", "*MESH_VERTEX 2 0 1 0", "", -7, 0},
        {"eight vertices announced, three written: -(5+3)", "*MESH_NUMVERTEX 3", "*MESH_NUMVERTEX 8", -8, 0},
        {"face list missing: -(6+V)", "*MESH_FACE_LIST", "", -9, 0},
        {"face 1 numbered 3: -(6+V+1)", "*MESH_FACE 1:", "*MESH_FACE 3:", -10, 0},
        {"texture vertex 1 missing: -(6+F+1)", "*MESH_TVERT 1 1 1 0", "", -9, 0},
        {"texture face 1 numbered 7: -(6+F+T+1)", "*MESH_TFACE 1 1", "*MESH_TFACE 7 1", -11, 0},
        {"no texture vertex list", "*MESH_TVERTLIST", "", 3, 0},
        {"no texture face list", "*MESH_TFACELIST", "", 4, 0},
        {"second face normal missing", "*MESH_FACENORMAL 1 0 0 -1", "", 6, 0},
        {"face normal with two vertex normals", "*MESH_VERTEXNORMAL 2 0 0 1\n", "", 7, 0},
        {"no *PROP_RECVSHADOW", "*PROP_RECVSHADOW 1", "", 8, 0},
        {"no faces: left out", "*MESH_NUMFACES 2", "*MESH_NUMFACES 0", 0, 1},
        {"no vertices: left out", "*MESH_NUMVERTEX 3", "*MESH_NUMVERTEX 0", 0, 1},
        {"lower-case header", "*3DSMAX_ASCIIEXPORT", "*3dsmax_asciiexport", 11, 0},
        {"material numbered 1", "*MATERIAL 0 {", "*MATERIAL 1 {", 11, 0},
        {"two materials announced", "*MATERIAL_COUNT 1", "*MATERIAL_COUNT 2", 11, 0},
        {"no *TM_SCALE", "*TM_SCALE 1 1 1", "", -11, 0},
        {"no *TM_SCALEAXISANG", "*TM_SCALEAXISANG 0", "", -13, 0},
        {"no *MESH_NUMFACES", "*MESH_NUMFACES 2", "", -3, 0},
        {"negative vertex count reads no vertex lines", "*MESH_NUMVERTEX 3", "*MESH_NUMVERTEX -1", 0, 0},
    };
    for (const CodeCase& c : cases) {
        // A fresh scene for each row keeps materials, objects and the skipped count of one parse
        // out of the next. The checks are EXPECT, so one wrong row does not hide the rows after
        // it.
        ASE::Scene scene;
        std::string text = c.from.empty() ? std::string(BASE_SCENE) : edited(c.from, c.to);
        EXPECT_EQ(Reference::parseScene(text, scene), c.code) << c.what;
        EXPECT_EQ(scene.skippedObjects, c.skipped) << c.what;
    }
}

TEST(ReferenceReader, ReadsTheIntactSceneWhole)
{
    ASE::Scene scene;
    ASSERT_EQ(Reference::parseScene(BASE_SCENE, scene), 0);
    // The size checks are ASSERT because the code after them indexes into the lists.
    ASSERT_EQ(scene.materials.size(), 1u);
    const ASE::Material& m = scene.materials[0];
    EXPECT_EQ(m.name, "Wall");
    EXPECT_EQ(m.mapName, "Map #1");
    EXPECT_EQ(m.bitmap, "brick.bmp");
    // Compares the whole mask, so a bit set for a field the scene does not contain fails just as a
    // lost bit does.
    EXPECT_EQ(m.flags, ASE::MAT_NAME | ASE::MAT_MAP_DIFFUSE | ASE::MAT_MAP_NAME | ASE::MAT_BITMAP);
    ASSERT_EQ(scene.objects.size(), 1u);
    const ASE::Mesh& mesh = scene.objects[0].mesh;
    EXPECT_EQ(scene.objects[0].name, "Box");
    EXPECT_EQ(mesh.flags, ASE::MESH_HAS_TIMEVALUE | ASE::MESH_HAS_TVERTS | ASE::MESH_HAS_NORMALS);
    // Face data is flattened, three entries to a face: corner c of face f is at 3 * f + c. Entry 3
    // is therefore corner A of face 1, which is vertex 2.
    EXPECT_EQ(mesh.faceVertices, (std::vector<int>{0, 1, 2, 2, 1, 0}));
    EXPECT_EQ(mesh.faceEdges, (std::vector<int>{1, 1, 0, 1, 1, 0}));
    EXPECT_EQ(mesh.faceMaterialIds, (std::vector<int>{0, 0}));
    EXPECT_EQ(mesh.textureFaces, (std::vector<int>{0, 1, 1, 1, 0, 0}));
    ASSERT_EQ(mesh.vertexNormals.size(), 6u);
    // Index 3 is the first vertex normal of face 1 (3 * 1 + 0). It points down, unlike the three
    // of face 0, so a slip between the two groups shows.
    EXPECT_EQ(mesh.vertexNormals[3], (ASE::Vec3{0, 0, -1}));
    EXPECT_EQ(mesh.materialRef, 0);
}

TEST(ReferenceReader, StripDirectoryKeepsTheFileName)
{
    // Both kinds of slash count as separators, even mixed in one path. A quote ends the name when
    // a separator was found, but a text without any separator stays unchanged, quote included.
    const std::pair<std::string, std::string> cases[] = {
        {"D:\\levels\\room.ase", "room.ase"},         {"room.ase", "room.ase"},
        {"media/textures/wall.png", "wall.png"},      {"c:\\maps/wall\\brick.bmp", "brick.bmp"},
        {"c:\\maps\\brick.bmp\" extra", "brick.bmp"}, {"no separator\"kept", "no separator\"kept"},
    };
    for (const auto& [path, expected] : cases) {
        std::string text = path;
        Reference::stripDirectory(text);
        EXPECT_EQ(text, expected) << path;
    }
}

// A scene variant and the number of materials its text must hold.
struct VariantCase {
    Bench::SceneVariant variant;
    std::size_t materials;
};

// The generator must write scenes that read whole, with the shape each
// variant promises.
TEST(SceneGenerator, WritesScenesThatReadWhole)
{
    const VariantCase cases[] = {
        {Bench::SceneVariant::Plain, 8},
        {Bench::SceneVariant::LastMaterialBare, 8},
        {Bench::SceneVariant::ManyMaterials, 200},
        {Bench::SceneVariant::NoNormalsNoTverts, 8},
    };
    for (const VariantCase& c : cases) {
        SCOPED_TRACE(std::string(Bench::variantName(c.variant)));
        Bench::SceneRecipe recipe{c.variant, 250000, 3, 6};
        std::string text = Bench::generateSceneText(recipe);
        // Generating twice from one recipe must give identical text, so a failing scene can be
        // made again from its recipe alone.
        EXPECT_EQ(text, Bench::generateSceneText(recipe));
        EXPECT_NE(text.find("\t*MATERIAL_COUNT"), std::string::npos);
        EXPECT_NE(text.find("\r\n"), std::string::npos);
        ASE::Scene scene;
        // ASSERT leaves the whole test, so the variants after a failing one are not tried. The
        // trace set above tells which variant it was.
        ASSERT_EQ(Reference::parseScene(text, scene), 0);
        ASSERT_EQ(scene.materials.size(), c.materials);
        EXPECT_GT(scene.objects.size(), 1u);
        for (std::size_t i = 0; i < scene.materials.size(); ++i) {
            const ASE::Material& m = scene.materials[i];
            // ManyMaterials maps the even indices, LastMaterialBare all but the last: with 8
            // materials, i = 6 gives 7 < 8 and is mapped, i = 7 gives 8 < 8 and is not. The other
            // variants map every material.
            bool mapped = c.variant == Bench::SceneVariant::ManyMaterials      ? i % 2 == 0
                          : c.variant == Bench::SceneVariant::LastMaterialBare ? i + 1 < c.materials
                                                                               : true;
            EXPECT_EQ((m.flags & ASE::MAT_MAP_DIFFUSE) != 0, mapped) << i;
            EXPECT_EQ((m.flags & ASE::MAT_BITMAP) != 0, mapped) << i;
            if (mapped) {
                EXPECT_EQ(m.bitmap, "texture" + std::to_string(i) + ".bmp");
            }
        }
        bool full = c.variant != Bench::SceneVariant::NoNormalsNoTverts;
        for (const ASE::GeomObject& object : scene.objects) {
            const ASE::Mesh& mesh = object.mesh;
            EXPECT_EQ(mesh.vertices.size(), static_cast<std::size_t>(mesh.numVertices));
            EXPECT_EQ(mesh.faceMaterialIds.size(), static_cast<std::size_t>(mesh.numFaces));
            EXPECT_EQ((mesh.flags & ASE::MESH_HAS_TVERTS) != 0, full);
            // Three normals for each face, one per corner, or an empty list for the variant
            // without normals.
            EXPECT_EQ(mesh.vertexNormals.size(), full ? 3u * mesh.numFaces : 0u);
        }
    }
    // The lambda returns the last material by value, and binding that copy to a const reference
    // keeps it alive until the test ends.
    const ASE::Material& bare = [] {
        static ASE::Scene scene;
        Reference::parseScene(Bench::generateSceneText({Bench::SceneVariant::LastMaterialBare, 1, 3, 3}), scene);
        return scene.materials.back();
    }();
    // Masking with both bits and comparing with 0 demands that neither is set.
    EXPECT_EQ(bare.flags & (ASE::MAT_SHADING | ASE::MAT_WIRESIZE), 0u);
}

TEST(SceneGenerator, ReachesTheTargetSize)
{
    for (std::size_t target : {1u << 16, 1u << 20}) {
        Bench::SceneRecipe recipe;
        recipe.targetBytes = target;
        // The sink drops the text it is handed, as the returned total is all this test needs. A
        // scene may overshoot its target by less than 1 MiB: for 65536 the total must lie from
        // 65536 to 1114111.
        std::size_t total = Bench::generateScene(recipe, [](std::string_view) {});
        EXPECT_GE(total, target);
        EXPECT_LT(total, target + (1u << 20));
    }
}

TEST(Mutator, IsRepeatableAndChangesTheText)
{
    std::string text(BASE_SCENE);
    int changed = 0;
    for (std::uint64_t seed = 0; seed < 200; ++seed) {
        Reference::Mutation a = Reference::mutate(text, seed);
        EXPECT_EQ(a.text, Reference::mutate(text, seed).text);
        EXPECT_FALSE(a.description.empty());
        // A mutation may leave the text as it was. At least 181 of the 200 seeds must change it,
        // so up to 19 without effect are accepted.
        changed += a.text != text;
    }
    EXPECT_GT(changed, 180);
}

TEST(SceneDifference, NamesTheFirstDifferingField)
{
    ASE::Scene a;
    Reference::parseScene(BASE_SCENE, a);
    ASE::Scene b = a;
    EXPECT_EQ(Reference::firstDifference(a, b), "");
    ASSERT_EQ(a.objects.size(), 1u);
    ASE::GeomObject changed = a.objects[0];
    // NaN is unequal even to itself, so a plain == would report this vertex although both scenes
    // hold the same value. The comparison below must still come out empty.
    changed.mesh.vertices[2].y = std::nan("");
    a.objects = {changed};
    b.objects = {changed};
    EXPECT_EQ(Reference::firstDifference(a, b), "");
    // Entry 4 is the BC edge of face 1, which is 1 in BASE_SCENE. Since a keeps the old value and
    // is passed first, the message reads "1 vs 7".
    changed.mesh.faceEdges[4] = 7;
    b.objects = {changed};
    EXPECT_EQ(Reference::firstDifference(a, b), "objects[0].mesh.faceEdges[4]: 1 vs 7");
}

}  // namespace
