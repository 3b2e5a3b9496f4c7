/*
 * Turns one face at a time into the lines of its polygon, formatted in place in the TextOut
 * buffer. Both write methods finish the list lookups before they write, so a failed one leaves no
 * half polygon behind. Computed vectors go through formatTriple, mesh vertices through
 * m_vertexTexts, which keeps texts from face to face. Geometry is worked out in the coordinates as
 * read; signs change on the way out.
 */
#include "core/t3d/PolygonWriter.h"

#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "core/t3d/LookupError.h"
#include "core/t3d/NumberFormat.h"
#include "core/t3d/TextureAxes.h"

namespace T3D {
namespace {

// The vertex index of a corner, checked against the list of vertices.
int vertexIndexAt(const ASE::Mesh& mesh, int corner)
{
    const int index =
        lookUp(mesh.faceVertices, corner, [&] { return std::string("has fewer corner entries than faces"); });
    // Called for its check alone, which is what lets vertex() index the list unchecked later.
    lookUp(mesh.vertices, index, [&] {
        return "has vertex index " + std::to_string(index) + " outside its " + std::to_string(mesh.vertices.size()) +
               " vertices";
    });
    return index;
}

const ASE::Vec3& textureVertexAt(const ASE::Mesh& mesh, int corner)
{
    const int index =
        lookUp(mesh.textureFaces, corner, [&] { return std::string("has fewer texture face entries than faces"); });
    return lookUp(mesh.textureVertices, index, [&] {
        return "has texture vertex index " + std::to_string(index) + " outside its " +
               std::to_string(mesh.textureVertices.size()) + " texture vertices";
    });
}

ASE::Material axesMaterial(const ASE::Scene& scene, const ASE::Mesh& mesh)
{
    return lookUp(scene.materials, mesh.materialRef, [&] {
        // With 3 materials, reference 3 is the first to get the second message; a negative one
        // counts as no material.
        if (mesh.materialRef < 0)
            return std::string("has texture coordinates but no material");
        return "has texture coordinates but material reference " + std::to_string(mesh.materialRef) + " is past the " +
               std::to_string(scene.materials.size()) + " materials";
    });
}

// (-n.x, n.y, n.z) scaled to length 1, n being (B - A) x (C - A).
ASE::Vec3 writtenNormal(const ASE::Vec3& a, const ASE::Vec3& b, const ASE::Vec3& c)
{
    const ASE::Vec3 e1{b.x - a.x, b.y - a.y, b.z - a.z};
    const ASE::Vec3 e2{c.x - a.x, c.y - a.y, c.z - a.z};
    const ASE::Vec3 n{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
    // The reciprocal is taken once and multiplied in; dividing each component instead could change
    // the last digits written. For A (0, 0, 0), B (0, 2, 0), C (0, 0, 3), n is (6, 0, 0) and the
    // result (-1, 0, 0).
    const double r = 1.0 / std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    return {-n.x * r, n.y * r, n.z * r};
}

// Applied to the texture origin and axes alike: mirroring both sides of a dot product leaves its
// value, so each point keeps its pixel coordinates.
ASE::Vec3 mirrorY(const ASE::Vec3& p)
{
    return {p.x, -p.y, p.z};
}

// The indented labels of a polygon's lines, padded so that the first number
// starts in column 19: all of one length, so that each is copied as a fixed
// run of bytes.
constexpr std::size_t LABEL_LENGTH = 18;
constexpr std::string_view ORIGIN = "         Origin   ";
constexpr std::string_view NORMAL = "         Normal   ";
constexpr std::string_view TEXTURE_U = "         TextureU ";
constexpr std::string_view TEXTURE_V = "         TextureV ";
constexpr std::string_view VERTEX = "         Vertex   ";
static_assert(ORIGIN.size() == LABEL_LENGTH && NORMAL.size() == LABEL_LENGTH && TEXTURE_U.size() == LABEL_LENGTH &&
              TEXTURE_V.size() == LABEL_LENGTH && VERTEX.size() == LABEL_LENGTH);

// Copies 18 bytes without looking at label.size(), so a new label belongs in the static_assert
// above.
char* copyLabel(std::string_view label, char* out)
{
    std::memcpy(out, label.data(), LABEL_LENGTH);
    return out + LABEL_LENGTH;
}

// Room for a label, three numbers, two commas and the line end.
constexpr std::size_t LINE_ROOM = LABEL_LENGTH + 3 * MAX_NUMBER_LENGTH + 2 + 2;

// The lines are formatted straight into the output buffer: these lines are
// nearly all of the text.
void writeVectorLine(TextOut& out, std::string_view label, const ASE::Vec3& p)
{
    char* at = copyLabel(label, out.room(LINE_ROOM));
    at = formatTriple(p.x, p.y, p.z, at);
    *at++ = '\r';
    *at++ = '\n';
    out.endLineAt(at);
}

}  // namespace

struct ObjectPolygonWriter::Corners {
    int a;  // vertex indices, checked
    int b;
    int c;
};

ObjectPolygonWriter::ObjectPolygonWriter(const ASE::Scene& scene, const ASE::Mesh& mesh)
    : m_scene(scene), m_mesh(mesh), m_vertexTexts(m_mesh.vertices.size())
{}

// Face 4 has firstCorner 12 and takes entries 12, 13 and 14. Braces evaluate left to right, so the
// first bad corner is the one reported.
ObjectPolygonWriter::Corners ObjectPolygonWriter::cornersOf(int firstCorner) const
{
    return {vertexIndexAt(m_mesh, firstCorner), vertexIndexAt(m_mesh, firstCorner + 1),
            vertexIndexAt(m_mesh, firstCorner + 2)};
}

const ASE::Vec3& ObjectPolygonWriter::vertex(int index) const
{
    return m_mesh.vertices[static_cast<std::size_t>(index)];
}

const TextureTransform& ObjectPolygonWriter::textureTransform()
{
    // Plain faces never come here, so an object without textured ones needs no valid material. If
    // the lookup throws, the optional stays empty and the next call looks again.
    if (!m_textureTransform) {
        const ASE::Material material = axesMaterial(m_scene, m_mesh);
        m_textureTransform.emplace(
            TextureSettings{material.uTiling, material.vTiling, material.uOffset, material.vOffset, material.uvwAngle});
    }
    return *m_textureTransform;
}

char* ObjectPolygonWriter::formatCornerLine(std::string_view label, int index, char* at)
{
    // A kept text is copied as a whole 48-byte slot, however short it is; the line end and
    // whatever follows overwrite the surplus. Lines must therefore be formatted front to back.
    at = m_vertexTexts.write(index, vertex(index), copyLabel(label, at));
    *at++ = '\r';
    *at++ = '\n';
    return at;
}

void ObjectPolygonWriter::writeCornerLine(TextOut& out, std::string_view label, int index)
{
    out.endLineAt(formatCornerLine(label, index, out.room(LINE_ROOM)));
}

void ObjectPolygonWriter::writeVerticesAndEnd(TextOut& out, const Corners& corners)
{
    constexpr std::string_view end = "      End Polygon\r\n";
    // One reservation covers all four lines, because another call of room could move the buffer
    // and leave at dangling.
    char* at = out.room(3 * LINE_ROOM + end.size());
    // Negating y reverses the sense in which the corners run round the face; swapping A and B
    // restores it. Vertices 5, 9, 2 come out as 9, 5, 2.
    at = formatCornerLine(VERTEX, corners.b, at);
    at = formatCornerLine(VERTEX, corners.a, at);
    at = formatCornerLine(VERTEX, corners.c, at);
    std::memcpy(at, end.data(), end.size());
    out.endLineAt(at + end.size());
}

void ObjectPolygonWriter::writePlain(TextOut& out, int firstCorner)
{
    const Corners corners = cornersOf(firstCorner);
    writeCornerLine(out, ORIGIN, corners.b);
    writeVectorLine(out, NORMAL, writtenNormal(vertex(corners.a), vertex(corners.b), vertex(corners.c)));
    writeVerticesAndEnd(out, corners);
}

void ObjectPolygonWriter::writeTextured(TextOut& out, int firstCorner, int width, int height)
{
    const Corners corners = cornersOf(firstCorner);
    const ASE::Vec3& ta = textureVertexAt(m_mesh, firstCorner);
    const ASE::Vec3& tb = textureVertexAt(m_mesh, firstCorner + 1);
    const ASE::Vec3& tc = textureVertexAt(m_mesh, firstCorner + 2);
    const TextureTransform& transform = textureTransform();
    const ASE::Vec3& a = vertex(corners.a);
    const ASE::Vec3& b = vertex(corners.b);
    const ASE::Vec3& c = vertex(corners.c);
    const TextureAxes axes = computeTextureAxes(a, b, c, ta, tb, tc, transform, width, height);

    const ASE::Vec3 normal = writtenNormal(a, b, c);
    // In the fallback the origin is corner B, as in writePlain, and the normal stands in for both
    // axes. It already has its written signs, so it skips mirrorY.
    if (axes.fallback)
        writeCornerLine(out, ORIGIN, corners.b);
    else
        writeVectorLine(out, ORIGIN, mirrorY(axes.origin));
    writeVectorLine(out, NORMAL, normal);
    writeVectorLine(out, TEXTURE_U, axes.fallback ? normal : mirrorY(axes.u));
    writeVectorLine(out, TEXTURE_V, axes.fallback ? normal : mirrorY(axes.v));
    writeVerticesAndEnd(out, corners);
}

}  // namespace T3D
