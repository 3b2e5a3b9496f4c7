/*
 * Builds a synthetic ASE scene from a recipe and streams it out in pieces. generateScene makes one
 * Random from the seed and one AseText around the sink, then writes header, materials and
 * grid-shaped objects in that order. All random values come from that one Random in a fixed
 * sequence, so adding, dropping or reordering a draw shifts the values of those after it. AseText
 * counts flushed and pending bytes together, and that running size decides when enough has been
 * written. The variants alter the material list, leave out mesh sections or put unknown keywords
 * before the materials.
 */
#include "bench/SceneGenerator.h"

#include <array>
#include <charconv>
#include <cmath>
#include <vector>

namespace Bench {
namespace {

constexpr std::string_view EOL = "\r\n";
constexpr std::size_t FLUSH_BYTES = 1 << 20;

// splitmix64: tiny, fast and the same on every platform, unlike the
// standard distributions.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}

    // Steps state_ by a fixed odd constant, then mixes a copy. Unsigned arithmetic wraps modulo
    // 2^64, so overflow is well defined and a seed of 0 works like any other.
    std::uint64_t next()
    {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }

    // Uniform in [0, 1).
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    double between(double low, double high) { return low + (high - low) * unit(); }
    // Uniform in [low, high]. Precondition: low <= high.
    int between(int low, int high)
    {
        // The +1 makes high reachable: for 2 to 30 the remainder by 29 is 0 to 28, giving 2 to 30.
        // With low > high the divisor would be zero or huge.
        return low + static_cast<int>(next() % static_cast<std::uint64_t>(high - low + 1));
    }

private:
    std::uint64_t state_;
};

struct Point {
    double x, y, z;
};

// Appends exporter-style text to a buffer and hands full buffers to the sink.
class AseText {
public:
    // Keeps a reference to sink, not a copy, so the function must outlive this object.
    explicit AseText(const std::function<void(std::string_view)>& sink) : sink_(sink)
    {
        buffer_.reserve(FLUSH_BYTES + 4096);
    }

    AseText& tabs(int count)
    {
        buffer_.append(static_cast<std::size_t>(count), '\t');
        return *this;
    }
    AseText& text(std::string_view part)
    {
        buffer_ += part;
        return *this;
    }
    AseText& quoted(std::string_view part)
    {
        buffer_ += '"';
        buffer_ += part;
        buffer_ += '"';
        return *this;
    }
    // Pads with spaces on the left up to width, so 7 at width 4 gives three spaces and the digit.
    // A longer number is written in full; 24 characters hold any 64-bit value with its sign.
    AseText& integer(long long value, int width = 0)
    {
        std::array<char, 24> digits{};
        auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
        auto length = static_cast<int>(end - digits.data());
        if (length < width)
            buffer_.append(static_cast<std::size_t>(width - length), ' ');
        buffer_.append(digits.data(), static_cast<std::size_t>(end - digits.data()));
        return *this;
    }
    // The exporter's "%.4f".
    AseText& real(double value)
    {
        std::array<char, 64> digits{};
        auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed, 4).ptr;
        buffer_.append(digits.data(), static_cast<std::size_t>(end - digits.data()));
        return *this;
    }
    AseText& point(const Point& p) { return real(p.x).text("\t").real(p.y).text("\t").real(p.z); }
    AseText& line()
    {
        buffer_ += EOL;
        if (buffer_.size() >= FLUSH_BYTES)
            flush();
        return *this;
    }
    // The sink sees a view of buffer_, which is cleared right after the call, so it must use or
    // copy the bytes before returning. An empty buffer is not passed on.
    void flush()
    {
        if (buffer_.empty())
            return;
        total_ += buffer_.size();
        sink_(buffer_);
        buffer_.clear();
    }
    std::size_t size() const { return total_ + buffer_.size(); }

private:
    const std::function<void(std::string_view)>& sink_;
    std::string buffer_;
    std::size_t total_ = 0;
};

// Vertices lie row by row, so a vertex's index is its row times across plus its column. faces hold
// such indexes, and faceNormals runs parallel to faces, one entry per triangle.
struct Grid {
    int across = 2;
    int down = 2;
    std::vector<Point> vertices;
    std::vector<std::array<int, 3>> faces;
    std::vector<Point> faceNormals;
};

