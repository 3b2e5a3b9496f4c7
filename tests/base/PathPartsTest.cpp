/*
 * Checks how a path is split into root, folder and file name under the Posix and the Windows
 * rules. One table of cases drives all five splitting functions, so their answers are also held
 * consistent with each other. A second table covers afterLastSeparator, which looks at separators
 * alone, and the last test covers the style used when none is given.
 */
#include "core/base/PathParts.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

// In each case folder and fileName joined give the path again, and root is the beginning of
// folder. A new case should keep to both.
struct PathCase {
    std::string_view path;
    PathStyle style;
    std::string_view root;
    std::string_view folder;      // folderPart
    std::string_view fileName;    // fileNamePart
    // The folder without its last separator, unless the folder is nothing but the root:
    // "/home/me/" gives "/home/me", but "/" and "c:\" stay whole, as without the separator they
    // would name something else.
    std::string_view folderPath;  // folderPath
};

constexpr PathStyle POSIX = PathStyle::Posix;
constexpr PathStyle WINDOWS = PathStyle::Windows;

// Each path once as each system reads it where the two differ.
constexpr PathCase CASES[] = {
    // path, style, root, folder, file name, folder path
    {"room.ase", POSIX, "", "", "room.ase", ""},
    {"room.ase", WINDOWS, "", "", "room.ase", ""},
    {"", POSIX, "", "", "", ""},
    {"", WINDOWS, "", "", "", ""},
    {"maps/room.ase", POSIX, "", "maps/", "room.ase", "maps"},
    {"maps/room.ase", WINDOWS, "", "maps/", "room.ase", "maps"},
    {"maps\\room.ase", POSIX, "", "", "maps\\room.ase", ""},
    {"maps\\room.ase", WINDOWS, "", "maps\\", "room.ase", "maps"},
    {"a/b\\c/d\\room.ase", POSIX, "", "a/b\\c/", "d\\room.ase", "a/b\\c"},
    {"a/b\\c/d\\room.ase", WINDOWS, "", "a/b\\c/d\\", "room.ase", "a/b\\c/d"},
    {"/room.ase", POSIX, "/", "/", "room.ase", "/"},
    {"/home/me/room.ase", POSIX, "/", "/home/me/", "room.ase", "/home/me"},
    {"\\room.ase", WINDOWS, "\\", "\\", "room.ase", "\\"},
    {"maps/", POSIX, "", "maps/", "", "maps"},
    {"maps\\", WINDOWS, "", "maps\\", "", "maps"},
    {"/", POSIX, "/", "/", "", "/"},
    // Drive letters: a colon ends the drive only as the second letter.
    {"C:room.ase", WINDOWS, "C:", "C:", "room.ase", "C:"},
    {"C:room.ase", POSIX, "", "", "C:room.ase", ""},
    {"c:\\room.ase", WINDOWS, "c:\\", "c:\\", "room.ase", "c:\\"},
    {"D:/levels/room.ase", WINDOWS, "D:/", "D:/levels/", "room.ase", "D:/levels"},
    {"D:\\levels\\room.ase", WINDOWS, "D:\\", "D:\\levels\\", "room.ase", "D:\\levels"},
    {"C:", WINDOWS, "C:", "C:", "", "C:"},
    {"1:room.ase", WINDOWS, "", "", "1:room.ase", ""},
    {"maps\\a:b.ase", WINDOWS, "", "maps\\", "a:b.ase", "maps"},
    // UNC names: the server and the share are the root, never a file name.
    {"\\\\server\\share\\room.ase", WINDOWS, "\\\\server\\share\\", "\\\\server\\share\\", "room.ase",
     "\\\\server\\share\\"},
    {"\\\\server\\share\\maps\\room.ase", WINDOWS, "\\\\server\\share\\", "\\\\server\\share\\maps\\", "room.ase",
     "\\\\server\\share\\maps"},
    {"//server/share/room.ase", WINDOWS, "//server/share/", "//server/share/", "room.ase", "//server/share/"},
    {"\\\\server\\share", WINDOWS, "\\\\server\\share", "\\\\server\\share", "", "\\\\server\\share"},
    {"\\\\server", WINDOWS, "\\\\server", "\\\\server", "", "\\\\server"},
    {"//server/share/room.ase", POSIX, "/", "//server/share/", "room.ase", "//server/share"},
};

TEST(PathParts, SplitsEachPathAsItsSystemReadsIt)
{
    for (const PathCase& c : CASES) {
        const char* style = c.style == WINDOWS ? "Windows" : "Posix";
        // Only lengths are compared here, which is enough because the root starts at the path's
        // first character.
        EXPECT_EQ(rootLength(c.path, c.style), c.root.size()) << c.path << " on " << style;
        // The file name begins where the folder ends, so the folder's length is the expected
        // index.
        EXPECT_EQ(fileNameStart(c.path, c.style), c.folder.size()) << c.path << " on " << style;
        EXPECT_EQ(folderPart(c.path, c.style), c.folder) << c.path << " on " << style;
        EXPECT_EQ(fileNamePart(c.path, c.style), c.fileName) << c.path << " on " << style;
        EXPECT_EQ(folderPath(c.path, c.style), c.folderPath) << c.path << " on " << style;
    }
}

// Unlike fileNameStart, this function does not treat a drive or a share as a root: "C:brick.bmp"
// gives 0, not 2, and "\\server\share" gives 9, the start of "share", where fileNameStart gives
// the whole length, 14.
TEST(PathParts, AfterTheLastSeparatorNoRootIsKept)
{
    struct Case {
        std::string_view path;
        PathStyle style;
        std::size_t expected;
    };
    // In "media/textures\wall.png" the slash is at index 5 and the backslash at 14. Windows takes
    // the later one and gives 15; Posix knows only the slash and gives 6.
    constexpr Case cases[] = {
        {"room.ase", WINDOWS, 0},
        {"C:brick.bmp", WINDOWS, 0},
        {"c:\\maps\\brick.bmp", WINDOWS, 8},
        {"\\\\server\\share", WINDOWS, 9},
        {"\\\\server\\share\\", WINDOWS, 15},
        {"media/textures\\wall.png", WINDOWS, 15},
        {"media/textures\\wall.png", POSIX, 6},
        {"/", POSIX, 1},
        {"", POSIX, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(afterLastSeparator(c.path, c.style), c.expected) << c.path;
}

TEST(PathParts, TheHostStyleIsTheSystemsOwn)
{
#if defined(_WIN32)
    // The calls leave out the style, so the same two paths give other names on each system.
    EXPECT_EQ(fileNamePart("maps\\room.ase"), "room.ase");
    EXPECT_EQ(fileNamePart("C:room.ase"), "room.ase");
#else
    // Elsewhere a backslash and a colon are ordinary characters of a name, so both paths come back
    // whole.
    EXPECT_EQ(fileNamePart("maps\\room.ase"), "maps\\room.ase");
    EXPECT_EQ(fileNamePart("C:room.ase"), "C:room.ase");
#endif
}

}  // namespace
