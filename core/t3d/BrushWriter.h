#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/ase/Scene.h"
#include "core/base/InnerFailure.h"
#include "core/t3d/OrderedFormatting.h"
#include "core/t3d/PolyFlags.h"
#include "core/t3d/TextOut.h"
#include "core/t3d/TextureSize.h"

namespace T3D {

// A LookupError with the object and the face it failed at; writeBrush
// raises it and writeFile turns it into its result.
class FaceLookupError : public std::out_of_range, public InnerFailure {
public:
    FaceLookupError(std::string objectName, int face, const std::string& reason)
        : std::out_of_range(reason), objectName(std::move(objectName)), face(face)
    {}

    std::string objectName;
    int face;
};

// Which threads may format the polygons. A large brush is formatted in
// chunks side by side and written in order; both give the same bytes and
// the same failures.
enum class Formatting {
    Any,            // several threads for a large brush
    CallingThread,  // the calling thread alone, whatever the size
};

// Writes the whole brush of scene: one polygon per face of every object.
// textureSizes holds one entry per material, in material order. With
// deriveFlags false every polygon carries customFlags; with it true the
// flags come from each object and its material. A failed list lookup
// throws FaceLookupError, naming the object and face; the lines before it
// are complete in out, and none after it is written.
void writeBrush(const ASE::Scene& scene, const std::vector<TextureSize>& textureSizes, PolyFlagSet customFlags,
                bool deriveFlags, TextOut& out, Formatting formatting = Formatting::Any);

// As above, with name on the "Begin Brush Name=" line instead of the
// scene's written name.
void writeBrush(const ASE::Scene& scene, std::string_view name, const std::vector<TextureSize>& textureSizes,
                PolyFlagSet customFlags, bool deriveFlags, TextOut& out, Formatting formatting = Formatting::Any);

// A brush written a few objects at a time, as they become known: the same
// text, and the same failures, as writeBrush gives for a scene of all the
// objects written, in order. Precondition: scene (its name and materials),
// textureSizes and out outlive this and do not change meanwhile.
class BrushPieces {
public:
    // Writes the brush's first lines, name on its "Begin Brush Name=" line.
    // See writeBrush for the other arguments.
    BrushPieces(const ASE::Scene& scene, std::string_view name, const std::vector<TextureSize>& textureSizes,
                PolyFlagSet customFlags, bool deriveFlags, TextOut& out, Formatting formatting = Formatting::Any);
    BrushPieces(const BrushPieces&) = delete;
    BrushPieces& operator=(const BrushPieces&) = delete;

    // Writes the polygons of objects after those written before; a failed
    // lookup throws as in writeBrush.
    void write(const std::vector<const ASE::GeomObject*>& objects);

    // Writes the brush's last lines.
    void end();

private:
    const ASE::Scene& m_scene;
    const std::vector<TextureSize>& m_textureSizes;
    PolyFlagSet m_customFlags;
    bool m_deriveFlags;
    TextOut& m_out;
    Formatting m_formatting;
    FormattingBuffers m_buffers;  // the side-by-side formatting's, for every write
};

}  // namespace T3D
