#pragma once

#include <cstddef>
#include <string_view>

// The parts of a path as text: its root, its folder and its file name. This
// is the one place that says where a file name starts; nothing here asks the
// file system.
//
// Posix: only '/' separates folders ('\' is a letter of a name). Windows:
// '\' and '/' separate, a drive letter's colon ends the drive ("C:room.ase"
// lies in drive C's current folder), and a UNC name's server and share
// ("\\server\share\") are its root, never a file name.
enum class PathStyle { Posix, Windows };

#if defined(_WIN32)
inline constexpr PathStyle HOST_PATH_STYLE = PathStyle::Windows;
#else
inline constexpr PathStyle HOST_PATH_STYLE = PathStyle::Posix;
#endif

bool isFolderSeparator(char c, PathStyle style = HOST_PATH_STYLE);

// How long the root of path is: "/" (Posix), or "C:", "C:\", "\",
// "\\server\share\" (Windows); 0 for a relative path.
std::size_t rootLength(std::string_view path, PathStyle style = HOST_PATH_STYLE);

// Where the file name of path begins: just after its last folder separator
// or its root, 0 for a bare name; path.size() when it ends in a separator.
std::size_t fileNameStart(std::string_view path, PathStyle style = HOST_PATH_STYLE);

// Just after the last folder separator of path, 0 without one, whatever
// root it begins with: for a name that a file holds as a path from another
// machine (an ASE file's bitmap), whose drive or share means nothing here
// and whose last part is a name even after "C:" or "\\server\".
std::size_t afterLastSeparator(std::string_view path, PathStyle style = HOST_PATH_STYLE);

// What comes before the file name, with its last separator: "maps/" of
// "maps/room.ase", "C:" of "C:room.ase"; empty for a bare name.
std::string_view folderPart(std::string_view path, PathStyle style = HOST_PATH_STYLE);

// The file name: "room.ase" of "maps/room.ase"; empty when path ends in a
// separator.
std::string_view fileNamePart(std::string_view path, PathStyle style = HOST_PATH_STYLE);

// The folder as a path of its own: folderPart without its last separator,
// but a root keeps it ("/", "C:\"); empty for a bare name.
std::string_view folderPath(std::string_view path, PathStyle style = HOST_PATH_STYLE);