// Cross product of the edges from a to b and from a to c, scaled to length 1; the corner order
// decides which way it points. Corners on one line give length 0, and the fallback (0, 0, 1)
// avoids dividing by it.
Point faceNormal(const Point& a, const Point& b, const Point& c)
{
    Point u{b.x - a.x, b.y - a.y, b.z - a.z};
    Point v{c.x - a.x, c.y - a.y, c.z - a.z};
    Point n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (length == 0.0)
        return {0.0, 0.0, 1.0};
    return {n.x / length, n.y / length, n.z / length};
}

// A rolling height field: two triangles per cell, normals from the corners.
Grid makeGrid(Random& random, int maxSide)
{
    Grid grid;
    // The draws come in a set order: sides, origin, step, then one height per vertex. Sides of at
    // least 2 guarantee one cell, hence two faces, and keep the divisors in writeTextureVertices
    // above zero.
    grid.across = random.between(2, maxSide);
    grid.down = random.between(2, maxSide);
    // Braces evaluate their entries from left to right, which fixes which draw goes to x, y and z;
    // call parentheses would leave that open.
    Point origin{random.between(-2000.0, 2000.0), random.between(-2000.0, 2000.0), random.between(-200.0, 200.0)};
    double step = random.between(4.0, 64.0);
    for (int row = 0; row < grid.down; ++row)
        for (int column = 0; column < grid.across; ++column)
            grid.vertices.push_back(
                {origin.x + column * step, origin.y + row * step, origin.z + random.between(-step, step)});
    for (int row = 0; row + 1 < grid.down; ++row) {
        for (int column = 0; column + 1 < grid.across; ++column) {
            // a and c are the cell's first corners in this row and the next. With 3 across, row 0
            // and column 1, a is 1 and c is 4, giving faces 1-2-5 and 5-4-1. Both run
            // counterclockwise seen from above, so their normals have a positive z.
            int a = row * grid.across + column;
            int c = a + grid.across;
            grid.faces.push_back({a, a + 1, c + 1});
            grid.faces.push_back({c + 1, c, a});
        }
    }
    for (const auto& f : grid.faces)
        grid.faceNormals.push_back(faceNormal(grid.vertices[f[0]], grid.vertices[f[1]], grid.vertices[f[2]]));
    return grid;
}

int materialCount(SceneVariant variant)
{
    return variant == SceneVariant::ManyMaterials ? 200 : 8;
}

// ManyMaterials gives the even indexes a map, 100 of its 200; LastMaterialBare leaves out index 7
// of 8.
bool materialHasMap(SceneVariant variant, int index, int count)
{
    if (variant == SceneVariant::ManyMaterials)
        return index % 2 == 0;
    if (variant == SceneVariant::LastMaterialBare)
        return index + 1 < count;
    return true;
}

bool materialIsBare(SceneVariant variant, int index, int count)
{
    return variant == SceneVariant::LastMaterialBare && index + 1 == count;
}

void writeHeader(AseText& out, const SceneRecipe& recipe, Random& random)
{
    out.text("*3DSMAX_ASCIIEXPORT\t200").line();
    out.text("*COMMENT \"AsciiExport-Version  2,00 - kestrane_gen seed ")
        .integer(static_cast<long long>(recipe.seed))
        .text("\"")
        .line();
    out.text("*SCENE {").line();
    out.tabs(1).text("*SCENE_FILENAME \"bench.max\"").line();
    out.tabs(1).text("*SCENE_FIRSTFRAME 0").line();
    out.tabs(1).text("*SCENE_LASTFRAME 100").line();
    out.tabs(1).text("*SCENE_FRAMESPEED 30").line();
    out.tabs(1).text("*SCENE_TICKSPERFRAME 160").line();
    out.tabs(1).text("*SCENE_BACKGROUND_STATIC ").point({random.unit(), random.unit(), random.unit()}).line();
    out.tabs(1).text("*SCENE_AMBIENT_STATIC ").point({random.unit(), random.unit(), random.unit()}).line();
    out.text("}").line();
}

// "*K0" to as many as reach the size: each keyword stands once, and the
// reader knows none of them.
void writeUnknownKeywords(AseText& out, std::size_t targetBytes)
{
    // The size is tested before each line, so the keywords pass targetBytes by less than one line,
    // and none is written if the header already reaches it. No draws are made, so the materials
    // and the object that follow match Plain's materials and first object for the same seed.
    for (long long i = 0; out.size() < targetBytes; ++i)
        out.text("*K").integer(i).line();
}

