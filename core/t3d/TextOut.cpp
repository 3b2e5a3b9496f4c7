/*
 * Collects text in one buffer with two marks: m_length ends the bytes held, m_completeLength the
 * last finished line. Appending moves the first, ending a line moves both, and flush passes on
 * what lies before the second. The first write error stays in m_errno and stops all later writing,
 * so callers may check once, at the final flush.
 */
#include "core/t3d/TextOut.h"

#include <cerrno>
#include <cstring>

#include "core/base/FileAccess.h"

namespace T3D {

TextOut::TextOut() : m_sink(Sink::Memory), m_buffer(new char[FLUSH_SIZE]), m_capacity(FLUSH_SIZE) {}

TextOut::TextOut(int fd) : TextOut(Sink::File, fd) {}

// Twice the flush size: complete lines go out on reaching 65536 bytes, so the next line still
// finds at least that much room.
TextOut::TextOut(Sink sink, int fd)
    : m_sink(sink), m_fd(fd), m_buffer(new char[2 * FLUSH_SIZE]), m_capacity(2 * FLUSH_SIZE)
{}

TextOut TextOut::discarding()
{
    return TextOut(Sink::Nowhere, -1);
}

char* TextOut::grow(std::size_t count)
{
    // With 60000 bytes held and 10000 wanted this gives 140000. Pointers from earlier room calls
    // end here.
    const std::size_t capacity = 2 * (m_length + count);
    std::unique_ptr<char[]> larger(new char[capacity]);
    std::memcpy(larger.get(), m_buffer.get(), m_length);
    m_buffer = std::move(larger);
    m_capacity = capacity;
    return m_buffer.get() + m_length;
}

void TextOut::append(std::string_view text)
{
    // An empty view may hold no address, which memcpy must not be given.
    if (text.empty())
        return;
    std::memcpy(reserve(text.size()), text.data(), text.size());
    m_length += text.size();
}

void TextOut::append(char c)
{
    *reserve(1) = c;
    ++m_length;
}

void TextOut::endLine()
{
    append(std::string_view("\r\n", 2));
    m_completeLength = m_length;
    flushWhenFull();
}

void TextOut::appendLines(std::string_view lines)
{
    if (m_sink != Sink::Memory && lines.size() >= FLUSH_SIZE) {
        // What is held must go first to keep the order.
        flush();
        writeOut(lines.data(), lines.size());
        return;
    }
    append(lines);
    m_completeLength = m_length;
    flushWhenFull();
}

void TextOut::discard()
{
    m_length = 0;
    m_completeLength = 0;
}

void TextOut::writeOut(const char* bytes, std::size_t count)
{
    if (m_sink == Sink::Nowhere)
        return;
    std::size_t written = 0;
    while (m_errno == 0 && written < count) {
        const long long done = file_access::writeSome(m_fd, bytes + written, count - written);
        // A partial write goes round again; a result of 0 becomes EIO, which ends the loop.
        if (done > 0)
            written += static_cast<std::size_t>(done);
        else
            m_errno = done < 0 ? errno : EIO;
    }
    m_written += written;
    if (m_written - m_writtenBack >= WRITE_BACK_SIZE) {
        file_access::startWriteBack(m_fd, m_writtenBack, m_written - m_writtenBack);
        m_writtenBack = m_written;
    }
}

bool TextOut::flush()
{
    if (m_sink == Sink::Memory)
        return true;
    writeOut(m_buffer.get(), m_completeLength);
    // Keep the line begun but not ended, at the front.
    std::memmove(m_buffer.get(), m_buffer.get() + m_completeLength, m_length - m_completeLength);
    // The lines are dropped even after a failed write, so the buffer does not pile up.
    m_length -= m_completeLength;
    m_completeLength = 0;
    return m_errno == 0;
}

std::string_view TextOut::text() const
{
    return std::string_view(m_buffer.get(), m_completeLength);
}

}  // namespace T3D
