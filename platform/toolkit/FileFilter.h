#pragma once

#include <string>
#include <string_view>
#include <vector>

// File-dialog filters written as "Description|patterns|Description|patterns||"
// and what they become for the platform's file dialog, and the file a chosen
// name stands for. Qt-free.
namespace tk {

struct FileFilterEntry {
    std::string description;  // what the list shows, e.g. "All Files (*.*)"
    std::string patterns;     // ';'-separated, e.g. "*.ase" or "*.*"
    friend bool operator==(const FileFilterEntry&, const FileFilterEntry&) = default;
};

// The pairs of a filter text, in order. The list ends at an empty
// description or at the end of the text; a description without patterns is
// dropped.
std::vector<FileFilterEntry> parseFileFilter(std::string_view filter);

// The entry as a Qt name filter, "Description (p1 p2)", with "*.*" turned
// into "*" so that it means every file, also files without a dot.
std::string qtNameFilter(const FileFilterEntry& entry);

// The patterns of an entry as shell wildcards, "*.*" becoming "*".
std::vector<std::string> filterWildcards(const FileFilterEntry& entry);

// path with ".ext" appended when its file name has no extension and a
// default extension is given; otherwise path unchanged.
std::string applyDefaultExtension(std::string_view path, std::string_view defaultExtension);

// The file a person means by a chosen or typed name: the name as given when
// something of that name exists (a relative name against the current
// directory), so an existing file without an extension is taken as it is;
// otherwise the name with the default extension applied.
std::string chosenFileName(std::string_view path, std::string_view defaultExtension);

}  // namespace tk
