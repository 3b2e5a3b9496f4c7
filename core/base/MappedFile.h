#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/base/FileDescriptor.h"

// The bytes of a regular file seen through a read-only mapping: no copy and
// no fresh memory, the pages are the system's file cache. Another program
// may cut the file short or rewrite it while it is mapped: a read past the
// end it was cut to sees zeros instead of ending the process, and changed()
// then tells, so that the caller can read the file anew. Where the host
// maps no files this way, map() always fails and the caller reads the file.
class MappedFile {
public:
    MappedFile() = default;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();

    // Maps the whole file at path. False, with nothing mapped, when it is not
    // a regular file of at least one byte or cannot be mapped. Never throws.
    // Precondition: nothing is mapped yet.
    bool map(const std::string& path) noexcept;

    std::string_view text() const { return {m_bytes, m_size}; }

    // Hands the whole pages between first and end that lie in the mapping
    // back to the system; a later read there brings the same bytes in again
    // from the file. Bounds outside the mapping are clamped to it.
    void release(const char* first, const char* end) const noexcept;

    // Whether the bytes seen may not all be those of one version of the
    // file: a read went past an end it was cut to, or its size or times are
    // no longer those it had when it was mapped. True when that cannot be
    // told.
    bool changed() const noexcept;

private:
    struct Stamp {
        long long size = 0;
        long long modified = 0;  // nanoseconds
        long long changed = 0;   // nanoseconds
        friend bool operator==(const Stamp&, const Stamp&) = default;
    };
    static bool stampOf(int fd, Stamp& stamp) noexcept;

    FileDescriptor m_file{-1};  // kept open to tell changes
    char* m_bytes = nullptr;
    std::size_t m_size = 0;
    int m_guard = -1;  // the slot of the guard against cuts, while mapped
    Stamp m_stamp;
};
