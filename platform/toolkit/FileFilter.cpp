/*
 * Splits a '|'-separated filter text into description and pattern pairs, then turns a pair into
 * shell wildcards or a Qt name filter built from them. Separately, it completes a chosen file
 * name, looking at the disk before adding an extension. The functions share no state.
 */
#include "platform/toolkit/FileFilter.h"

#include "core/base/PathParts.h"
#include "core/base/Utf8Path.h"

#include <filesystem>
#include <system_error>

namespace tk {
namespace {

std::vector<std::string_view> splitOn(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // With <= an empty text, or one ending in the separator, still yields a last empty part: "a;"
    // gives "a" and "".
    while (start <= text.size()) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            parts.push_back(text.substr(start));
            break;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

}  // namespace

std::vector<FileFilterEntry> parseFileFilter(std::string_view filter)
{
    std::vector<FileFilterEntry> entries;
    const std::vector<std::string_view> parts = splitOn(filter, '|');
    // "A|*.a||" splits into A, *.a and two empty parts; the second round meets the empty
    // description and stops.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].empty())
            break;
        entries.push_back({std::string(parts[i]), std::string(parts[i + 1])});
    }
    return entries;
}

std::vector<std::string> filterWildcards(const FileFilterEntry& entry)
{
    std::vector<std::string> wildcards;
    for (std::string_view pattern : splitOn(entry.patterns, ';')) {
        if (pattern.empty())
            continue;
        wildcards.emplace_back(pattern == "*.*" ? std::string_view("*") : pattern);
    }
    return wildcards;
}

std::string qtNameFilter(const FileFilterEntry& entry)
{
    std::string joined;
    for (const std::string& wildcard : filterWildcards(entry)) {
        if (!joined.empty())
            joined += ' ';
        joined += wildcard;
    }
    // Patterns such as ";" leave no wildcard, and the entry then becomes "(*)".
    return entry.description + " (" + (joined.empty() ? std::string("*") : joined) + ")";
}

std::string applyDefaultExtension(std::string_view path, std::string_view defaultExtension)
{
    std::string result(path);
    const std::string_view name = fileNamePart(path);
    // Any dot in the name counts, so ".cfg" and "map." stay unchanged.
    if (defaultExtension.empty() || name.empty() || name.find('.') != std::string_view::npos)
        return result;
    result += '.';
    result += defaultExtension;
    return result;
}

std::string chosenFileName(std::string_view path, std::string_view defaultExtension)
{
    // With the error code, a failed lookup counts as not existing instead of throwing.
    std::error_code error;
    if (!path.empty() && std::filesystem::exists(utf8_path::toPath(path), error))
        return std::string(path);
    return applyDefaultExtension(path, defaultExtension);
}

}  // namespace tk
