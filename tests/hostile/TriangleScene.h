#pragma once

#include <string>

namespace Hostile {

// One textured triangle in one object with one material; the fields are
// written into the text as they stand, so a test can put any token there.
struct TriangleScene {
    std::string materialCount = "1";
    std::string nodeName = "\"Tri\"";
    std::string numVertex = "3";
    std::string numFaces = "1";
    std::string numTVertex = "3";
    std::string beforeObject;  // inserted between the material list and the object

    std::string text() const;
};

}  // namespace Hostile
