#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Damages an ASE text the way broken exports and hand edits do, so that the
// two readers can be compared on input that is not well formed.
namespace Reference {

struct Mutation {
    std::string text;
    std::string description;  // what was done, to reproduce a failing case
};

// One to three damages chosen by seed: a token deleted, duplicated or
// swapped, a number corrupted, a count changed, a line deleted, the text cut
// short, a stray quote or brace inserted. The same seed gives the same result.
Mutation mutate(std::string_view text, std::uint64_t seed);

}  // namespace Reference
