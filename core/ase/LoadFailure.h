#pragma once

#include <cstdint>
#include <string>

#include "core/ase/ResultCodes.h"

namespace ASE {

// Why a load failed and where, for messages a user can act on. The name is
// the file's bytes: the message made of it escapes it (escapeForMessage).
struct LoadFailure {
    LoadCode code = LoadCode::PARSE_UNEXPECTED;
    std::int64_t line = 0;   // 1-based line of the ASE file; 0 when unknown
    std::string objectName;  // *NODE_NAME of the failing object, when known
    std::string reason;      // short text, e.g. "no *PROP_MOTIONBLUR line"
};

}  // namespace ASE
