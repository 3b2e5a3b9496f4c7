#pragma once

#include <bit>
#include <cstdint>

#include "core/ase/Scene.h"

namespace ASE {

// Bit for bit, so that a number kept by a compact list comes back as it went
// in, -0.0 and NaN too.
inline bool sameBits(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

inline bool sameBits(const Vec3& a, const Vec3& b)
{
    return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z);
}

}  // namespace ASE
