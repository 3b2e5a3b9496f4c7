#pragma once

#include <string>

// Whether the two paths name one file: the same text, or two spellings
// (./room.ase, a link, a path through another folder, a hard link) of one
// existing file. A path that names nothing yet is another file.
bool namesSameFile(const std::string& first, const std::string& second);
