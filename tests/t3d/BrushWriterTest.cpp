#include "core/t3d/BrushWriter.h"

#include <numbers>
#include <string>

#include <gtest/gtest.h>

#include "SceneBuilders.h"
#include "tests/t3d/GoldenFile.h"

namespace {

using namespace testing_scenes;

std::string brushText(const ASE::Scene& scene, const std::vector<TextureSize>& sizes = {}, PolyFlagSet customFlags = 0,
                      bool deriveFlags = true)
{
    T3D::TextOut out;
    T3D::writeBrush(scene, sizes, customFlags, deriveFlags, out);
    return std::string(out.text());
}

ASE::Scene crateScene()
{
    ASE::Scene scene;
    scene.name = "crate.ase";
    return scene;
}

// The tiled, offset stone texture of the example brush.
ASE::Material stoneMaterial()
{
    ASE::Material stone = texturedMaterial("stone.bmp", "Blinn", 0.0);
    stone.uTiling = 2.0;
    stone.uOffset = 0.25;
    return stone;
}

// The room face of the example brush, textured by the given material.
ASE::GeomObject roomFace(int material)
{
    ASE::GeomObject room = object("Room", {{0, 1, 2}}, material);
    room.mesh.vertices = {{0, 0, 0}, {64, 0, 0}, {0, 0, 64}};
    addTextureCoordinates(room, {{0.3, 0.1, 0}, {0.8, 0.1, 0}, {0.3, 0.6, 0}});
    return room;
}

// The example brush: the room face with a tiled, offset stone texture
// (the numbers are worked out in TextureAxesTest.WorkedExample).
TEST(BrushWriter, WritesTheRoomExample)
{
    ASE::Scene scene;
    scene.name = "room.ase";
    scene.materials.push_back(stoneMaterial());
    scene.objects.push_back(roomFace(0));
    EXPECT_EQ(brushText(scene, {{128, 64}}), golden("example.t3d"));
}

// A = (1, -5, 0), B = (3, -5, 0), C = (1, -2, 0): n = (2, 0, 0) x (0, 3, 0)
// = (0, 0, 6), so N = (-0, 0, 1); B, A, C are written with y negated, and the
// Origin repeats B. No flag is derived, so the Begin Polygon line has only
// its Link.
TEST(BrushWriter, WritesAPlainPolygon)
{
    ASE::Scene scene = crateScene();
    scene.objects.push_back(object("Crate01", {{0, 1, 2}}));
    EXPECT_EQ(brushText(scene), golden("plain.t3d"));
}

// Each flag alone and all three: PF_LowShadowDetail 32768 from the shadow,
// PF_Gouraud 2097152 from "Blinn", PF_Translucent 4 from a transparency
// above 0; 2097152 + 32768 + 4 = 2129924. A material without its bitmap
// bits derives nothing from its shading or transparency, and "blinn" or a
// negative transparency derive nothing either.
TEST(BrushWriter, DerivesFlagsFromObjectAndMaterial)
{
    ASE::Scene scene = crateScene();
    scene.materials.push_back(texturedMaterial("stone.bmp", "Blinn", 0.0));
    scene.materials.push_back(texturedMaterial("glass.tga", "Flat", 0.5));
    scene.materials.push_back(texturedMaterial("brick.wall.tga", "Blinn", 0.5));
    ASE::Material noBitmap = texturedMaterial("NO_BITMAP", "Blinn", 0.5);
    noBitmap.flags = ASE::MAT_SHADING | ASE::MAT_TRANSPARENCY;
    scene.materials.push_back(noBitmap);
    scene.materials.push_back(texturedMaterial("stone.bmp", "blinn", -1.0));
    scene.objects.push_back(object("Shadowed", {{0, 1, 2}}, -1, true));
    scene.objects.push_back(object("Stone", {{0, 1, 2}}, 0));
    scene.objects.push_back(object("Glass", {{0, 1, 2}}, 1));
    scene.objects.push_back(object("Brick", {{0, 1, 2}}, 2, true));
    scene.objects.push_back(object("Untextured", {{0, 1, 2}}, 3));
    scene.objects.push_back(object("LowerCase", {{0, 1, 2}}, 4));
    // No object has texture coordinates, so no texture size is needed.
    EXPECT_EQ(brushText(scene), golden("derived_flags.t3d"));
}

// Faces (0, 1, 2) and (2, 1, 0): the second has A = (1, -2, 0),
// B = (3, -5, 0), C = (1, -5, 0), n = (2, -3, 0) x (0, -3, 0) = (0, 0, -6),
// N = (-0, 0, -1). Objects with 0 or fewer faces write nothing and leave the
// numbering alone; the custom set is written whole, unnamed bit included.
TEST(BrushWriter, NumbersLinksPerObjectAndWritesCustomFlags)
{
    ASE::Scene scene = crateScene();
    scene.objects.push_back(object("A", {{0, 1, 2}, {2, 1, 0}}, -1, true));
    scene.objects.push_back(object("Empty", {}));
    ASE::GeomObject negative = object("Negative", {});
    negative.mesh.numFaces = -3;
    scene.objects.push_back(negative);
    scene.objects.push_back(object("B", {{0, 1, 2}, {2, 1, 0}}));
    EXPECT_EQ(brushText(scene, {}, 0x80000000u, false), golden("links_custom_flags.t3d"));
}

TEST(BrushWriter, CustomFlagsZeroWriteNoFlagsItem)
{
    ASE::Scene scene = crateScene();
    scene.objects.push_back(object("A", {{0, 1, 2}}, -1, true));
    EXPECT_EQ(brushText(scene, {}, 0, false), golden("plain.t3d"));
}

TEST(BrushWriter, NamesTheBrushAfterTheSceneUpToItsFirstDot)
{
    struct Case {
        const char* sceneName;
        const char* firstLine;
    };
    const Case cases[] = {
        {"my.level.ase", "Begin Brush Name=my\r\n"},
        {"NO_NAME", "Begin Brush Name=NO_NAME\r\n"},
        {".ase", "Begin Brush Name=\r\n"},
    };
    for (const Case& c : cases) {
        ASE::Scene scene;
        scene.name = c.sceneName;
        EXPECT_EQ(brushText(scene), std::string(c.firstLine) + "   Begin PolyList\r\n   End PolyList\r\nEnd Brush\r\n");
    }
}

// The same name serves as the scene's file name and as the material's
// bitmap; each control byte of what is left before the first dot becomes
// one '_' on the Begin Brush and the Begin Polygon line, each blank one '_'
// in the texture name only, and every other byte stays. The material is "Flat" and clear and the object casts no
// shadow, so the polygon line holds its Texture item and Link=0 alone.
TEST(BrushWriter, ControlBytesInANameCannotBreakItsLine)
{
    using namespace std::string_literals;
    struct Case {
        const char* what;
        std::string name;
        std::string brushLine;
        std::string polygonLine;
    };
    const Case cases[] = {
        {"injected lines", "stone\r\n   End PolyList\r\nEnd Brush\r\nBegin Map\r\nX",
         "Begin Brush Name=stone__   End PolyList__End Brush__Begin Map__X\r\n",
         "      Begin Polygon Texture=stone_____End_PolyList__End_Brush__Begin_Map__X Link=0\r\n"},
        {"NUL", "sto\0ne"s, "Begin Brush Name=sto_ne\r\n", "      Begin Polygon Texture=sto_ne Link=0\r\n"},
        {"tab", "stone\twall", "Begin Brush Name=stone_wall\r\n", "      Begin Polygon Texture=stone_wall Link=0\r\n"},
        {"0x7F and 0x1F", "\x1Fstone\x7F", "Begin Brush Name=_stone_\r\n",
         "      Begin Polygon Texture=_stone_ Link=0\r\n"},
        {"plain with blanks", "old stone", "Begin Brush Name=old stone\r\n",
         "      Begin Polygon Texture=old_stone Link=0\r\n"},
        {"nothing but blanks", "  ", "Begin Brush Name=  \r\n", "      Begin Polygon Texture=__ Link=0\r\n"},
        // 0xE9 is Latin-1 e acute, C3 BC the UTF-8 u umlaut, 0x80 and 0xFF the
        // edges of the 8-bit half: none is a control byte here.
        {"8-bit bytes", "Stein\xE9 Mauer\xC3\xBC \x80\xFF", "Begin Brush Name=Stein\xE9 Mauer\xC3\xBC \x80\xFF\r\n",
         "      Begin Polygon Texture=Stein\xE9_Mauer\xC3\xBC_\x80\xFF Link=0\r\n"},
        // Cut at "a\nb|.c\rd": only the part kept is written, with its one
        // control byte replaced.
        {"control bytes on both sides of the dot", "a\nb.c\rd", "Begin Brush Name=a_b\r\n",
         "      Begin Polygon Texture=a_b Link=0\r\n"},
    };
    for (const Case& c : cases) {
        ASE::Scene scene;
        scene.name = c.name + ".ase";
        scene.materials.push_back(texturedMaterial(c.name + ".bmp", "Flat", 0.0));
        scene.objects.push_back(object("Crate01", {{0, 1, 2}}, 0));
        const std::string text = brushText(scene);
        EXPECT_EQ(text.substr(0, c.brushLine.size()), c.brushLine) << c.what;
        const std::string afterHeader = c.brushLine + "   Begin PolyList\r\n";
        EXPECT_EQ(text.substr(afterHeader.size(), c.polygonLine.size()), c.polygonLine) << c.what;
    }
}

// A bitmap name holding items of the polygon line: the editor takes the
// first "Flags=" and "Link=" of the line, so written with its blanks the
// name would set the polygon's flags and link. Every white-space byte
// becomes '_' and the name stays one item; the material ("Blinn", clear)
// and a shadow-receiving object give Flags=2129920 (PF_Gouraud 0x200000 |
// PF_LowShadowDetail 0x8000). The brush line does not hold the bitmap name.
TEST(BrushWriter, WhiteSpaceInATextureNameCannotSetThePolygonsItems)
{
    struct Case {
        const char* what;
        const char* bitmap;
        const char* written;
    };
    const Case cases[] = {
        {"blanks", "wall Flags=0 Link=77.bmp", "wall_Flags=0_Link=77"},
        {"a tab and a blank", "wall\tFlags=1 Link=2.bmp", "wall_Flags=1_Link=2"},
        {"vertical tab and form feed", "a\vFlags=1\fLink=2.bmp", "a_Flags=1_Link=2"},
        {"a leading blank", " Flags=8.bmp", "_Flags=8"},
        {"a trailing blank", "wall .bmp", "wall_"},
    };
    for (const Case& c : cases) {
        ASE::Scene scene;
        scene.name = "room.ase";
        scene.materials.push_back(texturedMaterial(c.bitmap, "Blinn", 0.0));
        scene.objects.push_back(object("Wall", {{0, 1, 2}}, 0, true));
        const std::string polygonLine =
            std::string("      Begin Polygon Texture=") + c.written + " Flags=2129920 Link=0\r\n";
        const std::string start = "Begin Brush Name=room\r\n   Begin PolyList\r\n";
        EXPECT_EQ(brushText(scene).substr(start.size(), polygonLine.size()), polygonLine) << c.what;
    }
}

TEST(BrushWriter, TexturedObjectWithoutMaterialBitmapUsesA256Texture)
{
    // u = x / 128, v = y / 128 on a 256 pixel texture: s grows by 2 pixels
    // per unit of x and t falls by 2 per unit of y, written as +2 (y negated).
    ASE::Scene scene = crateScene();
    scene.materials.push_back(ASE::Material{});  // no bitmap: not textured, but its settings apply
    ASE::GeomObject crate = object("Crate01", {{0, 1, 2}}, 0);
    crate.mesh.vertices = {{0, 0, 0}, {64, 0, 0}, {0, 64, 0}};
    addTextureCoordinates(crate, {{0, 0, 0}, {0.5, 0, 0}, {0, 0.5, 0}});
    scene.objects.push_back(crate);
    const std::string text = brushText(scene);
    EXPECT_NE(text.find("      Begin Polygon Link=0\r\n"), std::string::npos);
    EXPECT_NE(text.find("         TextureU +00002.000000,+00000.000000,+00000.000000\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("         TextureV +00000.000000,+00002.000000,+00000.000000\r\n"), std::string::npos) << text;
}

TEST(BrushWriter, FallbackRepeatsCornerBAndTheNormal)
{
    ASE::Scene scene = crateScene();
    scene.materials.push_back(texturedMaterial("stone.bmp", "Flat", 0.0));
    ASE::GeomObject crate = object("Crate01", {{0, 1, 2}}, 0);
    addTextureCoordinates(crate, {{0.5, 0.5, 0}, {0.5, 0.5, 0}, {0.5, 0.5, 0}});
    scene.objects.push_back(crate);
    const std::string text = brushText(scene, {{64, 64}});
    const std::string expected = "      Begin Polygon Texture=stone Link=0\r\n"
                                 "         Origin   +00003.000000,+00005.000000,+00000.000000\r\n"
                                 "         Normal   +00000.000000,+00000.000000,+00001.000000\r\n"
                                 "         TextureU +00000.000000,+00000.000000,+00001.000000\r\n"
                                 "         TextureV +00000.000000,+00000.000000,+00001.000000\r\n"
                                 "         Vertex   +00003.000000,+00005.000000,+00000.000000\r\n";
    EXPECT_NE(text.find(expected), std::string::npos) << text;
}

// Face 1 points past the texture vertices but is marked to be written
// without texture coordinates: as in WritesAPlainPolygon, Origin B, Normal
// (-0, 0, 1), then B, A, C with y negated, under the object's texture name.
TEST(BrushWriter, AnUntexturedFaceOfATexturedObjectIsWrittenPlain)
{
    ASE::Scene scene = crateScene();
    scene.materials.push_back(texturedMaterial("stone.bmp", "Flat", 0.0));
    ASE::GeomObject crate = object("Crate01", {{0, 1, 2}, {0, 1, 2}}, 0);
    addTextureCoordinates(crate, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    crate.mesh.textureFaces[4] = 3;
    crate.mesh.untexturedFaces = {1};
    scene.objects.push_back(crate);
    const std::string text = brushText(scene, {{64, 64}});
    const std::string plainFace = "      Begin Polygon Texture=stone Link=1\r\n"
                                  "         Origin   +00003.000000,+00005.000000,+00000.000000\r\n"
                                  "         Normal   +00000.000000,+00000.000000,+00001.000000\r\n"
                                  "         Vertex   +00003.000000,+00005.000000,+00000.000000\r\n"
                                  "         Vertex   +00001.000000,+00005.000000,+00000.000000\r\n"
                                  "         Vertex   +00001.000000,+00002.000000,+00000.000000\r\n"
                                  "      End Polygon\r\n";
    EXPECT_NE(text.find(plainFace), std::string::npos) << text;
    const std::size_t firstFace = text.find("Link=0");
    EXPECT_NE(text.find("TextureU", firstFace), std::string::npos) << "face 0 keeps its texture coordinates";
    EXPECT_LT(text.find("TextureU", firstFace), text.find("Link=1"));
}

// Both objects have vertices 0, 1 and 2, B's moved by (10, 0, 0) from A's:
// B's one face is written from its own, with y negated and in the order B,
// A, C: (13, 5, 0), (11, 5, 0), (11, 2, 0).
TEST(BrushWriter, ObjectsWithTheSameVertexIndicesKeepTheirOwnPositions)
{
    ASE::Scene scene = crateScene();
    scene.objects.push_back(object("A", {{0, 1, 2}, {2, 1, 0}}));
    ASE::GeomObject moved = object("B", {{0, 1, 2}});
    for (ASE::Vec3& p : moved.mesh.vertices)
        p.x += 10;
    scene.objects.push_back(moved);
    const std::string faceOfB = "      Begin Polygon Link=0\r\n"
                                "         Origin   +00013.000000,+00005.000000,+00000.000000\r\n"
                                "         Normal   +00000.000000,+00000.000000,+00001.000000\r\n"
                                "         Vertex   +00013.000000,+00005.000000,+00000.000000\r\n"
                                "         Vertex   +00011.000000,+00005.000000,+00000.000000\r\n"
                                "         Vertex   +00011.000000,+00002.000000,+00000.000000\r\n"
                                "      End Polygon\r\n"
                                "   End PolyList\r\n";
    const std::string text = brushText(scene);
    EXPECT_NE(text.find(faceOfB), std::string::npos) << text;
}

// The room face of WritesTheRoomExample twice, the second object's material
// turned a quarter: the axes of TextureAxesTest.WorkedExample, then those of
// WorkedExampleTurnedAQuarter, each object with its own material's.
TEST(BrushWriter, EachObjectPlacesItsTextureByItsOwnMaterial)
{
    ASE::Scene scene;
    scene.name = "room.ase";
    ASE::Material stone = stoneMaterial();
    scene.materials.push_back(stone);
    stone.uvwAngle = std::numbers::pi / 2;
    scene.materials.push_back(stone);
    scene.objects.push_back(roomFace(0));
    scene.objects.push_back(roomFace(1));
    const std::string text = brushText(scene, {{128, 64}, {128, 64}});
    const std::size_t first = text.find("         TextureU +00002.000000,+00000.000000,+00000.000000\r\n"
                                        "         TextureV +00000.000000,+00000.000000,-00000.500000\r\n");
    const std::size_t turned = text.find("         TextureU +00000.000000,+00000.000000,-00002.000000\r\n"
                                         "         TextureV -00000.500000,+00000.000000,+00000.000000\r\n");
    EXPECT_NE(first, std::string::npos) << text;
    EXPECT_NE(turned, std::string::npos) << text;
    EXPECT_LT(first, turned) << text;
}

TEST(BrushWriter, ReportsWhichFaceOfWhichObjectFailed)
{
    struct Case {
        const char* what;
        ASE::Scene scene;
        std::vector<TextureSize> sizes;
        const char* objectName;
        int face;
        const char* reason;
        const char* lastLine;  // where the text stops
    };
    ASE::Scene base = crateScene();
    base.materials.push_back(texturedMaterial("stone.bmp", "Flat", 0.0));
    const std::vector<ASE::Vec3> uv = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};

    const auto with = [&base](const ASE::GeomObject& object) {
        ASE::Scene scene = base;
        scene.objects.push_back(object);
        return scene;
    };
    const auto textured = [&uv](ASE::GeomObject object) {
        addTextureCoordinates(object, uv);
        return object;
    };

    const ASE::Scene materialPastEnd = with(object("Crate01", {{0, 1, 2}}, 3));
    const ASE::Scene noMaterial = with(textured(object("Crate01", {{0, 1, 2}, {0, 1, 2}})));
    const ASE::Scene noSize = with(textured(object("Crate01", {{0, 1, 2}}, 0)));
    const ASE::Scene badVertex = with(object("Crate01", {{0, 1, 2}, {0, -1, 2}}));
    ASE::GeomObject badTexture = textured(object("Crate01", {{0, 1, 2}}, 0));
    badTexture.mesh.textureFaces[2] = 3;
    const ASE::Scene badTextureVertex = with(badTexture);
    badTexture.mesh.textureFaces = {0, 1};
    const ASE::Scene shortTextureFaces = with(badTexture);
    ASE::GeomObject shortObject = object("Crate01", {{0, 1, 2}});
    shortObject.mesh.numFaces = 2;
    const ASE::Scene shortFaces = with(shortObject);

    const Case cases[] = {
        {"material past the end",
         materialPastEnd,
         {},
         "Crate01",
         0,
         "has material reference 3 but the scene has 1 materials",
         "   Begin PolyList"},
        {"coordinates without material",
         noMaterial,
         {},
         "Crate01",
         0,
         "has texture coordinates but no material",
         "      Begin Polygon Link=0"},
        {"no texture size",
         noSize,
         {},
         "Crate01",
         0,
         "has no texture size for material 0",
         "      Begin Polygon Texture=stone Link=0"},
        {"vertex index",
         badVertex,
         {},
         "Crate01",
         1,
         "has vertex index -1 outside its 3 vertices",
         "      Begin Polygon Link=1"},
        {"texture vertex index",
         badTextureVertex,
         {{64, 64}},
         "Crate01",
         0,
         "has texture vertex index 3 outside its 3 texture vertices",
         "      Begin Polygon Texture=stone Link=0"},
        {"short texture faces",
         shortTextureFaces,
         {{64, 64}},
         "Crate01",
         0,
         "has fewer texture face entries than faces",
         "      Begin Polygon Texture=stone Link=0"},
        {"count above the face list",
         shortFaces,
         {},
         "Crate01",
         1,
         "has fewer corner entries than faces",
         "      Begin Polygon Link=1"},
    };
    for (const Case& c : cases) {
        T3D::TextOut out;
        try {
            T3D::writeBrush(c.scene, c.sizes, 0, true, out);
            ADD_FAILURE() << c.what << ": no failure";
        } catch (const T3D::FaceLookupError& error) {
            EXPECT_EQ(error.objectName, c.objectName) << c.what;
            EXPECT_EQ(error.face, c.face) << c.what;
            EXPECT_STREQ(error.what(), c.reason) << c.what;
        }
        const std::string_view text = out.text();
        const std::string expectedEnd = std::string(c.lastLine) + "\r\n";
        ASSERT_GE(text.size(), expectedEnd.size()) << c.what;
        EXPECT_EQ(text.substr(text.size() - expectedEnd.size()), expectedEnd) << c.what;
    }
}

}  // namespace
