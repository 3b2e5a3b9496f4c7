#pragma once

#include <string>

namespace ASE {

// Keeps the file-name part of path, in place: the text after its last '\' or
// '/' (afterLastSeparator, read as a Windows path, for names in an ASE file
// and the scene's name alike), cut at the last double quote of what remains.
// A path without either separator is left as it is.
void stripDirectory(std::string& path);

}  // namespace ASE
