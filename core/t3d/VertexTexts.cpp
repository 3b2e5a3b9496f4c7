// Fast path of formatTriple for every vertex line; the switch is in VertexTexts::write below.
#include "core/t3d/VertexTexts.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "core/base/FastPaths.h"
#include "core/t3d/NumberFormat.h"

namespace T3D {
namespace {

// Enough for the faces around any one corner of a mesh whose faces come in
// strips, little enough to stay in the first-level cache.
constexpr std::size_t MOST_SLOTS = 256;

}  // namespace

VertexTexts::VertexTexts(std::size_t vertexCount)
    : m_slots(std::bit_ceil(std::clamp<std::size_t>(vertexCount, 1, MOST_SLOTS)))
{}

char* VertexTexts::write(int index, const ASE::Vec3& p, char* out)
{
    if (!FAST_PATHS)
        return formatTriple(p.x, -p.y, p.z, out);
    Slot& slot = m_slots[static_cast<unsigned>(index) & (m_slots.size() - 1)];
    if (slot.index == index) {
        std::memcpy(out, slot.text, TEXT_ROOM);
        return out + slot.length;
    }
    char* end = formatTriple(p.x, -p.y, p.z, out);
    const auto length = static_cast<std::size_t>(end - out);
    if (length <= TEXT_ROOM) {
        slot.index = index;
        slot.length = static_cast<unsigned>(length);
        std::memcpy(slot.text, out, length);
    }
    return end;
}

}  // namespace T3D
