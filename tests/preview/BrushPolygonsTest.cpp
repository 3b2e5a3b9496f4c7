/*
 * Checks how T3D brush text is turned into polygons, vertices and a table of texture names, both
 * from text in memory and from a file. A polygon holds no points or name itself: it names a run of
 * the shared vertex array by first index and count, and its texture by an index into the name
 * table, so the tests check these indexes together with the arrays. Polygons that cannot be used
 * are counted, not reported as an error, while a refused or stopped read shows in the returned
 * result. The file tests write the sample brush into a temporary folder first and read it back
 * from there.
 */
#include "core/preview/BrushPolygons.h"
#include "tests/preview/SampleBrush.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <stop_token>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

using preview::BrushPolygons;
using preview::ReadResult;

// Gives one name per polygon, in polygon order, by following the polygon's index into the name
// table. Comparing the whole list therefore checks the number of polygons as well as their names.
std::vector<std::string> texturesOfPolygons(const BrushPolygons& brush)
{
    // A name used by two polygons appears twice here, although the table holds it once.
    std::vector<std::string> names;
    for (const preview::BrushPolygon& polygon : brush.polygons)
        names.push_back(brush.textures[polygon.texture]);
    return names;
}

// A textured polygon as the writer lays it out, then a plain one, with CR LF.
constexpr const char* kTwoPolygons = "Begin Brush Name=room\r\n"
                                     "   Begin PolyList\r\n"
                                     "      Begin Polygon Texture=stone Flags=2097152 Link=0\r\n"
                                     "         Origin   +00025.600000,+00000.000000,+00115.200000\r\n"
                                     "         Normal   +00000.000000,-00001.000000,+00000.000000\r\n"
                                     "         TextureU +00002.000000,+00000.000000,+00000.000000\r\n"
                                     "         TextureV +00000.000000,+00000.000000,-00000.500000\r\n"
                                     "         Vertex   +00064.000000,+00000.000000,+00000.000000\r\n"
                                     "         Vertex   +00000.000000,+00000.000000,+00000.000000\r\n"
                                     "         Vertex   +00000.000000,+00000.000000,+00064.000000\r\n"
                                     "      End Polygon\r\n"
                                     "      Begin Polygon Link=1\r\n"
                                     "         Origin   +00001.000000,-00002.500000,+00003.000000\r\n"
                                     "         Normal   +00000.000000,+00000.000000,+00001.000000\r\n"
                                     "         Vertex   +00001.000000,-00002.500000,+00003.000000\r\n"
                                     "         Vertex   -00004.000000,+00005.000000,+1234567.000000\r\n"
                                     "         Vertex   +00000.000000,+00000.000000,+00000.000000\r\n"
                                     "      End Polygon\r\n"
                                     "   End PolyList\r\n"
                                     "End Brush\r\n";

TEST(BrushPolygons, VertexLinesAndTextureNamesAreReadAsWritten)
{
    BrushPolygons brush;
    // Asserted, because the checks below index into arrays that a failed read would leave without
    // these entries.
    ASSERT_EQ(preview::readBrushPolygons(kTwoPolygons, brush), ReadResult::Ok);
    ASSERT_EQ(brush.polygons.size(), 2u);
    // The second Begin Polygon line has no Texture field. Its index must still lead to an entry of
    // the table, the one that stands for no texture.
    EXPECT_EQ(texturesOfPolygons(brush), (std::vector<std::string>{"stone", ""}));
    ASSERT_EQ(brush.vertices.size(), 6u);
    // Origin and Normal lines are no vertices.
    const preview::Point3 expected[] = {{64, 0, 0}, {0, 0, 0}, {0, 0, 64}, {1, -2.5, 3}, {-4, 5, 1234567}, {0, 0, 0}};
    // The coordinates are compared exactly, not within a tolerance. That works because values such
    // as -2.5 and 1234567 have an exact binary form, in float as well as in double.
    for (std::size_t i = 0; i < brush.vertices.size(); ++i) {
        EXPECT_EQ(brush.vertices[i].x, expected[i].x) << i;
        EXPECT_EQ(brush.vertices[i].y, expected[i].y) << i;
        EXPECT_EQ(brush.vertices[i].z, expected[i].z) << i;
    }
    // Both polygons share one vertex array. The first takes entries 0 to 2, so the second starts
    // at 3 and its last vertex is entry 5.
    EXPECT_EQ(brush.polygons[1].firstVertex, 3u);
    EXPECT_EQ(brush.polygons[1].vertexCount, 3u);
    EXPECT_EQ(brush.skippedPolygons, 0);
}