void writeDiffuseMap(AseText& out, int index, Random& random)
{
    out.tabs(2).text("*MAP_DIFFUSE {").line();
    out.tabs(3).text("*MAP_NAME ").text("\"Map #").integer(index).text("\"").line();
    out.tabs(3).text("*MAP_CLASS \"Bitmap\"").line();
    out.tabs(3).text("*MAP_SUBNO 1").line();
    out.tabs(3).text("*MAP_AMOUNT 1.0000").line();
    out.tabs(3).text("*BITMAP \"C:\\maps\\bench\\texture").integer(index).text(".bmp\"").line();
    out.tabs(3).text("*MAP_TYPE Screen").line();
    out.tabs(3).text("*UVW_U_OFFSET ").real(random.between(-0.5, 0.5)).line();
    out.tabs(3).text("*UVW_V_OFFSET ").real(random.between(-0.5, 0.5)).line();
    out.tabs(3).text("*UVW_U_TILING ").real(random.between(0.5, 4.0)).line();
    out.tabs(3).text("*UVW_V_TILING ").real(random.between(0.5, 4.0)).line();
    out.tabs(3).text("*UVW_ANGLE ").real(random.between(0.0, 1.5)).line();
    out.tabs(3).text("*UVW_BLUR 1.0000").line();
    out.tabs(3).text("*UVW_BLUR_OFFSET 0.0000").line();
    out.tabs(3).text("*UVW_NOUSE_AMT 1.0000").line();
    out.tabs(3).text("*UVW_NOISE_SIZE 1.0000").line();
    out.tabs(3).text("*UVW_NOISE_LEVEL 1").line();
    out.tabs(3).text("*UVW_NOISE_PHASE 0.0000").line();
    out.tabs(3).text("*BITMAP_FILTER Pyramidal").line();
    out.tabs(2).text("}").line();
}

void writeMaterial(AseText& out, const SceneRecipe& recipe, int index, int count, Random& random)
{
    bool bare = materialIsBare(recipe.variant, index, count);
    out.tabs(1).text("*MATERIAL ").integer(index).text(" {").line();
    out.tabs(2).text("*MATERIAL_NAME \"Material #").integer(index).text("\"").line();
    out.tabs(2).text("*MATERIAL_CLASS \"Standard\"").line();
    out.tabs(2).text("*MATERIAL_AMBIENT ").point({random.unit(), random.unit(), random.unit()}).line();
    out.tabs(2).text("*MATERIAL_DIFFUSE ").point({random.unit(), random.unit(), random.unit()}).line();
    out.tabs(2).text("*MATERIAL_SPECULAR ").point({random.unit(), random.unit(), random.unit()}).line();
    out.tabs(2).text("*MATERIAL_SHINE ").real(random.unit()).line();
    if (!bare) {
        out.tabs(2).text("*MATERIAL_SHINESTRENGTH 0.0000").line();
        out.tabs(2).text("*MATERIAL_TRANSPARENCY 0.0000").line();
        out.tabs(2).text("*MATERIAL_WIRESIZE 1.0000").line();
        out.tabs(2).text("*MATERIAL_SHADING Blinn").line();
    }
    out.tabs(2).text("*MATERIAL_XP_FALLOFF 0.0000").line();
    out.tabs(2).text("*MATERIAL_SELFILLUM 0.0000").line();
    out.tabs(2).text("*MATERIAL_FALLOFF In").line();
    out.tabs(2).text("*MATERIAL_XP_TYPE Filter").line();
    if (materialHasMap(recipe.variant, index, count))
        writeDiffuseMap(out, index, random);
    out.tabs(1).text("}").line();
}

void writeMaterialList(AseText& out, const SceneRecipe& recipe, Random& random)
{
    int count = materialCount(recipe.variant);
    out.text("*MATERIAL_LIST {").line();
    out.tabs(1).text("*MATERIAL_COUNT ").integer(count).line();
    for (int index = 0; index < count; ++index)
        writeMaterial(out, recipe, index, count, random);
    out.text("}").line();
}

