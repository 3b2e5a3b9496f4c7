#include "core/ase/Scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace {

using ASE::GeomObject;
using ASE::ObjectList;
using ASE::Vec3;

// Every field away from what a fresh object or the exporter's fresh node
// has, each list holding values of its own.
GeomObject everyFieldSet()
{
    GeomObject o;
    o.name = std::string("Odd\0name \xC3\x84", 12);
    o.tm = {{1, 2, 3},    {4, 5, 6},    {7, 8, 9}, {10, 11, 12}, {13, 14, 15}, {16, 17, 18},
            {19, 20, 21}, {22, 23, 24}, 25.5,      {26, 27, 28}, {29, 30, 31}, -0.0};
    ASE::Mesh& m = o.mesh;
    m.timeValue = 160;
    m.numFaces = 2;
    m.numVertices = 4;
    m.vertices = {{0, 0, 0}, {1, -0.0, 2}, {3, 4, 5}, {6, 7, 8}};
    m.faceVertices = {0, 1, 2, 2, 3, 0};
    m.faceEdges = {1, 0, 1, 1, 1, 0};
    m.faceMaterialIds = {3, 4};
    m.textureVertices = {{0.5, 0.25, 0}, {1, 1, 0}};
    m.textureFaces = {0, 1, 0, 1, 0, 1};
    m.faceNormals = {{0, 0, 1}, {0, 0, -1}};
    m.vertexNormals = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}, {0, -1, 0}, {-1, 0, 0}};
    m.untexturedFaces = {1};
    m.motionBlur = true;
    m.castShadow = false;
    m.receiveShadow = false;
    m.materialRef = 7;
    m.flags = ASE::MESH_HAS_TIMEVALUE | ASE::MESH_HAS_TVERTS | ASE::MESH_HAS_NORMALS;
    return o;
}

// A single triangle as the exporter writes it for a fresh object.
GeomObject triangle(const std::string& name)
{
    GeomObject o;
    o.name = name;
    o.tm.inheritScl = {0, 0, 0};
    o.tm.row0 = {1, 0, 0};
    o.tm.row1 = {0, 1, 0};
    o.tm.row2 = {0, 0, 1};
    o.mesh.numFaces = 1;
    o.mesh.numVertices = 3;
    o.mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    o.mesh.faceVertices = {0, 1, 2};
    o.mesh.faceEdges = {1, 1, 1};
    o.mesh.castShadow = true;
    o.mesh.receiveShadow = true;
    return o;
}

// Too large to pack: kept as it is.
GeomObject grid(int vertices)
{
    GeomObject o = triangle("Grid");
    o.mesh.numVertices = vertices;
    o.mesh.vertices.assign(static_cast<std::size_t>(vertices), Vec3{1, 2, 3});
    o.mesh.numFaces = vertices - 2;
    for (int i = 2; i < vertices; ++i)
        o.mesh.faceVertices.insert(o.mesh.faceVertices.end(), {0, i - 1, i});
    return o;
}

// text then number, built by appending: GCC 12 warns falsely (-Wrestrict)
// on a literal plus a temporary string.
std::string numbered(std::string text, int number)
{
    text += std::to_string(number);
    return text;
}

TEST(ObjectList, GivesBackEveryObjectAsItWasPut)
{
    GeomObject withNan = triangle("NaN");
    withNan.mesh.vertices[1].y = std::nan("");
    GeomObject longName = triangle(std::string(5000, 'n'));
    const GeomObject cases[] = {
        GeomObject(), everyFieldSet(), triangle("Tri"), triangle(""), grid(1000), longName, withNan,
    };
    ObjectList list;
    for (const GeomObject& object : cases)
        list.push_back(object);
    ASSERT_EQ(list.size(), std::size(cases));
    for (std::size_t i = 0; i + 1 < std::size(cases); ++i)
        EXPECT_EQ(list[i], cases[i]) << "object " << i;
    const GeomObject nan = list.back();
    EXPECT_TRUE(std::isnan(nan.mesh.vertices[1].y));
    const GeomObject odd = list[1];
    EXPECT_TRUE(std::signbit(odd.tm.scaleAxisAngle));
    EXPECT_TRUE(std::signbit(odd.mesh.vertices[1].y));
    EXPECT_EQ(list.totalFaceCount(), 2 + 1 + 1 + 998 + 1 + 1);
    EXPECT_THROW((void)list.at(std::size(cases)), std::out_of_range);
}

// Batches hand over every object once, in order, across the bound of the
// objects unpacked at a time and with objects kept whole among them.
TEST(ObjectList, BatchesHandOverEveryObjectInOrder)
{
    constexpr int OBJECTS = 10'000;
    ObjectList list;
    for (int i = 0; i < OBJECTS; ++i)
        list.push_back(i % 3000 == 7 ? grid(500 + i) : triangle(numbered("T", i)));
    std::vector<std::string> names;
    list.forEachBatch([&](const std::vector<const GeomObject*>& objects) {
        EXPECT_FALSE(objects.empty());
        for (const GeomObject* object : objects)
            names.push_back(numbered(object->name + ":", object->mesh.numVertices));
    });
    ASSERT_EQ(names.size(), std::size_t{OBJECTS});
    for (int i = 0; i < OBJECTS; ++i) {
        const std::string expected = i % 3000 == 7 ? numbered("Grid:", 500 + i) : numbered("T", i) + ":3";
        ASSERT_EQ(names[static_cast<std::size_t>(i)], expected) << "object " << i;
    }

    const ObjectList copy = list;
    EXPECT_EQ(copy, list);
    ObjectList shorter = {triangle("T0")};
    EXPECT_FALSE(shorter == list);
    shorter.clear();
    EXPECT_TRUE(shorter.empty());
    EXPECT_EQ(shorter.totalFaceCount(), 0);
}

}  // namespace
