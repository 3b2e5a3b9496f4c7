#pragma once

// Numbers of the program's resources: dialog templates, strings, bitmaps and
// the icon. Control numbers are those of the templates in DialogTemplates.cpp.
namespace Res {

// The program's name: the caption of the toolkit's own warnings.
inline constexpr const char* kProgramName = "Kestrane";

inline constexpr int IDD_ABOUTBOX = 100;
inline constexpr int IDD_CONVERTOR = 102;
inline constexpr int IDD_ADVANCED = 136;
inline constexpr int IDD_RESULTS = 137;
inline constexpr int IDD_TEXTURE_SIZE = 140;

inline constexpr int IDS_ABOUTBOX = 101;
inline constexpr int IDS_FIRST = 101;
inline constexpr int IDS_LAST = 146;

inline constexpr int IDB_ABOUT = 135;
inline constexpr int IDB_BANNER = 138;
inline constexpr int IDI_MAINFRAME = 128;

} // namespace Res
