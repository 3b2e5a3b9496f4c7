/*
 * Keeps a list of scene objects in little memory by storing small ones as packed bytes in shared
 * blocks and the rest as whole objects. One entry per object, in insertion order, says where it
 * lies: a block and a byte offset, or the marker WHOLE and an index into the whole objects. Adding
 * an object measures it first, then writes it with the same routine, leaving out fields at their
 * default and empty lists. Reading unpacks a copy, one object at a time or in batches that reuse
 * their buffers. Packing and unpacking must visit the members in the same order, since the bytes
 * carry no names.
 */
#include <cstring>
#include <stdexcept>

#include "core/ase/SameBits.h"
#include "core/ase/Scene.h"

namespace ASE {

namespace {

// An object packs when it takes at most this many bytes packed: beyond it,
// its record and its lists' own blocks are a small part of what it holds.
constexpr std::size_t MOST_PACKED = 2048;
constexpr std::size_t BLOCK_BYTES = std::size_t{256} << 10;
// packInto opens a new block when an object does not fit and then writes without checking again,
// so the largest packed object has to fit an empty block.
static_assert(MOST_PACKED <= BLOCK_BYTES);
// Packed objects unpacked at a time for a batch.
constexpr std::size_t UNPACKED_BATCH = 4096;

// The node transform the 3ds Max exporter writes for a fresh object: its
// fields are kept only where they differ from it.
NodeTM freshNode()
{
    NodeTM node;
    node.inheritScl = {0, 0, 0};
    node.row0 = {1, 0, 0};
    node.row1 = {0, 1, 0};
    node.row2 = {0, 0, 1};
    return node;
}

const NodeTM& baseNode()
{
    // Built on the first call and shared from then on. Packing drops a field that matches this
    // base and unpacking puts the base's value back, so both sides must use the same one.
    static const NodeTM base = freshNode();
    return base;
}

// The order of these four arrays fixes both the bit of each member and its place in the packed
// bytes. For example inheritPos has bit 0, rotAngle bit 10, vertices bit 12 and untexturedFaces
// bit 20.
constexpr Vec3 NodeTM::*NODE_VECTORS[] = {
    &NodeTM::inheritPos, &NodeTM::inheritRot, &NodeTM::inheritScl, &NodeTM::row0,  &NodeTM::row1,
    &NodeTM::row2,       &NodeTM::pos,        &NodeTM::rotAxis,    &NodeTM::scale, &NodeTM::scaleAxis,
};
constexpr double NodeTM::*NODE_NUMBERS[] = {&NodeTM::rotAngle, &NodeTM::scaleAxisAngle};
constexpr std::vector<Vec3> Mesh::*VECTOR_LISTS[] = {&Mesh::vertices, &Mesh::textureVertices, &Mesh::faceNormals,
                                                     &Mesh::vertexNormals};
constexpr std::vector<int> Mesh::*INDEX_LISTS[] = {&Mesh::faceVertices, &Mesh::faceEdges, &Mesh::faceMaterialIds,
                                                   &Mesh::textureFaces, &Mesh::untexturedFaces};

// The bits of a packed object's first word: one for each of NODE_VECTORS,
// NODE_NUMBERS, VECTOR_LISTS and INDEX_LISTS, in that order (a field kept, a
// list that is not empty), then these.
constexpr int MEMBER_BITS =
    std::size(NODE_VECTORS) + std::size(NODE_NUMBERS) + std::size(VECTOR_LISTS) + std::size(INDEX_LISTS);
// The arrays hold 10 + 2 + 4 + 5 = 21 members on bits 0 to 20, so this is bit 21 and
// RECEIVE_SHADOW is bit 26.
constexpr std::uint32_t HAS_TIME_VALUE = std::uint32_t{1} << MEMBER_BITS;
constexpr std::uint32_t HAS_MATERIAL_REF = HAS_TIME_VALUE << 1;
constexpr std::uint32_t HAS_FLAGS = HAS_MATERIAL_REF << 1;
constexpr std::uint32_t MOTION_BLUR = HAS_FLAGS << 1;
constexpr std::uint32_t CAST_SHADOW = MOTION_BLUR << 1;
constexpr std::uint32_t RECEIVE_SHADOW = CAST_SHADOW << 1;
// A bit shifted out of the 32-bit word becomes zero, which this catches at compile time; five more
// members would still fit.
static_assert(RECEIVE_SHADOW != 0);

// Calls node(bit, member) for each field of the node transform, then
// list(bit, member) for each list of the mesh, in the order they are packed.
template <class Node, class List>
void forEachMember(Node node, List list)
{
    // One running bit crosses all four arrays, so the bits of the lists carry on where those of
    // the node fields end.
    std::uint32_t bit = 1;
    const auto each = [&bit](const auto& members, auto call) {
        for (const auto member : members) {
            call(bit, member);
            bit <<= 1;
        }
    };
    each(NODE_VECTORS, node);
    each(NODE_NUMBERS, node);
    each(VECTOR_LISTS, list);
    each(INDEX_LISTS, list);
}

// What is kept of object, and its three properties.
std::uint32_t packedBits(const GeomObject& object)
{
    const Mesh& mesh = object.mesh;
    std::uint32_t bits = 0;
    forEachMember(
        [&](std::uint32_t bit, auto member) {
            if (!sameBits(object.tm.*member, baseNode().*member))
                bits |= bit;
        },
        [&](std::uint32_t bit, auto member) {
            if (!(mesh.*member).empty())
                bits |= bit;
        });
    const auto setIf = [&bits](bool condition, std::uint32_t bit) {
        if (condition)
            bits |= bit;
    };
    setIf(!sameBits(mesh.timeValue, 0.0), HAS_TIME_VALUE);
    setIf(mesh.materialRef != -1, HAS_MATERIAL_REF);
    setIf(mesh.flags != 0, HAS_FLAGS);
    setIf(mesh.motionBlur, MOTION_BLUR);
    setIf(mesh.castShadow, CAST_SHADOW);
    setIf(mesh.receiveShadow, RECEIVE_SHADOW);
    return bits;
}

// Counts the bytes put, or copies them where to when it is given.
class Packing {
public:
    explicit Packing(char* to = nullptr) : m_to(to) {}