// The name goes in twice, on the node and within its transform. The rotation rows are the identity
// and the scale is 1, so position alone places the node, given alike in TM_ROW3 and TM_POS.
void writeNode(AseText& out, const std::string& name, const Point& position)
{
    out.tabs(1).text("*NODE_NAME ").quoted(name).line();
    out.tabs(1).text("*NODE_TM {").line();
    out.tabs(2).text("*NODE_NAME ").quoted(name).line();
    out.tabs(2).text("*INHERIT_POS 0 0 0").line();
    out.tabs(2).text("*INHERIT_ROT 0 0 0").line();
    out.tabs(2).text("*INHERIT_SCL 0 0 0").line();
    out.tabs(2).text("*TM_ROW0 1.0000\t0.0000\t0.0000").line();
    out.tabs(2).text("*TM_ROW1 0.0000\t1.0000\t0.0000").line();
    out.tabs(2).text("*TM_ROW2 0.0000\t0.0000\t1.0000").line();
    out.tabs(2).text("*TM_ROW3 ").point(position).line();
    out.tabs(2).text("*TM_POS ").point(position).line();
    out.tabs(2).text("*TM_ROTAXIS 0.0000\t0.0000\t0.0000").line();
    out.tabs(2).text("*TM_ROTANGLE 0.0000").line();
    out.tabs(2).text("*TM_SCALE 1.0000\t1.0000\t1.0000").line();
    out.tabs(2).text("*TM_SCALEAXIS 0.0000\t0.0000\t0.0000").line();
    out.tabs(2).text("*TM_SCALEAXISANG 0.0000").line();
    out.tabs(1).text("}").line();
}

void writeVerticesAndFaces(AseText& out, const Grid& grid, int materials, Random& random)
{
    out.tabs(2).text("*MESH_VERTEX_LIST {").line();
    for (std::size_t i = 0; i < grid.vertices.size(); ++i)
        out.tabs(3)
            .text("*MESH_VERTEX ")
            .integer(static_cast<long long>(i), 4)
            .text("\t")
            .point(grid.vertices[i])
            .line();
    out.tabs(2).text("}").line();
    out.tabs(2).text("*MESH_FACE_LIST {").line();
    for (std::size_t i = 0; i < grid.faces.size(); ++i) {
        const auto& f = grid.faces[i];
        // AB and BC are sides of the cell, flagged 1; CA is the diagonal its two triangles share,
        // flagged 0. makeGrid's corner order puts the diagonal at CA in both. Smoothing alternates
        // 1 and 2 between the two, and the material number is drawn per face from 0 to materials -
        // 1.
        out.tabs(3)
            .text("*MESH_FACE ")
            .integer(static_cast<long long>(i), 4)
            .text(":    A: ")
            .integer(f[0], 4)
            .text(" B: ")
            .integer(f[1], 4)
            .text(" C: ")
            .integer(f[2], 4)
            .text(" AB: ")
            .integer(1, 4)
            .text(" BC: ")
            .integer(1, 4)
            .text(" CA: ")
            .integer(0, 4)
            .text("\t *MESH_SMOOTHING ")
            .integer(1 + static_cast<int>(i % 2))
            .text(" \t*MESH_MTLID ")
            .integer(random.between(0, materials - 1))
            .line();
    }
    out.tabs(2).text("}").line();
}

// One texture vertex per grid vertex, so the texture faces repeat the faces.
void writeTextureVertices(AseText& out, const Grid& grid)
{
    out.tabs(2).text("*MESH_NUMTVERTEX ").integer(static_cast<long long>(grid.vertices.size())).line();
    out.tabs(2).text("*MESH_TVERTLIST {").line();
    for (std::size_t i = 0; i < grid.vertices.size(); ++i) {
        // Column and row as fractions of the grid's width and height, so both run from 0 to 1.
        // With 3 across and 2 down, vertex 4 is column 1 of row 1: u is 1 / 2 = 0.5 and v is 1 / 1
        // = 1.
        double u = static_cast<double>(i % grid.across) / (grid.across - 1);
        double v = static_cast<double>(i / grid.across) / (grid.down - 1);
        out.tabs(3).text("*MESH_TVERT ").integer(static_cast<long long>(i)).text("\t").point({u, v, 0.0}).line();
    }
    out.tabs(2).text("}").line();
    out.tabs(2).text("*MESH_NUMTVFACES ").integer(static_cast<long long>(grid.faces.size())).line();
    out.tabs(2).text("*MESH_TFACELIST {").line();
    for (std::size_t i = 0; i < grid.faces.size(); ++i) {
        const auto& f = grid.faces[i];
        out.tabs(3)
            .text("*MESH_TFACE ")
            .integer(static_cast<long long>(i))
            .text("\t")
            .integer(f[0])
            .text("\t")
            .integer(f[1])
            .text("\t")
            .integer(f[2])
            .line();
    }
    out.tabs(2).text("}").line();
}

