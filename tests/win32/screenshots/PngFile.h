#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes 8-bit RGB pixels, rows top-down, as an uncompressed PNG file.
// Returns false when the file cannot be written (it may then be partial).
bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb);
