#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace T3D {

// Buffered line output of the T3D text, into memory, onto an open file
// descriptor or into nothing. Only complete lines ever reach the file: a
// line that was begun but never ended is not written. The descriptor belongs
// to the caller.
class TextOut {
public:
    // Collects the text in memory; see text().
    TextOut();

    // Writes to fd. Precondition: fd is open for writing.
    explicit TextOut(int fd);

    // Takes the text and forgets it as a file would be written, holding no
    // more of it than a file's buffer: for finding out whether a text can be
    // made at all.
    static TextOut discarding();

    TextOut(const TextOut&) = delete;
    TextOut& operator=(const TextOut&) = delete;

    void append(std::string_view text);
    void append(char c);

    // Ends the line with CR LF.
    void endLine();

    // For a line formatted straight into the buffer: room for count more
    // bytes, to be written from the pointer returned and handed back to
    // endLineAt, with nothing appended in between.
    char* room(std::size_t count) { return m_capacity - m_length >= count ? m_buffer.get() + m_length : grow(count); }
    // Takes the bytes written into the room up to end, the last of them
    // ending a line with CR LF.
    void endLineAt(const char* end)
    {
        m_length = static_cast<std::size_t>(end - m_buffer.get());
        m_completeLength = m_length;
        flushWhenFull();
    }

    // Appends lines that are all complete. Precondition: the lines held are
    // complete too, and lines is empty or ends with CR LF.
    void appendLines(std::string_view lines);

    // Forgets the lines held, keeping the memory for the next ones (memory
    // output only).
    void discard();

    // Writes the complete lines held so far; false once any write failed,
    // with errorNumber() telling why.
    bool flush();

    int errorNumber() const { return m_errno; }

    // The complete lines written so far (memory output only).
    std::string_view text() const;

private:
    // Room for count more bytes at the end of the buffer.
    char* reserve(std::size_t count) { return room(count); }
    char* grow(std::size_t count);
    enum class Sink { Memory, File, Nowhere };
    TextOut(Sink sink, int fd);

    void flushWhenFull()
    {
        if (m_sink != Sink::Memory && m_completeLength >= FLUSH_SIZE)
            flush();
    }
    // Writes bytes to the file unless a write has failed before.
    void writeOut(const char* bytes, std::size_t count);

    static constexpr std::size_t FLUSH_SIZE = 1 << 16;
    // Bytes written between requests to write them back to the device: a
    // large file then reaches its disk while it is being written, rather
    // than all at its close and rename.
    static constexpr std::uint64_t WRITE_BACK_SIZE = std::uint64_t{8} << 20;

    Sink m_sink;
    int m_fd = -1;
    std::unique_ptr<char[]> m_buffer;  // never filled before it is written
    std::size_t m_capacity = 0;
    std::size_t m_length = 0;          // bytes held
    std::size_t m_completeLength = 0;  // bytes up to the last line end
    int m_errno = 0;
    std::uint64_t m_written = 0;      // bytes written to the file so far
    std::uint64_t m_writtenBack = 0;  // of those, bytes asked to be written back
};

}  // namespace T3D
