#pragma once

// Fast path of formatting the faces on the calling thread (writeFaces,
// core/t3d/BrushWriter.cpp); switched by FAST_PATHS in writeForm
// (core/t3d/Writer.cpp), which asks for Formatting::CallingThread without it.

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "core/t3d/TextOut.h"

namespace T3D {

// The memory the chunks are formatted into, kept from one formatInOrder to
// the next, so that a text formatted in several runs reuses it rather than
// taking fresh pages each time.
class FormattingBuffers {
public:
    // At least count buffers, in memory output; those handed out before
    // come first, with the memory they took.
    const std::vector<std::unique_ptr<TextOut>>& take(std::size_t count);

private:
    std::vector<std::unique_ptr<TextOut>> m_buffers;
};

// Formats the chunks 0 to count - 1 of a text side by side on up to threads
// threads, each into its own memory TextOut, and hands their lines to
// deliver on the calling thread in chunk order, at most window chunks being
// held at a time. format(chunk, out) may throw: deliver still receives that
// chunk's complete lines, then the exception leaves formatInOrder and no
// later chunk is delivered. An exception from deliver leaves it too. Either
// way every thread has stopped first. When no thread can be started, the
// calling thread formats each chunk itself. The chunks are formatted into
// buffers' memory.
// Preconditions: threads >= 1; window >= 1.
void formatInOrder(std::size_t count, unsigned threads, std::size_t window,
                   const std::function<void(std::size_t chunk, TextOut& out)>& format,
                   const std::function<void(std::string_view lines)>& deliver, FormattingBuffers& buffers);

}  // namespace T3D
