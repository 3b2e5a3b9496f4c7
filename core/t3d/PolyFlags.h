#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// T3D polygon flags: the named bits, the two combination flags that stand
// for groups of them, and the rules of the one-checkbox-per-name editor.
using PolyFlagSet = std::uint32_t;

inline constexpr PolyFlagSet PF_Invisible = 0x00000001;
inline constexpr PolyFlagSet PF_Masked = 0x00000002;
inline constexpr PolyFlagSet PF_Translucent = 0x00000004;
inline constexpr PolyFlagSet PF_NotSolid = 0x00000008;
inline constexpr PolyFlagSet PF_Environment = 0x00000010;
inline constexpr PolyFlagSet PF_ForceViewZone = 0x00000010;
inline constexpr PolyFlagSet PF_SemiSolid = 0x00000020;
inline constexpr PolyFlagSet PF_Modulated = 0x00000040;
inline constexpr PolyFlagSet PF_FakeBackdrop = 0x00000080;
inline constexpr PolyFlagSet PF_TwoSided = 0x00000100;
inline constexpr PolyFlagSet PF_AutoUPan = 0x00000200;
inline constexpr PolyFlagSet PF_AutoVPan = 0x00000400;
inline constexpr PolyFlagSet PF_NoSmooth = 0x00000800;
inline constexpr PolyFlagSet PF_BigWavy = 0x00001000;
inline constexpr PolyFlagSet PF_SpecialPolygon = 0x00001000;
inline constexpr PolyFlagSet PF_SmallWavy = 0x00002000;
inline constexpr PolyFlagSet PF_Flat = 0x00004000;
inline constexpr PolyFlagSet PF_LowShadowDetail = 0x00008000;
inline constexpr PolyFlagSet PF_NoMerge = 0x00010000;
inline constexpr PolyFlagSet PF_CLoudWavy = 0x00020000;
inline constexpr PolyFlagSet PF_DirtyShadows = 0x00040000;
inline constexpr PolyFlagSet PF_BrightCorners = 0x00080000;
inline constexpr PolyFlagSet PF_SpecialLit = 0x00100000;
inline constexpr PolyFlagSet PF_Gouraud = 0x00200000;
inline constexpr PolyFlagSet PF_NoBoundRejection = 0x00200000;
inline constexpr PolyFlagSet PF_Unlit = 0x00400000;
inline constexpr PolyFlagSet PF_HighShadowDetail = 0x00800000;
inline constexpr PolyFlagSet PF_Portal = 0x04000000;
inline constexpr PolyFlagSet PF_Mirrored = 0x08000000;
inline constexpr PolyFlagSet PF_NoOcclude = PF_Masked | PF_Translucent | PF_Invisible | PF_Modulated;
inline constexpr PolyFlagSet PF_NoShadows = PF_Unlit | PF_Invisible | PF_Environment | PF_FakeBackdrop;

struct PolyFlagInfo {
    const char* name;
    PolyFlagSet value;
};

inline constexpr std::size_t POLY_FLAG_COUNT = 31;

// One row per name, in the order of the editor's checkboxes.
extern const std::array<PolyFlagInfo, POLY_FLAG_COUNT> POLY_FLAG_TABLE;

// Rows of the table, for the click rules.
enum PolyFlagRow : std::size_t {
    ROW_Invisible = 0,
    ROW_Masked = 1,
    ROW_Translucent = 2,
    ROW_Environment = 4,
    ROW_Modulated = 7,
    ROW_FakeBackdrop = 8,
    ROW_Unlit = 25,
    ROW_NoOcclude = 29,
    ROW_NoShadows = 30,
};

// One checkbox state per table row.
using PolyFlagBoxes = std::array<bool, POLY_FLAG_COUNT>;

// True when every bit of flag is set in set (all four members for a
// combination flag).
bool holdsFlag(PolyFlagSet set, PolyFlagSet flag);

// The checkbox states that show set; bits without a name show nowhere.
PolyFlagBoxes showOnBoxes(PolyFlagSet set);

// The set the ticked boxes stand for; bits without a name are not in it.
PolyFlagSet rebuildFromBoxes(const PolyFlagBoxes& boxes);

// Applies the linked-box rules after the user's click has toggled the box of
// row. Precondition: row < POLY_FLAG_COUNT.
void applyClickRules(PolyFlagBoxes& boxes, std::size_t row);
