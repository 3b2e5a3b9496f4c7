// The whole conversion in memory: parse, then, when the scene was read, write
// its brush the way the unattended conversion does (every texture 256 x 256),
// once with derived flags and once with custom ones, read strictly and
// leniently. Every text written must keep to the T3D line structure,
// whatever bytes the input's names hold, and a brush the strict reading
// gives comes out of the lenient one byte for byte.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ase/Scene.h"
#include "core/t3d/BrushWriter.h"
#include "core/t3d/TextOut.h"

namespace {

[[noreturn]] void fail(const char* what, std::string_view text)
{
    std::fprintf(stderr, "%s in the text written:\n%.*s\n", what, static_cast<int>(text.size()), text.data());
    std::abort();
}

// The only control bytes are the CR LF pairs that end the lines, and the
// text ends with one.
void checkLineEnds(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        else if (byte < 0x20 || byte == 0x7F)
            fail("a control byte other than a CR LF line end", text);
    }
    if (!text.empty() && !text.ends_with("\r\n"))
        fail("a line without its end", text);
}

// A whole brush: its first line begins it and no other does; the one
// End Brush line is its last.
void checkWholeBrush(std::string_view text)
{
    if (!text.starts_with("Begin Brush Name="))
        fail("no Begin Brush line first", text);
    std::size_t endBrushLines = 0;
    std::size_t lineStart = 0;
    while (lineStart < text.size()) {
        const std::size_t lineEnd = text.find("\r\n", lineStart);
        const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        if (lineStart > 0 && line.starts_with("Begin Brush"))
            fail("a second Begin Brush line", text);
        if (line == "End Brush")
            ++endBrushLines;
        lineStart = lineEnd + 2;
    }
    if (endBrushLines != 1 || !text.ends_with("\r\nEnd Brush\r\n"))
        fail("not exactly one End Brush line, as the last", text);
}

// The whole brush written, or nothing when a lookup failed.
std::optional<std::string> writeInMemory(const ASE::Scene& scene, PolyFlagSet customFlags, bool deriveFlags)
{
    const std::vector<TextureSize> sizes(scene.materials.size(), TextureSize{256, 256});
    T3D::TextOut out;
    try {
        T3D::writeBrush(scene, sizes, customFlags, deriveFlags, out);
    } catch (const T3D::FaceLookupError&) {
        // A face that names a list entry the scene lacks: an expected failure,
        // which leaves a part of the brush.
        checkLineEnds(out.text());
        return std::nullopt;
    }
    checkLineEnds(out.text());
    checkWholeBrush(out.text());
    return std::string(out.text());
}

// Both brushes of a scene read one way, with derived and with custom flags.
struct Brushes {
    bool read = false;
    std::optional<std::string> derived;
    std::optional<std::string> custom;
};

Brushes convert(std::string_view text, ASE::Reading reading)
{
    Brushes brushes;
    ASE::LoadResult loaded = ASE::parseScene(text, reading);
    ASE::Scene& scene = loaded.scene;
    brushes.read = !loaded.failure;
    if (!brushes.read)
        return brushes;
    // A loaded scene is named after its file; here the input names it, so
    // that the brush name holds whatever bytes an input can put in a name.
    if (!scene.objects.empty())
        scene.name = scene.objects[0].name;
    brushes.derived = writeInMemory(scene, 0, true);
    brushes.custom = writeInMemory(scene, 0x12345678u, false);
    return brushes;
}

// What converts strictly converts leniently to the same bytes.
void checkLenientAgrees(const std::optional<std::string>& strict, const std::optional<std::string>& lenient)
{
    if (strict && (!lenient || *lenient != *strict))
        fail("a lenient conversion that differs from the strict one", lenient ? *lenient : std::string_view());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Brushes strict = convert(text, ASE::Reading::Strict);
    const Brushes lenient = convert(text, ASE::Reading::Lenient);
    if (strict.read && !lenient.read)
        fail("a lenient reading that refuses what the strict one reads", {});
    checkLenientAgrees(strict.derived, lenient.derived);
    checkLenientAgrees(strict.custom, lenient.custom);
    return 0;
}
