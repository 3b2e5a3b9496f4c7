#include <algorithm>
#include <optional>

#include "core/ase/Cursor.h"
#include "core/ase/FindKeyword.h"
#include "core/ase/LineScan.h"
#include "core/ase/ReadChecks.h"
#include "core/ase/Scene.h"
#include "core/base/FastPaths.h"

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

// The scan of the line at the cursor; without the fast paths, a scan of
// nothing, which declines every step, so that every line is read the long
// way.
LineScan lineAt(const Cursor& in)
{
    return FAST_PATHS ? LineScan(in.text(), in.position()) : LineScan({}, 0);
}

// The line "keyword number x y z" in its common layout, with the number
// expected when one is given, read in one pass; false, the cursor untouched,
// where it is to be read the long way.
bool scanNumberedVector(Cursor& in, std::string_view keyword, std::optional<int> expected, Vec3& v)
{
    LineScan line = lineAt(in);
    int number = 0;
    if (!line.keyword(keyword) || !line.integer(number) || (expected && number != *expected) || !line.real(v.x) ||
        !line.real(v.y) || !line.real(v.z))
        return false;
    in.restore(line.position());
    return true;
}

// requireNumbered, then readVec3.
Vec3 readNumberedVector(Cursor& in, std::string_view keyword, int expected, std::string_view what, int code)
{
    Vec3 v;
    if (scanNumberedVector(in, keyword, expected, v))
        return v;
    requireNumbered(in, keyword, GEOMOBJECT, expected, what, code);
    return readVec3(in);
}

void readVertices(Cursor& in, Mesh& mesh)
{
    const int count = mesh.numVertices;
    reserveLines(mesh.vertices, in, count, 1, VERTEX_LINE);
    for (int i = 0; i < count; ++i)
        mesh.vertices.push_back(readNumberedVector(in, "*MESH_VERTEX", i, "vertex line", vertexLineCode(i)));
}

void readLabelledInts(Cursor& in, std::vector<int>& list)
{
    for (int k = 0; k < 3; ++k) {
        in.readToken();
        list.push_back(in.readInt());
    }
}

// The corners and edges of face expected: its line up to its material id.
struct FaceCorners {
    int vertices[3];
    int edges[3];
};

bool scanFaceCorners(Cursor& in, int expected, FaceCorners& face)
{
    LineScan line = lineAt(in);
    int number = 0;
    if (!line.keyword("*MESH_FACE") || !line.integer(number) || number != expected || !line.character())
        return false;
    for (int* list : {face.vertices, face.edges}) {
        for (int k = 0; k < 3; ++k) {
            if (!line.token() || !line.integer(list[k]))
                return false;
        }
    }
    in.restore(line.position());
    return true;
}

void readFaceCorners(Cursor& in, Mesh& mesh, int i)
{
    FaceCorners face;
    if (scanFaceCorners(in, i, face)) {
        for (int k = 0; k < 3; ++k) {
            mesh.faceVertices.push_back(face.vertices[k]);
            mesh.faceEdges.push_back(face.edges[k]);
        }
        return;
    }
    requireNumbered(in, "*MESH_FACE", GEOMOBJECT, i, "face line", faceLineCode(mesh.numVertices, i));
    in.readChar();
    readLabelledInts(in, mesh.faceVertices);
    readLabelledInts(in, mesh.faceEdges);
}

// The material id of a face is searched for up to the next face line; on an
// ordinary line the search ends on the line itself.
void readFaceMaterialId(Cursor& in, Mesh& mesh)
{
    constexpr std::string_view keyword = "*MESH_MTLID";
    constexpr std::string_view stop = "*MESH_FACE";
    const Cursor::Position start = in.position();
    LineScan line = lineAt(in);
    switch (line.findOnLine(keyword, stop)) {
    case LineScan::Search::NotFound:
        in.restore(start);
        return;
    case LineScan::Search::Found: {
        in.restore(line.position());
        int id = 0;
        if (line.integer(id))
            in.restore(line.position());
        else
            id = in.readInt();
        mesh.faceMaterialIds.push_back(id);
        return;
    }
    case LineScan::Search::Unknown:
        break;
    }
    if (findKeywordBefore(in, keyword, stop))
        mesh.faceMaterialIds.push_back(in.readInt());
}

