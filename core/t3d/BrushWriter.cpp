#include "core/t3d/BrushWriter.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "core/base/SideBySide.h"
#include "core/t3d/LookupError.h"
#include "core/t3d/OrderedFormatting.h"
#include "core/t3d/PolygonWriter.h"
#include "core/t3d/WrittenName.h"

namespace T3D {
namespace {

// The material whose bitmap textures the object's polygons, or nothing.
// A reference at or past the end of the list throws.
std::optional<ASE::Material> textureMaterial(const ASE::Scene& scene, const ASE::Mesh& mesh)
{
    if (mesh.materialRef < 0)
        return std::nullopt;
    ASE::Material material = lookUp(scene.materials, mesh.materialRef, [&] {
        return "has material reference " + std::to_string(mesh.materialRef) + " but the scene has " +
               std::to_string(scene.materials.size()) + " materials";
    });
    if (!material.isTextured())
        return std::nullopt;
    return material;
}

PolyFlagSet derivedFlags(const ASE::Mesh& mesh, const std::optional<ASE::Material>& texture)
{
    PolyFlagSet flags = 0;
    if (mesh.receiveShadow)
        flags |= PF_LowShadowDetail;
    if (texture) {
        if (texture->shading == "Blinn")
            flags |= PF_Gouraud;
        if (texture->transparency > 0.0)
            flags |= PF_Translucent;
    }
    return flags;
}

// What every polygon of one object shares.
struct ObjectStyle {
    std::optional<ASE::Material> texture;  // textures the polygons, when one does
    // "      Begin Polygon ", the texture and flags items, "Link=": all of
    // the polygon's first line but its link number.
    std::string polygonLineStart;
};

ObjectStyle styleOf(const ASE::Scene& scene, const ASE::Mesh& mesh, PolyFlagSet customFlags, bool deriveFlags)
{
    ObjectStyle style;
    style.texture = textureMaterial(scene, mesh);
    const PolyFlagSet flags = deriveFlags ? derivedFlags(mesh, style.texture) : customFlags;
    std::string& line = style.polygonLineStart;
    line = "      Begin Polygon ";
    if (style.texture) {
        line += "Texture=";
        line += writtenTextureName(style.texture->bitmap);
        line += ' ';
    }
    if (flags != 0) {
        line += "Flags=";
        line += std::to_string(flags);
        line += ' ';
    }
    line += "Link=";
    return style;
}

// Formatted straight into the output buffer, as the lines after it are.
void writePolygonLine(TextOut& out, const ObjectStyle& style, int linkNumber)
{
    constexpr std::size_t linkRoom = std::numeric_limits<int>::digits10 + 2;
    const std::string& start = style.polygonLineStart;
    char* at = out.room(start.size() + linkRoom + 2);
    std::memcpy(at, start.data(), start.size());
    at += start.size();
    at = std::to_chars(at, at + linkRoom, linkNumber).ptr;
    *at++ = '\r';
    *at++ = '\n';
    out.endLineAt(at);
}

void writeFace(const std::vector<TextureSize>& textureSizes, const ASE::Mesh& mesh, const ObjectStyle& style,
               ObjectPolygonWriter& polygons, TextOut& out, int face)
{
    writePolygonLine(out, style, face);
    const int firstCorner = 3 * face;
    if (mesh.textureVertices.empty() ||
        std::binary_search(mesh.untexturedFaces.begin(), mesh.untexturedFaces.end(), face)) {
        polygons.writePlain(out, firstCorner);
        return;
    }
    TextureSize size;
    if (style.texture) {
        size = lookUp(textureSizes, mesh.materialRef,
                      [&] { return "has no texture size for material " + std::to_string(mesh.materialRef); });
    }
    polygons.writeTextured(out, firstCorner, size.width, size.height);
}

// What every face's lines are written from, and where each object's faces
// stand among all the faces of the objects written together.
struct Brush {
    Brush(const ASE::Scene& scene, const std::vector<TextureSize>& textureSizes, PolyFlagSet customFlags,
          bool deriveFlags, const std::vector<const ASE::GeomObject*>& objects)
        : scene(scene), textureSizes(textureSizes), customFlags(customFlags), deriveFlags(deriveFlags), objects(objects)
    {
        firstFaceOf.reserve(objects.size() + 1);
        long long faces = 0;
        for (const ASE::GeomObject* object : objects) {
            firstFaceOf.push_back(faces);
            faces += std::max(object->mesh.numFaces, 0);
        }
        firstFaceOf.push_back(faces);
    }

    long long faceCount() const { return firstFaceOf.back(); }

