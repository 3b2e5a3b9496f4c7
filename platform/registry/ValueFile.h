#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One registry value on disk: the 4 bytes "KRV1", the value type as 4 bytes
// little-endian, then the data. Each value file lies in its key's folder,
// which the caller holds open.
namespace value_file {

inline constexpr std::size_t MAX_DATA_BYTES = 4096;

enum class ReadStatus { Ok, Missing, Unreadable };

struct StoredValue {
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data;
};

// Reads at most the largest valid file; a short, too long, foreign or
// inconsistent file (a REG_DWORD that is not 4 bytes) is Unreadable. Where
// no regular file stands at `name` (nothing, a folder, a link, a FIFO) the
// value is Missing: nothing else is opened, and nothing is waited for.
ReadStatus read(int folder, const std::string& name, StoredValue& value);

// Writes a new temporary file in `folder`, flushes it to disk and renames it
// over `name`, so that whatever stood there, a link included, is replaced
// rather than written through. Pre: size <= MAX_DATA_BYTES and data points
// to size bytes. Returns false, leaving any old value in place, when any
// step fails.
bool write(int folder, const std::string& name, std::uint32_t type, const std::uint8_t* data, std::size_t size);

}  // namespace ValueFile
