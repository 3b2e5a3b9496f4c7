#pragma once

#include <filesystem>
#include <string_view>

// A private temporary folder for one fuzzing process, removed at exit. The
// targets that read from a path write each input into a file inside it.
namespace Fuzz {

// The folder, made on first use. Aborts when no folder can be made: a fuzzer
// that cannot write its input would report nothing but false passes.
const std::filesystem::path& scratchFolder();

// Replaces the content of file with bytes. Aborts on failure, as above.
void writeWholeFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace Fuzz
