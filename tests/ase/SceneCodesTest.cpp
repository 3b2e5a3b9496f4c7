/*
 * Pins the number each kind of broken scene gives. The tests edit the fixture text or build a
 * scene from object parts, parse it from memory with parseScene, and compare the code and the
 * count of skipped objects. Codes for numbered lines are computed from the counts in the file, so
 * two further tables check that negative counts cannot turn a failure into success and that huge
 * counts stop at the smallest int.
 */
#include "core/ase/Scene.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "tests/support/SceneFixture.h"

namespace {

using fixture::edited;

// Success is 0, which is why a computed line code must never come out as 0.
constexpr int LOADED = ASE::codeNumber(ASE::LoadCode::LOAD_OK);

// An empty from leaves the fixture unedited. The code is given as the plain number that codeNumber
// returns.
struct CodeCase {
    const char* name;
    const char* from;  // the fixture's text to replace...
    const char* to;    // ...by this
    int code;
    int skipped = 0;
};

// V = 4, F = 2, T = 3 in the fixture, so the numbered-line codes are
// -(5+i) for vertices, -(6+4) and -(6+4+i) for the face list and faces,
// -(6+2+j) for texture vertices and -(6+2+3+i) for texture faces: written
// as numbers, since they are what the functions that make them must give.
const CodeCase CODE_CASES[] = {
    {"whole scene", "", "", LOADED},
    {"empty file", "", "", ASE::NOT_ASE_FILE},
    {"lower-case header", "*3DSMAX_ASCIIEXPORT", "*3dsmax_asciiexport", ASE::NOT_ASE_FILE},
    {"byte-order mark", "*3DSMAX_ASCIIEXPORT", "\xEF\xBB\xBF*3DSMAX_ASCIIEXPORT", ASE::NOT_ASE_FILE},
    {"header not first", "*3DSMAX_ASCIIEXPORT", "{ *3DSMAX_ASCIIEXPORT", ASE::NOT_ASE_FILE},
    {"more materials counted than written (*MATERIAL_REF is no *MATERIAL)", "*MATERIAL_COUNT 1", "*MATERIAL_COUNT 2",
     ASE::NOT_ASE_FILE},
    {"first material numbered 1", "*MATERIAL 0 {", "*MATERIAL 1 {", ASE::NOT_ASE_FILE},
    {"no *NODE_NAME", "*NODE_NAME \"Box 01\"", "", ASE::NO_NODE_NAME},
    {"no *INHERIT_POS", "*INHERIT_POS 0 0 1", "", ASE::NO_INHERIT_POS},
    {"no *INHERIT_ROT", "*INHERIT_ROT 0 1 0", "", ASE::NO_INHERIT_ROT},
    {"no *INHERIT_SCL", "*INHERIT_SCL 1 0 0", "", ASE::NO_INHERIT_SCL},
    {"no *TM_ROW0", "*TM_ROW0 1 0 0", "", ASE::NO_TM_ROW0},
    {"no *TM_ROW1", "*TM_ROW1 0 1 0", "", ASE::NO_TM_ROW1},
    {"no *TM_ROW2", "*TM_ROW2 0 0 1", "", ASE::NO_TM_ROW2},
    {"no *TM_POS", "*TM_POS 5 6 7", "", ASE::NO_TM_POS},
    {"no *TM_ROTAXIS", "*TM_ROTAXIS 0 0 1", "", ASE::NO_TM_ROTAXIS},
    {"no *TM_ROTANGLE", "*TM_ROTANGLE 0.5", "", ASE::NO_TM_ROTANGLE},
    {"no *TM_SCALE (*TM_SCALEAXIS is another token)", "*TM_SCALE 2 2 2", "", ASE::NO_TM_SCALE},
    {"no *TM_SCALEAXIS", "*TM_SCALEAXIS 0 1 0", "", ASE::NO_TM_SCALEAXIS},
    {"no *TM_SCALEAXISANG", "*TM_SCALEAXISANG 0.25", "", ASE::NO_TM_SCALEAXISANG},
    {"no *MESH_NUMVERTEX", "*MESH_NUMVERTEX 4", "", ASE::NO_MESH_NUMVERTEX},
    {"no *MESH_NUMFACES", "*MESH_NUMFACES 2", "", ASE::NO_MESH_NUMFACES},
    {"no *MESH_VERTEX_LIST", "*MESH_VERTEX_LIST {", "{", ASE::NO_MESH_VERTEX_LIST},
    {"vertex 2 missing", "*MESH_VERTEX 2 10 10 0", "", -7},
    {"vertex 1 misnumbered", "*MESH_VERTEX 1 10", "*MESH_VERTEX 9 10", -6},
    {"more vertices counted than written", "*MESH_NUMVERTEX 4", "*MESH_NUMVERTEX 5", -9},
    {"no *MESH_FACE_LIST", "*MESH_FACE_LIST {", "{", -10},
    {"face 1 misnumbered", "*MESH_FACE 1:", "*MESH_FACE 2:", -11},
    {"face 1 missing", "*MESH_FACE 1: A: 0 B: 2 C: 3 AB: 0 BC: 1 CA: 1", "", -11},
    {"texture vertex 1 missing", "*MESH_TVERT 1 1 0 0", "", -9},
    {"texture face 0 misnumbered", "*MESH_TFACE 0 0 1 2", "*MESH_TFACE 5 0 1 2", -11},
    {"texture face 1 missing", "*MESH_TFACE 1 0 2 1", "", -12},
    {"no *MESH_TVERTLIST", "*MESH_TVERTLIST {", "{", ASE::NO_TEXTURE_VERTICES},
    {"no *MESH_TFACELIST", "*MESH_TFACELIST {", "{", ASE::NO_TEXTURE_FACES},
    {"second face normal missing", "*MESH_FACENORMAL 1 0 0 -1", "", ASE::INVALID_NORMALS},
    {"second face normal misnumbered", "*MESH_FACENORMAL 1 0 0 -1", "*MESH_FACENORMAL 0 0 0 -1", ASE::INVALID_NORMALS},
    {"two vertex normals before the next face normal", "*MESH_VERTEXNORMAL 2 0 0 1", "", ASE::INVALID_VERTEX_NORMALS},
    {"two vertex normals at the end", "*MESH_VERTEXNORMAL 3 0.5 0 -1", "", ASE::INVALID_VERTEX_NORMALS},
    {"no *PROP_MOTIONBLUR", "*PROP_MOTIONBLUR 0", "", ASE::NO_OBJECT_PROPERTIES},
    {"no *PROP_CASTSHADOW", "*PROP_CASTSHADOW 1", "", ASE::NO_OBJECT_PROPERTIES},
    {"no *PROP_RECVSHADOW", "*PROP_RECVSHADOW 2", "", ASE::NO_OBJECT_PROPERTIES},
    {"no faces: left out", "*MESH_NUMFACES 2", "*MESH_NUMFACES 0", LOADED, 1},
    {"no vertices: left out", "*MESH_NUMVERTEX 4", "*MESH_NUMVERTEX 0", LOADED, 1},
    {"no normals", "*MESH_NORMALS {", "{", LOADED},
    {"no texture vertices", "*MESH_NUMTVERTEX 3", "*MESH_NUMTVERTEX 0", LOADED},
    {"no *MATERIAL_LIST", "*MATERIAL_LIST {", "{", LOADED},
};

TEST(SceneCodes, EachBrokenPartGivesItsCode)
{
    for (const CodeCase& c : CODE_CASES) {
        // The name is needed to tell cases apart, since codes are not unique: -9 is both vertex 4,
        // -(5+4), and texture vertex 1, -(6+2+1), while -11 is both face 1 and texture face 0.
        SCOPED_TRACE(c.name);
        // The empty file and the whole scene both have an empty from, so the empty file is picked
        // out by its name; a renamed row would be parsed as the whole fixture.
        const std::string text = std::string(c.name) == "empty file" ? std::string()
                                 : *c.from                           ? edited(c.from, c.to)
                                                                     : std::string(fixture::SCENE);
        ASSERT_TRUE(!*c.from || text != fixture::SCENE) << "the edit must change the fixture";
        const ASE::LoadResult loaded = ASE::parseScene(text);
        const ASE::Scene& scene = loaded.scene;
        EXPECT_EQ(ASE::codeNumber(loaded.code()), c.code);
        // Checked for failures too: an object that breaks the load is not counted as skipped.
        EXPECT_EQ(scene.skippedObjects, c.skipped);
        if (c.code == LOADED) {
            // The fixture holds one object and skipped is 0 or 1, so the unsigned subtraction
            // cannot wrap.
            EXPECT_EQ(scene.objects.size(), 1u - c.skipped);
        }
    }
}

// The header and these objects, without a material list.
std::string objectsOnly(const std::vector<testing_scenes::ObjectText>& objects)
{
    testing_scenes::SceneText scene;
    scene.header = "*3DSMAX_ASCIIEXPORT";
    // A scene may lack its material list and still load, so the codes seen by the callers come
    // from the objects alone.
    scene.materialList = false;
    scene.objects = objects;
    scene.indent = " ";
    return scene.text();
}

TEST(SceneCodes, ALeftOutObjectDoesNotStopTheLoad)
{
    testing_scenes::ObjectText withoutVertices = fixture::box01();
    withoutVertices.numVertex = "0";
    testing_scenes::ObjectText withoutCastShadow = fixture::box01();
    withoutCastShadow.properties = testing_scenes::without(withoutCastShadow.properties, "*PROP_CASTSHADOW");
    // The empty object comes first, so the failure of the second shows that parsing went on past
    // it. The skip stays counted in the scene of the failed load.
    const ASE::LoadResult failed = ASE::parseScene(objectsOnly({withoutVertices, withoutCastShadow}));
    EXPECT_EQ(ASE::codeNumber(failed.code()), ASE::NO_OBJECT_PROPERTIES);
    EXPECT_EQ(failed.scene.skippedObjects, 1);

    const ASE::LoadResult loaded = ASE::parseScene(objectsOnly({withoutVertices, fixture::box01()}));
    const ASE::Scene& scene = loaded.scene;
    EXPECT_EQ(ASE::codeNumber(loaded.code()), LOADED);
    EXPECT_EQ(scene.skippedObjects, 1);
    ASSERT_EQ(scene.objects.size(), 1u);
    // Four vertices show that the object kept is the full box and not the one whose count was set
    // to 0.
    EXPECT_EQ(scene.objects[0].mesh.numVertices, 4);
}

TEST(SceneCodes, ATimeValueBorrowedFromALaterObjectKindMissesTheVertexCount)
{
    // With its own time value gone, the object's search runs on to the one in the light appended
    // at the end. The mesh's vertex count already lies behind that point, so the next search finds
    // none and the load fails there.
    const std::string text =
        edited("*TIMEVALUE 16", "") + "*LIGHTOBJECT {\n *LIGHT_SETTINGS {\n  *TIMEVALUE 0\n }\n}\n";
    EXPECT_EQ(ASE::codeNumber(ASE::parseScene(text).code()), ASE::NO_MESH_NUMVERTEX);
}

// Taken literally, -(6 + V) and -(6 + F + j) with a negative count can come
// out as 0 (a broken object loaded as success), as 1 or 2 (a broken object
// skipped as empty), or overflow. A negative count reads no lines, so it
// counts as 0 in the code, which then stays a failure.
struct NegativeCountCase {
    const char* name;
    const char* countLine;     // the fixture's count line...
    const char* negativeLine;  // ...made negative
    // Without a line that fails to read, no line code would be computed and the negative count
    // would not be put to the test.
    const char* removed;       // the fixture's text taken out to make a line read fail
    int code;
};

// With V = -6 the literal code is -(6-6) = 0, but counted as 0 it is -(6+0) = -6. With F = -7 and
// texture vertex 0 it is -(6-7+0) = 1 against -(6+0+0) = -6. So every row expects -6.
const NegativeCountCase NEGATIVE_COUNT_CASES[] = {
    {"V = -6 without a face list, literally 0", "*MESH_NUMVERTEX 4", "*MESH_NUMVERTEX -6", "*MESH_FACE_LIST", -6},
    {"V = -7 without a face list, literally 1", "*MESH_NUMVERTEX 4", "*MESH_NUMVERTEX -7", "*MESH_FACE_LIST", -6},
    {"V = -8 without a face list, literally 2", "*MESH_NUMVERTEX 4", "*MESH_NUMVERTEX -8", "*MESH_FACE_LIST", -6},
    {"V = -2147483647 without a face list, literally 2147483641", "*MESH_NUMVERTEX 4", "*MESH_NUMVERTEX -2147483647",
     "*MESH_FACE_LIST", -6},
    {"F = -7 without texture vertex 0, literally 1", "*MESH_NUMFACES 2", "*MESH_NUMFACES -7", "*MESH_TVERT 0", -6},
};

TEST(SceneCodes, NegativeCountInALineCodeNoLongerTurnsAFailureIntoSuccessOrASkip)
{
    for (const NegativeCountCase& c : NEGATIVE_COUNT_CASES) {
        SCOPED_TRACE(c.name);
        // Both edits are needed: the first makes the count negative, the second breaks the line
        // whose code uses that count.
        const std::string text = edited(edited(c.countLine, c.negativeLine), c.removed, "");
        const ASE::LoadResult loaded = ASE::parseScene(text);
        EXPECT_EQ(ASE::codeNumber(loaded.code()), c.code);
        // A literal 1 or 2 would show up here as a skipped object, so the code alone is not
        // enough.
        EXPECT_EQ(loaded.scene.skippedObjects, 0);
    }
}

// Counts as large as an int holds, for codes no test file can reach: reading
// that many lines would take gigabytes.
struct FloorCase {
    // The code is computed while the table is filled, so a row calls the code function directly
    // and parses nothing.
    const char* name;
    int code;
    int expected;
};

constexpr int MAX = std::numeric_limits<int>::max();
// MIN reaches one further from zero than MAX, so -MAX is MIN + 1 and not yet the floor.
constexpr int MIN = std::numeric_limits<int>::min();

// A face line gives -(6+V+i). With i = 1, V = MAX - 5 would be -(MAX+2), one below MIN, and is
// held at MIN; V = MAX - 6 is exactly MIN; V = MAX - 7 is -MAX, or MIN + 1. The sum 6+V+i passes
// MAX in the first two, so it must not be formed in an int. In the last row both negative counts
// become 0, leaving -(6+0+0+3) = -9.
const FloorCase FLOOR_CASES[] = {
    {"last vertex line", ASE::vertexLineCode(MAX), MIN},
    {"no face list after 2^31-1 vertices", ASE::noFaceListCode(MAX), MIN},
    {"face line just below the floor", ASE::faceLineCode(MAX - 5, 1), MIN},
    {"face line at the floor", ASE::faceLineCode(MAX - 6, 1), MIN},
    {"face line just above the floor", ASE::faceLineCode(MAX - 7, 1), MIN + 1},
    {"texture vertex line", ASE::textureVertexLineCode(MAX, MAX), MIN},
    {"texture face line", ASE::textureFaceLineCode(MAX, MAX, MAX), MIN},
    {"texture face line of negative counts", ASE::textureFaceLineCode(-5, MIN, 3), -9},
};

TEST(SceneCodes, LineCodesOfHugeCountsStopAtTheFloorOfAnInt)
{
    for (const FloorCase& c : FLOOR_CASES) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.code, c.expected);
    }
}

}  // namespace
