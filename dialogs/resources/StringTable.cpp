/*
 * Keeps the program's texts in one constant array and turns a resource number into an index by
 * subtracting IDS_FIRST. Position is the only link between number and text, so an entry added or
 * removed in the middle shifts the ones after it and their tool tips with them. The last two
 * entries are each written as two adjacent literals that the compiler joins; a comma lost between
 * other entries would join those in the same way.
 */
#include "dialogs/resources/StringTable.h"

#include "dialogs/resources/ResourceIds.h"

#include <array>

namespace res {
namespace {

// Entries 101 to 148, in number order. 109 to 139 explain the polygon flag
// checkboxes 1009 to 1039 (control number - 900).
constexpr std::array<std::string_view, IDS_LAST - IDS_FIRST + 1> STRINGS{
    "About Kestrane Convertor",
    "Name of ASE file to convert",
    "Name of T3D file to create",
    "Open ASE file",
    "Choose location of T3D file",
    "Advanced options",
    "Exit application",
    "Convert ASE file to T3D file",
    "Polygon is invisible",
    "Polygon should be draw masked",
    "Polygon is transparent",
    "Polygon is solid : doesn't block",
    "Polygon to be drawn environment mapped. Numerically equal to PF_ForceViewZone flag.",
    "Force current iViewZone in OcludeBSP. Numerically equal to PF_Environment flag.",
    "Polygon is semi-solid, collision solid CSG non-solid",
    "Modulation transparency",
    "Polygon looks exactly like backdrop",
    "Polygon is visible from both sides",
    "Automatically pans in U direction",
    "Automatically pans in V direction",
    "Don't smooth textures",
    "Polygon has big wavy pattern in it. Numerically equal to PF_SpecialPolygon flag.",
    "Game specific polygon level render control.  Numerically equal to PF_BigWavy flag.",
    "Small wavy pattern (for water / environment reflection)",
    "Flat surface",
    "Low detail shadows",
    "Don't merge polygon's nodes before lighting when rendering",
    "Polygon appears wavy like clouds",
    "Dirty shadows",
    "Brighten convex corners",
    "Only speciallit lights apply to this polygon",
    "Use Gouraud shading.  Numerically equal to PF_NoBoundRejection flag.",
    "Disable bounds rejection in OccludeBSP. Numerically equal to PF_Gouraud flag.",
    "Unlit polygon",
    "High detail shadows",
    "Portal between iZones",
    "Reflective surface",
    "Combination of these flags : PF_Masked | PF_Translucent | PF_Invisible | PF_Modulated",
    "Combination of these flags : PF_Unlit | PF_Invisible | PF_Environment | PF_FakeBackDrop",
    "Polygon flags in T3D file will be based on ASE polygon settings",
    "Polygon flags in T3D will be those shown below",
    "Uses default Unreal texture dimensions of 256 x 256 pixels",
    "During conversion you will be prompted for each texture dimensions",
    "Use custom texture dimensions",
    "Height of texture in pixels",
    "Width of texture in pixels",
    "Also read files of other exporters: lines they leave out are taken as 3ds Max writes them, and each kind of "
    "substitution is listed after the conversion",
    "Write the brush inside one brush actor of a map, as the editor's paste and map import and the Blender add-on "
    "read it; without it, the bare brush that the editor's brush import reads",
};

}  // namespace

// The returned view points into a string literal, so it stays valid for the whole run.
std::string_view loadString(int id)
{
    // Both ends are valid numbers: 101 gives the first entry and 148 the last, at index 47. The
    // test must come first, since the array access below checks nothing.
    if (id < IDS_FIRST || id > IDS_LAST)
        return {};
    // Number 109 becomes index 8, "Polygon is invisible", the tip of checkbox 1009.
    return STRINGS[static_cast<std::size_t>(id - IDS_FIRST)];
}

}  // namespace Res
