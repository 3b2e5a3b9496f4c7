#pragma once

#include <cstddef>
#include <string_view>

#include "core/base/MappedFile.h"

namespace ASE {

// Lets the pages of a mapped text go behind one reader as it moves on, a
// stretch at a time, so that a large file does not stay in memory whole
// beside the scene read from it. A read that comes back to a stretch let go
// still sees its bytes. Without a mapping (a text in memory of its own) it
// does nothing.
class ReleaseBehind {
public:
    // Precondition: text is a view of file's text, or file is nullptr.
    ReleaseBehind(const MappedFile* file, std::string_view text, std::size_t from = 0)
        : file_(file), text_(text), released_(from)
    {}

    // The reader is done with the text before at, for now.
    void passed(std::size_t at) noexcept
    {
        if (file_ == nullptr || at < released_ + STEP || at > text_.size())
            return;
        file_->release(text_.data() + released_, text_.data() + at);
        released_ = at;
    }

private:
    // Few enough calls into the system even for a file of tiny objects.
    static constexpr std::size_t STEP = std::size_t{1} << 20;

    const MappedFile* file_;
    std::string_view text_;
    std::size_t released_;
};

}  // namespace ASE
