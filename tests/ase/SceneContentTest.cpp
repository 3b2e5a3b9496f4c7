/*
 * Checks what ASE::parseScene makes of a scene text, value by value. Many tests take the fixture's
 * text, change a piece of it with edited, run it through parsed and compare the part of the scene
 * that the change should touch. The tests of single material blocks build a small text of their
 * own through onlyMaterial. Together they pin down the order in which keywords are searched: one
 * that stands out of that order may be missed, taken from another block or left at its default. No
 * test depends on another, as each parses its own texts.
 */
#include "core/ase/Scene.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/SceneFixture.h"

namespace {

using ASE::Vec3;
using fixture::edited;

// A wrong code is recorded with EXPECT, which does not stop the test, so the scene is returned
// either way and the caller's own checks still run. Leaving out expectedCode demands code 0, which
// makes each call also a check that the text loads.
ASE::Scene parsed(const std::string& text, int expectedCode = 0)
{
    ASE::LoadResult loaded = ASE::parseScene(text);
    EXPECT_EQ(ASE::codeNumber(loaded.code()), expectedCode);
    return std::move(loaded.scene);
}

// Every value the fixture writes, as it writes it.
ASE::Scene expectedFixtureScene()
{
    ASE::Scene s;
    s.backgroundColor = {0.1, 0.2, 0.3};
    s.ambientColor = {0.4, 0.5, 0.6};

    ASE::Material m;
    m.name = "Wall Stone";
    m.ambient = {0.1, 0.15, 0.2};
    m.diffuse = {0.5, 0.55, 0.6};
    m.specular = {0.9, 0.95, 1};
    m.shine = 0.25;
    m.shineStrength = 0.05;
    m.transparency = 0.5;
    m.wireSize = 2;
    m.shading = "Blinn";
    m.mapName = "Map #1";
    m.bitmap = "brick.bmp";
    m.mapAmount = 0.75;
    m.uOffset = 0.125;
    m.vOffset = 0.375;
    m.uTiling = 2;
    m.vTiling = 3;
    m.uvwAngle = 0.5;
    m.uvwBlur = 1.5;
    m.uvwBlurOffset = 0.01;
    m.flags = 0xFFFFF;  // all twenty bits, 0x1 to 0x80000
    s.materials.push_back(m);

    ASE::GeomObject o;
    o.name = "Box 01";
    // The values go in by position, so a change in the order of the transform's members must be
    // followed here.
    o.tm = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1},
            {5, 6, 7}, {0, 0, 1}, 0.5,       {2, 2, 2}, {0, 1, 0}, 0.25};
    ASE::Mesh& mesh = o.mesh;
    mesh.timeValue = 16;
    mesh.numFaces = 2;
    mesh.numVertices = 4;
    mesh.vertices = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, -2.5}};
    // Three indices into vertices for each face, laid end to end: face 1 is entries 3 to 5, which
    // are 0, 2, 3. The edge flags below use the same layout, while the material ids have one entry
    // per face.
    mesh.faceVertices = {0, 1, 2, 0, 2, 3};
    mesh.faceEdges = {1, 1, 0, 0, 1, 1};
    mesh.faceMaterialIds = {3, 4};
    mesh.textureVertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    mesh.textureFaces = {0, 1, 2, 0, 2, 1};
    mesh.faceNormals = {{0, 0, 1}, {0, 0, -1}};
    // One normal for each corner of each face, not for each vertex: 2 faces x 3 corners give 6,
    // though the mesh has 4 vertices.
    mesh.vertexNormals = {{0, 0, 1}, {0, 0.5, 1}, {0, 0, 1}, {0, 0, -1}, {0, 0, -1}, {0.5, 0, -1}};
    mesh.motionBlur = false;
    mesh.castShadow = true;
    mesh.receiveShadow = true;
    // The index of "Wall Stone" in materials; a mesh without a reference has -1 instead.
    mesh.materialRef = 0;
    // The flags tell which optional parts were found, so they must change along with the values
    // above.
    mesh.flags = ASE::MESH_HAS_TIMEVALUE | ASE::MESH_HAS_TVERTS | ASE::MESH_HAS_NORMALS;
    s.objects.push_back(o);
    return s;
}

TEST(SceneContent, ReadsEveryValueAsWritten)
{
    const ASE::Scene expected = expectedFixtureScene();
    // The scenes are compared whole, so a field that is read but not set in expectedFixtureScene
    // fails here too.
    EXPECT_EQ(parsed(std::string(fixture::SCENE)), expected);
    EXPECT_EQ(parsed(edited("\n", "\r\n")), expected) << "CR LF line ends";
    EXPECT_EQ(parsed(edited("\n", "\t")), expected) << "a file on one line";
    EXPECT_EQ(expected.totalFaceCount(), 2);
}

