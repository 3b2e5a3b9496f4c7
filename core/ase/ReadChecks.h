#pragma once

#include <string>
#include <string_view>

#include "core/ase/Cursor.h"
#include "core/ase/FindKeyword.h"
#include "core/ase/ReadFailure.h"
#include "core/ase/Scene.h"

// The checks the record readers share: each either moves the cursor on or
// raises a ReadFailure with its code, where it failed and why.
namespace ASE {

inline constexpr std::string_view GEOMOBJECT = "*GEOMOBJECT";

[[noreturn]] inline void raise(Cursor::Position at, std::string reason, int code)
{
    throw ReadFailure{{}, code, at, std::move(reason), {}};
}

// Finds keyword before stop, or raises code at the place where the search
// began: just after the last thing read.
inline void requireKeyword(Cursor& in, std::string_view keyword, std::string_view stop, int code)
{
    if (!findKeywordBefore(in, keyword, stop))
        raise(in.position(), "no " + std::string(keyword) + " line", code);
}

// Finds keyword before stop. When it is missing, a strict read raises code as
// requireKeyword does, and a lenient one notes that fallback is taken for it
// and returns false, the cursor back where the search began.
inline bool findOrFallBack(Cursor& in, std::string_view keyword, std::string_view stop, int code,
                           const Fallback& fallback)
{
    if (!in.lenient()) {
        requireKeyword(in, keyword, stop, code);
        return true;
    }
    if (findKeywordBefore(in, keyword, stop))
        return true;
    Substitution missing;
    missing.keyword = keyword;
    missing.fallback = fallback;
    missing.at = in.position();
    in.substitutions().push_back(missing);
    return false;
}

inline Fallback fallbackOf(const Vec3& v)
{
    return {{v.x, v.y, v.z}, 3};
}

inline Fallback fallbackOf(double value)
{
    return {{value, 0.0, 0.0}, 1};
}

// Finds keyword before stop (or, with an empty stop, before the end of the
// text) followed by the number expected, or raises code for a line that is
// missing or numbered otherwise. what names the line for the user, e.g.
// "vertex line".
inline void requireNumbered(Cursor& in, std::string_view keyword, std::string_view stop, long long expected,
                            std::string_view what, int code)
{
    const bool found = stop.empty() ? findKeyword(in, keyword) : findKeywordBefore(in, keyword, stop);
    const Cursor::Position at = in.position();
    if (found && in.readInt() == expected)
        return;
    raise(at, std::string(what) + " " + std::to_string(expected) + " missing or misnumbered", code);
}

inline Vec3 readVec3(Cursor& in)
{
    Vec3 v;
    v.x = in.readDouble();
    v.y = in.readDouble();
    v.z = in.readDouble();
    return v;
}

// The exception being handled as a failure of the given code, at the
// cursor: one that ran out of memory, or any other.
// Precondition: called from inside a catch block.
ReadFailure unexpectedFailure(const Cursor& in, int code) noexcept;

// Runs read, the reading of one record (a material, a node part, a mesh):
// a ReadFailure goes through as it is, any other exception becomes one of
// READ_UNEXPECTED at the cursor.
template <class Read>
void readRecord(Cursor& in, Read read)
{
    try {
        read();
    } catch (const ReadFailure&) {
        throw;
    } catch (...) {
        throw unexpectedFailure(in, READ_UNEXPECTED);
    }
}

}  // namespace ASE
