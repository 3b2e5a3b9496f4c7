#pragma once

#include <cstddef>
#include <string_view>

#include "core/ase/LoadWarning.h"

namespace ASE {

// The numbers a lenient read takes for a line the file lacks: one, or the
// three of a vector.
struct Fallback {
    double values[3] = {0.0, 0.0, 0.0};
    int count = 0;
};

// One thing a lenient read of an object took in place of what the file
// says, at a position of the text.
struct Substitution {
    using Kind = LoadWarning::Kind;

    Kind kind = Kind::MissingLine;
    std::string_view keyword;  // MissingLine only; a literal of the reader's tables
    Fallback fallback;         // MissingLine only
    std::size_t at = 0;
    int occurrences = 1;  // TextureIndexOutOfRange: the faces of the object it hit

    bool sameKind(const Substitution& other) const { return kind == other.kind && keyword == other.keyword; }
};

// What a lenient read of one text needs to know beyond the cursor.
struct LenientRules {
    std::size_t materialCount = 0;
};

}  // namespace ASE