TEST(SceneContent, ParseGivesAFreshSceneWithoutAName)
{
    // The header line alone is a valid file: lists that are absent leave an empty scene and are no
    // failure.
    const ASE::LoadResult loaded = ASE::parseScene("*3DSMAX_ASCIIEXPORT 200");
    const ASE::Scene& scene = loaded.scene;
    EXPECT_EQ(ASE::codeNumber(loaded.code()), 0);
    EXPECT_EQ(scene, ASE::Scene());
    EXPECT_EQ(scene.totalFaceCount(), 0);
}

TEST(SceneContent, AmbientWrittenBeforeBackgroundIsMissed)
{
    // Only the order of the two lines changes. The search for the ambient colour goes on from
    // behind the background, so an ambient line in front of it is not seen and the colour stays at
    // 0 0 0.
    const std::string text = edited("*SCENE_BACKGROUND_STATIC 0.1 0.2 0.3\n *SCENE_AMBIENT_STATIC 0.4 0.5 0.6",
                                    "*SCENE_AMBIENT_STATIC 0.4 0.5 0.6\n *SCENE_BACKGROUND_STATIC 0.1 0.2 0.3");
    const ASE::Scene scene = parsed(text);
    EXPECT_EQ(scene.backgroundColor, (Vec3{0.1, 0.2, 0.3}));
    EXPECT_EQ(scene.ambientColor, (Vec3{}));
}

TEST(SceneContent, MaterialCountBoundsTheBlocksRead)
{
    testing_scenes::SceneText twoBlocks = fixture::sceneText();
    testing_scenes::MaterialText second;
    second.fields = {{"*MATERIAL_NAME", "\"Second\""}};
    twoBlocks.materials.push_back(second);
    // The count is set apart from the blocks, so that it can say 1 while the text holds 2.
    twoBlocks.materialCount = "1";
    ASSERT_EQ(parsed(twoBlocks.text()).materials.size(), 1u) << "the second block is passed over";
    twoBlocks.materialCount = "2";
    const ASE::Scene both = parsed(twoBlocks.text());
    // ASSERT rather than EXPECT, since indexing materials[1] in a shorter vector would be
    // undefined.
    ASSERT_EQ(both.materials.size(), 2u);
    EXPECT_EQ(both.materials[1].name, "Second");
    EXPECT_EQ(both.materials[1].flags, ASE::MAT_NAME);
    EXPECT_EQ(both.materials[0].bitmap, "brick.bmp") << "the first block ends at the second's *MATERIAL";

    // A negative, zero or missing count gives no materials, and the load still ends with code 0,
    // which parsed checks.
    EXPECT_TRUE(parsed(edited("*MATERIAL_COUNT 1", "*MATERIAL_COUNT -1")).materials.empty());
    EXPECT_TRUE(parsed(edited("*MATERIAL_COUNT 1", "*MATERIAL_COUNT 0")).materials.empty());
    EXPECT_TRUE(parsed(edited("*MATERIAL_COUNT 1", "")).materials.empty());
}

// One material block, alone in its list, followed by nothing: block is its
// text as it stands, several keywords on a line where the test needs them so.
ASE::Material onlyMaterial(const std::string& block)
{
    const ASE::Scene scene =
        parsed("*3DSMAX_ASCIIEXPORT\n*MATERIAL_LIST {\n *MATERIAL_COUNT 1\n *MATERIAL 0 {\n" + block + "\n }\n}\n");
    // An empty list gives a default material, so a block that was not read shows up as failed
    // expectations instead of an index out of range.
    return scene.materials.empty() ? ASE::Material{} : scene.materials[0];
}

// The same for a block described by its fields, maps and submaterials, which SceneText lays out as
// text.
ASE::Material onlyMaterial(const testing_scenes::MaterialText& material)
{
    testing_scenes::SceneText scene;
    scene.header = "*3DSMAX_ASCIIEXPORT";
    scene.materials = {material};
    scene.indent = " ";
    const ASE::Scene parsedScene = parsed(scene.text());
    return parsedScene.materials.empty() ? ASE::Material{} : parsedScene.materials[0];
}

TEST(SceneContent, MaterialFieldsAreFirstOccurrencesInTheBlock)
{
    // The name stands last and is still found, because each of these fields is searched from the
    // start of the block. Of the two diffuse lines the first one, 1 0 0, wins.
    const ASE::Material m = onlyMaterial("*MATERIAL_SHADING Metal *MATERIAL_DIFFUSE 1 0 0 *MATERIAL_NAME \"Late\"\n"
                                         "*MATERIAL_DIFFUSE 0 1 0");
    EXPECT_EQ(m.name, "Late");
    EXPECT_EQ(m.shading, "Metal");
    EXPECT_EQ(m.diffuse, (Vec3{1, 0, 0}));
    EXPECT_EQ(m.flags, ASE::MAT_NAME | ASE::MAT_DIFFUSE | ASE::MAT_SHADING);
    EXPECT_EQ(m.ambient, (Vec3{0.2, 0.2, 0.2})) << "missing fields keep their defaults";
    EXPECT_EQ(m.mapName, "NO_MAP");
    EXPECT_EQ(m.bitmap, "NO_BITMAP");
}

