#include "core/t3d/PolygonWriter.h"

#include <string>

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
    T3D::writePlainPolygon(scene, out, 0, 0);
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

}  // namespace
