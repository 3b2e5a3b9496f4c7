#pragma once

#include <string>

#include "core/ase/Scene.h"

namespace Reference {

// The first field in which the two scenes differ, as a readable path such as
// "objects[2].mesh.vertices[7].y: 1.5 vs 0"; empty when they agree. Doubles
// agree when equal or both NaN.
std::string firstDifference(const ASE::Scene& expected, const ASE::Scene& actual);

}  // namespace Reference