TEST(SceneContent, AMapBeforeTheDiffuseMapLendsItsFields)
{
    // *MAP_NAME is searched after *MAP_DIFFUSE; once found, the later fields
    // come from the start of the block, where the bump map stands first.
    const ASE::Material m =
        onlyMaterial("*MAP_BUMP { *MAP_NAME \"Bump\" *BITMAP \"c:\\b\\bump.bmp\" *MAP_AMOUNT 0.3 *UVW_U_TILING 4 }\n"
                     "*MAP_DIFFUSE { *MAP_NAME \"Diffuse\" *BITMAP \"diffuse.bmp\" *MAP_AMOUNT 0.9 *UVW_V_TILING 5 }");
    EXPECT_EQ(m.mapName, "Diffuse");
    // The bump map's path is also cut to its file name: "c:\b\bump.bmp" gives "bump.bmp".
    EXPECT_EQ(m.bitmap, "bump.bmp");
    EXPECT_EQ(m.mapAmount, 0.3);
    EXPECT_EQ(m.uTiling, 4);
    // The bump map has no V tiling, so the search from the start of the block runs on into the
    // diffuse map and finds 5 there.
    EXPECT_EQ(m.vTiling, 5);
    EXPECT_EQ(m.flags, ASE::MAT_MAP_DIFFUSE | ASE::MAT_MAP_NAME | ASE::MAT_BITMAP | ASE::MAT_MAP_AMOUNT |
                           ASE::MAT_UVW_U_TILING | ASE::MAT_UVW_V_TILING);

    // Without *MAP_NAME and *BITMAP the search for *MAP_AMOUNT still starts
    // after *MAP_DIFFUSE, so the diffuse map's own amount is taken.
    const ASE::Material bare = onlyMaterial("*MAP_BUMP { *MAP_AMOUNT 0.3 }\n*MAP_DIFFUSE { *MAP_AMOUNT 0.9 }");
    EXPECT_EQ(bare.mapAmount, 0.9);
    EXPECT_EQ(bare.mapName, "NO_MAP");
    EXPECT_EQ(bare.flags, ASE::MAT_MAP_DIFFUSE | ASE::MAT_MAP_AMOUNT);
}

TEST(SceneContent, MapFieldsNeedADiffuseMap)
{
    // Only the keyword changes; the name, bitmap and amount are still in the text but are not
    // looked for without *MAP_DIFFUSE.
    const ASE::Scene scene = parsed(edited("*MAP_DIFFUSE {", "*MAP_BUMP {"));
    const ASE::Material& m = scene.materials.at(0);
    EXPECT_EQ(m.mapName, "NO_MAP");
    EXPECT_EQ(m.bitmap, "NO_BITMAP");
    EXPECT_EQ(m.mapAmount, 1.0);
    EXPECT_EQ(m.flags & (ASE::MAT_MAP_DIFFUSE | ASE::MAT_BITMAP), 0u);
}

TEST(SceneContent, AMultiMaterialTakesMissingFieldsFromItsFirstSubMaterial)
{
    testing_scenes::MaterialText a;
    a.fields = {{"*MATERIAL_NAME", "\"A\""}, {"*MATERIAL_DIFFUSE", "1 0 0"}};
    a.maps = {{"*MAP_DIFFUSE", {{"*BITMAP", "\"textures/a.tga\""}}}};
    testing_scenes::MaterialText b;
    b.fields = {{"*MATERIAL_DIFFUSE", "0 0 1"}};
    b.maps = {{"*MAP_DIFFUSE", {{"*BITMAP", "\"b.tga\""}}}};
    testing_scenes::MaterialText multi;
    multi.fields = {{"*MATERIAL_NAME", "\"Multi\""}};
    multi.submaterials = {a, b};
    // The multi-material has a name but no diffuse colour or map of its own. Its block encloses
    // the submaterials, so the first match for those fields lies in a, and the blue and "b.tga" of
    // b are never reached.
    const ASE::Material m = onlyMaterial(multi);
    EXPECT_EQ(m.name, "Multi");
    EXPECT_EQ(m.diffuse, (Vec3{1, 0, 0}));
    EXPECT_EQ(m.bitmap, "a.tga") << "a forward slash separates folders too";
}

