#pragma once

#include "core/ase/Scene.h"

namespace T3D {

// The texture settings of a material that place its texture on a face.
struct TextureSettings {
    double uTiling = 1.0;
    double vTiling = 1.0;
    double uOffset = 0.0;
    double vOffset = 0.0;
    double uvwAngle = 0.0;
};

struct TextureAxes {
    ASE::Vec3 origin;       // point of the face's plane where s = t = 0
    ASE::Vec3 u;            // (P - origin) . u is the horizontal pixel coordinate
    ASE::Vec3 v;            // (P - origin) . v is the vertical pixel coordinate
    bool fallback = false;  // the coordinates do not span the face
};

// Texture origin and axes of the face with corners a, b, c (positions as
// read) and texture coordinates ta, tb, tc (x = u, y = v) for a texture of
// width x height pixels. The evaluation order is fixed so that results are
// reproducible to the last digit. Never fails; see fallback.
TextureAxes computeTextureAxes(const ASE::Vec3& a, const ASE::Vec3& b, const ASE::Vec3& c, const ASE::Vec3& ta,
                               const ASE::Vec3& tb, const ASE::Vec3& tc, const TextureSettings& settings, int width,
                               int height);

}  // namespace T3D
