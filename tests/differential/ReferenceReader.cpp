/*
 * Reads an ASE text as whitespace-separated tokens from one string stream, whose position all
 * functions share. parseScene checks the first token, then reads colours, materials and objects in
 * that order. A keyword search that succeeds leaves the stream just behind the keyword; one that
 * fails puts it back where it began, so an optional part can be missing without disturbing what
 * follows. Failures are thrown as ERRORCODE or int, turned into a return code per record, and
 * thrown on by the loops over records until parseScene returns them.
 */
#include "tests/differential/ReferenceReader.h"

#include <limits>
#include <sstream>

namespace Reference {
namespace {

constexpr std::string_view OBJECT = "*GEOMOBJECT";
constexpr std::string_view MATERIAL = "*MATERIAL";

// A failed read stores 0, and so does every read made in the failed state.
int readInt(std::istream& in)
{
    int value = 0;
    // Extraction stores the nearest int on overflow, so the value has to be set back: 99999999999
    // reads as 0, like a word would.
    if (!(in >> value))
        value = 0;
    return value;
}

double readDouble(std::istream& in)
{
    double value = 0.0;
    if (!(in >> value))
        value = 0.0;
    return value;
}

// The failed state lasts until the next search clears it, so one bad number zeroes the rest: "1 ?
// 3" gives 1 0 0.
ASE::Vec3 readVec3(std::istream& in)
{
    ASE::Vec3 v;
    v.x = readDouble(in);
    v.y = readDouble(in);
    v.z = readDouble(in);
    return v;
}

std::string readToken(std::istream& in)
{
    std::string token;
    in >> token;
    return token;
}

// Saved positions are taken on a cleared stream, and going back clears it.
std::streampos savePosition(std::istream& in)
{
    // tellg returns -1 on a failed stream. Clearing here also means that an unreadable number
    // never stops the search that follows it.
    in.clear();
    return in.tellg();
}

void restorePosition(std::istream& in, std::streampos position)
{
    // seekg does nothing while the fail bit is set, as it is after a search that ran to the end of
    // the text.
    in.clear();
    in.seekg(position);
}

// Stops at the next object's keyword, so a line missing here is not taken from a later object.
bool findInObject(std::istream& in, std::string_view keyword)
{
    return findKeywordBefore(in, keyword, OBJECT);
}

// Only the exact token *MATERIAL stops the search. Where none follows, as after the last material,
// it runs on to the end of the text.
bool findInMaterial(std::istream& in, std::string_view keyword)
{
    return findKeywordBefore(in, keyword, MATERIAL);
}

// Ties a keyword to the member it fills and to the flag that records that the keyword was present.
struct DoubleField {
    std::string_view keyword;
    double ASE::Material::*field;
    std::uint32_t bit;
};

struct Vec3Field {
    std::string_view keyword;
    ASE::Vec3 ASE::Material::*field;
    std::uint32_t bit;
};

// p0 is the place behind the material's number. The stream stands there before each search, since
// a hit goes back to it and a miss never leaves it, so these fields may come in any order. A flag
// says that the keyword was found, even if its value was unreadable and became 0.
void readFirstGroup(std::istream& in, ASE::Material& m, std::streampos p0)
{
    if (findInMaterial(in, "*MATERIAL_NAME")) {
        m.name = readQuoted(in);
        restorePosition(in, p0);
        m.flags |= ASE::MAT_NAME;
    }
    for (const Vec3Field& f : {Vec3Field{"*MATERIAL_AMBIENT", &ASE::Material::ambient, ASE::MAT_AMBIENT},
                               Vec3Field{"*MATERIAL_DIFFUSE", &ASE::Material::diffuse, ASE::MAT_DIFFUSE},
                               Vec3Field{"*MATERIAL_SPECULAR", &ASE::Material::specular, ASE::MAT_SPECULAR}}) {
        if (findInMaterial(in, f.keyword)) {
            m.*f.field = readVec3(in);
            restorePosition(in, p0);
            m.flags |= f.bit;
        }
    }
    for (const DoubleField& f :
         {DoubleField{"*MATERIAL_SHINE", &ASE::Material::shine, ASE::MAT_SHINE},
          DoubleField{"*MATERIAL_SHINESTRENGTH", &ASE::Material::shineStrength, ASE::MAT_SHINESTRENGTH},
          DoubleField{"*MATERIAL_TRANSPARENCY", &ASE::Material::transparency, ASE::MAT_TRANSPARENCY},
          DoubleField{"*MATERIAL_WIRESIZE", &ASE::Material::wireSize, ASE::MAT_WIRESIZE}}) {
        if (findInMaterial(in, f.keyword)) {
            m.*f.field = readDouble(in);
            restorePosition(in, p0);
            m.flags |= f.bit;
        }
    }
    if (findInMaterial(in, "*MATERIAL_SHADING")) {
        in >> m.shading;
        restorePosition(in, p0);
        m.flags |= ASE::MAT_SHADING;
    }
}

// Starts behind *MAP_DIFFUSE, but p0 is still the start of the material. After the first hit, the
// later fields are therefore searched from there: once *MAP_NAME is found, the first *BITMAP of
// the whole material is taken, even one standing before *MAP_DIFFUSE.
void readMapFields(std::istream& in, ASE::Material& m, std::streampos p0)
{
    if (findInMaterial(in, "*MAP_NAME")) {
        m.mapName = readQuoted(in);
        restorePosition(in, p0);
        m.flags |= ASE::MAT_MAP_NAME;
    }
    if (findInMaterial(in, "*BITMAP")) {
        m.bitmap = readQuoted(in);
        stripDirectory(m.bitmap);
        restorePosition(in, p0);
        m.flags |= ASE::MAT_BITMAP;
    }
    for (const DoubleField& f : {DoubleField{"*MAP_AMOUNT", &ASE::Material::mapAmount, ASE::MAT_MAP_AMOUNT},
                                 DoubleField{"*UVW_U_OFFSET", &ASE::Material::uOffset, ASE::MAT_UVW_U_OFFSET},
                                 DoubleField{"*UVW_V_OFFSET", &ASE::Material::vOffset, ASE::MAT_UVW_V_OFFSET},
                                 DoubleField{"*UVW_U_TILING", &ASE::Material::uTiling, ASE::MAT_UVW_U_TILING},
                                 DoubleField{"*UVW_V_TILING", &ASE::Material::vTiling, ASE::MAT_UVW_V_TILING},
                                 DoubleField{"*UVW_ANGLE", &ASE::Material::uvwAngle, ASE::MAT_UVW_ANGLE},
                                 DoubleField{"*UVW_BLUR", &ASE::Material::uvwBlur, ASE::MAT_UVW_BLUR}}) {
        if (findInMaterial(in, f.keyword)) {
            m.*f.field = readDouble(in);
            restorePosition(in, p0);
            m.flags |= f.bit;
        }
    }
    // No return to p0 is needed after the last field: the hit lies before the next *MATERIAL, so
    // the search for that keyword finds it from here too.
    if (findInMaterial(in, "*UVW_BLUR_OFFSET")) {
        m.uvwBlurOffset = readDouble(in);
        m.flags |= ASE::MAT_UVW_BLUR_OFFSET;
    }
}

// Each record read returns 0, or the code it caught: an ERRORCODE value or
// a plain int as raised, READ_UNEXPECTED for anything else.
int readMaterial(std::istream& in, ASE::Material& m)
{
    m.flags = 0;
    try {
        std::streampos p0 = savePosition(in);
        readFirstGroup(in, m, p0);
        // A material without a diffuse map is complete at this point, and its map flags stay
        // clear.
        if (!findInMaterial(in, "*MAP_DIFFUSE"))
            return 0;
        m.flags |= ASE::MAT_MAP_DIFFUSE;
        readMapFields(in, m, p0);
        return 0;
    } catch (ASE::ERRORCODE e) {
        return e;
    } catch (int e) {
        return e;
    } catch (...) {
        return ASE::READ_UNEXPECTED;
    }
}

// One of the two member pointers is null; a null vector means that the line holds a single number.
struct NodeField {
    std::string_view keyword;
    int code;
    ASE::Vec3 ASE::NodeTM::*vector;
    double ASE::NodeTM::*number;
};

// Nothing goes back after a hit, so the lines must stand in the order of the table. If *TM_ROW1
// comes only before *TM_ROW0, it is passed over and the result is -6.
int readNode(std::istream& in, ASE::GeomObject& object)
{
    using T = ASE::NodeTM;
    static const NodeField fields[] = {
        {"*INHERIT_POS", -2, &T::inheritPos, nullptr},
        {"*INHERIT_ROT", -3, &T::inheritRot, nullptr},
        {"*INHERIT_SCL", -4, &T::inheritScl, nullptr},
        {"*TM_ROW0", -5, &T::row0, nullptr},
        {"*TM_ROW1", -6, &T::row1, nullptr},
        {"*TM_ROW2", -7, &T::row2, nullptr},
        {"*TM_POS", -8, &T::pos, nullptr},
        {"*TM_ROTAXIS", -9, &T::rotAxis, nullptr},
        {"*TM_ROTANGLE", -10, nullptr, &T::rotAngle},
        {"*TM_SCALE", -11, &T::scale, nullptr},
        {"*TM_SCALEAXIS", -12, &T::scaleAxis, nullptr},
        {"*TM_SCALEAXISANG", -13, nullptr, &T::scaleAxisAngle},
    };
    try {
        if (!findInObject(in, "*NODE_NAME"))
            throw -1;
        object.name = readQuoted(in);
        for (const NodeField& f : fields) {
            if (!findInObject(in, f.keyword))
                throw f.code;
            if (f.vector)
                object.tm.*f.vector = readVec3(in);
            else
                object.tm.*f.number = readDouble(in);
        }
        return 0;
    } catch (int e) {
        return e;
    } catch (...) {
        return ASE::READ_UNEXPECTED;
    }
}

void readVertices(std::istream& in, ASE::Mesh& mesh)
{
    for (int i = 0; i < mesh.numVertices; ++i) {
        if (!findInObject(in, "*MESH_VERTEX") || readInt(in) != i)
            throw -(5 + i);
        mesh.vertices.push_back(readVec3(in));
    }
}

// Line codes count a negative count as 0 and stop at the lowest int, so
// that they always stay failures.
int lineCode(long long sum)
{
    // With a count of 2147483647 the sum 6 + v is 2147483653, whose negative does not fit an int,
    // so -2147483648 is returned.
    const long long code = -sum;
    return code < std::numeric_limits<int>::min() ? std::numeric_limits<int>::min() : static_cast<int>(code);
}

long long counted(int count)
{
    return count < 0 ? 0 : count;
}

void readFaces(std::istream& in, ASE::Mesh& mesh)
{
    // Being long long, v makes the sums below wide, so that large counts cannot overflow before
    // lineCode limits them. With 8 vertices, a fault at face 3 gives -(6 + 8 + 3) = -17.
    const long long v = counted(mesh.numVertices);
    if (!findInObject(in, "*MESH_FACE_LIST"))
        throw lineCode(6 + v);
    for (int i = 0; i < mesh.numFaces; ++i) {
        if (!findInObject(in, "*MESH_FACE") || readInt(in) != i)
            throw lineCode(6 + v + i);
        char colon = 0;
        in >> colon;
        // Each number follows a label of its own, as in "A: 0 B: 1 C: 2". Three values are stored
        // whatever is read, so corners and edges stay at three per face; with a label glued to its
        // number, as in "A:0", they turn to 0.
        for (int k = 0; k < 3; ++k) {
            readToken(in);
            mesh.faceVertices.push_back(readInt(in));
        }
        for (int k = 0; k < 3; ++k) {
            readToken(in);
            mesh.faceEdges.push_back(readInt(in));
        }
        // The material id is optional and a miss stores nothing, so the ids line up with the faces
        // only if every face has one.
        if (findKeywordBefore(in, "*MESH_MTLID", "*MESH_FACE"))
            mesh.faceMaterialIds.push_back(readInt(in));
    }
}

// t is above 0 here. Faults are numbered from the face count, texture vertices before texture
// faces: with 2 faces and 4 texture vertices, vertex 3 gives -(6 + 2 + 3) = -11 and face 1 gives
// -(6 + 2 + 4 + 1) = -13.
void readTexture(std::istream& in, ASE::Mesh& mesh, int t)
{
    const long long f = counted(mesh.numFaces);
    mesh.flags |= ASE::MESH_HAS_TVERTS;
    if (!findInObject(in, "*MESH_TVERTLIST"))
        throw ASE::NO_TEXTURE_VERTICES;
    for (int j = 0; j < t; ++j) {
        if (!findInObject(in, "*MESH_TVERT") || readInt(in) != j)
            throw lineCode(6 + f + j);
        mesh.textureVertices.push_back(readVec3(in));
    }
    if (!findInObject(in, "*MESH_TFACELIST"))
        throw ASE::NO_TEXTURE_FACES;
    for (int i = 0; i < mesh.numFaces; ++i) {
        if (!findInObject(in, "*MESH_TFACE") || readInt(in) != i)
            throw lineCode(6 + f + t + i);
        for (int k = 0; k < 3; ++k)
            mesh.textureFaces.push_back(readInt(in));
    }
}

void readNormals(std::istream& in, ASE::Mesh& mesh)
{
    mesh.flags |= ASE::MESH_HAS_NORMALS;
    for (int i = 0; i < mesh.numFaces; ++i) {
        if (!findInObject(in, "*MESH_FACENORMAL") || readInt(in) != i)
            throw ASE::INVALID_NORMALS;
        mesh.faceNormals.push_back(readVec3(in));
        for (int k = 0; k < 3; ++k) {
            // Stopping at the next face normal keeps a face that lacks a vertex normal from using
            // up those of the face after it.
            if (!findKeywordBefore(in, "*MESH_VERTEXNORMAL", "*MESH_FACENORMAL"))
                throw ASE::INVALID_VERTEX_NORMALS;
            // The vertex number is not kept or checked, but must be read so that the vector starts
            // at its x.
            readInt(in);
            mesh.vertexNormals.push_back(readVec3(in));
        }
    }
}

// A missing line fails the object, while an unreadable value counts as false.
bool readProperty(std::istream& in, std::string_view keyword)
{
    if (!findInObject(in, keyword))
        throw ASE::NO_OBJECT_PROPERTIES;
    return readInt(in) != 0;
}

// Each hit moves the stream forward for good, so the order of these steps is the order the text
// must have. A *TIMEVALUE standing only behind *MESH_NUMVERTEX, for instance, would carry the
// search past the count and end in -2.
void readMeshBody(std::istream& in, ASE::Mesh& mesh)
{
    if (findInObject(in, "*TIMEVALUE")) {
        mesh.timeValue = readDouble(in);
        mesh.flags |= ASE::MESH_HAS_TIMEVALUE;
    }
    if (!findInObject(in, "*MESH_NUMVERTEX"))
        throw -2;
    mesh.numVertices = readInt(in);
    // An unreadable count is 0 as well and ends here, and readObjects then skips the object. A
    // negative count passes, and its loops simply do not run.
    if (mesh.numVertices == 0)
        throw ASE::NO_VERTICES;
    if (!findInObject(in, "*MESH_NUMFACES"))
        throw -3;
    mesh.numFaces = readInt(in);
    if (mesh.numFaces == 0)
        throw ASE::NO_FACES;
    if (!findInObject(in, "*MESH_VERTEX_LIST"))
        throw -4;
    readVertices(in, mesh);
    readFaces(in, mesh);
    // Stays 0 when the line is missing; then, as with a count of 0 or less, the texture lists are
    // not looked for and their flag stays clear.
    int t = 0;
    if (findInObject(in, "*MESH_NUMTVERTEX"))
        t = readInt(in);
    if (t > 0)
        readTexture(in, mesh, t);
    if (findInObject(in, "*MESH_NORMALS"))
        readNormals(in, mesh);
    mesh.motionBlur = readProperty(in, "*PROP_MOTIONBLUR");
    mesh.castShadow = readProperty(in, "*PROP_CASTSHADOW");
    mesh.receiveShadow = readProperty(in, "*PROP_RECVSHADOW");
    // -1 marks an object that names no material.
    mesh.materialRef = findInObject(in, "*MATERIAL_REF") ? readInt(in) : -1;
}

int readMesh(std::istream& in, ASE::Mesh& mesh)
{
    mesh.flags = 0;
    // Both handlers are needed: a thrown ERRORCODE is not converted to int when a handler is
    // chosen.
    try {
        readMeshBody(in, mesh);
        return 0;
    } catch (ASE::ERRORCODE e) {
        return e;
    } catch (int e) {
        return e;
    } catch (...) {
        return ASE::READ_UNEXPECTED;
    }
}

// The code of the node part, or else of the mesh.
int readObject(std::istream& in, ASE::GeomObject& object)
{
    // The two parts share numbers: -2 can mean a missing *INHERIT_POS or a missing
    // *MESH_NUMVERTEX.
    if (const int nodeError = readNode(in, object))
        return nodeError;
    return readMesh(in, object.mesh);
}

// Ambient is searched from behind the background colour, so it is missed if it stands before it. A
// colour not found keeps the zero value set by parseScene. Both searches stop short of
// *MATERIAL_LIST, which readMaterials still has to find.
void readSceneColours(std::istream& in, ASE::Scene& scene)
{
    if (findKeywordBefore(in, "*SCENE_BACKGROUND_STATIC", "*MATERIAL_LIST"))
        scene.backgroundColor = readVec3(in);
    if (findKeywordBefore(in, "*SCENE_AMBIENT_STATIC", "*MATERIAL_LIST"))
        scene.ambientColor = readVec3(in);
}

void readMaterials(std::istream& in, ASE::Scene& scene)
{
    int count = 0;
    // Without a material list the stream stays where it was and the count is 0, which is no
    // failure.
    if (findKeyword(in, "*MATERIAL_LIST") && findKeyword(in, "*MATERIAL_COUNT"))
        count = readInt(in);
    for (int i = 0; i < count; ++i) {
        // The materials must be numbered from 0 without gaps. A count of 3 with only two materials
        // fails here as well.
        if (!findKeyword(in, MATERIAL) || readInt(in) != i)
            throw ASE::NOT_ASE_FILE;
        ASE::Material material;
        if (const int error = readMaterial(in, material))
            throw error;
        scene.materials.push_back(material);
    }
}

// The text gives no object count, so reading goes on until the keyword is not found again; no
// objects at all is a success. A skipped object leaves the stream inside it, and the next search
// moves on from there. Any other code ends the reading, with the objects before it kept in the
// scene.
void readObjects(std::istream& in, ASE::Scene& scene)
{
    while (findKeyword(in, OBJECT)) {
        ASE::GeomObject object;
        const int status = readObject(in, object);
        if (status == 0)
            scene.objects.push_back(object);
        else if (status == ASE::NO_FACES || status == ASE::NO_VERTICES)
            ++scene.skippedObjects;
        else
            throw status;
    }
}

}  // namespace

// Whole tokens are compared, so a keyword glued to other characters, as in "}*GEOMOBJECT", is not
// found, while one standing between spaces inside a quoted name is.
bool findKeyword(std::istream& in, std::string_view keyword)
{
    std::streampos start = savePosition(in);
    std::string token;
    while (in >> token)
        if (token == keyword)
            return true;
    restorePosition(in, start);
    return false;
}

bool findKeywordBefore(std::istream& in, std::string_view keyword, std::string_view stop)
{
    std::streampos start = savePosition(in);
    std::string token;
    while (in >> token) {
        // Reaching the stop word counts as a miss, and going back leaves that word for a later
        // search to find.
        if (token == stop)
            break;
        if (token == keyword)
            return true;
    }
    restorePosition(in, start);
    return false;
}

std::string readQuoted(std::istream& in)
{
    std::string text;
    // Skips everything up to and including the opening quote, across lines if need be. A text
    // without its closing quote therefore runs on to the next quote found, and with no quote left
    // the result is empty.
    in.ignore(std::numeric_limits<std::streamsize>::max(), '"');
    std::getline(in, text, '"');
    return text;
}

void stripDirectory(std::string& path)
{
    // Either kind of slash separates, so "maps\wall.bmp" and "maps/wall.bmp" both become
    // "wall.bmp". A path without one returns unchanged, before the cut at a quote below.
    auto separator = path.find_last_of("\\/");
    if (separator == std::string::npos)
        return;
    path.erase(0, separator + 1);
    auto quote = path.rfind('"');
    if (quote != std::string::npos)
        path.erase(quote);
}

int parseScene(std::string_view text, ASE::Scene& scene)
{
    // Clears what an earlier read left, so a scene can be used again. After a failure it holds
    // whatever was read up to that point.
    scene.backgroundColor = {};
    scene.ambientColor = {};
    scene.materials.clear();
    scene.objects.clear();
    scene.skippedObjects = 0;
    std::istringstream in{std::string(text)};
    try {
        // The header must be the very first token; nothing but whitespace may stand before it.
        if (readToken(in) != "*3DSMAX_ASCIIEXPORT")
            throw ASE::NOT_ASE_FILE;
        readSceneColours(in, scene);
        readMaterials(in, scene);
        readObjects(in, scene);
        return ASE::codeNumber(ASE::LoadCode::LOAD_OK);
    } catch (ASE::ERRORCODE e) {
        return e;
    } catch (int e) {
        return e;
    } catch (...) {
        return ASE::PARSE_UNEXPECTED;
    }
}

}  // namespace Reference
