// ASE::Scene::parse on arbitrary bytes, strictly and leniently: any result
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
    ASE::Scene scene;
    ASE::LoadFailure failure;
    const int strict = scene.parse(text, &failure);
    ASE::LenientReading lenient;
    const int lenientResult = scene.parse(text, &failure, &lenient);
    if (strict == ASE::LOAD_OK && lenientResult != ASE::LOAD_OK) {
        std::fprintf(stderr, "the lenient reading refuses with %d what the strict one reads\n", lenientResult);
        std::abort();
    }
    return 0;
}
