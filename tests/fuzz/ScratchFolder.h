#pragma once

#include "tests/support/TemporaryFolder.h"

#include <filesystem>

// A private temporary folder for one fuzzing process, removed at exit. The
// targets that read from a path write each input into a file inside it.
namespace Fuzz {

// The folder, made on first use. A fuzzer that cannot make it ends at once
// (the exception leaves the target): without its input file it would report
// nothing but false passes.
inline const std::filesystem::path& scratchFolder()
{
    static const testing_support::TemporaryFolder folder("kestrane-fuzz");
    return folder.path();
}

}  // namespace Fuzz
