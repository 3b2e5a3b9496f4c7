#pragma once

#include <string>

// The folder of the running program's own file, links resolved, without a
// trailing '/'; empty when the system does not tell it. Taken from the
// process itself, never from the arguments, the environment or the current
// directory. A program in the root folder gets an empty text too.
std::string executableFolder();
