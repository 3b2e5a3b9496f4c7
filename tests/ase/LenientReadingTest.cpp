/*
 * Checks the lenient reading of a scene against the strict one. Each test builds a text from the
 * shared fixture, usually with one line edited or an object's field taken out, and parses it
 * through lenientLoad; where the resulting scene is compared as a whole, the expected one comes
 * from strictScene. Warnings are checked for their kind, wording, object, count and line, the line
 * being computed by lineOf from the edited text itself, so expectations follow the fixture. The
 * later tests cover input that fails in either reading and text in other encodings, which asUtf16
 * produces.
 */
#include "core/ase/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/SceneFixture.h"

namespace {

using ASE::GeomObject;
using ASE::LoadWarning;
using ASE::Vec3;
using fixture::edited;

using ASE::LoadCode;

// Uses EXPECT rather than ASSERT because ASSERT needs a function returning void. A failed load is
// therefore recorded and the caller still gets whatever scene there is, so callers that index
// objects check the size or use at().
ASE::Scene strictScene(std::string_view text)
{
    ASE::LoadResult loaded = ASE::parseScene(text);
    EXPECT_EQ(loaded.code(), LoadCode::LOAD_OK);
    return std::move(loaded.scene);
}

// What one lenient parse gave, taken out of ASE::LoadResult so that a test can compare the code,
// the scene and the warnings separately.
struct LenientLoad {
    LoadCode result = LoadCode::PARSE_UNEXPECTED;
    ASE::Scene scene;
    std::vector<LoadWarning> warnings;
};

// The braces evaluate from left to right, so the code is taken before the scene and the warnings
// are moved out of loaded.
LenientLoad lenientLoad(std::string_view text)
{
    ASE::LoadResult loaded = ASE::parseScene(text, ASE::Reading::Lenient);
    return {loaded.code(), std::move(loaded.scene), std::move(loaded.warnings)};
}

// 1-based line of the first occurrence of part in text at or after from.
std::int64_t lineOf(std::string_view text, std::string_view part, std::string_view from = "*GEOMOBJECT")
{
    // The inner search skips ahead to from. By default that is the first object, so the same words
    // in the header or the material list before it are not matched.
    const std::size_t at = text.find(part, text.find(from));
    EXPECT_NE(at, std::string_view::npos) << part;
    // Counts the line ends before the match: with none the answer is 1, with three it is 4.
    return 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n');
}

// A missing line is searched for from just after the last thing read, so its
// warning names the line of that: lastRead.
struct MissingLineCase {
    // The text blanked out of the fixture, which must match it to the character, numbers included.
    const char* removed;
    // Sought with lineOf in the edited text, so it must be specific enough that its first match
    // after *GEOMOBJECT is the line meant.
    const char* lastRead;
    const char* warning;
    // Applies the substituted value to the strictly read object, which turns it into the object
    // expected. The lambdas below capture nothing, so they convert to this plain function pointer.
    void (*taken)(GeomObject&);
};

// One row for each line the lenient reading can replace, in the order the lines are read: in
// nearly every row lastRead is the line removed by the row before. A new row needs the neighbour
// that is still present in its own edited text.
const MissingLineCase MISSING_LINE_CASES[] = {
    {"*INHERIT_POS 0 0 1", "*NODE_NAME \"Box 01\"", "no *INHERIT_POS line, taken as 0 0 0",
     [](GeomObject& o) {
         o.tm.inheritPos = {0, 0, 0};
     }},
    {"*INHERIT_ROT 0 1 0", "*INHERIT_POS", "no *INHERIT_ROT line, taken as 0 0 0",
     [](GeomObject& o) {
         o.tm.inheritRot = {0, 0, 0};
     }},
    {"*INHERIT_SCL 1 0 0", "*INHERIT_ROT", "no *INHERIT_SCL line, taken as 0 0 0",
     [](GeomObject& o) {
         o.tm.inheritScl = {0, 0, 0};
     }},
    {"*TM_ROW0 1 0 0", "*INHERIT_SCL", "no *TM_ROW0 line, taken as 1 0 0",
     [](GeomObject& o) {
         // The fixture already holds this identity row, so the object comes out unchanged and just
         // the warning shows that a value was substituted. The same goes for the next two rows.
         o.tm.row0 = {1, 0, 0};
     }},
    {"*TM_ROW1 0 1 0", "*TM_ROW0", "no *TM_ROW1 line, taken as 0 1 0",
     [](GeomObject& o) {
         o.tm.row1 = {0, 1, 0};
     }},
    {"*TM_ROW2 0 0 1", "*TM_ROW1", "no *TM_ROW2 line, taken as 0 0 1",
     [](GeomObject& o) {
         o.tm.row2 = {0, 0, 1};
     }},
    // *TM_ROW3 is passed over, so the search starts after *TM_ROW2.
    {"*TM_POS 5 6 7", "*TM_ROW2", "no *TM_POS line, taken as 0 0 0",
     [](GeomObject& o) {
         o.tm.pos = {0, 0, 0};
     }},
    {"*TM_ROTAXIS 0 0 1", "*TM_POS", "no *TM_ROTAXIS line, taken as 0 0 0",
     [](GeomObject& o) {
         o.tm.rotAxis = {0, 0, 0};
     }},
    {"*TM_ROTANGLE 0.5", "*TM_ROTAXIS", "no *TM_ROTANGLE line, taken as 0", [](GeomObject& o) { o.tm.rotAngle = 0; }},
    {"*TM_SCALE 2 2 2", "*TM_ROTANGLE", "no *TM_SCALE line, taken as 1 1 1",
     [](GeomObject& o) {
         // Scale falls back to ones, unlike the other vectors outside the matrix rows, which fall
         // back to zeros. The fixture has 2 2 2 here, so a value kept by mistake would show.
         o.tm.scale = {1, 1, 1};
     }},
    {"*TM_SCALEAXIS 0 1 0", "*TM_SCALE 2", "no *TM_SCALEAXIS line, taken as 0 0 0",
     [](GeomObject& o) {
         o.tm.scaleAxis = {0, 0, 0};
     }},
    {"*TM_SCALEAXISANG 0.25", "*TM_SCALEAXIS", "no *TM_SCALEAXISANG line, taken as 0",
     [](GeomObject& o) { o.tm.scaleAxisAngle = 0; }},
    {"*PROP_MOTIONBLUR 0", "*MESH_VERTEXNORMAL 3", "no *PROP_MOTIONBLUR line, taken as 0",
     [](GeomObject& o) { o.mesh.motionBlur = false; }},
    {"*PROP_CASTSHADOW 1", "*PROP_MOTIONBLUR", "no *PROP_CASTSHADOW line, taken as 1",
     [](GeomObject& o) { o.mesh.castShadow = true; }},
    {"*PROP_RECVSHADOW 2", "*PROP_CASTSHADOW", "no *PROP_RECVSHADOW line, taken as 1",
     [](GeomObject& o) { o.mesh.receiveShadow = true; }},
};

TEST(LenientReading, AMissingLineTakesTheExportersValueAndIsReportedWhereItWasSearched)
{
    for (const MissingLineCase& c : MISSING_LINE_CASES) {
        SCOPED_TRACE(c.removed);
        const std::string text = edited(c.removed, "");
        // The expectation starts from the whole fixture, not from the edited text, so everything
        // but the one substituted field must match the strict reading.
        const ASE::Scene expected = strictScene(fixture::SCENE);
        ASSERT_EQ(expected.objects.size(), 1u);
        GeomObject object = expected.objects[0];
        c.taken(object);

        const LenientLoad load = lenientLoad(text);
        ASSERT_EQ(load.result, LoadCode::LOAD_OK);
        ASSERT_EQ(load.scene.objects.size(), 1u);
        EXPECT_EQ(load.scene.objects[0], object);
        EXPECT_EQ(load.scene.materials, expected.materials);
        const LoadWarning warning{LoadWarning::Kind::MissingLine, lineOf(text, c.lastRead), "Box 01", c.warning};
        // Comparing with a list of one also rules out a second warning for the same gap.
        EXPECT_EQ(load.warnings, std::vector<LoadWarning>{warning});
    }
}

TEST(LenientReading, AWholeFileReadsAsStrictlyWithoutWarnings)
{
    const LenientLoad load = lenientLoad(fixture::SCENE);
    EXPECT_EQ(load.result, LoadCode::LOAD_OK);
    EXPECT_EQ(load.scene, strictScene(fixture::SCENE));
    EXPECT_TRUE(load.warnings.empty());
}

// The fixture's object under another name.
testing_scenes::ObjectText box(const char* name)
{
    testing_scenes::ObjectText object = fixture::box01();
    // The quotes belong to the field, because SceneText writes it as it stands after *NODE_NAME.
    object.name = std::string("\"") + name + "\"";
    return object;
}

TEST(LenientReading, EachKindIsReportedOnceWithTheFirstObjectAndACountOfTheOthers)
{
    using testing_scenes::without;
    testing_scenes::SceneText scene = fixture::sceneText();
    scene.objects[0].tm = without(scene.objects[0].tm, "*TM_ROTANGLE");
    testing_scenes::ObjectText second = box("Box 02");
    second.properties = without(second.properties, "*PROP_MOTIONBLUR");
    testing_scenes::ObjectText third = box("Box 03");
    third.tm = without(third.tm, "*TM_POS");
    // Copied after *PROP_MOTIONBLUR was taken out of the second object, so boxes 02 and 04 lack
    // the same line.
    testing_scenes::ObjectText fourth = second;
    fourth.name = "\"Box 04\"";
    scene.objects.insert(scene.objects.end(), {second, third, fourth});
    const std::string text = scene.text();

    const LenientLoad load = lenientLoad(text);
    ASSERT_EQ(load.result, LoadCode::LOAD_OK);
    ASSERT_EQ(load.scene.objects.size(), 4u);
    // Four objects with a gap each give three warnings, in the order first met. All are missing
    // lines, yet they stay apart because they name different lines; just the repeated one is
    // merged.
    ASSERT_EQ(load.warnings.size(), 3u);
    EXPECT_EQ(load.warnings[0].text, "no *TM_ROTANGLE line, taken as 0");
    EXPECT_EQ(load.warnings[0].objectName, "Box 01");
    EXPECT_EQ(load.warnings[0].more, 0);
    EXPECT_EQ(load.warnings[1].text, "no *PROP_MOTIONBLUR line, taken as 0");
    EXPECT_EQ(load.warnings[1].objectName, "Box 02");
    // Counts the objects after the first: boxes 02 and 04 share the gap, so this is 1, not 2.
    EXPECT_EQ(load.warnings[1].more, 1);
    EXPECT_EQ(ASE::describe(load.warnings[1]), "no *PROP_MOTIONBLUR line, taken as 0 (and 1 more object)");
    EXPECT_EQ(load.warnings[2].text, "no *TM_POS line, taken as 0 0 0");
    EXPECT_EQ(load.warnings[2].objectName, "Box 03");
}

TEST(LenientReading, AnObjectLeftOutForNoFacesReportsThatAloneNotItsSubstitutions)
{
    testing_scenes::SceneText scene = fixture::sceneText();
    testing_scenes::ObjectText empty = fixture::box01();
    // Gives the object a gap that would earn a warning of its own if the object were kept.
    empty.properties = testing_scenes::without(empty.properties, "*PROP_MOTIONBLUR");
    empty.numFaces = "0";
    scene.objects.push_back(empty);
    const std::string text = scene.text();
    const LenientLoad load = lenientLoad(text);
    ASSERT_EQ(load.result, LoadCode::LOAD_OK);
    EXPECT_EQ(load.scene.skippedObjects, 1);
    ASSERT_EQ(load.warnings.size(), 1u);
    EXPECT_EQ(load.warnings[0].kind, LoadWarning::Kind::NoFacesLeftOut);
    EXPECT_EQ(load.warnings[0].text, "no faces, left out");
    // The first box has faces, so the first *MESH_NUMFACES 0 in the text is that of the object
    // left out.
    EXPECT_EQ(load.warnings[0].line, lineOf(text, "*MESH_NUMFACES 0"));
}

// Texture coordinates that cannot be written: without a material to fit them
// to, the object keeps none; a face that points past them keeps none.
struct TextureCase {
    const char* name;
    const char* from;
    const char* to;
    // Kinds in the order they are reported, which the test compares too.
    std::vector<LoadWarning::Kind> warned;
    bool keepsTextures;
    // Indices of the faces that lose their texture coordinates while the rest of the mesh keeps
    // them.
    std::vector<int> untexturedFaces;
};

// The fixture lists one material and three texture vertices, so reference 1 and texture index 3
// are the first values past the end. Without any *MATERIAL_REF nothing points past the list, which
// is why that row expects a single warning.
const TextureCase TEXTURE_CASES[] = {
    {"no *MATERIAL_REF", "*MATERIAL_REF 0", "", {LoadWarning::Kind::TexturesWithoutMaterial}, false, {}},
    {"*MATERIAL_REF past the list",
     "*MATERIAL_REF 0",
     "*MATERIAL_REF 1",
     {LoadWarning::Kind::TexturesWithoutMaterial, LoadWarning::Kind::MaterialPastEnd},
     false,
     {}},
    {"no material list",
     "*MATERIAL_COUNT 1",
     "*MATERIAL_COUNT 0",
     {LoadWarning::Kind::TexturesWithoutMaterial, LoadWarning::Kind::MaterialPastEnd},
     false,
     {}},
    {"texture face 1 past the texture vertices",
     "*MESH_TFACE 1 0 2 1",
     "*MESH_TFACE 1 0 3 1",
     {LoadWarning::Kind::TextureIndexOutOfRange},
     true,
     {1}},
    {"texture face 0 negative",
     "*MESH_TFACE 0 0 1 2",
     "*MESH_TFACE 0 0 1 -1",
     {LoadWarning::Kind::TextureIndexOutOfRange},
     true,
     {0}},
};

TEST(LenientReading, TextureCoordinatesThatCannotBeWrittenAreLeftOut)
{
    for (const TextureCase& c : TEXTURE_CASES) {
        SCOPED_TRACE(c.name);
        const std::string text = edited(c.from, c.to);
        const LenientLoad load = lenientLoad(text);
        ASSERT_EQ(load.result, LoadCode::LOAD_OK);
        std::vector<LoadWarning::Kind> warned;
        for (const LoadWarning& warning : load.warnings)
            warned.push_back(warning.kind);
        EXPECT_EQ(warned, c.warned);
        const ASE::Mesh& mesh = load.scene.objects.at(0).mesh;
        EXPECT_EQ(!mesh.textureVertices.empty(), c.keepsTextures);
        EXPECT_EQ(!mesh.textureFaces.empty(), c.keepsTextures);
        // The flag must agree with the two lists: all three are present or all three are gone.
        EXPECT_EQ((mesh.flags & ASE::MESH_HAS_TVERTS) != 0, c.keepsTextures);
        EXPECT_EQ(mesh.untexturedFaces, c.untexturedFaces);
        EXPECT_GE(mesh.materialRef, c.keepsTextures ? 0 : -1);
        // The cast keeps the comparison signed; against an unsigned size, -1 would count as a huge
        // number. With *MATERIAL_COUNT 0 the size is 0, so the two bounds leave -1 as the one
        // value allowed.
        EXPECT_LT(mesh.materialRef, static_cast<int>(load.scene.materials.size()));
    }
}

TEST(LenientReading, TextureWarningsNameTheLinesOfTheirCause)
{
    const std::string pastTheList = edited("*MATERIAL_REF 0", "*MATERIAL_REF 7");
    const LenientLoad dropped = lenientLoad(pastTheList);
    ASSERT_EQ(dropped.warnings.size(), 2u);
    EXPECT_EQ(ASE::describe(dropped.warnings[0]), "texture coordinates without a material, written without them");
    EXPECT_EQ(dropped.warnings[0].line, lineOf(pastTheList, "*MESH_NUMTVERTEX"));
    EXPECT_EQ(ASE::describe(dropped.warnings[1]), "*MATERIAL_REF past the end of the material list, taken as none");
    EXPECT_EQ(dropped.warnings[1].line, lineOf(pastTheList, "*MATERIAL_REF"));

    // Indices 3 and 9 both lie past the three texture vertices. The faces share one warning, which
    // keeps the line of face 0 and counts face 1 as the one more.
    const std::string bothFaces =
        edited(edited("*MESH_TFACE 0 0 1 2", "*MESH_TFACE 0 0 1 3"), "*MESH_TFACE 1 0 2 1", "*MESH_TFACE 1 9 2 1");
    const LenientLoad faces = lenientLoad(bothFaces);
    ASSERT_EQ(faces.warnings.size(), 1u);
    EXPECT_EQ(lenientLoad(edited(bothFaces, "*MATERIAL_REF 0", "")).warnings.at(0).kind,
              LoadWarning::Kind::TexturesWithoutMaterial)
        << "faces of texture coordinates left out are not reported";
    EXPECT_EQ(faces.warnings[0].line, lineOf(bothFaces, "*MESH_TFACE 0"));
    EXPECT_EQ(ASE::describe(faces.warnings[0]),
              "texture vertex index out of range, face written without texture coordinates (and 1 more face)");
}

// What the lenient reading has no value for still fails, with the code the
// strict reading gives.
struct StillFailsCase {
    const char* name;
    const char* from;
    const char* to;
    int code;
};

// The codes for missing list entries carry the place of the gap: with four vertices, vertex 2
// gives -(5 + 2) = -7 and face 1 gives -(6 + 4 + 1) = -11. The *MESH_TVERTLIST row leaves its
// brace in place so that the blocks still balance.
const StillFailsCase STILL_FAILS_CASES[] = {
    {"no *NODE_NAME", "*NODE_NAME \"Box 01\"", "", -1},
    {"no *MESH_NUMVERTEX", "*MESH_NUMVERTEX 4", "", -2},
    {"vertex 2 missing", "*MESH_VERTEX 2 10 10 0", "", -7},
    {"face 1 missing", "*MESH_FACE 1: A: 0 B: 2 C: 3 AB: 0 BC: 1 CA: 1", "", -11},
    {"no *MESH_TVERTLIST", "*MESH_TVERTLIST {", "{", 3},
    {"second face normal missing", "*MESH_FACENORMAL 1 0 0 -1", "", 6},
    {"header not first", "*3DSMAX_ASCIIEXPORT", "{ *3DSMAX_ASCIIEXPORT", 11},
    {"another header", "*3DSMAX_ASCIIEXPORT", "*3DSMAX_ASCIIEXPORTS", 11},
    {"first material numbered 1", "*MATERIAL 0 {", "*MATERIAL 1 {", 11},
};

TEST(LenientReading, WhatHasNoValueToTakeStillFailsWithItsCode)
{
    for (const StillFailsCase& c : STILL_FAILS_CASES) {
        SCOPED_TRACE(c.name);
        const std::string text = edited(c.from, c.to);
        EXPECT_EQ(ASE::codeNumber(ASE::parseScene(text).code()), c.code);
        EXPECT_EQ(ASE::codeNumber(lenientLoad(text).result), c.code);
    }
    EXPECT_EQ(lenientLoad("").result, LoadCode::NOT_ASE_FILE);
}

// UTF-8 into UTF-16 code units, little or big endian, after the mark.
std::string asUtf16(std::string_view utf8, bool bigEndian)
{
    std::string out;
    // Writes one 16-bit unit as two bytes in the chosen order. Larger values must be split into
    // surrogates first.
    const auto unit = [&](char32_t u) {
        const char high = static_cast<char>(u >> 8);
        const char low = static_cast<char>(u & 0xFF);
        out += bigEndian ? high : low;
        out += bigEndian ? low : high;
    };
    // The mark goes through the same lambda, so it comes out as FF FE in little endian and FE FF
    // in big endian.
    unit(0xFEFF);
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte alone gives the length, so the input must be well-formed UTF-8: C3 means
        // two bytes, F0 four.
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The mask drops the length bits of the lead byte: 1F for two bytes, 0F for three, 07 for
        // four. For C3 84 this leaves 3, and the loop makes (3 << 6) | 4 = C4.
        char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (int k = 1; k < length; ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += length;
        // Code points past FFFF take a surrogate pair. For 1F600 the remainder is F600, whose
        // upper ten bits are 3D and lower ten 200, giving D83D and DE00.
        if (c >= 0x10000) {
            unit(0xD800 + ((c - 0x10000) >> 10));
            unit(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            unit(c);
        }
    }
    return out;
}

// A name with a letter of two bytes and one of four in UTF-8.
const std::string WIDE_NAMES = edited("Box 01", "Kiste \xC3\x84 \xF0\x9F\x98\x80");

struct EncodingCase {
    const char* name;
    std::string text;
};

TEST(LenientReading, OtherEncodingsAndAHeaderInOtherCaseReadAsTheUtf8Text)
{
    const EncodingCase cases[] = {
        {"UTF-8 byte-order mark", "\xEF\xBB\xBF" + WIDE_NAMES},
        {"header in lower case", edited(WIDE_NAMES, "*3DSMAX_ASCIIEXPORT", "*3dsmax_AsciiExport")},
        {"UTF-16 little endian", asUtf16(WIDE_NAMES, false)},
        {"UTF-16 big endian", asUtf16(WIDE_NAMES, true)},
    };
    const ASE::Scene expected = strictScene(WIDE_NAMES);
    ASSERT_EQ(expected.objects.at(0).name, "Kiste \xC3\x84 \xF0\x9F\x98\x80");
    for (const EncodingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The strict reading must refuse each of these texts, which shows that accepting them is
        // up to the lenient mode alone.
        EXPECT_EQ(ASE::parseScene(c.text).code(), LoadCode::NOT_ASE_FILE);
        const LenientLoad load = lenientLoad(c.text);
        ASSERT_EQ(load.result, LoadCode::LOAD_OK);
        EXPECT_EQ(load.scene, expected);
        EXPECT_TRUE(load.warnings.empty());
    }
}

TEST(LenientReading, BrokenUtf16BecomesReplacementCharactersNotAFailure)
{
    // A lone high surrogate in the name, and a last odd byte.
    std::string text = asUtf16(fixture::SCENE, false);
    // Drops the two bytes of the mark, which stands just at the start of the whole text and would
    // keep the name from being found.
    const std::string name = asUtf16("Box 01", false).substr(2);
    // Replaces the unit of the B with D800, low byte first. The length is given because the
    // literal begins with a zero byte, where a plain C string would end.
    text.replace(text.find(name), 2, std::string("\x00\xD8", 2));
    text += 'x';
    const LenientLoad load = lenientLoad(text);
    ASSERT_EQ(load.result, LoadCode::LOAD_OK);
    // One replacement character stands for the lone surrogate, and the o after it survives: the
    // decoder must not consume the next unit as if it were the other half of a pair.
    EXPECT_EQ(load.scene.objects.at(0).name, "\xEF\xBF\xBDox 01");
}

}  // namespace
