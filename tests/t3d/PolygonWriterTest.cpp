#include "core/t3d/PolygonWriter.h"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SceneBuilders.h"

namespace {

std::string plainPolygon(const ASE::Vec3& a, const ASE::Vec3& b, const ASE::Vec3& c)
{
    ASE::Scene scene;
    ASE::GeomObject face = testing_scenes::object("Face", {{0, 1, 2}});
    face.mesh.vertices = {a, b, c};
    scene.objects.push_back(face);
    T3D::TextOut out;
    T3D::ObjectPolygonWriter(scene, scene.objects[0].mesh).writePlain(out, 0);
    return std::string(out.text());
}

TEST(PolygonWriter, WritesThePlainExampleFace)
{
    // n = (64, 0, 0) x (0, 0, 64) = (0, -4096, 0), N = (-0, -1, 0); the zeros
    // (and the negated y coordinates 0) are written with '+'.
    EXPECT_EQ(plainPolygon({0, 0, 0}, {64, 0, 0}, {0, 0, 64}),
              "         Origin   +00064.000000,+00000.000000,+00000.000000\r\n"
              "         Normal   +00000.000000,-00001.000000,+00000.000000\r\n"
              "         Vertex   +00064.000000,+00000.000000,+00000.000000\r\n"
              "         Vertex   +00000.000000,+00000.000000,+00000.000000\r\n"
              "         Vertex   +00000.000000,+00000.000000,+00064.000000\r\n"
              "      End Polygon\r\n");
}

TEST(PolygonWriter, NormalNegatesTheFirstComponent)
{
    struct Case {
        ASE::Vec3 a, b, c;
        const char* normalLine;
    };
    const Case cases[] = {
        // n = (1, 0, 0) x (0, 1, 0) = (0, 0, 1)
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, "         Normal   +00000.000000,+00000.000000,+00001.000000\r\n"},
        // n = (0, 1, 0) x (0, 0, 1) = (1, 0, 0), written (-1, 0, 0)
        {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}, "         Normal   -00001.000000,+00000.000000,+00000.000000\r\n"},
        // n = (0, 0, 3) x (4, 0, 0) = (0, 12, 0): y is not negated
        {{0, 0, 0}, {0, 0, 3}, {4, 0, 0}, "         Normal   +00000.000000,+00001.000000,+00000.000000\r\n"},
        // corners on one line: n = 0, the normal is not a number
        {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, "         Normal   +00000.000000,+00000.000000,+00000.000000\r\n"},
    };
    for (const Case& c : cases) {
        const std::string text = plainPolygon(c.a, c.b, c.c);
        EXPECT_NE(text.find(c.normalLine), std::string::npos) << text;
    }
}

TEST(PolygonWriter, NegatesYOnlyAndWritesLongNumbersWhole)
{
    const std::string text = plainPolygon({0, 5, 0}, {1234567.0, -5, 0}, {0, 0, 1});
    EXPECT_NE(text.find("         Vertex   +00000.000000,-00005.000000,+00000.000000\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("         Vertex   +1234567.000000,+00005.000000,+00000.000000\r\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("         Vertex   +00000.000000,+00000.000000,+00001.000000\r\n"), std::string::npos) << text;
}

// The numbers of every Vertex line, in the order written.
std::vector<std::string> vertexLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("         Vertex   ", 0) == 0)
            lines.push_back(line.substr(18, line.size() - 18 - 1));  // without the label and the CR
    }
    return lines;
}

// A vertex's text is formatted once and copied for the faces after it; each
// line must still show its own vertex, whichever vertices came before.
TEST(PolygonWriter, EveryVertexLineShowsItsOwnVertex)
{
    const std::string zero = "+00000.000000,+00000.000000,+00000.000000";
    const std::string one = "+00001.000000,-00001.000000,+00001.000000";  // (1, 1, 1), y negated
    const std::string two = "+00002.000000,-00002.000000,+00002.000000";
    const std::string four = "+00004.000000,-00004.000000,+00004.000000";
    const std::string large = "+123456.500000,+00000.000000,+00000.000000";
    struct Case {
        const char* what;
        std::size_t vertexCount;
        std::vector<std::pair<int, ASE::Vec3>> placed;  // the others are at 0
        std::vector<std::array<int, 3>> faces;
        std::vector<std::string> lines;  // B, A, C of each face
    };
    const Case cases[] = {
        {"the same vertices again",
         3,
         {{1, {1, 1, 1}}, {2, {2, 2, 2}}},
         {{0, 1, 2}, {1, 2, 0}},
         {one, zero, two, two, one, zero}},
        // With more than 256 vertices 3 and 259 take turns in one place.
        {"vertices that share a place",
         300,
         {{3, {1, 1, 1}}, {4, {4, 4, 4}}, {259, {2, 2, 2}}},
         {{3, 4, 259}, {259, 4, 3}, {3, 259, 4}},
         {four, one, two, four, two, one, two, one, four}},
        // Too long to be kept: written afresh every time.
        {"a number of six integer digits",
         3,
         {{0, {123456.5, 0, 0}}, {1, {1, 1, 1}}},
         {{0, 1, 2}, {1, 0, 2}},
         {one, large, zero, large, one, zero}},
    };
    for (const Case& c : cases) {
        ASE::Scene scene;
        ASE::GeomObject mesh = testing_scenes::object("Mesh", c.faces);
        mesh.mesh.vertices.assign(c.vertexCount, ASE::Vec3{0, 0, 0});
        for (const auto& [index, p] : c.placed)
            mesh.mesh.vertices[static_cast<std::size_t>(index)] = p;
        scene.objects.push_back(mesh);
        T3D::TextOut out;
        T3D::ObjectPolygonWriter polygons(scene, mesh.mesh);
        for (std::size_t face = 0; face < c.faces.size(); ++face)
            polygons.writePlain(out, static_cast<int>(3 * face));
        EXPECT_EQ(vertexLines(std::string(out.text())), c.lines) << c.what;
    }
}

}  // namespace
