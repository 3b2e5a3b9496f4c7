#pragma once

// Numbers of the program's resources: dialog templates, strings, bitmaps and
// the icon. Control numbers are those of the templates in DialogTemplates.cpp.
namespace res {

// The program's name: the caption of the toolkit's own warnings.
inline constexpr const char* PROGRAM_NAME = "Kestrane";

inline constexpr int IDD_ABOUTBOX = 100;
inline constexpr int IDD_CONVERTOR = 102;
inline constexpr int IDD_ADVANCED = 136;
inline constexpr int IDD_RESULTS = 137;
inline constexpr int IDD_TEXTURE_SIZE = 140;

inline constexpr int IDS_ABOUTBOX = 101;
inline constexpr int IDS_FIRST = 101;
inline constexpr int IDS_LAST = 148;
// The tool tips of the flag checkboxes, in the order of the checkboxes.
inline constexpr int IDS_FIRST_FLAG_TIP = 109;

inline constexpr int IDB_ABOUT = 135;
inline constexpr int IDB_BANNER = 138;
inline constexpr int IDI_MAINFRAME = 128;

// Control numbers shared by several dialogs or by a dialog and its tests.
inline constexpr int IDC_T3D_NAME = 1001;
inline constexpr int IDC_ASE_NAME = 1002;
inline constexpr int IDC_BROWSE_ASE = 1003;
inline constexpr int IDC_ADVANCED = 1004;
inline constexpr int IDC_CONVERT = 1006;
inline constexpr int IDC_BROWSE_T3D = 1008;
// The 31 flag checkboxes of the Advanced dialog, one number per row of the
// polygon flag table from here on.
inline constexpr int IDC_FIRST_FLAG = 1009;
inline constexpr int IDC_PREVIEW = 1049;
inline constexpr int IDC_DERIVE_FLAGS = 1055;
inline constexpr int IDC_CUSTOM_FLAGS = 1056;
inline constexpr int IDC_ASSUME_256 = 1057;
inline constexpr int IDC_PROMPT_SIZE = 1058;
inline constexpr int IDC_CUSTOM_SIZE = 1059;
inline constexpr int IDC_HEIGHT = 1060;
inline constexpr int IDC_WIDTH = 1061;
inline constexpr int IDC_CUSTOM_SIZE_BOX = 1063;
inline constexpr int IDC_HEIGHT_LABEL = 1064;
inline constexpr int IDC_WIDTH_LABEL = 1065;
inline constexpr int IDC_BROWSE_TEXTURE = 1066;
inline constexpr int IDC_WIDTH_SPIN = 1074;
inline constexpr int IDC_HEIGHT_SPIN = 1076;
inline constexpr int IDC_REUSE_FILES = 1088;
inline constexpr int IDC_RESET_FILES = 1089;
inline constexpr int IDC_LENIENT = 1090;
inline constexpr int IDC_MAP = 1091;

}  // namespace Res
