#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace windows_testing {

struct ProgramRun {
    unsigned long status = 0;
    std::string out;  // the bytes written to standard output
    std::string err;  // the bytes written to standard error
};

// Runs program in folder with arguments given as UTF-8, handed over through
// the wide command line the way a shell does, and waits for its end. A
// program that cannot be started gives status 0xFFFFFFFF.
ProgramRun runProgram(const std::filesystem::path& program, const std::filesystem::path& folder,
                      const std::vector<std::string>& arguments);

// Starts program in folder with arguments as runProgram does, its output
// and errors thrown away, and returns without waiting: the process handle,
// or null when it cannot be started. The caller closes it.
void* startProgram(const std::filesystem::path& program, const std::filesystem::path& folder,
                   const std::vector<std::string>& arguments);

}  // namespace windows_testing
