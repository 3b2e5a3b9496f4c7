#pragma once

// Result codes of writing a T3D file. Any value other than WRITE_OK is a
// failure.
namespace T3D {

inline constexpr int WRITE_OK = 0;
inline constexpr int WRITE_CANNOT_OPEN = 12;
inline constexpr int WRITE_UNEXPECTED = 65535;

}  // namespace T3D