    void bytes(const void* from, std::size_t count)
    {
        // Without a target only the size grows, which is how packInto measures. The count is
        // tested too because an empty vector or name may hand over a null pointer, which memcpy
        // does not allow even for zero bytes.
        if (m_to != nullptr && count != 0)
            std::memcpy(m_to + m_size, from, count);
        m_size += count;
    }
    template <class T>
    void value(const T& v)
    {
        bytes(&v, sizeof v);
    }
    template <class T>
    void list(const std::vector<T>& items)
    {
        value(static_cast<std::uint32_t>(items.size()));
        bytes(items.data(), items.size() * sizeof(T));
    }

    std::size_t size() const { return m_size; }

private:
    char* m_to;
    std::size_t m_size = 0;
};

// The layout: the bits, the face and vertex counts, the name, the fields
// kept, the lists that are not empty, each with its length.
void pack(const GeomObject& object, std::uint32_t bits, Packing& out)
{
    const Mesh& mesh = object.mesh;
    out.value(bits);
    out.value(mesh.numFaces);
    out.value(mesh.numVertices);
    out.value(static_cast<std::uint32_t>(object.name.size()));
    out.bytes(object.name.data(), object.name.size());
    forEachMember(
        [&](std::uint32_t bit, auto member) {
            if ((bits & bit) != 0)
                out.value(object.tm.*member);
        },
        [&](std::uint32_t bit, auto member) {
            if ((bits & bit) != 0)
                out.list(mesh.*member);
        });
    if ((bits & HAS_TIME_VALUE) != 0)
        out.value(mesh.timeValue);
    if ((bits & HAS_MATERIAL_REF) != 0)
        out.value(mesh.materialRef);
    if ((bits & HAS_FLAGS) != 0)
        out.value(mesh.flags);
}

// The face count follows the bits directly, so totalFaceCount can read it without unpacking;
// moving it in pack means changing this offset.
constexpr std::size_t FACES_AT = sizeof(std::uint32_t);

// Each take reads one value packed at from and moves from past it.
class Unpacking {
public:
    explicit Unpacking(const char* from) : m_from(from) {}

