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

// A texture vertex placed on the texture: s across, t down, in textures.
struct TexturePoint {
    double s;
    double t;
};

// What the settings of one material do to every texture vertex, with the
// parts that all faces share worked out once: the rotation's cosine and sine
// and the constant terms of tiling and offset.
class TextureTransform {
public:
    // Implicit: wherever settings are given, their transform is meant.
    TextureTransform(const TextureSettings& settings);

    // Rotation about (0.5, 0.5), then tiling, offset and the vertical flip.
    TexturePoint place(const ASE::Vec3& uv) const;

private:
    bool m_rotates;
    double m_cosine = 1.0;
    double m_sine = 0.0;
    double m_uTiling;
    double m_vTiling;
    double m_sTerm;  // what s adds to u * uTiling
    double m_tTerm;  // what t adds to v * vTiling, before the flip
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
                               const ASE::Vec3& tb, const ASE::Vec3& tc, const TextureTransform& transform, int width,
                               int height);

}  // namespace T3D
