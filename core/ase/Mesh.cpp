#include <algorithm>

#include "core/ase/Cursor.h"
#include "core/ase/FindKeyword.h"
#include "core/ase/ReadChecks.h"
#include "core/ase/Scene.h"

namespace ASE {

namespace {

// The fewest bytes a line of the given keyword and count of numbers can take:
// the keyword, then each number as one digit after one blank.
constexpr std::size_t lineBytes(std::string_view keyword, std::size_t numbers)
{
    return keyword.size() + 2 * numbers;
}

// Room for count lines of perLine entries each, but never for more lines
// than the rest of the text could hold: a count written in a tiny file
// cannot claim gigabytes. Too little room only costs a reallocation.
template <class T>
void reserveLines(std::vector<T>& list, const Cursor& in, long long count, std::size_t perLine,
                  std::size_t bytesPerLine)
{
    if (count <= 0)
        return;
    const std::size_t remaining = in.text().size() - in.position();
    const std::size_t lines = std::min(static_cast<std::size_t>(count), remaining / bytesPerLine);
    list.reserve(lines * perLine);
}

constexpr std::size_t VERTEX_LINE = lineBytes("*MESH_VERTEX", 4);
constexpr std::size_t FACE_LINE = lineBytes("*MESH_FACE", 7);
constexpr std::size_t TEXTURE_VERTEX_LINE = lineBytes("*MESH_TVERT", 4);
constexpr std::size_t TEXTURE_FACE_LINE = lineBytes("*MESH_TFACE", 4);
constexpr std::size_t FACE_NORMAL_LINE = lineBytes("*MESH_FACENORMAL", 4);

void readVertices(Cursor& in, Mesh& mesh)
{
    const int count = mesh.numVertices;
    reserveLines(mesh.vertices, in, count, 1, VERTEX_LINE);
    for (int i = 0; i < count; ++i) {
        requireNumbered(in, "*MESH_VERTEX", GEOMOBJECT, i, "vertex line", vertexLineCode(i));
        mesh.vertices.push_back(readVec3(in));
    }
}

void readLabelledInts(Cursor& in, std::vector<int>& list)
{
    for (int k = 0; k < 3; ++k) {
        in.readToken();
        list.push_back(in.readInt());
    }
}

void readFaces(Cursor& in, Mesh& mesh)
{
    const int count = mesh.numFaces;
    reserveLines(mesh.faceVertices, in, count, 3, FACE_LINE);
    reserveLines(mesh.faceEdges, in, count, 3, FACE_LINE);
    reserveLines(mesh.faceMaterialIds, in, count, 1, FACE_LINE);
    requireKeyword(in, "*MESH_FACE_LIST", GEOMOBJECT, noFaceListCode(mesh.numVertices));
    for (int i = 0; i < count; ++i) {
        requireNumbered(in, "*MESH_FACE", GEOMOBJECT, i, "face line", faceLineCode(mesh.numVertices, i));
        in.readChar();
        readLabelledInts(in, mesh.faceVertices);
        readLabelledInts(in, mesh.faceEdges);
        if (findKeywordBefore(in, "*MESH_MTLID", "*MESH_FACE"))
            mesh.faceMaterialIds.push_back(in.readInt());
    }
}

void readTextureData(Cursor& in, Mesh& mesh)
{
    int count = 0;
    if (findKeywordBefore(in, "*MESH_NUMTVERTEX", GEOMOBJECT))
        count = in.readInt();
    if (count <= 0)
        return;
    mesh.flags |= MESH_HAS_TVERTS;
    requireKeyword(in, "*MESH_TVERTLIST", GEOMOBJECT, NO_TEXTURE_VERTICES);
    reserveLines(mesh.textureVertices, in, count, 1, TEXTURE_VERTEX_LINE);
    for (int j = 0; j < count; ++j) {
        requireNumbered(in, "*MESH_TVERT", GEOMOBJECT, j, "texture vertex line",
                        textureVertexLineCode(mesh.numFaces, j));
        mesh.textureVertices.push_back(readVec3(in));
    }
    requireKeyword(in, "*MESH_TFACELIST", GEOMOBJECT, NO_TEXTURE_FACES);
    reserveLines(mesh.textureFaces, in, mesh.numFaces, 3, TEXTURE_FACE_LINE);
    for (int i = 0; i < mesh.numFaces; ++i) {
        requireNumbered(in, "*MESH_TFACE", GEOMOBJECT, i, "texture face line",
                        textureFaceLineCode(mesh.numFaces, count, i));
        for (int k = 0; k < 3; ++k)
            mesh.textureFaces.push_back(in.readInt());
    }
}

void readNormals(Cursor& in, Mesh& mesh)
{
    if (!findKeywordBefore(in, "*MESH_NORMALS", GEOMOBJECT))
        return;
    mesh.flags |= MESH_HAS_NORMALS;
    reserveLines(mesh.faceNormals, in, mesh.numFaces, 1, FACE_NORMAL_LINE);
    reserveLines(mesh.vertexNormals, in, mesh.numFaces, 3, FACE_NORMAL_LINE);
    for (int i = 0; i < mesh.numFaces; ++i) {
        requireNumbered(in, "*MESH_FACENORMAL", GEOMOBJECT, i, "face normal", INVALID_NORMALS);
        mesh.faceNormals.push_back(readVec3(in));
        for (int k = 0; k < 3; ++k) {
            if (!findKeywordBefore(in, "*MESH_VERTEXNORMAL", "*MESH_FACENORMAL"))
                raise(in, in.position(),
                      "fewer than three *MESH_VERTEXNORMAL lines after face normal " + std::to_string(i),
                      INVALID_VERTEX_NORMALS);
            in.readInt();
            mesh.vertexNormals.push_back(readVec3(in));
        }
    }
}

bool readProperty(Cursor& in, std::string_view keyword)
{
    requireKeyword(in, keyword, GEOMOBJECT, NO_OBJECT_PROPERTIES);
    return in.readInt() != 0;
}

}  // namespace

bool Mesh::read(Cursor& in)
{
    try {
        error = 0;
        flags = 0;
        for (auto* list : {&vertices, &textureVertices, &faceNormals, &vertexNormals})
            list->clear();
        for (auto* list : {&faceVertices, &faceEdges, &faceMaterialIds, &textureFaces})
            list->clear();
        if (findKeywordBefore(in, "*TIMEVALUE", GEOMOBJECT)) {
            timeValue = in.readDouble();
            flags |= MESH_HAS_TIMEVALUE;
        }
        requireKeyword(in, "*MESH_NUMVERTEX", GEOMOBJECT, NO_MESH_NUMVERTEX);
        numVertices = in.readInt();
        if (numVertices == 0)
            throw NO_VERTICES;
        requireKeyword(in, "*MESH_NUMFACES", GEOMOBJECT, NO_MESH_NUMFACES);
        numFaces = in.readInt();
        if (numFaces == 0)
            throw NO_FACES;
        requireKeyword(in, "*MESH_VERTEX_LIST", GEOMOBJECT, NO_MESH_VERTEX_LIST);
        readVertices(in, *this);
        readFaces(in, *this);
        readTextureData(in, *this);
        readNormals(in, *this);
        motionBlur = readProperty(in, "*PROP_MOTIONBLUR");
        castShadow = readProperty(in, "*PROP_CASTSHADOW");
        receiveShadow = readProperty(in, "*PROP_RECVSHADOW");
        materialRef = findKeywordBefore(in, "*MATERIAL_REF", GEOMOBJECT) ? in.readInt() : -1;
        return true;
    } catch (...) {
        error = caughtReadCode(in);
    }
    return false;
}

}  // namespace ASE
