#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

#include "core/base/InnerFailure.h"

namespace T3D {

// A list lookup of the writer that fell outside its list. The reason reads
// as the end of a sentence about the face, e.g. "has vertex index 9 outside
// its 3 vertices".
class LookupError : public std::out_of_range, public InnerFailure {
public:
    explicit LookupError(const std::string& reason) : std::out_of_range(reason) {}
};

// list[index] (a reference into a vector, a value from a list that hands
// out values), or a LookupError with the reason that describeFailure()
// gives. The reason is only built when the lookup fails.
template <typename List, typename Describe>
decltype(auto) lookUp(const List& list, long long index, Describe describeFailure)
{
    if (index < 0 || index >= static_cast<long long>(list.size()))
        throw LookupError(describeFailure());
    return list[static_cast<std::size_t>(index)];
}

}  // namespace T3D
