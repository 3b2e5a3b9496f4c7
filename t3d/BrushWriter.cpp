/*
 * Writes a scene as the text of one brush, with one polygon for each face of each object. An
 * object's texture and flags are worked out at its first face and reused for its other faces. The
 * opening line of a polygon is written here, and the rest is left to the plain or the textured
 * polygon function, depending on whether the mesh has texture vertices. A failed lookup is
 * rethrown with the object's name and the face number; text appended before it stays in the
 * output.
 */
#include "t3d/BrushWriter.h"

#include <string>

#include "app/CutAtFirstDot.h"
#include "t3d/LookupError.h"
#include "t3d/PolygonWriter.h"

namespace T3D {
namespace {

// The material whose bitmap textures the object's polygons, or nullptr.
// A reference at or past the end of the list throws.
const ASE::Material* textureMaterial(const ASE::Scene& scene, const ASE::Mesh& mesh)
{
    // A negative reference means that the object has no material, which is not an error.
    if (mesh.materialRef < 0)
        return nullptr;
    const ASE::Material& material = lookUp(scene.materials, mesh.materialRef, [&] {
        return "has material reference " + std::to_string(mesh.materialRef) + " but the scene has " +
               std::to_string(scene.materials.size()) + " materials";
    });
    const std::uint32_t textured = ASE::MAT_MAP_DIFFUSE | ASE::MAT_BITMAP;
    // Both bits must be set; a material with only one of them counts as untextured.
    return (material.flags & textured) == textured ? &material : nullptr;
}

// The shadow flag depends on the mesh alone, the other two on the texture's material. A textured
// "Blinn" material with transparency 0.5 gives PF_Gouraud and PF_Translucent together.
PolyFlagSet derivedFlags(const ASE::Mesh& mesh, const ASE::Material* texture)
{
    PolyFlagSet flags = 0;
    if (mesh.receiveShadow)
        flags |= PF_LowShadowDetail;
    if (texture != nullptr) {
        if (texture->shading == "Blinn")
            flags |= PF_Gouraud;
        if (texture->transparency > 0.0)
            flags |= PF_Translucent;
    }
    return flags;
}

// What every polygon of one object shares.
struct ObjectStyle {
    const ASE::Material* texture = nullptr;  // textures the polygons, or nullptr
    std::string textureName;
    PolyFlagSet flags = 0;
};

ObjectStyle styleOf(const ASE::Scene& scene, const ASE::Mesh& mesh, PolyFlagSet customFlags, bool deriveFlags)
{
    ObjectStyle style;
    style.texture = textureMaterial(scene, mesh);
    if (style.texture != nullptr)
        style.textureName = CutAtFirstDot(style.texture->bitmap);
    // Derived flags replace the custom ones; the two sets are never combined.
    style.flags = deriveFlags ? derivedFlags(mesh, style.texture) : customFlags;
    return style;
}

// Texture and flags are optional, and each brings its own trailing space. Texture name Wall, flags
// 4 and link 2 give "Begin Polygon Texture=Wall Flags=4 Link=2" after the indent; without texture
// and flags only the link follows.
void writePolygonLine(TextOut& out, const ObjectStyle& style, int linkNumber)
{
    out.append("      Begin Polygon ");
    if (style.texture != nullptr) {
        out.append("Texture=");
        out.append(style.textureName);
        out.append(' ');
    }
    if (style.flags != 0) {
        out.append("Flags=");
        out.appendInteger(style.flags);
        out.append(' ');
    }
    out.append("Link=");
    out.appendInteger(linkNumber);
    out.endLine();
}

void writeFace(const ASE::Scene& scene, const std::vector<TextureSize>& textureSizes, const ObjectStyle& style,
               TextOut& out, int objectIndex, int face)
{
    const ASE::Mesh& mesh = scene.objects[static_cast<std::size_t>(objectIndex)].mesh;
    writePolygonLine(out, style, face);
    // Each face takes three consecutive corners, so face 5 starts at corner 15.
    const int firstCorner = 3 * face;
    if (mesh.textureVertices.empty()) {
        writePlainPolygon(scene, out, objectIndex, firstCorner);
        return;
    }
    // This size stays in use for a mesh that has texture vertices but no bitmap material.
    // Otherwise the material's number is the index into textureSizes, so that list must follow the
    // order of the scene's materials.
    TextureSize size{256, 256};
    if (style.texture != nullptr) {
        size = lookUp(textureSizes, mesh.materialRef, [&] {
            return "has no texture size for material " + std::to_string(mesh.materialRef);
        });
    }
    writeTexturedPolygon(scene, out, objectIndex, firstCorner, size.width, size.height);
}

} // namespace

void writeBrush(const ASE::Scene& scene, const std::vector<TextureSize>& textureSizes,
                PolyFlagSet customFlags, bool deriveFlags, TextOut& out)
{
    out.append("Begin Brush Name=");
    out.append(CutAtFirstDot(scene.name));
    out.endLine();
    out.append("   Begin PolyList");
    out.endLine();
    const int objectCount = static_cast<int>(scene.objects.size());
    for (int objectIndex = 0; objectIndex < objectCount; ++objectIndex) {
        const ASE::GeomObject& object = scene.objects[static_cast<std::size_t>(objectIndex)];
        // Declared outside the face loop, so that the style found at face 0 is still there for the
        // later faces.
        ObjectStyle style;
        for (int face = 0; face < object.mesh.numFaces; ++face) {
            try {
                // Done inside the try block, so a bad material reference is reported against face
                // 0. An object without faces is never looked up and cannot fail here.
                if (face == 0)
                    style = styleOf(scene, object.mesh, customFlags, deriveFlags);
                writeFace(scene, textureSizes, style, out, objectIndex, face);
            } catch (const LookupError& error) {
                throw FaceLookupError(object.name, face, error.what());
            }
        }
    }
    out.append("   End PolyList");
    out.endLine();
    out.append("End Brush");
    out.endLine();
}

} // namespace T3D
