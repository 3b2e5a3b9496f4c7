/*
 * Holds the layouts of the program's five dialogs as constant tables and finds one by its number.
 * Each control table is tied to a DialogTemplate that adds number, title, size, font and window
 * styles, and TEMPLATES gathers pointers to these for the two functions at the end. All of it has
 * static storage, so the pointers and the span handed out stay valid for the whole run and nobody
 * frees them. Control numbers tie the rows to the dialog classes, so a number changed here must
 * change in ResourceIds.h too.
 */
#include "dialogs/resources/DialogTemplates.h"

#include "dialogs/resources/ResourceIds.h"

#include <algorithm>
#include <array>

namespace res {

using namespace tk;

namespace {

using K = ControlKind;

// The version line of the about box, from the project's version.
constexpr const char* VERSION_LINE = "Kestrane Convertor Version " KESTRANE_VERSION;

// Keeps letters and signs out but sets no range: 9999 can still be typed.
constexpr std::uint32_t NUMBER_EDIT = StyleCentered | StyleDigitsOnly | StyleAutoHScroll;
// An auto-buddy spinner attaches to the control just before it, as in Windows dialogs, so each
// SPINNER row must directly follow the edit it steps. With another row put between them it would
// step the wrong control. No thousands separator is written, so 2048 appears as plain digits.
constexpr std::uint32_t SPINNER =
    StyleAutoBuddy | StyleAlignRight | StyleArrowKeys | StyleSetBuddyInt | StyleNoThousands | StyleNoTabStop;
constexpr std::uint32_t FILE_NAME_EDIT = StyleReadOnly | StyleNoTabStop | StyleAutoHScroll;

// Number -1 is the Windows custom for a control that is not looked up later, so several rows may
// share it. Number 1 is the standard OK and 2 the standard Cancel.
constexpr ControlTemplate ABOUT_CONTROLS[] = {
    {K::Picture, -1, "", 25, 5, 60, 55, StyleBorder | StyleCentered, IDB_ABOUT},
    {K::StaticText, -1, VERSION_LINE, 5, 70, 110, 8, StyleCentered},
    {K::DefPushButton, 1, "OK", 34, 100, 50, 14, StyleGroup},
};

// Convert (1006) and the T3D browse button (1008) start disabled, so they do nothing until the
// dialog enables them. The ASE browse button (1003) is usable at once.
constexpr ControlTemplate CONVERTOR_CONTROLS[] = {
    {K::DefPushButton, 1006, "Convert", 8, 126, 127, 14, StyleDisabled},
    {K::PushButton, 2, "Exit", 73, 141, 62, 14, StyleNone},
    {K::Edit, 1001, "", 8, 108, 106, 14, FILE_NAME_EDIT},
    {K::Edit, 1002, "", 8, 84, 106, 14, FILE_NAME_EDIT},
    {K::DefPushButton, 1003, "...", 119, 84, 16, 14, StyleNone},
    {K::PushButton, 1004, "Advanced", 8, 141, 62, 14, StyleNone},
    {K::StaticText, -1, "T3D", 8, 100, 15, 8, StyleNone},
    {K::StaticText, -1, "ASE", 8, 76, 19, 8, StyleNone},
    {K::PushButton, 1008, "...", 119, 108, 16, 14, StyleDisabled},
    {K::Picture, -1, "", 10, 5, 125, 70, StyleCentered | StyleSunken, IDB_BANNER},
};

// Flag checkboxes: a left column of 17 and a right column of 12 rows, then
// the two combination flags under their own heading.
constexpr int LEFT_COLUMN_X = 15;
// The left column ends at 15 + 75 = 90, five units before the right one starts at 95.
constexpr int LEFT_COLUMN_WIDTH = 75;
constexpr int RIGHT_COLUMN_X = 95;
// Ends at 95 + 90 = 185, inside the Custom Flags box, whose right edge is 5 + 185 = 190.
constexpr int RIGHT_COLUMN_WIDTH = 90;

constexpr ControlTemplate leftFlag(int id, const char* name, int y, std::uint32_t style = StyleNone)
{
    return {K::AutoCheckBox, id, name, LEFT_COLUMN_X, y, LEFT_COLUMN_WIDTH, 10, style};
}

constexpr ControlTemplate rightFlag(int id, const char* name, int y, std::uint32_t style = StyleNone)
{
    return {K::AutoCheckBox, id, name, RIGHT_COLUMN_X, y, RIGHT_COLUMN_WIDTH, 10, style};
}

// The flag boxes 1009 to 1039 must stay numbered without gaps, 17 + 12 + 2 = 31 of them, because
// code reaches them by row from IDC_FIRST_FLAG. StyleGroup opens a group that runs to the next row
// with that style, which keeps the three sets of radio buttons apart: the size modes 1057 to 1059
// end where the height edit 1060 starts a new group. Moving rows can therefore merge two sets.
constexpr ControlTemplate ADVANCED_CONTROLS[] = {
    {K::DefPushButton, 1, "OK", 46, 310, 50, 14, StyleNone},
    {K::PushButton, 2, "Cancel", 101, 310, 50, 14, StyleNone},
    {K::AutoCheckBox, 1090, "Accept files from other exporters", 10, 285, 150, 10, StyleGroup},
    {K::AutoCheckBox, 1091, "Write the brush inside a map", 10, 296, 150, 10, StyleNone},
    leftFlag(1009, "PF_Invisible", 105, StyleGroup),
    leftFlag(1010, "PF_Masked", 115),
    leftFlag(1011, "PF_Translucent", 126),
    leftFlag(1012, "PF_NotSolid", 135),
    leftFlag(1013, "PF_Environment", 145),
    leftFlag(1014, "PF_ForceViewZone", 155),
    leftFlag(1015, "PF_SemiSolid", 166),
    leftFlag(1016, "PF_Modulated", 175),
    leftFlag(1017, "PF_FakeBackdrop", 185),
    leftFlag(1018, "PF_TwoSided", 195),
    leftFlag(1019, "PF_AutoUPan", 206),
    leftFlag(1020, "PF_AutoVPan", 215),
    leftFlag(1021, "PF_NoSmooth", 225),
    leftFlag(1022, "PF_BigWavy", 235),
    leftFlag(1023, "PF_SpecialPolygon", 246),
    leftFlag(1024, "PF_SmallWavy", 255),
    leftFlag(1025, "PF_Flat", 265),
    rightFlag(1026, "PF_LowShadowDetail", 105),
    rightFlag(1027, "PF_NoMerge", 115),
    rightFlag(1028, "PF_CLoudWavy", 126),
    rightFlag(1029, "PF_DirtyShadows", 135),
    rightFlag(1030, "PF_BrightCorners", 145),
    rightFlag(1031, "PF_SpecialLit", 155),
    rightFlag(1032, "PF_Gouraud", 166),
    rightFlag(1033, "PF_NoBoundRejection", 175),
    rightFlag(1034, "PF_Unlit", 185),
    rightFlag(1035, "PF_HighShadowDetail", 195),
    rightFlag(1036, "PF_Portal", 206),
    rightFlag(1037, "PF_Mirrored", 215),
    {K::AutoCheckBox, 1038, "PF_NoOcclude", 95, 255, 80, 10, StyleGroup},
    {K::AutoCheckBox, 1039, "PF_NoShadows", 95, 265, 80, 10, StyleNone},
    {K::StaticText, -1, "Combination Flags", 95, 246, 80, 8, StyleNone},
    {K::GroupBox, 1051, "Polygon Flags", 5, 56, 110, 35, StyleNone},
    {K::GroupBox, 1052, "Custom Flags", 5, 95, 185, 185, StyleNone},
    {K::AutoRadioButton, 1055, "Derive Flags from ASE file", 15, 67, 97, 10, StyleGroup},
    {K::AutoRadioButton, 1056, "Use Custom Flags", 15, 78, 73, 10, StyleNone},
    {K::GroupBox, 1045, "Texture Sizes", 5, 5, 185, 50, StyleNone},
    {K::AutoRadioButton, 1057, "Assume 256 x 256", 15, 14, 80, 12, StyleGroup},
    {K::AutoRadioButton, 1058, "Prompt for Size", 15, 26, 80, 12, StyleNone},
    {K::AutoRadioButton, 1059, "Use Custom Size", 15, 38, 80, 12, StyleNone},
    {K::GroupBox, 1063, "Custom Size", 106, 10, 75, 40, StyleNone},
    {K::StaticText, 1064, "Height", 154, 21, 22, 8, StyleNone},
    {K::StaticText, 1065, "Width", 154, 35, 20, 8, StyleNone},
    {K::Edit, 1060, "", 110, 19, 40, 12, StyleGroup | NUMBER_EDIT},
    {K::UpDown, 1076, "", 145, 20, 10, 14, SPINNER},
    {K::Edit, 1061, "", 110, 32, 40, 12, NUMBER_EDIT},
    {K::UpDown, 1074, "", 145, 30, 10, 14, SPINNER},
    {K::GroupBox, 1086, "After Conversion:", 120, 56, 70, 35, StyleNone},
    {K::AutoRadioButton, 1088, "Re-Use files", 129, 67, 54, 10, StyleGroup},
    {K::AutoRadioButton, 1089, "Reset files", 129, 78, 49, 10, StyleNone},
};

// The texts at x = 72 are the values and start with placeholders; those at x = 10 are their
// labels. A long brush name is cut with an ellipsis at 72 + 68 = 140, before the box ends at 145.
// Numbers need to be unique only within a dialog: 1045 is a group box in the Advanced dialog.
constexpr ControlTemplate RESULTS_CONTROLS[] = {
    {K::DefPushButton, 1, "OK", 20, 65, 50, 14, StyleNone},
    {K::PushButton, 1049, "Preview", 80, 65, 50, 14, StyleNone},
    {K::StaticText, 1041, "Brush Name", 10, 15, 40, 8, StyleNone},
    {K::StaticText, 1040, "empty", 72, 15, 68, 8, StyleEndEllipsis},
    {K::StaticText, 1042, "Polygon Count", 10, 25, 47, 8, StyleNone},
    {K::StaticText, 1043, "Texture Count", 10, 35, 46, 8, StyleNone},
    {K::StaticText, 1044, "0", 72, 25, 30, 8, StyleNone},
    {K::StaticText, 1045, "0", 72, 35, 30, 8, StyleNone},
    {K::GroupBox, 1046, "Filename", 5, 5, 140, 55, StyleNone},
    {K::StaticText, 1047, "Warnings", 10, 45, 31, 8, StyleNone},
    {K::StaticText, 1048, "0", 72, 45, 30, 8, StyleNone},
};

// Edits and spinners carry the same numbers as in the Advanced dialog, so both use the same IDC_
// constants, but here the width comes first.
constexpr ControlTemplate TEXTURE_SIZE_CONTROLS[] = {
    {K::DefPushButton, 1, "OK", 5, 47, 95, 14, StyleNone},
    {K::PushButton, 1066, "Browse for Texture", 5, 32, 95, 14, StyleNone},
    {K::Edit, 1061, "", 5, 13, 45, 14, StyleGroup | NUMBER_EDIT},
    {K::UpDown, 1074, "", 25, 10, 25, 14, SPINNER},
    {K::Edit, 1060, "", 57, 13, 45, 14, StyleCentered | StyleAutoHScroll},
    {K::UpDown, 1076, "", 90, 10, 11, 14, SPINNER},
    {K::StaticText, 1077, "Width", 5, 4, 45, 8, StyleNone},
    {K::StaticText, 1078, "Height", 57, 4, 45, 8, StyleNone},
};

constexpr const char* DIALOG_FONT = "MS Sans Serif";

constexpr DialogTemplate ABOUT{IDD_ABOUTBOX,     "About Kestrane", 120, 122, DIALOG_FONT, 8,
                               DialogSystemMenu, ABOUT_CONTROLS};
constexpr DialogTemplate CONVERTOR{IDD_CONVERTOR,
                                   "Kestrane Convertor",
                                   143,
                                   165,
                                   DIALOG_FONT,
                                   8,
                                   DialogSystemMenu | DialogCentered | DialogForeground | DialogTaskBar,
                                   CONVERTOR_CONTROLS};
constexpr DialogTemplate ADVANCED{IDD_ADVANCED,     "Advanced T3D Flags", 197, 330, DIALOG_FONT, 8,
                                  DialogSystemMenu, ADVANCED_CONTROLS};
constexpr DialogTemplate RESULTS{IDD_RESULTS, "Results", 152, 86, DIALOG_FONT, 8, DialogTopMost, RESULTS_CONTROLS};
constexpr DialogTemplate TEXTURE_SIZE{
    IDD_TEXTURE_SIZE,     "Get Texture Dimensions", 107, 66, DIALOG_FONT, 8, DialogTopMost | DialogForeground,
    TEXTURE_SIZE_CONTROLS};

// Kept in ascending number (100, 102, 136, 137, 140), which allDialogTemplates promises its
// callers. A new template needs its place in this order and a larger array size; a size larger
// than the list would leave null pointers that the search below dereferences.
constexpr std::array<const DialogTemplate*, 5> TEMPLATES{&ABOUT, &CONVERTOR, &ADVANCED, &RESULTS, &TEXTURE_SIZE};

}  // namespace

const DialogTemplate* findDialogTemplate(int id)
{
    const auto found =
        std::find_if(TEMPLATES.begin(), TEMPLATES.end(), [id](const DialogTemplate* t) { return t->id == id; });
    // The end test must come before the dereference. Number 137 gives &RESULTS; 138, a bitmap's
    // number, gives nullptr.
    return found == TEMPLATES.end() ? nullptr : *found;
}

std::span<const DialogTemplate* const> allDialogTemplates()
{
    return TEMPLATES;
}

}  // namespace Res
