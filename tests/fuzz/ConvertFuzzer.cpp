// The whole conversion in memory: parse, then, when the scene was read, write
// its brush the way the unattended conversion does (every texture 256 x 256),
// once with derived flags and once with custom ones.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/ase/Scene.h"
#include "core/t3d/BrushWriter.h"
#include "core/t3d/TextOut.h"

namespace {

void writeInMemory(const ASE::Scene& scene, PolyFlagSet customFlags, bool deriveFlags)
{
    const std::vector<TextureSize> sizes(scene.materials.size(), TextureSize{256, 256});
    T3D::TextOut out;
    try {
        T3D::writeBrush(scene, sizes, customFlags, deriveFlags, out);
    } catch (const T3D::FaceLookupError&) {
        // A face that names a list entry the scene lacks: an expected failure.
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ASE::Scene scene;
    if (scene.parse(text) != ASE::LOAD_OK)
        return 0;
    writeInMemory(scene, 0, true);
    writeInMemory(scene, 0x12345678u, false);
    return 0;
}
