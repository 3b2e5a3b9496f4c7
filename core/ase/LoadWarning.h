#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ASE {

// One kind of substitution a lenient load made, where it was made first and
// how often more. A kind counts objects, but for a face-by-face one, faces.
// The name is the file's bytes: the message made of it escapes it
// (escapeForMessage).
struct LoadWarning {
    enum class Kind {
        MissingLine,              // a required line is missing; a fallback was taken
        MaterialPastEnd,          // *MATERIAL_REF past the material list, taken as none
        TexturesWithoutMaterial,  // texture coordinates left out
        TextureIndexOutOfRange,   // faces written without texture coordinates
    };
    enum class Counting { Objects, Faces };

    Kind kind = Kind::MissingLine;
    std::int64_t line = 0;   // 1-based line of the ASE file of the first one
    std::string objectName;  // *NODE_NAME of the object of the first one
    std::string text;        // e.g. "no *PROP_MOTIONBLUR line, taken as 0"
    int more = 0;            // how many more objects (or faces) had it
    Counting counting = Counting::Objects;

    friend bool operator==(const LoadWarning&, const LoadWarning&) = default;
};

// The warning's text with its count: "no *PROP_MOTIONBLUR line, taken as 0
// (and 15 more objects)"; without the parenthesis when there is no other.
std::string describe(const LoadWarning& warning);

// Asks a load to read leniently: what other exporters leave out or write
// otherwise is taken the way the 3ds Max exporter would have written it,
// and every kind of substitution is reported once, in the order the file
// shows them first.
struct LenientReading {
    std::vector<LoadWarning> warnings;
};

}  // namespace ASE
