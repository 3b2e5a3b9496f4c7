#pragma once

#if !defined(_WIN32)

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace testing_support {

// What write sends to a named pipe it is given the path of, read by another
// thread until write is done: the bytes that reach a stream, where a
// regular file would be replaced only when whole. Throws when the pipe
// cannot be made. Precondition: folder exists and holds no "stream" entry.
inline std::string captureStream(const std::filesystem::path& folder,
                                 const std::function<void(const std::string& path)>& write)
{
    const std::filesystem::path pipe = folder / "stream";
    if (::mkfifo(pipe.c_str(), 0600) != 0)
        throw std::runtime_error("cannot make " + pipe.string());
    // The pipe is held open at both ends while write runs, so that the
    // reader sees the end only after write is done, whether or not it
    // opened the pipe at all.
    const int readEnd = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    const int keptOpen = ::open(pipe.c_str(), O_WRONLY | O_CLOEXEC);
    if (readEnd < 0 || keptOpen < 0 || ::fcntl(readEnd, F_SETFL, 0) != 0)
        throw std::runtime_error("cannot open " + pipe.string());
    std::string bytes;
    std::thread reader([&] {
        char chunk[1 << 16];
        for (ssize_t got; (got = ::read(readEnd, chunk, sizeof chunk)) > 0;)
            bytes.append(chunk, static_cast<std::size_t>(got));
    });
    write(pipe.string());
    ::close(keptOpen);
    reader.join();
    ::close(readEnd);
    std::filesystem::remove(pipe);
    return bytes;
}

}  // namespace testing_support

#endif
