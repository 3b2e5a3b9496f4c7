#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ase/LoadCodes.h"
#include "core/ase/LoadWarning.h"
#include "core/ase/ValueList.h"
#include "core/base/SideBySide.h"

// The in-memory form of one ASE file: plain value records, lists in file
// order, nothing derived from what the file says.
namespace ASE {

struct Vec3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    friend bool operator==(const Vec3&, const Vec3&) = default;
};

inline constexpr std::uint32_t MAT_NAME = 0x1;
inline constexpr std::uint32_t MAT_AMBIENT = 0x2;
inline constexpr std::uint32_t MAT_DIFFUSE = 0x4;
inline constexpr std::uint32_t MAT_SPECULAR = 0x8;
inline constexpr std::uint32_t MAT_SHINE = 0x10;
inline constexpr std::uint32_t MAT_SHINESTRENGTH = 0x20;
inline constexpr std::uint32_t MAT_TRANSPARENCY = 0x40;
inline constexpr std::uint32_t MAT_WIRESIZE = 0x80;
inline constexpr std::uint32_t MAT_SHADING = 0x100;
inline constexpr std::uint32_t MAT_MAP_DIFFUSE = 0x200;
inline constexpr std::uint32_t MAT_MAP_NAME = 0x400;
inline constexpr std::uint32_t MAT_BITMAP = 0x800;
inline constexpr std::uint32_t MAT_MAP_AMOUNT = 0x1000;
inline constexpr std::uint32_t MAT_UVW_U_OFFSET = 0x2000;
inline constexpr std::uint32_t MAT_UVW_V_OFFSET = 0x4000;
inline constexpr std::uint32_t MAT_UVW_U_TILING = 0x8000;
inline constexpr std::uint32_t MAT_UVW_V_TILING = 0x10000;
inline constexpr std::uint32_t MAT_UVW_ANGLE = 0x20000;
inline constexpr std::uint32_t MAT_UVW_BLUR = 0x40000;
inline constexpr std::uint32_t MAT_UVW_BLUR_OFFSET = 0x80000;

inline constexpr std::uint32_t MESH_HAS_TIMEVALUE = 0x1;
inline constexpr std::uint32_t MESH_HAS_TVERTS = 0x2;
inline constexpr std::uint32_t MESH_HAS_NORMALS = 0x4;

class Cursor;

struct Material {
    std::string name;
    Vec3 ambient{0.2, 0.2, 0.2};
    Vec3 diffuse{0.8, 0.8, 0.8};
    Vec3 specular{0.0, 0.0, 0.0};
    double shine = 0.0;
    double shineStrength = 0.0;
    double transparency = 0.0;
    double wireSize = 1.0;
    std::string shading = "Flat";
    std::string mapName = "NO_MAP";
    std::string bitmap = "NO_BITMAP";
    double mapAmount = 1.0;
    double uOffset = 0.0;
    double vOffset = 0.0;
    double uTiling = 1.0;
    double vTiling = 1.0;
    double uvwAngle = 0.0;
    double uvwBlur = 1.0;
    double uvwBlurOffset = 0.0;
    std::uint32_t flags = 0;

    // Reads one *MATERIAL block; raises a ReadFailure when that fails.
    // Precondition: the cursor stands just after the material's number and
    // the record is freshly constructed.
    void read(Cursor& in);

    // Whether its bitmap textures the polygons that use it: the file gave
    // both a *MAP_DIFFUSE block and a *BITMAP in it.
    bool isTextured() const
    {
        constexpr std::uint32_t textured = MAT_MAP_DIFFUSE | MAT_BITMAP;
        return (flags & textured) == textured;
    }

    friend bool operator==(const Material&, const Material&) = default;
};

// The materials of a scene, in file order, kept compactly: each takes eight
// bytes and the room of the fields that differ from a freshly constructed
// Material, in blocks that never move as the list grows, so that a file of
// millions of *MATERIAL blocks needs less memory than its text. Materials
// are handed out as values.
class MaterialList {
public:
    using const_iterator = ValueIterator<MaterialList, Material>;