void readFaces(Cursor& in, Mesh& mesh)
{
    const int count = mesh.numFaces;
    reserveLines(mesh.faceVertices, in, count, 3, FACE_LINE);
    reserveLines(mesh.faceEdges, in, count, 3, FACE_LINE);
    reserveLines(mesh.faceMaterialIds, in, count, 1, FACE_LINE);
    requireKeyword(in, "*MESH_FACE_LIST", GEOMOBJECT, noFaceListCode(mesh.numVertices));
    for (int i = 0; i < count; ++i) {
        readFaceCorners(in, mesh, i);
        readFaceMaterialId(in, mesh);
    }
}

// Where a lenient read found what it may have to substitute for.
struct LenientNotes {
    Cursor::Position textureCount = 0;  // the *MESH_NUMTVERTEX value
    Cursor::Position firstBadFace = 0;  // the first face in untexturedFaces
    Cursor::Position materialRef = 0;   // the *MATERIAL_REF value
};

bool outsideTextureVertices(const Mesh& mesh, std::size_t firstCorner)
{
    const auto isOutside = [&](int index) {
        return index < 0 || index >= static_cast<int>(mesh.textureVertices.size());
    };
    return isOutside(mesh.textureFaces[firstCorner]) || isOutside(mesh.textureFaces[firstCorner + 1]) ||
           isOutside(mesh.textureFaces[firstCorner + 2]);
}

// Reads texture face i of a mesh with count texture vertices; returns where
// its corners start.
Cursor::Position readTextureFace(Cursor& in, Mesh& mesh, int count, int i)
{
    LineScan line = lineAt(in);
    int number = 0;
    int corners[3];
    if (line.keyword("*MESH_TFACE") && line.integer(number) && number == i) {
        const Cursor::Position at = line.position();
        if (line.integer(corners[0]) && line.integer(corners[1]) && line.integer(corners[2])) {
            in.restore(line.position());
            for (const int corner : corners)
                mesh.textureFaces.push_back(corner);
            return at;
        }
    }
    requireNumbered(in, "*MESH_TFACE", GEOMOBJECT, i, "texture face line",
                    textureFaceLineCode(mesh.numFaces, count, i));
    const Cursor::Position at = in.position();
    for (int k = 0; k < 3; ++k)
        mesh.textureFaces.push_back(in.readInt());
    return at;
}

void readTextureData(Cursor& in, Mesh& mesh, LenientNotes& notes)
{
    int count = 0;
    if (findKeywordBefore(in, "*MESH_NUMTVERTEX", GEOMOBJECT)) {
        notes.textureCount = in.position();
        count = in.readInt();
    }
    if (count <= 0)
        return;
    mesh.flags |= MESH_HAS_TVERTS;
    requireKeyword(in, "*MESH_TVERTLIST", GEOMOBJECT, NO_TEXTURE_VERTICES);
    reserveLines(mesh.textureVertices, in, count, 1, TEXTURE_VERTEX_LINE);
    for (int j = 0; j < count; ++j)
        mesh.textureVertices.push_back(
            readNumberedVector(in, "*MESH_TVERT", j, "texture vertex line", textureVertexLineCode(mesh.numFaces, j)));
    requireKeyword(in, "*MESH_TFACELIST", GEOMOBJECT, NO_TEXTURE_FACES);
    reserveLines(mesh.textureFaces, in, mesh.numFaces, 3, TEXTURE_FACE_LINE);
    for (int i = 0; i < mesh.numFaces; ++i) {
        const Cursor::Position at = readTextureFace(in, mesh, count, i);
        if (in.lenient() && outsideTextureVertices(mesh, mesh.textureFaces.size() - 3)) {
            if (mesh.untexturedFaces.empty())
                notes.firstBadFace = at;
            mesh.untexturedFaces.push_back(i);
        }
    }
}

// One of the three vertex normals after face normal i, numbered as it may
// be.
Vec3 readVertexNormal(Cursor& in, int i)
{
    constexpr std::string_view keyword = "*MESH_VERTEXNORMAL";
    Vec3 normal;
    if (scanNumberedVector(in, keyword, std::nullopt, normal))
        return normal;
    if (!findKeywordBefore(in, keyword, "*MESH_FACENORMAL"))
        raise(in.position(), "fewer than three *MESH_VERTEXNORMAL lines after face normal " + std::to_string(i),
              INVALID_VERTEX_NORMALS);
    in.readInt();
    return readVec3(in);
}

