#pragma once

#include <cstdint>
#include <string>

// Pixel size of a PCX image as its header gives it, taken as it stands: a
// window whose right edge lies left of its origin yields a width <= 0.
struct PcxImageSize {
    std::int32_t width = 0;
    std::int32_t height = 0;

    friend bool operator==(const PcxImageSize&, const PcxImageSize&) = default;
};

enum PcxReadStatus {
    PcxOk,
    PcxCannotOpen,
    PcxNotPcx,
};

// Reads the size from the 128-byte header at the start of `fileName` (a
// UTF-8 path; see FileAccess). A file shorter than the header reads as if padded with
// zeros. `size` is changed only when the result is PcxOk.
PcxReadStatus readPcxImageSize(const std::string& fileName, PcxImageSize& size);
