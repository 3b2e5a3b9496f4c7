#include "core/texture/PcxHeader.h"

#include <array>
#include <cstdio>
#include <memory>

namespace {

constexpr std::size_t HEADER_BYTES = 128;
constexpr unsigned char PCX_MANUFACTURER = 10;
constexpr std::size_t XMIN_OFFSET = 4;
constexpr std::size_t YMIN_OFFSET = 6;
constexpr std::size_t XMAX_OFFSET = 8;
constexpr std::size_t YMAX_OFFSET = 10;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::int32_t unsigned16At(const std::array<unsigned char, HEADER_BYTES>& header, std::size_t offset)
{
    return std::int32_t{header[offset]} | std::int32_t{header[offset + 1]} << 8;
}

}  // namespace

PcxReadStatus readPcxImageSize(const std::string& fileName, PcxImageSize& size)
{
    std::array<unsigned char, HEADER_BYTES> header{};
    {
        const File file(std::fopen(fileName.c_str(), "rb"));
        if (!file) {
            return PcxCannotOpen;
        }
        std::fread(header.data(), 1, header.size(), file.get());
        // A folder opens on some systems but cannot be read.
        if (std::ferror(file.get())) {
            return PcxCannotOpen;
        }
    }
    if (header[0] != PCX_MANUFACTURER) {
        return PcxNotPcx;
    }
    size.width = unsigned16At(header, XMAX_OFFSET) - unsigned16At(header, XMIN_OFFSET) + 1;
    size.height = unsigned16At(header, YMAX_OFFSET) - unsigned16At(header, YMIN_OFFSET) + 1;
    return PcxOk;
}
