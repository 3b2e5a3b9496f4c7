#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ase/Scene.h"
#include "t3d/PolyFlags.h"
#include "t3d/TextOut.h"
#include "t3d/TextureSize.h"

namespace T3D {

class FaceLookupError : public std::out_of_range {
public:
    FaceLookupError(std::string objectName, int face, const std::string& reason)
        : std::out_of_range(reason), objectName(std::move(objectName)), face(face)
    {
    }

    std::string objectName;
    int face;
};

// Writes the whole brush of scene: one polygon per face of every object.
// textureSizes holds one entry per material, in material order. With
// deriveFlags false every polygon carries customFlags; with it true the
// flags come from each object and its material. A failed list lookup
// throws FaceLookupError, naming the object and face; the lines before it
// are complete in out.
void writeBrush(const ASE::Scene& scene, const std::vector<TextureSize>& textureSizes,
                PolyFlagSet customFlags, bool deriveFlags, TextOut& out);

} // namespace T3D
