/*
 * Splits a path by scanning its characters and returns views into the caller's text, which must
 * outlive them. Folder and file name are cut at the same index, so the two joined give the path
 * again.
 */
#include "core/base/PathParts.h"

#include <algorithm>

namespace {

bool isDriveLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Past the separator that ends the part of path starting at from, or
// path.size() without one.
std::size_t pastNextSeparator(std::string_view path, std::size_t from, PathStyle style)
{
    while (from < path.size() && !isFolderSeparator(path[from], style))
        ++from;
    return from < path.size() ? from + 1 : path.size();
}

// For "\\server\share\a.ase" the first skip from 2 ends at 9, the second at 15. A share without a
// closing separator is root to its end.
std::size_t windowsRootLength(std::string_view path)
{
    constexpr PathStyle windows = PathStyle::Windows;
    if (path.size() >= 2 && isFolderSeparator(path[0], windows) && isFolderSeparator(path[1], windows))
        return pastNextSeparator(path, pastNextSeparator(path, 2, windows), windows);
    if (path.size() >= 2 && isDriveLetter(path[0]) && path[1] == ':')
        return path.size() >= 3 && isFolderSeparator(path[2], windows) ? 3 : 2;
    return !path.empty() && isFolderSeparator(path[0], windows) ? 1 : 0;
}

}  // namespace

bool isFolderSeparator(char c, PathStyle style)
{
    return c == '/' || (style == PathStyle::Windows && c == '\\');
}

std::size_t rootLength(std::string_view path, PathStyle style)
{
    if (style == PathStyle::Windows)
        return windowsRootLength(path);
    return !path.empty() && path[0] == '/' ? 1 : 0;
}

// The root wins where it reaches further: "C:room.ase" has no separator (0) but a root of 2, so
// the name starts at 2.
std::size_t fileNameStart(std::string_view path, PathStyle style)
{
    return std::max(afterLastSeparator(path, style), rootLength(path, style));
}

std::size_t afterLastSeparator(std::string_view path, PathStyle style)
{
    std::size_t start = path.size();
    while (start > 0 && !isFolderSeparator(path[start - 1], style))
        --start;
    return start;
}

std::string_view folderPart(std::string_view path, PathStyle style)
{
    return path.substr(0, fileNameStart(path, style));
}

std::string_view fileNamePart(std::string_view path, PathStyle style)
{
    return path.substr(fileNameStart(path, style));
}

std::string_view folderPath(std::string_view path, PathStyle style)
{
    std::string_view folder = folderPart(path, style);
    // A root is never shortened: "C:\" is as long as its root and stays, while "C:\maps\" becomes
    // "C:\maps". Only one separator goes, so "maps//" gives "maps/".
    if (folder.size() > rootLength(folder, style) && isFolderSeparator(folder.back(), style))
        folder.remove_suffix(1);
    return folder;
}
