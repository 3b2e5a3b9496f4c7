#pragma once

#include <cstddef>
#include <string_view>

// How many leading characters of text a formatted stream extraction in the
// classic locale takes for an int (decimal base) or for a double. The count
// is what the stream consumes, whether or not the characters then convert.
// Precondition: leading white space has already been skipped.
namespace ASE {

std::size_t integerSpan(std::string_view text);
std::size_t realSpan(std::string_view text);

} // namespace ASE
