#pragma once

// Result codes of reading an ASE file. The reader raises the ERRORCODE values
// and plain negative ints internally; ASE::Scene::load hands every one of them
// to its caller as an int.
namespace ASE {

enum ERRORCODE : int {
    NO_FACES = 1,
    NO_VERTICES = 2,
    NO_TEXTURE_VERTICES = 3,
    NO_TEXTURE_FACES = 4,
    INVALID_NORMALS = 6,
    INVALID_VERTEX_NORMALS = 7,
    NO_OBJECT_PROPERTIES = 8,
    NOT_ASE_FILE = 11,
};

inline constexpr int LOAD_OK = 0;
inline constexpr int LOAD_CANNOT_OPEN = 1;
inline constexpr int READ_UNEXPECTED = 65535;
inline constexpr int PARSE_UNEXPECTED = -999;

}  // namespace ASE
