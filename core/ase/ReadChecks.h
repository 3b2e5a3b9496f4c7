#pragma once

#include <string>
#include <string_view>

#include "core/ase/Cursor.h"
#include "core/ase/FindKeyword.h"
#include "core/ase/Scene.h"

// The checks the record readers share: each either moves the cursor on or
// notes where and why it failed and raises its code (an ERRORCODE value or a
// plain int), for the record's read operation to catch.
namespace ASE {

inline constexpr std::string_view GEOMOBJECT = "*GEOMOBJECT";

// Precondition: code is an ERRORCODE or an int.
template <class Code>
[[noreturn]] void raise(Cursor& in, Cursor::Position at, std::string reason, Code code)
{
    in.noteFailure(at, std::move(reason));
    throw code;
}

// Finds keyword before stop, or raises code, noting the place where the search
// began: just after the last thing read.
template <class Code>
void requireKeyword(Cursor& in, std::string_view keyword, std::string_view stop, Code code)
{
    if (!findKeywordBefore(in, keyword, stop))
        raise(in, in.position(), "no " + std::string(keyword) + " line", code);
}

// Finds keyword before stop. When it is missing, a strict read raises code as
// requireKeyword does, and a lenient one notes that fallback is taken for it
// and returns false, the cursor back where the search began.
template <class Code>
bool findOrFallBack(Cursor& in, std::string_view keyword, std::string_view stop, Code code, const Fallback& fallback)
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
template <class Code>
void requireNumbered(Cursor& in, std::string_view keyword, std::string_view stop, long long expected,
                     std::string_view what, Code code)
{
    const bool found = stop.empty() ? findKeyword(in, keyword) : findKeywordBefore(in, keyword, stop);
    const Cursor::Position at = in.position();
    if (found && in.readInt() == expected)
        return;
    raise(in, at, std::string(what) + " " + std::to_string(expected) + " missing or misnumbered", code);
}

inline Vec3 readVec3(Cursor& in)
{
    Vec3 v;
    v.x = in.readDouble();
    v.y = in.readDouble();
    v.z = in.readDouble();
    return v;
}

// Notes the exception being handled as the failure, at the cursor.
// Precondition: called from inside a catch block.
void noteUnexpected(Cursor& in) noexcept;

// The code a record keeps for the exception being handled: an ERRORCODE or a
// plain int as raised, anything else READ_UNEXPECTED, noted at the cursor.
// Precondition: called from inside a catch block.
int caughtReadCode(Cursor& in) noexcept;

}  // namespace ASE
