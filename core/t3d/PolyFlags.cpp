#include "core/t3d/PolyFlags.h"

const std::array<PolyFlagInfo, POLY_FLAG_COUNT> POLY_FLAG_TABLE = {{
    {"PF_Invisible", PF_Invisible, 1009, 109, "Polygon is invisible"},
    {"PF_Masked", PF_Masked, 1010, 110, "Polygon should be draw masked"},
    {"PF_Translucent", PF_Translucent, 1011, 111, "Polygon is transparent"},
    {"PF_NotSolid", PF_NotSolid, 1012, 112, "Polygon is solid : doesn't block"},
    {"PF_Environment", PF_Environment, 1013, 113,
     "Polygon to be drawn environment mapped. Numerically equal to PF_ForceViewZone flag."},
    {"PF_ForceViewZone", PF_ForceViewZone, 1014, 114,
     "Force current iViewZone in OcludeBSP. Numerically equal to PF_Environment flag."},
    {"PF_SemiSolid", PF_SemiSolid, 1015, 115, "Polygon is semi-solid, collision solid CSG non-solid"},
    {"PF_Modulated", PF_Modulated, 1016, 116, "Modulation transparency"},
    {"PF_FakeBackdrop", PF_FakeBackdrop, 1017, 117, "Polygon looks exactly like backdrop"},
    {"PF_TwoSided", PF_TwoSided, 1018, 118, "Polygon is visible from both sides"},
    {"PF_AutoUPan", PF_AutoUPan, 1019, 119, "Automatically pans in U direction"},
    {"PF_AutoVPan", PF_AutoVPan, 1020, 120, "Automatically pans in V direction"},
    {"PF_NoSmooth", PF_NoSmooth, 1021, 121, "Don't smooth textures"},
    {"PF_BigWavy", PF_BigWavy, 1022, 122,
     "Polygon has big wavy pattern in it. Numerically equal to PF_SpecialPolygon flag."},
    {"PF_SpecialPolygon", PF_SpecialPolygon, 1023, 123,
     "Game specific polygon level render control.  Numerically equal to PF_BigWavy flag."},
    {"PF_SmallWavy", PF_SmallWavy, 1024, 124, "Small wavy pattern (for water / environment reflection)"},
    {"PF_Flat", PF_Flat, 1025, 125, "Flat surface"},
    {"PF_LowShadowDetail", PF_LowShadowDetail, 1026, 126, "Low detail shadows"},
    {"PF_NoMerge", PF_NoMerge, 1027, 127, "Don't merge polygon's nodes before lighting when rendering"},
    {"PF_CLoudWavy", PF_CLoudWavy, 1028, 128, "Polygon appears wavy like clouds"},
    {"PF_DirtyShadows", PF_DirtyShadows, 1029, 129, "Dirty shadows"},
    {"PF_BrightCorners", PF_BrightCorners, 1030, 130, "Brighten convex corners"},
    {"PF_SpecialLit", PF_SpecialLit, 1031, 131, "Only speciallit lights apply to this polygon"},
    {"PF_Gouraud", PF_Gouraud, 1032, 132, "Use Gouraud shading.  Numerically equal to PF_NoBoundRejection flag."},
    {"PF_NoBoundRejection", PF_NoBoundRejection, 1033, 133,
     "Disable bounds rejection in OccludeBSP. Numerically equal to PF_Gouraud flag."},
    {"PF_Unlit", PF_Unlit, 1034, 134, "Unlit polygon"},
    {"PF_HighShadowDetail", PF_HighShadowDetail, 1035, 135, "High detail shadows"},
    {"PF_Portal", PF_Portal, 1036, 136, "Portal between iZones"},
    {"PF_Mirrored", PF_Mirrored, 1037, 137, "Reflective surface"},
    {"PF_NoOcclude", PF_NoOcclude, 1038, 138,
     "Combination of these flags : PF_Masked | PF_Translucent | PF_Invisible | PF_Modulated"},
    {"PF_NoShadows", PF_NoShadows, 1039, 139,
     "Combination of these flags : PF_Unlit | PF_Invisible | PF_Environment | PF_FakeBackDrop"},
}};

bool holdsFlag(PolyFlagSet set, PolyFlagSet flag)
{
    return (set & flag) == flag;
}

PolyFlagBoxes showOnBoxes(PolyFlagSet set)
{
    PolyFlagBoxes boxes{};
    for (std::size_t row = 0; row < POLY_FLAG_COUNT; ++row)
        boxes[row] = holdsFlag(set, POLY_FLAG_TABLE[row].value);
    return boxes;
}

PolyFlagSet rebuildFromBoxes(const PolyFlagBoxes& boxes)
{
    PolyFlagSet set = 0;
    for (std::size_t row = 0; row < POLY_FLAG_COUNT; ++row) {
        if (boxes[row])
            set |= POLY_FLAG_TABLE[row].value;
    }
    return set;
}

void applyClickRules(PolyFlagBoxes& boxes, std::size_t row)
{
    const bool ticked = boxes[row];
    switch (row) {
    case ROW_NoOcclude:
        if (ticked) {
            boxes[ROW_Masked] = true;
            boxes[ROW_Translucent] = true;
            boxes[ROW_Invisible] = true;
            boxes[ROW_Modulated] = true;
        }
        break;
    case ROW_NoShadows:
        if (ticked) {
            boxes[ROW_Unlit] = true;
            boxes[ROW_Environment] = true;
            boxes[ROW_Invisible] = true;
            boxes[ROW_FakeBackdrop] = true;
        }
        break;
    case ROW_Masked:
    case ROW_Translucent:
    case ROW_Modulated:
        if (!ticked)
            boxes[ROW_NoOcclude] = false;
        break;
    case ROW_Unlit:
    case ROW_Environment:
    case ROW_FakeBackdrop:
        if (!ticked)
            boxes[ROW_NoShadows] = false;
        break;
    case ROW_Invisible:
        if (!ticked) {
            boxes[ROW_NoOcclude] = false;
            boxes[ROW_NoShadows] = false;
        }
        break;
    default:
        break;
    }
}
