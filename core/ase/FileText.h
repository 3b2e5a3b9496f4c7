#pragma once

#include <cstddef>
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
    // Reads the file at path, replacing what was held. False when it is not
    // a file that can be opened and read; throws std::bad_alloc when memory
    // runs out.
    bool read(const std::string& path);

    std::string_view text() const { return {bytes_.get(), size_}; }

private:
    // Room for at least capacity bytes, keeping those held.
    void reserve(std::size_t capacity);
    bool readToEnd(int fd);

    std::unique_ptr<char[]> bytes_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace ASE
