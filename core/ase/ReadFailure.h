#pragma once

#include <cstddef>
#include <string>

#include "core/ase/LoadCodes.h"
#include "core/base/InnerFailure.h"

namespace ASE {

// The one exception of the reader: a check that failed, or an unexpected
// failure inside it, with its result code and what the failure record
// needs. The checks raise it, every record read lets it through and
// parseScene turns it into its result; it never leaves the reader.
struct ReadFailure : InnerFailure {
    int code = 0;
    std::size_t at = 0;      // where in the text the failure is reported
    std::string reason;      // short text for the user; empty when none is known
    std::string objectName;  // the failing object's *NODE_NAME, once the walk knows it

    // An object whose read fails with this code is left out of the scene,
    // with a warning, and the read goes on: it has no vertices or no faces.
    bool leavesObjectOut() const { return code == NO_FACES || code == NO_VERTICES; }
};

}  // namespace ASE
