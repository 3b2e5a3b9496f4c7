#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace ASE {

// The whole content of a file in memory. A large file is read in a few
// pieces side by side, straight into memory that is never filled first, all
// from one open descriptor, so every piece comes from the same file. A file
// cut short while it is read gives the bytes before the first piece that
// came up short; one that grows is read on to its new end.
class FileText {
public:
    // How many bytes from the start goOn is shown before the rest is read.
    static constexpr std::size_t FIRST_BYTES = std::size_t{64} << 10;

    // Whether to read on past the first bytes (the whole file when it is
    // shorter), which it is given.
    using GoOn = std::function<bool(std::string_view first)>;

    // Reads the file at path, replacing what was held. False when it is not
    // a file that can be opened and read; throws std::bad_alloc when memory
    // runs out. With goOn, the first bytes are read and shown to it first;
    // when it says no, the text is those bytes alone, so that an endless or
    // huge input of the wrong kind is never read whole. A file whose size is
    // not known (a pipe, a device) is held in at most twice its size.
    bool read(const std::string& path, const GoOn& goOn = {});

    std::string_view text() const { return {m_bytes.get(), m_size}; }

private:
    // Room for at least capacity bytes, keeping those held.
    void reserve(std::size_t capacity);
    bool readFirstBytes(int fd);
    bool readToEnd(int fd);

    std::unique_ptr<char[]> m_bytes;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

}  // namespace ASE
