#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Pictures as PNG files: 8-bit RGB, no interlace, the image data in stored
// (uncompressed) deflate blocks, so that the encoder needs no compressor.
namespace preview {

// The bytes of a PNG file of a width x height picture whose pixels are
// 0xAARRGGBB words, row by row, top row first; the alpha is left out.
// Preconditions: width and height at least 1, pixels holds width x height
// words. Throws std::bad_alloc only.
std::string pngFileBytes(int width, int height, const std::vector<std::uint32_t>& pixels);

// Writes that file at path, taking the place of what was there only once it
// is whole. False (errno set) when it cannot be written; the path then holds
// what it held before. Never throws.
bool savePngFile(const std::string& path, int width, int height, const std::vector<std::uint32_t>& pixels);

}  // namespace Preview
