#pragma once

#include <cstdint>

// text read as a decimal integer the way atoi reads it: leading blanks
// skipped, an optional sign, digits up to the first other character; 0
// without digits. The result holds the 32 bits of the value, so that
// 2147483648 to 4294967295 give the flag sets with bit 31; a larger
// magnitude counts as 4294967295. Precondition: text is null-terminated.
std::int32_t readDecimalFlags(const char* text);