    const ASE::Scene& scene;  // its materials
    const std::vector<TextureSize>& textureSizes;
    PolyFlagSet customFlags;
    bool deriveFlags;
    const std::vector<const ASE::GeomObject*>& objects;
    std::vector<long long> firstFaceOf;  // one more than there are objects
};

// Writes the polygons of faces first to last - 1 of one object. A failed
// lookup of what the whole object shares counts as one of its face 0.
void writeObjectFaces(const Brush& brush, std::size_t object, int first, int last, TextOut& out)
{
    const ASE::GeomObject& geometry = *brush.objects[object];
    ObjectStyle style;
    try {
        style = styleOf(brush.scene, geometry.mesh, brush.customFlags, brush.deriveFlags);
    } catch (const LookupError& error) {
        throw FaceLookupError(geometry.name, 0, error.what());
    }
    ObjectPolygonWriter polygons(brush.scene, geometry.mesh);
    int face = first;
    try {
        for (; face < last; ++face)
            writeFace(brush.textureSizes, geometry.mesh, style, polygons, out, face);
    } catch (const LookupError& error) {
        throw FaceLookupError(geometry.name, face, error.what());
    }
}

// Writes the polygons of the brush's faces first to end - 1, counting the
// faces of all objects in order.
void writeFaces(const Brush& brush, long long first, long long end, TextOut& out)
{
    const auto& starts = brush.firstFaceOf;
    auto object = static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), first) - starts.begin()) - 1;
    for (; first < end; ++object) {
        const int last = static_cast<int>(std::min(end, starts[object + 1]) - starts[object]);
        const int face = static_cast<int>(first - starts[object]);
        if (face < last)
            writeObjectFaces(brush, object, face, last, out);
        first = starts[object + 1];
    }
}

// Faces formatted together on one thread: enough to make the hand-over
// cheap, few enough that the chunks in flight take little memory.
constexpr long long CHUNK_FACES = 1024;
// Fewer faces than this are written on the calling thread alone.
constexpr long long PARALLEL_FACES = 4 * CHUNK_FACES;
// Chunks held at a time beyond one a thread: enough that no thread waits for
// the writing of the chunk before its own; each held chunk is memory.
constexpr std::size_t SPARE_CHUNKS = 2;

void writeFacesSideBySide(const Brush& brush, TextOut& out, FormattingBuffers& buffers)
{
    const long long faces = brush.faceCount();
    const auto chunks = static_cast<std::size_t>((faces + CHUNK_FACES - 1) / CHUNK_FACES);
    const unsigned threads = workerCount();
    formatInOrder(
        chunks, threads, threads + SPARE_CHUNKS,
        [&](std::size_t chunk, TextOut& lines) {
            const long long first = static_cast<long long>(chunk) * CHUNK_FACES;
            writeFaces(brush, first, std::min(faces, first + CHUNK_FACES), lines);
        },
        [&](std::string_view lines) { out.appendLines(lines); }, buffers);
}

}  // namespace

BrushPieces::BrushPieces(const ASE::Scene& scene, std::string_view name, const std::vector<TextureSize>& textureSizes,
                         PolyFlagSet customFlags, bool deriveFlags, TextOut& out, Formatting formatting)
    : m_scene(scene), m_textureSizes(textureSizes), m_customFlags(customFlags), m_deriveFlags(deriveFlags), m_out(out),
      m_formatting(formatting)
{
    out.append("Begin Brush Name=");
    out.append(name);
    out.endLine();
    out.append("   Begin PolyList");
    out.endLine();
}

void BrushPieces::write(const std::vector<const ASE::GeomObject*>& objects)
{
    const Brush brush(m_scene, m_textureSizes, m_customFlags, m_deriveFlags, objects);
    if (m_formatting == Formatting::CallingThread || brush.faceCount() < PARALLEL_FACES)
        writeFaces(brush, 0, brush.faceCount(), m_out);
    else
        writeFacesSideBySide(brush, m_out, m_buffers);
}

void BrushPieces::end()
{
    m_out.append("   End PolyList");
    m_out.endLine();
    m_out.append("End Brush");
    m_out.endLine();
}

void writeBrush(const ASE::Scene& scene, const std::vector<TextureSize>& textureSizes, PolyFlagSet customFlags,
                bool deriveFlags, TextOut& out, Formatting formatting)
{
    writeBrush(scene, writtenName(scene.name), textureSizes, customFlags, deriveFlags, out, formatting);
}

void writeBrush(const ASE::Scene& scene, std::string_view name, const std::vector<TextureSize>& textureSizes,
                PolyFlagSet customFlags, bool deriveFlags, TextOut& out, Formatting formatting)
{
    BrushPieces brush(scene, name, textureSizes, customFlags, deriveFlags, out, formatting);
    scene.objects.forEachBatch([&](const std::vector<const ASE::GeomObject*>& objects) { brush.write(objects); });
    brush.end();
}

}  // namespace T3D
