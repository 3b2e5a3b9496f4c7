// readPcxImageSize on a file holding arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/texture/PcxHeader.h"
#include "tests/fuzz/ScratchFolder.h"
#include "tests/support/TextFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Built on the first input and kept, so that later inputs are written to the same path instead
    // of each adding a file to the scratch folder.
    static const std::filesystem::path file = Fuzz::scratchFolder() / "input.pcx";
    testing_support::writeBytes(file, std::string_view(reinterpret_cast<const char*>(data), size));
    PcxImageSize imageSize;
    readPcxImageSize(file.string(), imageSize);
    return 0;
}
