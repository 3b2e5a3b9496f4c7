#pragma once

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The ASE text of a scene, laid out as the 3ds Max exporter writes it: a
// block for each record, a line for each keyword. Every value goes into the
// text as it stands, so that a test can put any token anywhere; a count
// left empty is the size of its list. A test that needs bytes no record
// gives (a keyword cut in two, an odd encoding) edits the text afterwards.
namespace testing_scenes {

// One line: the keyword and what follows it ("*MATERIAL_NAME", "\"Wall\"").
struct Field {
    std::string keyword;
    std::string value;
};
using Fields = std::vector<Field>;

// The value of the first field of keyword, to change it in place. Throws
// when there is none, since a test that changes a missing field means
// another text than it builds.
inline std::string& valueOf(Fields& fields, std::string_view keyword)
{
    const auto it = std::find_if(fields.begin(), fields.end(), [&](const Field& f) { return f.keyword == keyword; });
    if (it == fields.end())
        throw std::invalid_argument("no field " + std::string(keyword));
    return it->value;
}

// fields without those of keyword.
inline Fields without(Fields fields, std::string_view keyword)
{
    std::erase_if(fields, [&](const Field& f) { return f.keyword == keyword; });
    return fields;
}

// A map block inside a material, such as *MAP_DIFFUSE { ... }.
struct MapText {
    std::string keyword = "*MAP_DIFFUSE";
    Fields fields;
};

// A *MATERIAL block: its fields, then its maps, then its submaterials
// (after a *NUMSUBMTLS line when there are any).
struct MaterialText {
    Fields fields;
    std::vector<MapText> maps;
    std::vector<MaterialText> submaterials;
};

// One *MESH_FACE line: its corners, its edge flags, smoothing group and
// material id (none: no *MESH_MTLID on the line).
struct FaceText {
    std::array<int, 3> corners;
    std::array<int, 3> edges{1, 1, 1};
    int smoothing = 1;
    std::optional<int> materialId = 0;
};

// A *MESH_FACENORMAL line and the *MESH_VERTEXNORMAL lines under it, one
// step further in, each written as it follows the keyword ("0 0 0 1":
// vertex 0, normal 0 0 1).
struct FaceNormalText {
    std::string normal;
    std::vector<std::string> vertexNormals;
};

// A *GEOMOBJECT block. Vertices and texture vertices are written as they
// follow their number ("64 0 0").
struct ObjectText {
    std::string name = "\"Tri\"";  // the *NODE_NAME token, quotes and all
    bool nameInTm = false;         // *NODE_NAME again inside *NODE_TM
    // *NODE_TM: the identity, inheriting nothing.
    Fields tm = {
        {"*INHERIT_POS", "0 0 0"}, {"*INHERIT_ROT", "0 0 0"}, {"*INHERIT_SCL", "0 0 0"},  {"*TM_ROW0", "1 0 0"},
        {"*TM_ROW1", "0 1 0"},     {"*TM_ROW2", "0 0 1"},     {"*TM_POS", "0 0 0"},       {"*TM_ROTAXIS", "0 0 0"},
        {"*TM_ROTANGLE", "0"},     {"*TM_SCALE", "1 1 1"},    {"*TM_SCALEAXIS", "0 0 0"}, {"*TM_SCALEAXISANG", "0"},
    };
    std::optional<std::string> timeValue;
    std::string numVertex;
    std::string numFaces;
    std::vector<std::string> vertices;
    std::vector<FaceText> faces;
    std::string numTVertex;
    // None: no texture vertex list nor face list, and no count line unless
    // numTVertex gives one.
    std::vector<std::string> textureVertices;
    std::optional<std::string> numTVFaces;
    std::vector<std::array<int, 3>> textureFaces;
    std::vector<FaceNormalText> normals;  // none: no *MESH_NORMALS block
    Fields properties = {{"*PROP_MOTIONBLUR", "0"}, {"*PROP_CASTSHADOW", "1"}, {"*PROP_RECVSHADOW", "0"}};
    std::optional<std::string> materialRef = "0";
};

struct SceneText {
    std::string header = "*3DSMAX_ASCIIEXPORT\t200";
    Fields comments;              // lines after the header, such as *COMMENT
    std::optional<Fields> scene;  // the *SCENE block
    bool materialList = true;     // false: no *MATERIAL_LIST block, however many materials
    std::string materialCount;    // empty: the number of materials
    std::vector<MaterialText> materials;
    std::string beforeObjects;  // text as it stands between the material list and the objects
    std::vector<ObjectText> objects;
    std::string indent = "\t";
    std::string lineEnd = "\n";

    std::string text() const
    {
        std::string out = header + lineEnd;
        fields(out, comments, 0);
        if (scene)
            block(out, 0, "*SCENE", [&] { fields(out, *scene, 1); });
        if (materialList)
            block(out, 0, "*MATERIAL_LIST", [&] {
                line(out, 1, "*MATERIAL_COUNT", countOr(materialCount, materials.size()));
                for (std::size_t i = 0; i < materials.size(); ++i)
                    material(out, 1, "*MATERIAL " + std::to_string(i), materials[i]);
            });
        out += beforeObjects;
        for (const ObjectText& o : objects)
            object(out, o);
        return out;
    }

private:
    static std::string countOr(const std::string& count, std::size_t size)
    {
        return count.empty() ? std::to_string(size) : count;
    }

    void line(std::string& out, int depth, std::string_view keyword, std::string_view value) const
    {
        for (int i = 0; i < depth; ++i)
            out += indent;
        out += keyword;
        if (!value.empty()) {
            out += ' ';
            out += value;
        }
        out += lineEnd;
    }

    void fields(std::string& out, const Fields& list, int depth) const
    {
        for (const Field& f : list)
            line(out, depth, f.keyword, f.value);
    }

