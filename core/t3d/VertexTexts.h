#pragma once

// Fast path of formatting each vertex line anew with formatTriple
// (core/t3d/NumberFormat.h); switched by FAST_PATHS in VertexTexts::write
// (core/t3d/VertexTexts.cpp).

#include <cstddef>
#include <vector>

#include "core/ase/Scene.h"
#include "core/t3d/NumberFormat.h"

namespace T3D {

// The written text of the vertices of one mesh met lately, by vertex index:
// x, -y and z as formatTriple writes them. The faces of a mesh share their
// corners with the faces near them, so most vertex lines copy a text
// formatted a few faces before.
class VertexTexts {
public:
    // Room for the vertices of a mesh of vertexCount vertices; with up to
    // 256 of them, every vertex keeps its text.
    explicit VertexTexts(std::size_t vertexCount);

    // Writes the text of vertex index, at p, to out; returns the end of it.
    // Preconditions: out has room for formatTriple; every call with one
    // index gives the same p.
    char* write(int index, const ASE::Vec3& p, char* out);

private:
    // Room for three numbers of the short length and two commas; longer
    // texts are not kept.
    static constexpr std::size_t TEXT_ROOM = 48;
    static_assert(3 * SHORT_NUMBER_LENGTH + 2 <= TEXT_ROOM);

    struct Slot {
        int index = -1;
        unsigned length = 0;
        char text[TEXT_ROOM] = {};
    };

    std::vector<Slot> m_slots;  // a power of two of them
};

}  // namespace T3D