    MaterialList() = default;
    MaterialList(std::initializer_list<Material> materials);

    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    // Precondition: index < size().
    Material operator[](std::size_t index) const;
    // Throws std::out_of_range when index >= size().
    Material at(std::size_t index) const;
    // Precondition: not empty.
    Material back() const { return (*this)[size() - 1]; }
    const_iterator begin() const { return {*this, 0}; }
    const_iterator end() const { return {*this, size()}; }

    void push_back(const Material& material);
    void clear();

    // Material by material, as Material compares.
    friend bool operator==(const MaterialList& a, const MaterialList& b);

private:
    // A material's entry: where its fields begin in m_values, shifted left
    // by FIELD_BITS, and a bit for each field kept there.
    static constexpr int FIELD_BITS = 20;

    std::deque<std::uint64_t> m_entries;
    std::deque<char> m_values;  // the kept fields, one material after the other
};

struct NodeTM {
    Vec3 inheritPos{0.0, 0.0, 0.0};
    Vec3 inheritRot{0.0, 0.0, 0.0};
    Vec3 inheritScl{1.0, 1.0, 1.0};
    Vec3 row0;
    Vec3 row1;
    Vec3 row2;
    Vec3 pos;
    Vec3 rotAxis;
    double rotAngle = 0.0;
    Vec3 scale{1.0, 1.0, 1.0};
    Vec3 scaleAxis;
    double scaleAxisAngle = 0.0;

    friend bool operator==(const NodeTM&, const NodeTM&) = default;
};

struct Mesh {
    double timeValue = 0.0;
    int numFaces = 0;
    int numVertices = 0;
    std::vector<Vec3> vertices;
    std::vector<int> faceVertices;
    std::vector<int> faceEdges;
    std::vector<int> faceMaterialIds;
    std::vector<Vec3> textureVertices;
    std::vector<int> textureFaces;
    std::vector<Vec3> faceNormals;
    std::vector<Vec3> vertexNormals;
    // Faces written without texture coordinates although the mesh has them:
    // those whose texture-vertex index a lenient read found outside
    // textureVertices, in face order. A strict read leaves it empty.
    std::vector<int> untexturedFaces;
    bool motionBlur = false;
    bool castShadow = false;
    bool receiveShadow = false;
    int materialRef = -1;
    std::uint32_t flags = 0;

    // Reads the mesh, properties and material reference of one object;
    // raises a ReadFailure when that fails. Precondition: the cursor stands
    // just after the object's node transform.
    void read(Cursor& in);

    friend bool operator==(const Mesh&, const Mesh&) = default;
};

struct GeomObject {
    std::string name;
    NodeTM tm;
    Mesh mesh;

    // Reads the node part and the mesh; raises a ReadFailure when either
    // fails (ReadFailure::leavesObjectOut tells whether the object is only
    // left out). Precondition: the cursor stands just after a *GEOMOBJECT
    // token.
    void read(Cursor& in);
    void readNode(Cursor& in);

    friend bool operator==(const GeomObject&, const GeomObject&) = default;
};

// The objects of a scene, in file order. A large object is kept as it is,
// its record a small part of what it holds; a small one takes eight bytes
// and the room of its name, its lists and the fields that differ from those
// of a fresh object as the 3ds Max exporter writes it, packed one after the
// other in blocks that never move as the list grows, so that a file of many
// tiny objects needs less memory than its text. Objects are handed out as
// values, and as records in batches for writing.
class ObjectList {
public:
    using const_iterator = ValueIterator<ObjectList, GeomObject>;

    // Receives consecutive objects, in order, the whole list over the calls;
    // each record stays valid only for the call.
    using Batch = std::function<void(const std::vector<const GeomObject*>& objects)>;

    ObjectList() = default;
    ObjectList(std::initializer_list<GeomObject> objects);
    ObjectList(const ObjectList& other);
    ObjectList(ObjectList&&) noexcept = default;
    ObjectList& operator=(const ObjectList& other);
    ObjectList& operator=(ObjectList&&) noexcept = default;
    ~ObjectList() = default;

    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    // Precondition: index < size().
    const GeomObject operator[](std::size_t index) const;
    // Throws std::out_of_range when index >= size().
    const GeomObject at(std::size_t index) const;
    // Precondition: not empty.
    const GeomObject back() const { return (*this)[size() - 1]; }
    const_iterator begin() const { return {*this, 0}; }
    const_iterator end() const { return {*this, size()}; }

