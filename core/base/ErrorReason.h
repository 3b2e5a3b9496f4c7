#pragma once

#include <string>

// The words a message gives for a system error number: the system's own,
// but where they would not tell a user what to do, ours: a file that
// another program holds (a sharing violation on Windows, a running
// program's own file elsewhere) and a pipe that no program reads.
// Throws std::bad_alloc when memory runs out.
std::string errorReason(int errorNumber);
