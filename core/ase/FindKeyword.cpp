#include "core/ase/FindKeyword.h"

#include "core/ase/Cursor.h"
#include "core/base/FastPaths.h"

namespace ASE {

namespace {

// Tokens compared one by one before a search turns to the keyword index.
// Nearly every search of a well-formed file ends within a few tokens; the
// index spares the long ones (a field missing from the last material runs
// to the end of the file) from scanning the text token by token each time.
constexpr int SCAN_BUDGET = 256;

// The cursor stands at a token boundary: every whole token from here on
// starts after white space, which is what the index records.
bool searchIndexed(Cursor& in, std::string_view keyword, std::string_view stop, Cursor::Position start)
{
    const Cursor::Position from = in.position();
    const Cursor::Position found = in.nextOccurrence(keyword, from);
    // Where the stop lies matters only before a keyword that is there: a
    // missing keyword fails without listing every place of the stop.
    const bool stopsFirst = found != Cursor::npos && !stop.empty() && in.nextOccurrence(stop, from) <= found;
    if (found == Cursor::npos || stopsFirst) {
        in.restore(start);
        return false;
    }
    in.restore(found + keyword.size());
    return true;
}

// An empty stop means the search is bounded by the end of the text only.
bool search(Cursor& in, std::string_view keyword, std::string_view stop)
{
    in.clear();
    const Cursor::Position start = in.save();
    for (int scanned = 0; !FAST_PATHS || scanned < SCAN_BUDGET; ++scanned) {
        const std::string_view token = in.readToken();
        if (in.failed() || (!stop.empty() && token == stop)) {
            in.restore(start);
            return false;
        }
        if (token == keyword)
            return true;
    }
    return searchIndexed(in, keyword, stop, start);
}

}  // namespace

bool findKeyword(Cursor& in, std::string_view keyword)
{
    return search(in, keyword, {});
}

bool findKeywordBefore(Cursor& in, std::string_view keyword, std::string_view stop)
{
    return search(in, keyword, stop);
}

}  // namespace ASE