    // A failure leaves the list as it was, but for room taken for packing.
    void push_back(GeomObject&& object);
    void push_back(const GeomObject& object);
    void clear();

    // Hands every object to batch, in order: those kept as they are in
    // place, the packed ones unpacked a bounded number at a time.
    void forEachBatch(const Batch& batch) const;

    // The sum of the objects' face counts.
    long long totalFaceCount() const;

    // Object by object, as GeomObject compares.
    friend bool operator==(const ObjectList& a, const ObjectList& b);

private:
    // Where an object is: block WHOLE holds the objects kept as they are,
    // at is then its index among them; any other, its packed bytes there.
    struct Entry {
        std::uint32_t block;
        std::uint32_t at;
    };
    static constexpr std::uint32_t WHOLE = ~std::uint32_t{0};

    // Packs object at the end of the list and returns true when it packs
    // small enough; otherwise returns false, the list as it was.
    bool packInto(const GeomObject& object);
    void keepWhole(GeomObject&& object);
    const char* packedAt(Entry entry) const;
    void unpack(Entry entry, GeomObject& object) const;

    std::deque<Entry> m_entries;
    std::deque<GeomObject> m_whole;
    std::vector<std::unique_ptr<char[]>> m_blocks;
    std::size_t m_blockUsed = 0;  // bytes taken in the last of m_blocks
};

// How a load reads: Lenient takes what other exporters leave out or write
// otherwise the way the 3ds Max exporter would have written it, and reports
// every kind of substitution once, in the order the file shows them first.
enum class Reading { Strict, Lenient };

struct Scene;

// Receives the objects of a scene while a load still reads the objects after
// them, so that they can be written meanwhile. Whatever it received stands
// for the start of the scene's objects only until drop(); once the load has
// succeeded without drop(), what it received are all the scene's objects
// when their count is the scene's. Called on the thread that loads.
class ObjectSink {
public:
    virtual ~ObjectSink() = default;

    // The objects kept that follow those taken before, in file order.
    // scene has its name and its materials, not its objects yet; all of them
    // stay as they are until the load returns.
    virtual void take(const Scene& scene, const std::vector<const GeomObject*>& objects) noexcept = 0;

    // What was taken is not the start of the scene's objects after all (the
    // load reads them again another way); nothing more comes.
    virtual void drop() noexcept = 0;
};

struct Scene {
    std::string name = "NO_NAME";
    Vec3 backgroundColor;
    Vec3 ambientColor;
    MaterialList materials;
    ObjectList objects;
    int skippedObjects = 0;

    int totalFaceCount() const;

    friend bool operator==(const Scene&, const Scene&) = default;
};

// Why a load failed and where, for messages a user can act on. The name is
// the file's bytes: the message made of it escapes it (escapeForMessage).
struct LoadFailure {
    LoadCode code = LoadCode::PARSE_UNEXPECTED;
    std::int64_t line = 0;   // 1-based line of the ASE file; 0 when unknown
    std::string objectName;  // *NODE_NAME of the failing object, when known
    std::string reason;      // short text, e.g. "no *PROP_MOTIONBLUR line"
};

// What a load gives its caller: the scene, or why it failed, and what it
// warns of.
struct LoadResult {
    // After a failure, what was read before it: of no use.
    Scene scene;
    std::optional<LoadFailure> failure;
    // After a success: one entry per reason objects were left out and per
    // kind of substitution, in the order the text shows them first. Of no
    // use after a failure.
    std::vector<LoadWarning> warnings;

    LoadCode code() const { return failure ? failure->code : LoadCode::LOAD_OK; }
};

// Reads the ASE file at path into a scene named after its file name. The
// file is closed before it returns. A failure of any kind is the result's,
// out of memory too; only when not even an empty result can be made does
// std::bad_alloc leave it.
// The objects of a large file are read ahead on up to workers threads, and
// not at all with one; with sink given, objects so read may be handed to it
// while the load goes on.
LoadResult loadScene(const std::string& path, Reading reading = Reading::Strict, ObjectSink* sink = nullptr,
                     unsigned workers = workerCount());

// The same on the whole text of a file already in memory; never names the
// scene and never fails with LOAD_CANNOT_OPEN.
LoadResult parseScene(std::string_view text, Reading reading = Reading::Strict, unsigned workers = workerCount());

}  // namespace ASE
