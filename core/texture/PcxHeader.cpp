/*
 * Reads the start of a PCX file into a buffer, checks its first byte and works out the image size
 * from the window's corners.
 */
#include "core/texture/PcxHeader.h"

#include <array>

#include "core/base/FileAccess.h"
#include "core/base/FileDescriptor.h"

namespace {

constexpr std::size_t HEADER_BYTES = 128;
constexpr unsigned char PCX_MANUFACTURER = 10;
constexpr std::size_t XMIN_OFFSET = 4;
constexpr std::size_t YMIN_OFFSET = 6;
constexpr std::size_t XMAX_OFFSET = 8;
constexpr std::size_t YMAX_OFFSET = 10;

std::int32_t unsigned16At(const std::array<unsigned char, HEADER_BYTES>& header, std::size_t offset)
{
    // Low byte first: 0x3F, 0x01 gives 63 + 256 = 319.
    return std::int32_t{header[offset]} | std::int32_t{header[offset + 1]} << 8;
}

}  // namespace

PcxReadStatus readPcxImageSize(const std::string& fileName, PcxImageSize& size)
{
    // Zeroed because a file that ends early leaves the rest untouched; an empty one then fails the
    // manufacturer check.
    std::array<unsigned char, HEADER_BYTES> header{};
    {
        const FileDescriptor file(file_access::openForReading(fileName));
        if (file.get() < 0) {
            return PcxCannotOpen;
        }
        auto* const bytes = reinterpret_cast<char*>(header.data());
        // One read may give fewer bytes than asked for, so it goes on until the header is full or
        // the file ends.
        for (std::size_t got = 0; got < header.size();) {
            const long long read = file_access::readSome(file.get(), bytes + got, header.size() - got);
            // A folder opens on some systems but cannot be read.
            if (read < 0) {
                return PcxCannotOpen;
            }
            if (read == 0) {
                break;
            }
            got += static_cast<std::size_t>(read);
        }
    }
    if (header[0] != PCX_MANUFACTURER) {
        return PcxNotPcx;
    }
    // Both edges belong to the window, hence the + 1: 0 to 319 is 320 pixels wide.
    size.width = unsigned16At(header, XMAX_OFFSET) - unsigned16At(header, XMIN_OFFSET) + 1;
    size.height = unsigned16At(header, YMAX_OFFSET) - unsigned16At(header, YMIN_OFFSET) + 1;
    return PcxOk;
}
