#include "core/ase/ReadChecks.h"

#include <new>

namespace ASE {

// Both reasons fit the string's own buffer, so making the failure allocates
// nothing even when memory has run out.
ReadFailure unexpectedFailure(const Cursor& in, int code) noexcept
{
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return {{}, code, in.position(), "out of memory", {}};
    } catch (...) {
        return {{}, code, in.position(), "internal error", {}};
    }
}

}  // namespace ASE
