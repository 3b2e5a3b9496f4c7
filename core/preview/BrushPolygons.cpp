/*
 * Turns the text of a T3D brush into one shared vertex list, polygons that point into it, and a
 * table of distinct texture names. A single pass goes line by line and appends points as they
 * come, so a polygon that proves unusable is undone by cutting the vertex list back to where it
 * began. Reading from a path parses a mapped file in place first, and parses a copy in memory when
 * mapping fails or the file changed during the parse.
 */
#include "core/preview/BrushPolygons.h"

#include "core/base/FileDescriptor.h"
#include "core/base/MappedFile.h"
#include "core/base/Utf8Path.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <new>
#include <system_error>
#include <unordered_map>
#include <utility>

namespace preview {
namespace {

constexpr std::string_view BLANKS = " \t\r";

// The blanks include '\r', so lines ending in CR LF come out the same as those ending in LF alone.
// A line of blanks gives an empty view; past that test a non-blank exists, so the second search
// cannot fail.
std::string_view trimmed(std::string_view line)
{
    const std::size_t first = line.find_first_not_of(BLANKS);
    if (first == std::string_view::npos)
        return {};
    return line.substr(first, line.find_last_not_of(BLANKS) - first + 1);
}

// substr cuts the count to what text holds, so a text shorter than prefix compares unequal instead
// of being read past its end.
bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// "x,y,z" as written after a Vertex label; false unless all three are
// finite numbers.
bool parsePoint(std::string_view text, Point3& point)
{
    double* const parts[] = {&point.x, &point.y, &point.z};
    const char* cursor = text.data();
    const char* const end = text.data() + text.size();
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            if (cursor == end || *cursor != ',')
                return false;
            ++cursor;
        }
        // from_chars takes a leading minus but no plus, so the plus of a number such as
        // +00016.000000 has to be stepped over first.
        if (cursor != end && *cursor == '+')
            ++cursor;
        const auto [next, error] = std::from_chars(cursor, end, *parts[i]);
        // from_chars also reads "inf" and "nan" without an error, hence the separate test for a
        // finite value. It skips no blanks either, so "1, 2,3" is refused at the second number.
        if (error != std::errc() || !std::isfinite(*parts[i]))
            return false;
        cursor = next;
    }
    return true;
}

// The texture name of a "Begin Polygon" line: what stands between
// "Texture=" and the Flags or Link item; a name may hold blanks.
std::string_view textureOf(std::string_view line)
{
    constexpr std::string_view key = "Texture=";
    const std::size_t start = line.find(key);
    if (start == std::string_view::npos)
        return {};
    std::string_view rest = line.substr(start + key.size());
    // Searching from the right leaves blanks inside the name alone: "My Tex Flags=8 Link=0" loses
    // " Link=0", then " Flags=8", and "My Tex" remains.
    for (std::string_view item : {std::string_view(" Link="), std::string_view(" Flags=")}) {
        const std::size_t at = rest.rfind(item);
        if (at != std::string_view::npos)
            rest = rest.substr(0, at);
    }
    return rest;
}

// Holds the state of one pass over one brush. The vertices of the polygon being read are already
// in m_brush, while its record waits in m_current until its end line decides whether it is kept.
class Reader {
public:
    Reader(BrushPolygons& brush, std::stop_token stop) : m_brush(brush), m_stop(std::move(stop)) {}

    ReadResult read(std::string_view text)
    {
        bool inBrush = false;
        while (!text.empty()) {
            const std::size_t end = text.find('\n');
            const std::string_view line = trimmed(text.substr(0, end));
            // A last line without '\n' leaves end at npos: the line is then all that remained, and
            // the empty text ends the loop.
            text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
            if (startsWith(line, "Begin Brush"))
                inBrush = true;
            else if (!inBrush)
                continue;
            else if (startsWith(line, "Begin Polygon")) {
                // Stop is asked about once per polygon, not per line, which keeps the check cheap
                // and still ends a long read soon.
                if (m_stop.stop_requested())
                    return ReadResult::Stopped;
                beginPolygon(line);
            } else if (startsWith(line, "Vertex"))
                addVertex(trimmed(line.substr(6)));
            else if (startsWith(line, "End Polygon"))
                endPolygon();
            else if (startsWith(line, "End Brush"))
                break;
        }
        return inBrush ? ReadResult::Ok : ReadResult::NotABrush;
    }

private:
    void beginPolygon(std::string_view line)
    {
        m_open = true;
        m_valid = true;
        // The polygon's points will follow the ones held now, so the present size is its first
        // index and its vertices stay contiguous.
        m_current = {static_cast<std::uint32_t>(m_brush.vertices.size()), 0, textureNumber(textureOf(line))};
    }

