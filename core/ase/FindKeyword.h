#pragma once

#include <string_view>

namespace ASE {

class Cursor;

// Both searches clear the cursor's failed state first, then compare whole
// tokens byte for byte. On success the cursor stands just after the keyword;
// on failure it is back where the search began, with the state cleared.
// Precondition for both: keyword and stop are not empty.

// Searches up to the end of the text.
bool findKeyword(Cursor& in, std::string_view keyword);

// Gives up at the stop keyword, which is compared first and not consumed.
bool findKeywordBefore(Cursor& in, std::string_view keyword, std::string_view stop);

}  // namespace ASE
