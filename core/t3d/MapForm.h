#pragma once

#include <string>
#include <string_view>

#include "core/t3d/TextOut.h"

namespace T3D {

// The two forms of a T3D file, holding the same brush lines.
enum class FileForm {
    Brush,  // the bare brush, "Begin Brush" to "End Brush": what the editor's brush import reads
    Map,    // that brush inside the one Brush actor of a map: what the editor's paste and map import read,
            // and the Blender add-on blender_t3d
};

// The names the map gives the brush's actor and model. Both are object
// names of letters, digits and '_' that begin with a letter or '_', so that
// no brush name can break the lines they stand on or the reference between
// them; they differ, since the level keeps both in one package.
struct MapNames {
    std::string actor;
    std::string model;
};

// brushName is the name the bare brush's "Begin Brush Name=" line holds.
// The model is named exactly that when it is already such an object name;
// otherwise each other byte becomes '_', and "Model" goes in front of a
// name that would be empty or begin with a digit. The actor is "Brush_" and
// the model's name.
MapNames mapNames(std::string_view brushName);

// The lines of the map before the brush's "Begin Brush" line and after its
// "End Brush" line. The brush's own lines stand between them as in the bare
// brush, at the left edge, but for the name on its "Begin Brush Name=" line,
// which is the model's: the editor names the model after that line's first
// word, and the actor's "Brush=Model'...'" line must find it by that name.
// Only the actor's own lines are indented, by 4 blanks.
void writeMapStart(TextOut& out, const MapNames& names);
void writeMapEnd(TextOut& out, const MapNames& names);

}  // namespace T3D