TEST(BrushPolygons, TextureNamesMayHoldBlanksAndAreSharedByNumber)
{
    // The name ends where the fields that follow it begin, not at the first blank. In "Texture=a
    // Link=b Link=7" only the last Link is the field, so the name is "a Link=b"; in "Texture=old
    // stone Flags=32768 Link=3" the name stops before Flags.
    struct Case {
        const char* beginLine;
        const char* texture;
    } cases[] = {
        {"Begin Polygon Texture=stone Link=0", "stone"},
        {"Begin Polygon Texture=old stone Flags=32768 Link=3", "old stone"},
        {"Begin Polygon Texture=a Link=b Link=7", "a Link=b"},
        {"Begin Polygon Flags=4 Link=0", ""},
    };
    for (const Case& c : cases) {
        // Three vertices are the fewest that keep a polygon, so the case depends on its Begin
        // Polygon line alone. The text has no PolyList lines and writes its numbers short, as in
        // +1, and both must be accepted.
        const std::string text = std::string("Begin Brush Name=x\r\n") + c.beginLine +
                                 "\r\nVertex +1,+0,+0\r\nVertex +0,+1,+0\r\nVertex +0,+0,+1\r\nEnd Polygon\r\n"
                                 "End Brush\r\n";
        BrushPolygons brush;
        ASSERT_EQ(preview::readBrushPolygons(text, brush), ReadResult::Ok) << c.beginLine;
        // The expected list has one entry, so a line that gave no polygon, or two, fails here too.
        EXPECT_EQ(texturesOfPolygons(brush), std::vector<std::string>{c.texture}) << c.beginLine;
    }

    BrushPolygons brush;
    // This text ends its lines with LF alone, gives the brush no name and leaves the plus signs
    // out of the numbers. The reader has to take that form as well as the padded one with CR LF.
    const std::string twice = "Begin Brush\nBegin Polygon Texture=w Link=0\nVertex 1,0,0\nVertex 0,1,0\nVertex 0,0,1\n"
                              "End Polygon\nBegin Polygon Texture=w Link=1\nVertex 1,0,0\nVertex 0,1,0\nVertex 0,0,1\n"
                              "End Polygon\nEnd Brush\n";
    ASSERT_EQ(preview::readBrushPolygons(twice, brush), ReadResult::Ok);
    // Two polygons name w, yet the table holds it once, after the entry for no texture.
    EXPECT_EQ(brush.textures, (std::vector<std::string>{"", "w"}));
    EXPECT_EQ(brush.polygons[0].texture, brush.polygons[1].texture);
}

TEST(BrushPolygons, APolygonWithoutThreeFinitePointsIsSkippedAndCounted)
{
    // The normal of a zero-area face is not a number; its Vertex lines
    // still are, so that polygon stays. These do not.
    const char* const broken[] = {
        "Vertex   +00001.000000,nan,+00000.000000\n",
        "Vertex   +00001.000000,+00000.000000\n",
        "Vertex   +00001.000000,+00000.000000,inf\n",
        "",
    };
    for (const char* line : broken) {
        // The first polygon has two good points before the line under test, so that line decides
        // whether it reaches three. The empty case adds nothing and leaves it at two. The second
        // polygon has a normal that is not a number and four good points, and must be kept.
        const std::string text = std::string("Begin Brush Name=x\nBegin Polygon Link=0\nVertex +0,+0,+0\n") +
                                 "Vertex +0,+1,+0\n" + line + "End Polygon\n" +
                                 "Begin Polygon Link=1\nNormal nan,nan,nan\nVertex 0,0,0\nVertex 1,0,0\nVertex 0,1,0\n"
                                 "Vertex 0,1,5\nEnd Polygon\nEnd Brush\n";
        BrushPolygons brush;
        ASSERT_EQ(preview::readBrushPolygons(text, brush), ReadResult::Ok) << line;
        EXPECT_EQ(brush.skippedPolygons, 1) << line;
        ASSERT_EQ(brush.polygons.size(), 1u) << line;
        // The two good points of the skipped polygon must not stay in the vertex array. If they
        // did, the kept polygon would start at 2 and the array would hold 6 entries instead of 4.
        EXPECT_EQ(brush.polygons[0].firstVertex, 0u) << line;
        EXPECT_EQ(brush.polygons[0].vertexCount, 4u) << line;
        EXPECT_EQ(brush.vertices.size(), 4u) << line;
    }
}

