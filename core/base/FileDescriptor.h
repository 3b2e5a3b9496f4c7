#pragma once

#include "core/base/FileAccess.h"

#include <utility>

// Owns an open file descriptor (see FileAccess), so that every path out of its scope
// closes it. A negative descriptor (a failed open) owns nothing.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) noexcept : m_fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor(FileDescriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        reset(std::exchange(other.m_fd, -1));
        return *this;
    }
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            file_access::close(m_fd);
    }

    int get() const noexcept { return m_fd; }

    // Closes what it owned, then owns fd.
    void reset(int fd) noexcept
    {
        if (m_fd >= 0)
            file_access::close(m_fd);
        m_fd = fd;
    }

    // Closes now, for a caller that must know whether the data reached the
    // file; false (errno set) when the system reports a failure.
    bool close() noexcept
    {
        const int fd = m_fd;
        m_fd = -1;
        return file_access::close(fd);
    }

private:
    int m_fd;
};
