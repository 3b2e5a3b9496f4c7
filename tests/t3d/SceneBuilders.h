#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/ase/Scene.h"

// Small scenes built in code for the writer tests.
namespace testing_scenes {

// Three corners that every builder object shares:
// 0 = (1, -5, 0), 1 = (3, -5, 0), 2 = (1, -2, 0).
inline std::vector<ASE::Vec3> sharedVertices()
{
    return {{1, -5, 0}, {3, -5, 0}, {1, -2, 0}};
}

inline ASE::GeomObject object(const std::string& name, const std::vector<std::array<int, 3>>& faces,
                              int materialRef = -1, bool receiveShadow = false)
{
    ASE::GeomObject object;
    object.name = name;
    ASE::Mesh& mesh = object.mesh;
    mesh.vertices = sharedVertices();
    mesh.numVertices = static_cast<int>(mesh.vertices.size());
    mesh.numFaces = static_cast<int>(faces.size());
    for (const auto& face : faces) {
        mesh.faceVertices.insert(mesh.faceVertices.end(), face.begin(), face.end());
        mesh.faceEdges.insert(mesh.faceEdges.end(), {1, 1, 1});
    }
    mesh.materialRef = materialRef;
    mesh.receiveShadow = receiveShadow;
    return object;
}

// Gives the object texture coordinates: one texture vertex per vertex, the
// texture faces equal to the faces.
inline void addTextureCoordinates(ASE::GeomObject& object, const std::vector<ASE::Vec3>& uv)
{
    object.mesh.textureVertices = uv;
    object.mesh.textureFaces = object.mesh.faceVertices;
    object.mesh.flags |= ASE::MESH_HAS_TVERTS;
}

inline ASE::Material texturedMaterial(const std::string& bitmap, const std::string& shading, double transparency)
{
    ASE::Material material;
    material.bitmap = bitmap;
    material.shading = shading;
    material.transparency = transparency;
    material.flags = ASE::MAT_MAP_DIFFUSE | ASE::MAT_BITMAP | ASE::MAT_SHADING | ASE::MAT_TRANSPARENCY;
    return material;
}

}  // namespace testing_scenes
