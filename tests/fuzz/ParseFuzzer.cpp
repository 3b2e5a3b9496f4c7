// ASE::parseScene on arbitrary bytes, strictly and leniently: any result
// code is fine, a crash, a hang, a leak or a runaway allocation is not; nor
// is a lenient reading that refuses what the strict one reads.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "core/ase/Scene.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const bool strict = !ASE::parseScene(text).failure;
    const ASE::LoadCode lenientResult = ASE::parseScene(text, ASE::Reading::Lenient).code();
    if (strict && lenientResult != ASE::LoadCode::LOAD_OK) {
        std::fprintf(stderr, "the lenient reading refuses with %d what the strict one reads\n",
                     ASE::codeNumber(lenientResult));
        std::abort();
    }
    return 0;
}
