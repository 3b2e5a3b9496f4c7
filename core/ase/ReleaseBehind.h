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
        : m_file(file), m_text(text), m_released(from)
    {}

    // The reader is done with the text before at, for now.
    void passed(std::size_t at) noexcept
    {
        if (m_file == nullptr || at < m_released + STEP || at > m_text.size())
            return;
        m_file->release(m_text.data() + m_released, m_text.data() + at);
        m_released = at;
    }

private:
    // Few enough calls into the system even for a file of tiny objects.
    static constexpr std::size_t STEP = std::size_t{1} << 20;

    const MappedFile* m_file;
    std::string_view m_text;
    std::size_t m_released;
};

}  // namespace ASE
