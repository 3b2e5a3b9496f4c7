/*
 * Keeps a list of materials packed: only the fields that differ from a default-made material are
 * stored, as raw bytes in one deque shared by the whole list. A 64-bit entry per material holds a
 * mask of the stored fields in its low bits and the start of its bytes above them. Adding appends
 * the bytes and then the entry; reading makes a default material and overlays the stored fields.
 * Both walk the fields through forEachField, as the bytes carry no tags and their order alone
 * tells which field they belong to.
 */
#include <algorithm>
#include <stdexcept>

#include "core/ase/SameBits.h"
#include "core/ase/Scene.h"

namespace ASE {

namespace {

// The fields in the order they are kept, each with its bit of Entry::fields.
constexpr std::string Material::*TEXTS[] = {&Material::name, &Material::shading, &Material::mapName, &Material::bitmap};
constexpr Vec3 Material::*COLOURS[] = {&Material::ambient, &Material::diffuse, &Material::specular};
constexpr double Material::*NUMBERS[] = {
    &Material::shine,     &Material::shineStrength, &Material::transparency, &Material::wireSize,
    &Material::mapAmount, &Material::uOffset,       &Material::vOffset,      &Material::uTiling,
    &Material::vTiling,   &Material::uvwAngle,      &Material::uvwBlur,      &Material::uvwBlurOffset,
};
constexpr int FIELDS = std::size(TEXTS) + std::size(COLOURS) + std::size(NUMBERS);

const Material& freshMaterial()
{
    static const Material fresh;
    return fresh;
}

bool differs(const std::string& a, const std::string& b)
{
    return a != b;
}

template <class T>
bool differs(const T& a, const T& b)
{
    return !sameBits(a, b);
}

using Values = std::deque<char>;

void appendBytes(Values& out, const void* bytes, std::size_t count)
{
    const char* first = static_cast<const char*>(bytes);
    out.insert(out.end(), first, first + count);
}

// The length goes first so that take knows where the text ends: with an 8-byte size_t, "Box" takes
// 11 bytes.
void append(Values& out, const std::string& text)
{
    const std::size_t length = text.size();
    appendBytes(out, &length, sizeof length);
    appendBytes(out, text.data(), length);
}

template <class T>
void append(Values& out, const T& value)
{
    appendBytes(out, &value, sizeof value);
}

// Each take reads one value kept at from and moves from past it.
void takeBytes(Values::const_iterator& from, void* bytes, std::size_t count)
{
    // Copied through the iterator, since a deque's bytes need not lie side by side in memory.
    std::copy_n(from, count, static_cast<char*>(bytes));
    from += static_cast<std::ptrdiff_t>(count);
}

void take(Values::const_iterator& from, std::string& text)
{
    std::size_t length = 0;
    takeBytes(from, &length, sizeof length);
    text.assign(from, from + static_cast<std::ptrdiff_t>(length));
    from += static_cast<std::ptrdiff_t>(length);
}

template <class T>
void take(Values::const_iterator& from, T& value)
{
    takeBytes(from, &value, sizeof value);
}

// Calls keep(bit, member) for each field, bit 1 first; the bit after the
// last is that of the flags, kept only when there are any.
template <class Keep>
std::uint32_t forEachField(Keep keep)
{
    // Texts get bits 1 to 8, colours 16 to 64 and numbers 128 to 1 << 18, so the bit returned is 1
    // << 19.
    std::uint32_t bit = 1;
    for (const auto member : TEXTS) {
        keep(bit, member);
        bit <<= 1;
    }
    for (const auto member : COLOURS) {
        keep(bit, member);
        bit <<= 1;
    }
    for (const auto member : NUMBERS) {
        keep(bit, member);
        bit <<= 1;
    }
    return bit;
}

}  // namespace

MaterialList::MaterialList(std::initializer_list<Material> materials)
{
    for (const Material& material : materials)
        push_back(material);
}

// Returns a material built on the spot, so changing it does not change the list. Precondition:
// index < size().
Material MaterialList::operator[](std::size_t index) const
{
    static_assert(FIELDS + 1 <= FIELD_BITS);
    const std::uint64_t entry = m_entries[index];
    auto at = m_values.begin() + static_cast<std::ptrdiff_t>(entry >> FIELD_BITS);
    Material material;
    const std::uint32_t flagsBit = forEachField([&](std::uint32_t bit, auto member) {
        if ((entry & bit) != 0)
            take(at, material.*member);
    });
    if ((entry & flagsBit) != 0)
        take(at, material.flags);
    return material;
}

Material MaterialList::at(std::size_t index) const
{
    if (index >= size())
        throw std::out_of_range("no such material");
    return (*this)[index];
}

// A failure leaves the list as it was, but for room taken in m_values.
void MaterialList::push_back(const Material& material)
{
    const std::size_t start = m_values.size();
    const Material& fresh = freshMaterial();
    std::uint64_t entry = 0;
    const std::uint32_t flagsBit = forEachField([&](std::uint32_t bit, auto member) {
        if (differs(material.*member, fresh.*member)) {
            entry |= bit;
            append(m_values, material.*member);
        }
    });
    if (material.flags != 0) {
        entry |= flagsBit;
        append(m_values, material.flags);
    }
    // The entry goes in last: if an append above throws, the bytes already added belong to no
    // entry, and the next material starts after them. A start of 100 lands in the entry as 100 <<
    // FIELD_BITS, clear of the mask.
    m_entries.push_back(entry | static_cast<std::uint64_t>(start) << FIELD_BITS);
}

void MaterialList::clear()
{
    m_entries.clear();
    m_values.clear();
}

bool operator==(const MaterialList& a, const MaterialList& b)
{
    return sameElements(a, b);
}

}  // namespace ASE
