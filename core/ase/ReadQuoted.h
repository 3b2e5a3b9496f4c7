#pragma once

#include <string>

namespace ASE {

class Cursor;

// The text between the next two double quotes, blanks included; the closing
// quote is consumed. Without an opening quote the text is empty and the
// cursor fails at the end; without a closing one it is the rest of the text.
std::string readQuoted(Cursor& in);

}  // namespace ASE