// Each face is followed by three vertex normals in the face's own corner order. They repeat the
// face normal, so nothing is averaged across neighbours, and a vertex shared by several faces can
// come up with differing values.
void writeNormals(AseText& out, const Grid& grid)
{
    out.tabs(2).text("*MESH_NORMALS {").line();
    for (std::size_t i = 0; i < grid.faces.size(); ++i) {
        out.tabs(3)
            .text("*MESH_FACENORMAL ")
            .integer(static_cast<long long>(i))
            .text("\t")
            .point(grid.faceNormals[i])
            .line();
        for (int corner : grid.faces[i])
            out.tabs(4).text("*MESH_VERTEXNORMAL ").integer(corner).text("\t").point(grid.faceNormals[i]).line();
    }
    out.tabs(2).text("}").line();
}

void writeObject(AseText& out, const SceneRecipe& recipe, int index, Random& random)
{
    int materials = materialCount(recipe.variant);
    Grid grid = makeGrid(random, recipe.maxGridSide);
    out.text("*GEOMOBJECT {").line();
    std::string name = "Object";
    name += std::to_string(index);
    writeNode(out, name, grid.vertices.front());
    out.tabs(1).text("*MESH {").line();
    out.tabs(2).text("*TIMEVALUE 0").line();
    out.tabs(2).text("*MESH_NUMVERTEX ").integer(static_cast<long long>(grid.vertices.size())).line();
    out.tabs(2).text("*MESH_NUMFACES ").integer(static_cast<long long>(grid.faces.size())).line();
    writeVerticesAndFaces(out, grid, materials, random);
    // The two sections left out draw nothing from random, so for one seed the objects keep the
    // same geometry as in Plain, only with shorter text.
    bool full = recipe.variant != SceneVariant::NoNormalsNoTverts;
    if (full)
        writeTextureVertices(out, grid);
    out.tabs(2).text("*MESH_NUMCVERTEX 0").line();
    if (full)
        writeNormals(out, grid);
    out.tabs(1).text("}").line();
    out.tabs(1).text("*PROP_MOTIONBLUR 0").line();
    out.tabs(1).text("*PROP_CASTSHADOW 1").line();
    out.tabs(1).text("*PROP_RECVSHADOW 1").line();
    // Stays below the count in the material list, so each object refers to a material that exists
    // there.
    out.tabs(1).text("*MATERIAL_REF ").integer(random.between(0, materials - 1)).line();
    out.text("}").line();
}

}  // namespace

std::string_view variantName(SceneVariant variant)
{
    switch (variant) {
    case SceneVariant::Plain:
        return "plain";
    case SceneVariant::LastMaterialBare:
        return "last-material-bare";
    case SceneVariant::ManyMaterials:
        return "many-materials";
    case SceneVariant::NoNormalsNoTverts:
        return "no-normals-no-tverts";
    case SceneVariant::ManyKeywords:
        return "many-keywords";
    }
    return "plain";
}

std::optional<SceneVariant> variantFromName(std::string_view name)
{
    // Compares against variantName, so the two directions cannot disagree; the match is exact and
    // case-sensitive. A new variant must join this list too, or its name yields nullopt.
    for (auto variant : {SceneVariant::Plain, SceneVariant::LastMaterialBare, SceneVariant::ManyMaterials,
                         SceneVariant::NoNormalsNoTverts, SceneVariant::ManyKeywords})
        if (variantName(variant) == name)
            return variant;
    return std::nullopt;
}

std::size_t generateScene(const SceneRecipe& recipe, const std::function<void(std::string_view)>& sink)
{
    Random random(recipe.seed);
    AseText out(sink);
    writeHeader(out, recipe, random);
    if (recipe.variant == SceneVariant::ManyKeywords)
        writeUnknownKeywords(out, recipe.targetBytes);
    writeMaterialList(out, recipe, random);
    // index == 0 forces one object even when the size is already reached, as after the unknown
    // keywords. The size is tested between objects, so the last one is written whole and can
    // overshoot the target.
    for (int index = 0; index == 0 || out.size() < recipe.targetBytes; ++index)
        writeObject(out, recipe, index, random);
    // Sends what is left below the threshold; without it the end of the scene would be lost. The
    // size returned is the same before and after.
    out.flush();
    return out.size();
}

std::string generateSceneText(const SceneRecipe& recipe)
{
    std::string text;
    generateScene(recipe, [&text](std::string_view piece) { text += piece; });
    return text;
}

}  // namespace Bench
