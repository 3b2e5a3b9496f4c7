#pragma once

#include <optional>
#include <string_view>

#include "core/ase/Scene.h"
#include "core/t3d/TextOut.h"
#include "core/t3d/TextureAxes.h"
#include "core/t3d/VertexTexts.h"

namespace T3D {

// Writes the polygons of one object: the lines of each that follow its Begin
// Polygon line, up to and including End Polygon. Positions are written with
// y negated and the corners in the order B, A, C. What the polygons share is
// kept from one to the next: the texture transform of the object's
// material, worked out for the first textured polygon, and the text of the
// vertices written lately. A failed list lookup throws LookupError before
// any line of the polygon is written.
class ObjectPolygonWriter {
public:
    // Precondition: mesh is that of an object of scene, whose materials it
    // refers to; both outlive this and do not change meanwhile.
    ObjectPolygonWriter(const ASE::Scene& scene, const ASE::Mesh& mesh);

    // For a face without texture coordinates: Origin, Normal, three Vertex
    // lines. Precondition: firstCorner is 3 times a face number of the
    // object.
    void writePlain(TextOut& out, int firstCorner);

    // For a face with texture coordinates: Origin, Normal, TextureU,
    // TextureV, three Vertex lines, the axes fitted to a texture of width x
    // height pixels. Precondition as writePlain.
    void writeTextured(TextOut& out, int firstCorner, int width, int height);

private:
    struct Corners;

    Corners cornersOf(int firstCorner) const;
    const ASE::Vec3& vertex(int index) const;
    const TextureTransform& textureTransform();
    // A line of label and the position of vertex index, y negated, into
    // room for it at at; returns the end of the line.
    char* formatCornerLine(std::string_view label, int index, char* at);
    void writeCornerLine(TextOut& out, std::string_view label, int index);
    void writeVerticesAndEnd(TextOut& out, const Corners& corners);

    const ASE::Scene& m_scene;
    const ASE::Mesh& m_mesh;
    std::optional<TextureTransform> m_textureTransform;
    VertexTexts m_vertexTexts;
};

}  // namespace T3D
