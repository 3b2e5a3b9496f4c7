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

struct Corners {
    ASE::Vec3 a;
    ASE::Vec3 b;
    ASE::Vec3 c;
};

const ASE::Vec3& vertexAt(const ASE::Mesh& mesh, int corner)
{
    const int index =
        lookUp(mesh.faceVertices, corner, [&] { return std::string("has fewer corner entries than faces"); });
    return lookUp(mesh.vertices, index, [&] {
        return "has vertex index " + std::to_string(index) + " outside its " + std::to_string(mesh.vertices.size()) +
               " vertices";
    });
}

Corners cornersOf(const ASE::Mesh& mesh, int firstCorner)
{
    return {vertexAt(mesh, firstCorner), vertexAt(mesh, firstCorner + 1), vertexAt(mesh, firstCorner + 2)};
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

const ASE::Material& axesMaterial(const ASE::Scene& scene, const ASE::Mesh& mesh)
{
    return lookUp(scene.materials, mesh.materialRef, [&] {
        if (mesh.materialRef < 0)
            return std::string("has texture coordinates but no material");
        return "has texture coordinates but material reference " + std::to_string(mesh.materialRef) + " is past the " +
               std::to_string(scene.materials.size()) + " materials";
    });
}

// (-n.x, n.y, n.z) scaled to length 1, n being (B - A) x (C - A).
ASE::Vec3 writtenNormal(const Corners& corners)
{
    const ASE::Vec3 e1{corners.b.x - corners.a.x, corners.b.y - corners.a.y, corners.b.z - corners.a.z};
    const ASE::Vec3 e2{corners.c.x - corners.a.x, corners.c.y - corners.a.y, corners.c.z - corners.a.z};
    const ASE::Vec3 n{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
    const double r = 1.0 / std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    return {-n.x * r, n.y * r, n.z * r};
}

ASE::Vec3 mirrorY(const ASE::Vec3& p)
{
    return {p.x, -p.y, p.z};
}

char* copyText(std::string_view text, char* out)
{
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

// label is padded so that the first number starts in column 19. The line
// is formatted straight into the output buffer: these lines are nearly all
// of the text.
void writeVectorLine(TextOut& out, std::string_view label, const ASE::Vec3& p)
{
    constexpr std::string_view INDENT = "         ";
    char* at = out.room(INDENT.size() + label.size() + 3 * MAX_NUMBER_LENGTH + 2 + 2);
    at = copyText(INDENT, at);
    at = copyText(label, at);
    at = formatTriple(p.x, p.y, p.z, at);
    *at++ = '\r';
    *at++ = '\n';
    out.endLineAt(at);
}

void writeVerticesAndEnd(TextOut& out, const Corners& corners)
{
    writeVectorLine(out, "Vertex   ", mirrorY(corners.b));
    writeVectorLine(out, "Vertex   ", mirrorY(corners.a));
    writeVectorLine(out, "Vertex   ", mirrorY(corners.c));
    out.append("      End Polygon");
    out.endLine();
}

}  // namespace

void writePlainPolygon(const ASE::Scene& scene, TextOut& out, int objectIndex, int firstCorner)
{
    const ASE::Mesh& mesh = scene.objects[static_cast<std::size_t>(objectIndex)].mesh;
    const Corners corners = cornersOf(mesh, firstCorner);
    writeVectorLine(out, "Origin   ", mirrorY(corners.b));
    writeVectorLine(out, "Normal   ", writtenNormal(corners));
    writeVerticesAndEnd(out, corners);
}

void writeTexturedPolygon(const ASE::Scene& scene, TextOut& out, int objectIndex, int firstCorner, int width,
                          int height)
{
    const ASE::Mesh& mesh = scene.objects[static_cast<std::size_t>(objectIndex)].mesh;
    const Corners corners = cornersOf(mesh, firstCorner);
    const ASE::Vec3& ta = textureVertexAt(mesh, firstCorner);
    const ASE::Vec3& tb = textureVertexAt(mesh, firstCorner + 1);
    const ASE::Vec3& tc = textureVertexAt(mesh, firstCorner + 2);
    const ASE::Material& material = axesMaterial(scene, mesh);
    const TextureSettings settings{material.uTiling, material.vTiling, material.uOffset, material.vOffset,
                                   material.uvwAngle};
    const TextureAxes axes = computeTextureAxes(corners.a, corners.b, corners.c, ta, tb, tc, settings, width, height);

    const ASE::Vec3 normal = writtenNormal(corners);
    writeVectorLine(out, "Origin   ", axes.fallback ? mirrorY(corners.b) : mirrorY(axes.origin));
    writeVectorLine(out, "Normal   ", normal);
    writeVectorLine(out, "TextureU ", axes.fallback ? normal : mirrorY(axes.u));
    writeVectorLine(out, "TextureV ", axes.fallback ? normal : mirrorY(axes.v));
    writeVerticesAndEnd(out, corners);
}

}  // namespace T3D