TEST(SceneContent, TheLastMaterialSearchesOnToTheEndOfTheFile)
{
    // The wire size is taken out of the material and a 7 is put behind everything else. With no
    // further *MATERIAL to end the block, the search reaches it.
    const ASE::Scene scene = parsed(edited("*MATERIAL_WIRESIZE 2", "") + "*HELPEROBJECT { *MATERIAL_WIRESIZE 7 }\n");
    EXPECT_EQ(scene.materials.at(0).wireSize, 7);
}

TEST(SceneContent, ObjectsBeforeTheMaterialListAreNeverRead)
{
    // The copy runs from the first *GEOMOBJECT to the end of the text. Put in front of the list,
    // it makes two objects in the file, of which only the one behind the list is read.
    const std::string object = std::string(fixture::SCENE.substr(fixture::SCENE.find("*GEOMOBJECT")));
    const std::string text = edited("*MATERIAL_LIST {", object + "*MATERIAL_LIST {");
    EXPECT_EQ(parsed(text).objects.size(), 1u);
}

TEST(SceneContent, FacesWithoutAMaterialIdAddNone)
{
    const ASE::Scene scene = parsed(edited("*MESH_SMOOTHING 1 *MESH_MTLID 3", "*MESH_SMOOTHING 1"));
    const ASE::Mesh& mesh = scene.objects.at(0).mesh;
    // Face 0 lost its id, so the 4 of face 1 moves to entry 0: the position in faceMaterialIds
    // matches the face only when every face has an id.
    EXPECT_EQ(mesh.faceMaterialIds, (std::vector<int>{4}));
    EXPECT_EQ(mesh.faceVertices.size(), 6u);
}

TEST(SceneContent, NegativeCountsReadNoLines)
{
    const ASE::Mesh noVertices = parsed(edited("*MESH_NUMVERTEX 4", "*MESH_NUMVERTEX -4")).objects.at(0).mesh;
    // The count is kept as written, so code that uses numVertices as a size must allow for a
    // negative one.
    EXPECT_EQ(noVertices.numVertices, -4);
    EXPECT_TRUE(noVertices.vertices.empty());
    EXPECT_EQ(noVertices.faceVertices.size(), 6u);

    const ASE::Mesh noFaces = parsed(edited("*MESH_NUMFACES 2", "*MESH_NUMFACES -2")).objects.at(0).mesh;
    EXPECT_EQ(noFaces.numFaces, -2);
    EXPECT_TRUE(noFaces.faceVertices.empty());
    EXPECT_TRUE(noFaces.textureFaces.empty());
    // The texture vertices have a count of their own and are read in spite of the negative face
    // count.
    EXPECT_EQ(noFaces.textureVertices.size(), 3u);
    EXPECT_TRUE(noFaces.faceNormals.empty());

    const ASE::Mesh noTexture = parsed(edited("*MESH_NUMTVERTEX 3", "*MESH_NUMTVERTEX -3")).objects.at(0).mesh;
    EXPECT_TRUE(noTexture.textureVertices.empty());
    // Without texture vertices the texture faces are skipped as well, though the mesh still has
    // two faces.
    EXPECT_TRUE(noTexture.textureFaces.empty());
    EXPECT_EQ(noTexture.flags & ASE::MESH_HAS_TVERTS, 0u);
}

TEST(SceneContent, OptionalMeshPartsMayBeMissing)
{
    // The normals lose their keyword but keep the opening brace, so that the braces of the block
    // still balance.
    const std::string bare = edited(edited(edited("*MESH_NORMALS {", "{"), "*MATERIAL_REF 0", ""), "*TIMEVALUE 16", "");
    const ASE::Mesh mesh = parsed(bare).objects.at(0).mesh;
    EXPECT_EQ(mesh.materialRef, -1);
    EXPECT_TRUE(mesh.faceNormals.empty());
    EXPECT_TRUE(mesh.vertexNormals.empty());
    EXPECT_EQ(mesh.flags, ASE::MESH_HAS_TVERTS);
}

TEST(SceneContent, AMalformedNumberReadsAsZeroUntilTheNextSearch)
{
    const ASE::Mesh mesh = parsed(edited("*MESH_VERTEX 1 10 0 0", "*MESH_VERTEX 1 1O 0 0")).objects.at(0).mesh;
    EXPECT_EQ(mesh.vertices.at(1), (Vec3{1, 0, 0})) << "\"1O\" gives 1, then \"O\" fails the rest of the row";
    // The next row begins with a new search for its keyword, which clears the failure, so the
    // damage stays within one row.
    EXPECT_EQ(mesh.vertices.at(2), (Vec3{10, 10, 0}));
}

}  // namespace
