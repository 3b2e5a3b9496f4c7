#pragma once

#include <istream>
#include <string>
#include <string_view>

#include "core/ase/Scene.h"

// A second, deliberately plain reading of ASE files on std::istream, written
// straight from the reader's rules: tokens with >>, positions with
// tellg/seekg, numbers with >> int and >> double. The differential tests hold
// the real in-memory reader to it.
namespace Reference {

// Precondition: in is positioned where the search starts.
bool findKeyword(std::istream& in, std::string_view keyword);
bool findKeywordBefore(std::istream& in, std::string_view keyword, std::string_view stop);
std::string readQuoted(std::istream& in);
void stripDirectory(std::string& path);

// Reads a whole file's text into scene; returns the same codes as
// ASE::Scene::parse. The scene's name is left as it is.
int parseScene(std::string_view text, ASE::Scene& scene);

}  // namespace Reference
