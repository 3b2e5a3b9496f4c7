#pragma once

// Whether the reader and the writer take their fast paths: the mapping of
// the input, the file read and the object read-ahead side by side, the
// keyword index, the line scans and the exact numerals of the reader; the
// side-by-side formatting, the short number form and the reused vertex
// texts of the writer. Each gives what the plain path beside it gives and
// falls back on it where it cannot. A build configured with
// -DKESTRANE_FAST_PATHS=OFF takes the plain paths alone, so that a test run
// can hold them to every test.
inline constexpr bool FAST_PATHS = KESTRANE_FAST_PATHS;