    // "opening {", what body writes, "}".
    template <class Body>
    void block(std::string& out, int depth, const std::string& opening, Body body) const
    {
        line(out, depth, opening, "{");
        body();
        line(out, depth, "}", "");
    }

    void material(std::string& out, int depth, const std::string& opening, const MaterialText& m) const
    {
        block(out, depth, opening, [&] {
            fields(out, m.fields, depth + 1);
            for (const MapText& map : m.maps)
                block(out, depth + 1, map.keyword, [&] { fields(out, map.fields, depth + 2); });
            if (!m.submaterials.empty())
                line(out, depth + 1, "*NUMSUBMTLS", std::to_string(m.submaterials.size()));
            for (std::size_t i = 0; i < m.submaterials.size(); ++i)
                material(out, depth + 1, "*SUBMATERIAL " + std::to_string(i), m.submaterials[i]);
        });
    }

    void object(std::string& out, const ObjectText& o) const
    {
        block(out, 0, "*GEOMOBJECT", [&] {
            line(out, 1, "*NODE_NAME", o.name);
            block(out, 1, "*NODE_TM", [&] {
                if (o.nameInTm)
                    line(out, 2, "*NODE_NAME", o.name);
                fields(out, o.tm, 2);
            });
            block(out, 1, "*MESH", [&] { mesh(out, o); });
            fields(out, o.properties, 1);
            if (o.materialRef)
                line(out, 1, "*MATERIAL_REF", *o.materialRef);
        });
    }

    void mesh(std::string& out, const ObjectText& o) const
    {
        if (o.timeValue)
            line(out, 2, "*TIMEVALUE", *o.timeValue);
        line(out, 2, "*MESH_NUMVERTEX", countOr(o.numVertex, o.vertices.size()));
        line(out, 2, "*MESH_NUMFACES", countOr(o.numFaces, o.faces.size()));
        block(out, 2, "*MESH_VERTEX_LIST", [&] {
            for (std::size_t i = 0; i < o.vertices.size(); ++i)
                line(out, 3, "*MESH_VERTEX", std::to_string(i) + " " + o.vertices[i]);
        });
        block(out, 2, "*MESH_FACE_LIST", [&] {
            for (std::size_t i = 0; i < o.faces.size(); ++i)
                line(out, 3, "*MESH_FACE", faceValue(i, o.faces[i]));
        });
        if (!o.textureVertices.empty() || !o.numTVertex.empty())
            textures(out, o);
        if (!o.normals.empty())
            block(out, 2, "*MESH_NORMALS", [&] {
                for (std::size_t i = 0; i < o.normals.size(); ++i) {
                    line(out, 3, "*MESH_FACENORMAL", std::to_string(i) + " " + o.normals[i].normal);
                    for (const std::string& vertexNormal : o.normals[i].vertexNormals)
                        line(out, 4, "*MESH_VERTEXNORMAL", vertexNormal);
                }
            });
    }

    void textures(std::string& out, const ObjectText& o) const
    {
        line(out, 2, "*MESH_NUMTVERTEX", countOr(o.numTVertex, o.textureVertices.size()));
        if (o.textureVertices.empty())
            return;
        block(out, 2, "*MESH_TVERTLIST", [&] {
            for (std::size_t i = 0; i < o.textureVertices.size(); ++i)
                line(out, 3, "*MESH_TVERT", std::to_string(i) + " " + o.textureVertices[i]);
        });
        if (o.numTVFaces)
            line(out, 2, "*MESH_NUMTVFACES", *o.numTVFaces);
        block(out, 2, "*MESH_TFACELIST", [&] {
            for (std::size_t i = 0; i < o.textureFaces.size(); ++i) {
                const std::array<int, 3>& t = o.textureFaces[i];
                line(out, 3, "*MESH_TFACE",
                     std::to_string(i) + " " + std::to_string(t[0]) + " " + std::to_string(t[1]) + " " +
                         std::to_string(t[2]));
            }
        });
    }

    static std::string faceValue(std::size_t number, const FaceText& f)
    {
        std::string value = std::to_string(number) + ":";
        const char* const corners[] = {"A", "B", "C"};
        for (int i = 0; i < 3; ++i)
            value += std::string(" ") + corners[i] + ": " + std::to_string(f.corners[i]);
        const char* const edges[] = {"AB", "BC", "CA"};
        for (int i = 0; i < 3; ++i)
            value += std::string(" ") + edges[i] + ": " + std::to_string(f.edges[i]);
        value += " *MESH_SMOOTHING " + std::to_string(f.smoothing);
        if (f.materialId)
            value += " *MESH_MTLID " + std::to_string(*f.materialId);
        return value;
    }
};

// One object holding one triangle with texture coordinates: corners at
// (0, 0, 0), (64, 0, 0) and (0, 64, 0), texture corners (0, 0), (1, 0) and
// (0, 1), material 0.
inline ObjectText texturedTriangle()
{
    ObjectText triangle;
    triangle.vertices = {"0 0 0", "64 0 0", "0 64 0"};
    triangle.faces = {{{0, 1, 2}}};
    triangle.textureVertices = {"0 0 0", "1 0 0", "0 1 0"};
    triangle.textureFaces = {{0, 1, 2}};
    return triangle;
}

// texturedTriangle as the exporter itself writes it: its name again inside
// *NODE_TM, a *TM_ROW3 line and the mesh's *TIMEVALUE.
inline ObjectText exportedTriangle()
{
    ObjectText triangle = texturedTriangle();
    triangle.nameInTm = true;
    triangle.tm.insert(triangle.tm.begin() + 6, {"*TM_ROW3", "0 0 0"});
    triangle.timeValue = "0";
    return triangle;
}

}  // namespace testing_scenes
