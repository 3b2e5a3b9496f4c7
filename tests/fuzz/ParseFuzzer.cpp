// ASE::Scene::parse on arbitrary bytes: any result code is fine, a crash,
// a hang, a leak or a runaway allocation is not.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/ase/Scene.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ASE::Scene scene;
    ASE::LoadFailure failure;
    scene.parse(text, &failure);
    return 0;
}
