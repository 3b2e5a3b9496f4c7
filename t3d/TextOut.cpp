/*
 * Gathers T3D text in one memory buffer and writes it to a descriptor in finished lines; text
 * after the last endLine stays in the buffer. With a negative descriptor nothing is written, and
 * text() gives the finished lines. The first write error is kept, so later flushes write nothing
 * and return false, yet they still drop the finished lines.
 */
#include "t3d/TextOut.h"

#include <cerrno>
#include <charconv>
#include <unistd.h>

#include "t3d/NumberFormat.h"

namespace T3D {

TextOut::TextOut(int fd) : m_fd(fd)
{
    m_buffer.reserve(FLUSH_SIZE + 4096);
}

void TextOut::append(std::string_view text)
{
    m_buffer.append(text);
}

void TextOut::append(char c)
{
    m_buffer.push_back(c);
}

void TextOut::appendNumber(double value)
{
    char digits[MAX_NUMBER_LENGTH];
    m_buffer.append(digits, formatNumber(value, digits));
}

void TextOut::appendInteger(long long value)
{
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    m_buffer.append(digits, result.ptr);
}

void TextOut::endLine()
{
    m_buffer.append("\r\n", 2);
    m_completeLength = m_buffer.size();
    flushWhenFull();
}

void TextOut::flushWhenFull()
{
    if (m_fd >= 0 && m_completeLength >= FLUSH_SIZE)
        flush();
}

bool TextOut::flush()
{
    if (m_fd < 0)
        return true;
    std::size_t written = 0;
    // A short write goes on from where it stopped, an interrupted one is tried again, and a count
    // of 0 becomes EIO so the loop ends.
    while (m_errno == 0 && written < m_completeLength) {
        const ssize_t count = ::write(m_fd, m_buffer.data() + written, m_completeLength - written);
        if (count > 0)
            written += static_cast<std::size_t>(count);
        else if (count < 0 && errno == EINTR)
            continue;
        else
            m_errno = count < 0 ? errno : EIO;
    }
    m_buffer.erase(0, m_completeLength);
    m_completeLength = 0;
    return m_errno == 0;
}

std::string_view TextOut::text() const
{
    return std::string_view(m_buffer).substr(0, m_completeLength);
}

} // namespace T3D
