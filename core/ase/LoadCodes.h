#pragma once

#include <limits>

// Result codes of reading an ASE file, all of them. The reader raises each
// as an int inside a ReadFailure; ASE::loadScene hands its caller the one
// that stopped it as a LoadCode. The node and mesh ranges overlap: the
// negative codes are diagnostics and no caller tells them apart.
namespace ASE {

// What the reader raises about the content. NO_FACES and NO_VERTICES only
// leave an object out (a LoadWarning), and never reach a load's caller.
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

inline constexpr int READ_UNEXPECTED = 65535;
inline constexpr int PARSE_UNEXPECTED = -999;

// The result of a load: each value means one thing, and its number is the
// one messages write (codeNumber). Besides the named values, every negative
// value but PARSE_UNEXPECTED is the diagnostic of a node or mesh line that is
// missing or carries another number (the int codes below).
enum class LoadCode : int {
    LOAD_OK = 0,
    LOAD_CANNOT_OPEN = 1,
    NO_TEXTURE_VERTICES = ERRORCODE::NO_TEXTURE_VERTICES,
    NO_TEXTURE_FACES = ERRORCODE::NO_TEXTURE_FACES,
    INVALID_NORMALS = ERRORCODE::INVALID_NORMALS,
    INVALID_VERTEX_NORMALS = ERRORCODE::INVALID_VERTEX_NORMALS,
    NO_OBJECT_PROPERTIES = ERRORCODE::NO_OBJECT_PROPERTIES,
    NOT_ASE_FILE = ERRORCODE::NOT_ASE_FILE,
    READ_UNEXPECTED = ASE::READ_UNEXPECTED,
    PARSE_UNEXPECTED = ASE::PARSE_UNEXPECTED,
};

constexpr int codeNumber(LoadCode code)
{
    return static_cast<int>(code);
}

// A keyword of an object's *NODE_TM part is missing.
inline constexpr int NO_NODE_NAME = -1;
inline constexpr int NO_INHERIT_POS = -2;
inline constexpr int NO_INHERIT_ROT = -3;
inline constexpr int NO_INHERIT_SCL = -4;
inline constexpr int NO_TM_ROW0 = -5;
inline constexpr int NO_TM_ROW1 = -6;
inline constexpr int NO_TM_ROW2 = -7;
inline constexpr int NO_TM_POS = -8;
inline constexpr int NO_TM_ROTAXIS = -9;
inline constexpr int NO_TM_ROTANGLE = -10;
inline constexpr int NO_TM_SCALE = -11;
inline constexpr int NO_TM_SCALEAXIS = -12;
inline constexpr int NO_TM_SCALEAXISANG = -13;

// A keyword of an object's mesh is missing.
inline constexpr int NO_MESH_NUMVERTEX = -2;
inline constexpr int NO_MESH_NUMFACES = -3;
inline constexpr int NO_MESH_VERTEX_LIST = -4;

// The codes of a mesh line that is missing or carries another number, and of
// a missing *MESH_FACE_LIST, which follow from the counts the mesh announced
// (vertices V, faces F, texture vertices T) and the line's number from 0.
//
// A line code must stay below -5 whatever the counts say: taken literally, a
// negative count could turn it into 0 (a failed object read as success) or
// into 1 or 2 (a failed object skipped). Negative counts read no lines, so
// they count as 0 here, and a code too low for an int stops at its floor.
namespace line_code {

constexpr long long counted(int count)
{
    return count < 0 ? 0 : count;
}

constexpr int floored(long long value)
{
    return value < std::numeric_limits<int>::min() ? std::numeric_limits<int>::min() : static_cast<int>(value);
}

}  // namespace line_code

// -(5 + i)
constexpr int vertexLineCode(int i)
{
    return line_code::floored(-(5LL + line_code::counted(i)));
}

// -(6 + V)
constexpr int noFaceListCode(int numVertices)
{
    return line_code::floored(-(6LL + line_code::counted(numVertices)));
}

// -(6 + V + i)
constexpr int faceLineCode(int numVertices, int i)
{
    return line_code::floored(-(6LL + line_code::counted(numVertices) + line_code::counted(i)));
}

// -(6 + F + j)
constexpr int textureVertexLineCode(int numFaces, int j)
{
    return line_code::floored(-(6LL + line_code::counted(numFaces) + line_code::counted(j)));
}

// -(6 + F + T + i)
constexpr int textureFaceLineCode(int numFaces, int numTextureVertices, int i)
{
    return line_code::floored(
        -(6LL + line_code::counted(numFaces) + line_code::counted(numTextureVertices) + line_code::counted(i)));
}

}  // namespace ASE
