#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

// One registry value on disk: the 4 bytes "KRV1", the value type as 4 bytes
// little-endian, then the data.
namespace ValueFile {

inline constexpr std::size_t MAX_DATA_BYTES = 4096;

enum class ReadStatus { Ok, Missing, Unreadable };

struct StoredValue {
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data;
};

// Reads at most the largest valid file; a short, too long, foreign or
// inconsistent file (a REG_DWORD that is not 4 bytes) is Unreadable.
ReadStatus read(const std::filesystem::path& file, StoredValue& value);

// Writes a temporary file beside `file`, flushes it to disk and renames it
// over `file`. Pre: size <= MAX_DATA_BYTES and data points to size bytes.
// Returns false, leaving any old value in place, when any step fails.
bool write(const std::filesystem::path& file, std::uint32_t type, const std::uint8_t* data, std::size_t size);

}  // namespace ValueFile