    template <class T>
    T value()
    {
        T v;
        // Copied rather than read through a cast pointer, because names of any length come before
        // the values and leave them unaligned.
        std::memcpy(&v, m_from, sizeof v);
        m_from += sizeof v;
        return v;
    }
    void text(std::string& to)
    {
        const auto length = value<std::uint32_t>();
        to.assign(m_from, length);
        m_from += length;
    }
    template <class T>
    void list(std::vector<T>& to)
    {
        const auto count = value<std::uint32_t>();
        to.resize(count);
        std::memcpy(to.data(), m_from, count * sizeof(T));
        m_from += count * sizeof(T);
    }

private:
    const char* m_from;
};

}  // namespace

ObjectList::ObjectList(std::initializer_list<GeomObject> objects)
{
    for (const GeomObject& object : objects)
        push_back(object);
}

ObjectList::ObjectList(const ObjectList& other)
{
    for (std::size_t i = 0; i < other.size(); ++i)
        push_back(other[i]);
}

ObjectList& ObjectList::operator=(const ObjectList& other)
{
    // The copy is built in full before it replaces the contents, so a failure while copying leaves
    // this list as it was.
    if (this != &other)
        *this = ObjectList(other);
    return *this;
}

const GeomObject ObjectList::operator[](std::size_t index) const
{
    const Entry entry = m_entries[index];
    if (entry.block == WHOLE)
        return m_whole[entry.at];
    GeomObject object;
    unpack(entry, object);
    return object;
}

const GeomObject ObjectList::at(std::size_t index) const
{
    if (index >= size())
        throw std::out_of_range("no such object");
    return (*this)[index];
}

void ObjectList::push_back(GeomObject&& object)
{
    // packInto only reads the object, so it is still intact to be moved from when packing is
    // declined.
    if (!packInto(object))
        keepWhole(std::move(object));
}

void ObjectList::push_back(const GeomObject& object)
{
    if (!packInto(object))
        keepWhole(GeomObject(object));
}

void ObjectList::clear()
{
    m_entries.clear();
    m_whole.clear();
    m_blocks.clear();
    m_blockUsed = 0;
}

void ObjectList::forEachBatch(const Batch& batch) const
{
    std::vector<const GeomObject*> objects;
    // A deque, because emplace_back leaves its existing elements in place; a vector could move
    // them and break the pointers already gathered in objects.
    std::deque<GeomObject> unpacked;  // reused from one batch to the next
    std::size_t used = 0;
    for (const Entry entry : m_entries) {
        if (entry.block == WHOLE) {
            objects.push_back(&m_whole[entry.at]);
            continue;
        }
        if (used == unpacked.size())
            unpacked.emplace_back();
        unpack(entry, unpacked[used]);
        objects.push_back(&unpacked[used++]);
        // Only unpacked objects count towards the limit, so a batch may be longer when whole
        // objects lie between them. The pointers to unpacked objects hold only during the call,
        // since the next batch overwrites them.
        if (used == UNPACKED_BATCH) {
            batch(objects);
            objects.clear();
            used = 0;
        }
    }
    if (!objects.empty())
        batch(objects);
}

long long ObjectList::totalFaceCount() const
{
    long long total = 0;
    for (const Entry entry : m_entries) {
        if (entry.block == WHOLE) {
            total += m_whole[entry.at].mesh.numFaces;
        } else {
            int faces = 0;
            std::memcpy(&faces, packedAt(entry) + FACES_AT, sizeof faces);
            total += faces;
        }
    }
    return total;
}

bool operator==(const ObjectList& a, const ObjectList& b)
{
    return sameElements(a, b);
}

bool ObjectList::packInto(const GeomObject& object)
{
    const std::uint32_t bits = packedBits(object);
    Packing measure;
    pack(object, bits, measure);
    const std::size_t size = measure.size();
    if (size > MOST_PACKED)
        return false;
    // An object never spans two blocks. With 262000 of 262144 bytes used, one of 200 bytes starts
    // a new block and the last 144 bytes stay unused.
    if (m_blocks.empty() || m_blockUsed + size > BLOCK_BYTES) {
        m_blocks.push_back(std::make_unique_for_overwrite<char[]>(BLOCK_BYTES));
        m_blockUsed = 0;
    }
    Packing out(m_blocks.back().get() + m_blockUsed);
    pack(object, bits, out);
    m_entries.push_back({static_cast<std::uint32_t>(m_blocks.size() - 1), static_cast<std::uint32_t>(m_blockUsed)});
    // Advanced last: if adding the entry throws, the bytes just written count as free and the next
    // object overwrites them.
    m_blockUsed += size;
    return true;
}

void ObjectList::keepWhole(GeomObject&& object)
{
    m_entries.push_back({WHOLE, static_cast<std::uint32_t>(m_whole.size())});
    try {
        m_whole.push_back(std::move(object));
    } catch (...) {
        // Takes the entry back so that none points past the end of m_whole.
        m_entries.pop_back();
        throw;
    }
}

const char* ObjectList::packedAt(Entry entry) const
{
    return m_blocks[entry.block].get() + entry.at;
}

void ObjectList::unpack(Entry entry, GeomObject& object) const
{
    Unpacking in(packedAt(entry));
    Mesh& mesh = object.mesh;
    const auto bits = in.value<std::uint32_t>();
    mesh.numFaces = in.value<int>();
    mesh.numVertices = in.value<int>();
    in.text(object.name);
    forEachMember(
        [&](std::uint32_t bit, auto member) {
            using Field = std::remove_reference_t<decltype(object.tm.*member)>;
            // The object may still hold the values of an earlier batch, so a field that was not
            // packed is reset to the base here, just as absent lists are cleared below.
            object.tm.*member = (bits & bit) != 0 ? in.value<Field>() : baseNode().*member;
        },
        [&](std::uint32_t bit, auto member) {
            if ((bits & bit) != 0)
                in.list(mesh.*member);
            else
                (mesh.*member).clear();
        });
    mesh.timeValue = (bits & HAS_TIME_VALUE) != 0 ? in.value<double>() : 0.0;
    mesh.materialRef = (bits & HAS_MATERIAL_REF) != 0 ? in.value<int>() : -1;
    mesh.flags = (bits & HAS_FLAGS) != 0 ? in.value<std::uint32_t>() : 0;
    mesh.motionBlur = (bits & MOTION_BLUR) != 0;
    mesh.castShadow = (bits & CAST_SHADOW) != 0;
    mesh.receiveShadow = (bits & RECEIVE_SHADOW) != 0;
}

}  // namespace ASE