    void addVertex(std::string_view numbers)
    {
        if (!m_open)
            return;
        Point3 point;
        if (parsePoint(numbers, point)) {
            m_brush.vertices.push_back(point);
            ++m_current.vertexCount;
        } else {
            // One unreadable point drops the whole polygon, however many good ones it has, since
            // leaving out a corner would change its shape.
            m_valid = false;
        }
    }

    void endPolygon()
    {
        if (!m_open)
            return;
        m_open = false;
        if (m_valid && m_current.vertexCount >= 3) {
            m_brush.polygons.push_back(m_current);
            return;
        }
        // Takes back the points of the dropped polygon: with 8 vertices held before it and 2 read
        // for it, the list shrinks from 10 to 8 and the next polygon starts at 8 again. Its
        // texture name stays in the table.
        m_brush.vertices.resize(m_current.firstVertex);
        ++m_brush.skippedPolygons;
    }

    std::uint32_t textureNumber(std::string_view name)
    {
        if (name.empty())
            return 0;
        // The number offered is the size of textures before the name is added, which is the index
        // it then gets. Slot 0 holds the empty name, so the first real name gets 1; a known name
        // keeps its earlier number.
        const auto [found, added] =
            m_textureNumbers.try_emplace(std::string(name), static_cast<std::uint32_t>(m_brush.textures.size()));
        if (added)
            m_brush.textures.emplace_back(name);
        return found->second;
    }

    BrushPolygons& m_brush;
    std::stop_token m_stop;
    std::unordered_map<std::string, std::uint32_t> m_textureNumbers;
    BrushPolygon m_current;
    bool m_open = false;
    bool m_valid = false;
};

enum class WholeFile { Read, CannotRead, OutOfMemory, Stopped };

// The bytes of the file at path, read piece by piece so that a request on
// stop ends the read between pieces.
WholeFile readWholeFile(const std::string& path, std::string& text, const std::stop_token& stop)
{
    constexpr std::size_t kPiece = std::size_t(1) << 20;
    try {
        const FileDescriptor file(file_access::openForReading(path));
        if (file.get() < 0)
            return WholeFile::CannotRead;
        for (;;) {
            if (stop.stop_requested())
                return WholeFile::Stopped;
            const std::size_t held = text.size();
            text.resize(held + kPiece);
            const long long got = file_access::readSome(file.get(), text.data() + held, kPiece);
            // Cuts the text to the bytes that arrived. A failed read returns a negative count,
            // which is raised to 0 because the cast would otherwise make it an enormous size. A
            // short piece does not end the loop; only a count of 0 does.
            text.resize(held + static_cast<std::size_t>(std::max(got, 0LL)));
            if (got < 0)
                return WholeFile::CannotRead;
            if (got == 0)
                return WholeFile::Read;
        }
    } catch (const std::bad_alloc&) {
        return WholeFile::OutOfMemory;
    }
}

}  // namespace

ReadResult readBrushPolygons(std::string_view text, BrushPolygons& brush, std::stop_token stop)
{
    brush = BrushPolygons();
    // Set beforehand, so that an allocation failing anywhere in the pass leaves the right answer
    // without work in the handler.
    ReadResult result = ReadResult::OutOfMemory;
    try {
        result = Reader(brush, std::move(stop)).read(text);
    } catch (const std::bad_alloc&) {
        // result still says so
    }
    if (result != ReadResult::Ok)
        brush = BrushPolygons();
    return result;
}

ReadResult readBrushPolygonsFile(const std::string& path, BrushPolygons& brush, std::stop_token stop)
{
    brush = BrushPolygons();
    std::error_code error;
    // Opening a pipe would wait for a writer, and reading it would take what
    // was written for another reader.
    if (!std::filesystem::is_regular_file(utf8_path::toPath(path), error))
        return ReadResult::CannotOpen;
    {
        MappedFile mapped;
        if (mapped.map(path)) {
            // stop is copied here, not moved, because the read into memory below may still need
            // it.
            const ReadResult result = readBrushPolygons(mapped.text(), brush, stop);
            // Asked only after the parse, so that a change during it is noticed too; the result is
            // then dropped, whether it was a success or a failure.
            if (!mapped.changed())
                return result;
        }
    }
    // Where the file cannot be mapped, or changed while it was read, its
    // bytes are read into memory: one version of it.
    std::string text;
    switch (readWholeFile(path, text, stop)) {
    case WholeFile::Read:
        return readBrushPolygons(text, brush, std::move(stop));
    case WholeFile::CannotRead:
        return ReadResult::CannotOpen;
    case WholeFile::OutOfMemory:
        return ReadResult::OutOfMemory;
    case WholeFile::Stopped:
        break;
    }
    return ReadResult::Stopped;
}

}  // namespace Preview