TEST(BrushPolygons, TextWithoutABrushAMissingFileAFolderAndAPipeAreRefused)
{
    BrushPolygons brush;
    // Text of another format and empty text get the same result: neither holds a brush.
    EXPECT_EQ(preview::readBrushPolygons("*3DSMAX_ASCIIEXPORT 200\r\n", brush), ReadResult::NotABrush);
    EXPECT_EQ(preview::readBrushPolygons("", brush), ReadResult::NotABrush);
    EXPECT_TRUE(brush.polygons.empty());
    testing_support::TemporaryFolder folder("kestrane-preview");
    // A path that cannot be read as a file gives CannotOpen, which keeps it apart from a file that
    // opens but holds no brush.
    EXPECT_EQ(preview::readBrushPolygonsFile((folder / "missing.t3d").string(), brush), ReadResult::CannotOpen);
    EXPECT_EQ(preview::readBrushPolygonsFile(folder.string(), brush), ReadResult::CannotOpen);
#ifndef _WIN32
    // A pipe that a conversion wrote into is not opened: that would wait for
    // a writer, and take what another reader is owed.
    const std::string pipe = (folder / "pipe.t3d").string();
    // Asserted, because without the pipe the path would merely be missing, and the next check
    // would pass with CannotOpen for the wrong reason.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(preview::readBrushPolygonsFile(pipe, brush), ReadResult::CannotOpen);
#endif
}

TEST(BrushPolygons, AReadAskedToStopEndsStoppedWithNothingRead)
{
    testing_support::TemporaryFolder folder("kestrane-preview");
    const std::string path = (folder / "room.t3d").string();
    writeSampleBrush(path);
    std::stop_source stop;
    // The stop is asked for before the read begins, so the result does not depend on how fast the
    // file is read.
    stop.request_stop();
    BrushPolygons brush;
    // The file is there and readable, so Stopped can only come from the token.
    EXPECT_EQ(preview::readBrushPolygonsFile(path, brush, stop.get_token()), ReadResult::Stopped);
    EXPECT_TRUE(brush.polygons.empty());
    EXPECT_TRUE(brush.vertices.empty());
    // The text reader takes the token too, and must heed it even for a text as short as this one.
    EXPECT_EQ(preview::readBrushPolygons(kTwoPolygons, brush, stop.get_token()), ReadResult::Stopped);
    EXPECT_TRUE(brush.polygons.empty());
}

TEST(BrushPolygons, TheWrittenSampleSceneReadsBackWholly)
{
    testing_support::TemporaryFolder folder("kestrane-preview");
    const std::string path = (folder / "room.t3d").string();
    writeSampleBrush(path);
    BrushPolygons brush;
    ASSERT_EQ(preview::readBrushPolygonsFile(path, brush), ReadResult::Ok);
    // The sample's 12 faces: 4 untextured, 6 of "crate", 2 of "stone_floor".
    ASSERT_EQ(brush.polygons.size(), 12u);
    // The order of the names is part of the check, since polygons refer to them by position.
    EXPECT_EQ(brush.textures, (std::vector<std::string>{"", "stone_floor", "crate"}));
    EXPECT_EQ(brush.skippedPolygons, 0);
}

// A conversion in the map form previews as the bare brush: the map's and
// the actor's lines around the brush are passed over.
TEST(BrushPolygons, TheMapFormReadsBackAsTheBareBrush)
{
    testing_support::TemporaryFolder folder("kestrane-preview-map");
    const std::string path = (folder / "room.t3d").string();
    writeSampleBrush(path);
    // The bare form is written and read afresh, while the map form comes from a file kept with the
    // tests. A change to the sample brush therefore has to be made in that file as well.
    BrushPolygons bare;
    ASSERT_EQ(preview::readBrushPolygonsFile(path, bare), ReadResult::Ok);
    BrushPolygons map;
    // The folder macro is joined to the rest of the path by the compiler, so it has to be defined
    // as a string literal. The path then does not depend on the directory the tests run in.
    ASSERT_EQ(preview::readBrushPolygonsFile(KESTRANE_SOURCE_DIR "/tests/data/t3d/room_map.t3d", map), ReadResult::Ok);
    // Vertices are compared one by one in order, so a line of the map or the actor taken for a
    // vertex, or a moved brush, would show here.
    EXPECT_EQ(map.vertices, bare.vertices);
    EXPECT_EQ(map.polygons.size(), bare.polygons.size());
    EXPECT_EQ(map.textures, bare.textures);
    EXPECT_EQ(map.skippedPolygons, 0);
}

}  // namespace
