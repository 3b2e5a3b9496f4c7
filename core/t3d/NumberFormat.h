#pragma once

#include <cstddef>
#include <string>

namespace T3D {

// Enough for the longest number: sign, 309 integer digits, point, 6 decimals.
inline constexpr std::size_t MAX_NUMBER_LENGTH = 320;
// The length of every number below 10^5 in magnitude, the range of a scene:
// the 13 of "%+013.6f".
inline constexpr std::size_t SHORT_NUMBER_LENGTH = 13;

// Writes value as "%+013.6f" would, with two fixed rules: a zero is always
// written with '+' (a negative value that rounds to zero keeps its '-'), and
// the sixth decimal is rounded half away from zero on the value's
// 17-significant-digit decimal form. A value that is not finite is written
// +00000.000000. Precondition: out has room for MAX_NUMBER_LENGTH chars.
// Returns the end of what was written.
char* formatNumber(double value, char* out);

std::string formatNumber(double value);

// Writes x, y and z as formatNumber does, separated by commas.
// Precondition: out has room for 3 * MAX_NUMBER_LENGTH + 2 chars. Returns
// the end of what was written.
char* formatTriple(double x, double y, double z, char* out);

}  // namespace T3D
