#pragma once

#include <cstdint>
#include <string>

namespace ASE {

// One kind of substitution a lenient load made, or one reason for which a
// load left objects out, where it was met first and how often more. A kind
// counts objects, but for a face-by-face one, faces. The name is the file's
// bytes: the message made of it escapes it (escapeForMessage).
struct LoadWarning {
    enum class Kind {
        MissingLine,              // a required line is missing; a fallback was taken
        MaterialPastEnd,          // *MATERIAL_REF past the material list, taken as none
        TexturesWithoutMaterial,  // texture coordinates left out
        TextureIndexOutOfRange,   // faces written without texture coordinates
        NoFacesLeftOut,           // an object with *MESH_NUMFACES 0, not converted
        NoVerticesLeftOut,        // an object with *MESH_NUMVERTEX 0, not converted
    };
    enum class Counting { Objects, Faces };

    Kind kind = Kind::MissingLine;
    std::int64_t line = 0;   // 1-based line of the ASE file of the first one
    std::string objectName;  // *NODE_NAME of the object of the first one
    std::string text;        // e.g. "no *PROP_MOTIONBLUR line, taken as 0"
    int more = 0;            // how many more objects (or faces) had it
    Counting counting = Counting::Objects;

    // Whether the warning is about objects left out rather than about
    // what was substituted.
    bool leftObjectsOut() const { return kind == Kind::NoFacesLeftOut || kind == Kind::NoVerticesLeftOut; }

    friend bool operator==(const LoadWarning&, const LoadWarning&) = default;
};

// The warning's text with its count: "no *PROP_MOTIONBLUR line, taken as 0
// (and 15 more objects)"; without the parenthesis when there is no other.
std::string describe(const LoadWarning& warning);

}  // namespace ASE