void readNormals(Cursor& in, Mesh& mesh)
{
    if (!findKeywordBefore(in, "*MESH_NORMALS", GEOMOBJECT))
        return;
    mesh.flags |= MESH_HAS_NORMALS;
    reserveLines(mesh.faceNormals, in, mesh.numFaces, 1, FACE_NORMAL_LINE);
    reserveLines(mesh.vertexNormals, in, mesh.numFaces, 3, FACE_NORMAL_LINE);
    for (int i = 0; i < mesh.numFaces; ++i) {
        mesh.faceNormals.push_back(readNumberedVector(in, "*MESH_FACENORMAL", i, "face normal", INVALID_NORMALS));
        for (int k = 0; k < 3; ++k)
            mesh.vertexNormals.push_back(readVertexNormal(in, i));
    }
}

// fallback is what the 3ds Max exporter writes for a fresh object.
bool readProperty(Cursor& in, std::string_view keyword, int fallback)
{
    if (!findOrFallBack(in, keyword, GEOMOBJECT, NO_OBJECT_PROPERTIES, fallbackOf(fallback)))
        return fallback != 0;
    return in.readInt() != 0;
}

void noteSubstitution(Cursor& in, Substitution::Kind kind, Cursor::Position at, int occurrences = 1)
{
    Substitution substitution;
    substitution.kind = kind;
    substitution.at = at;
    substitution.occurrences = occurrences;
    in.substitutions().push_back(substitution);
}

// A reference past the material list is taken as none, and texture
// coordinates without a material are left out, so that the object is
// written as one without them; so is a face whose texture coordinates
// fall outside the list.
void applyLenientMaterialRules(Cursor& in, Mesh& mesh, const LenientNotes& notes)
{
    if (mesh.materialRef >= 0 && static_cast<std::size_t>(mesh.materialRef) >= in.lenient()->materialCount) {
        noteSubstitution(in, Substitution::Kind::MaterialPastEnd, notes.materialRef);
        mesh.materialRef = -1;
    }
    if (!mesh.textureVertices.empty() && mesh.materialRef < 0) {
        noteSubstitution(in, Substitution::Kind::TexturesWithoutMaterial, notes.textureCount);
        mesh.textureVertices.clear();
        mesh.textureFaces.clear();
        mesh.untexturedFaces.clear();
        mesh.flags &= ~MESH_HAS_TVERTS;
    } else if (!mesh.untexturedFaces.empty()) {
        noteSubstitution(in, Substitution::Kind::TextureIndexOutOfRange, notes.firstBadFace,
                         static_cast<int>(mesh.untexturedFaces.size()));
    }
}

}  // namespace

void Mesh::read(Cursor& in)
{
    readRecord(in, [&] {
        flags = 0;
        for (auto* list : {&vertices, &textureVertices, &faceNormals, &vertexNormals})
            list->clear();
        for (auto* list : {&faceVertices, &faceEdges, &faceMaterialIds, &textureFaces, &untexturedFaces})
            list->clear();
        LenientNotes notes;
        if (findKeywordBefore(in, "*TIMEVALUE", GEOMOBJECT)) {
            timeValue = in.readDouble();
            flags |= MESH_HAS_TIMEVALUE;
        }
        requireKeyword(in, "*MESH_NUMVERTEX", GEOMOBJECT, NO_MESH_NUMVERTEX);
        numVertices = in.readInt();
        if (numVertices == 0)
            raise(in.position(), {}, NO_VERTICES);
        requireKeyword(in, "*MESH_NUMFACES", GEOMOBJECT, NO_MESH_NUMFACES);
        numFaces = in.readInt();
        if (numFaces == 0)
            raise(in.position(), {}, NO_FACES);
        requireKeyword(in, "*MESH_VERTEX_LIST", GEOMOBJECT, NO_MESH_VERTEX_LIST);
        readVertices(in, *this);
        readFaces(in, *this);
        readTextureData(in, *this, notes);
        readNormals(in, *this);
        motionBlur = readProperty(in, "*PROP_MOTIONBLUR", 0);
        castShadow = readProperty(in, "*PROP_CASTSHADOW", 1);
        receiveShadow = readProperty(in, "*PROP_RECVSHADOW", 1);
        materialRef = -1;
        if (findKeywordBefore(in, "*MATERIAL_REF", GEOMOBJECT)) {
            notes.materialRef = in.position();
            materialRef = in.readInt();
        }
        if (in.lenient())
            applyLenientMaterialRules(in, *this, notes);
    });
}

}  // namespace ASE
