/*
 * Translates a polygon flag set into one checkbox state per name and back, both ways through one
 * table, so that a row number means the same in the table, the boxes and the click rules. Some
 * rows share a bit, and the last two stand for four bits each. The click rules have to run before
 * the boxes are turned back into a set, or a combination left ticked would bring back a bit just
 * unticked.
 */
#include "core/t3d/PolyFlags.h"

// The order must agree with PolyFlagRow: with Modulated moved from position 7, the click rules
// would change another box.
const std::array<PolyFlagInfo, POLY_FLAG_COUNT> POLY_FLAG_TABLE = {{
    {"PF_Invisible", PF_Invisible},
    {"PF_Masked", PF_Masked},
    {"PF_Translucent", PF_Translucent},
    {"PF_NotSolid", PF_NotSolid},
    {"PF_Environment", PF_Environment},
    {"PF_ForceViewZone", PF_ForceViewZone},
    {"PF_SemiSolid", PF_SemiSolid},
    {"PF_Modulated", PF_Modulated},
    {"PF_FakeBackdrop", PF_FakeBackdrop},
    {"PF_TwoSided", PF_TwoSided},
    {"PF_AutoUPan", PF_AutoUPan},
    {"PF_AutoVPan", PF_AutoVPan},
    {"PF_NoSmooth", PF_NoSmooth},
    {"PF_BigWavy", PF_BigWavy},
    {"PF_SpecialPolygon", PF_SpecialPolygon},
    {"PF_SmallWavy", PF_SmallWavy},
    {"PF_Flat", PF_Flat},
    {"PF_LowShadowDetail", PF_LowShadowDetail},
    {"PF_NoMerge", PF_NoMerge},
    {"PF_CLoudWavy", PF_CLoudWavy},
    {"PF_DirtyShadows", PF_DirtyShadows},
    {"PF_BrightCorners", PF_BrightCorners},
    {"PF_SpecialLit", PF_SpecialLit},
    {"PF_Gouraud", PF_Gouraud},
    {"PF_NoBoundRejection", PF_NoBoundRejection},
    {"PF_Unlit", PF_Unlit},
    {"PF_HighShadowDetail", PF_HighShadowDetail},
    {"PF_Portal", PF_Portal},
    {"PF_Mirrored", PF_Mirrored},
    {"PF_NoOcclude", PF_NoOcclude},
    {"PF_NoShadows", PF_NoShadows},
}};

bool holdsFlag(PolyFlagSet set, PolyFlagSet flag)
{
    // Comparing with flag instead of zero makes a combination need all its bits: 0x03 &
    // PF_NoOcclude (0x47) gives 0x03, so that box stays clear.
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
        // Rows may overlap: Environment and ForceViewZone both give 0x10, and either one ticked
        // keeps the bit.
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
        // Unticking the combination leaves its members as they are.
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
    // Invisible is a member of both combinations, so unticking it ends both.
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
