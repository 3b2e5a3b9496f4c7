#pragma once

#include "core/ase/Scene.h"
#include "core/t3d/TextOut.h"

namespace T3D {

// Both write the lines of one polygon that follow its Begin Polygon line, up
// to and including End Polygon. Positions are written with y negated and the
// corners in the order B, A, C. Preconditions: objectIndex is a position in
// scene.objects; firstCorner is 3 times a face number of that object. A
// failed list lookup throws LookupError before any line is written.

// For an object without texture coordinates: Origin, Normal, three Vertex
// lines.
void writePlainPolygon(const ASE::Scene& scene, TextOut& out, int objectIndex, int firstCorner);

// For an object with texture coordinates: Origin, Normal, TextureU,
// TextureV, three Vertex lines, the axes fitted to a texture of width x
// height pixels.
void writeTexturedPolygon(const ASE::Scene& scene, TextOut& out, int objectIndex, int firstCorner, int width,
                          int height);

}  // namespace T3D
