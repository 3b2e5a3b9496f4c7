#include "core/ase/ReadChecks.h"

#include <new>

namespace ASE {

// Both reasons fit the string's own buffer, so noting them allocates nothing
// even when memory has run out.
void noteUnexpected(Cursor& in) noexcept
{
    try {
        throw;
    } catch (const std::bad_alloc&) {
        in.noteFailure(in.position(), "out of memory");
    } catch (...) {
        in.noteFailure(in.position(), "internal error");
    }
}

int caughtReadCode(Cursor& in) noexcept
{
    try {
        throw;
    } catch (ERRORCODE e) {
        return e;
    } catch (int e) {
        return e;
    } catch (...) {
        noteUnexpected(in);
        return READ_UNEXPECTED;
    }
}

}  // namespace ASE
