/*
 * Prints through the wide console API when the stream is a console, and as plain bytes when it is
 * not or the text cannot be widened.
 */
#include "platform/cmdline/ConsoleLine.h"

#include <io.h>
#include <string>
#include <windows.h>

#include "core/base/WideText.h"

namespace {

// The console behind stream, or null when it is a file or a pipe.
HANDLE consoleOf(std::FILE* stream)
{
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stream)));
    DWORD mode = 0;
    // GetConsoleMode fails for files and pipes, which is what tells them from a console.
    return handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode) ? handle : nullptr;
}

}  // namespace

void printLine(std::FILE* stream, const std::string& utf8)
{
    std::wstring wide;
    const HANDLE console = consoleOf(stream);
    if (console != nullptr && wide_text::fromUtf8(utf8.c_str(), wide)) {
        // WriteConsoleW bypasses the stream's buffer, so earlier output must leave first to keep
        // its order.
        std::fflush(stream);
        wide += L"\r\n";
        DWORD written = 0;
        ::WriteConsoleW(console, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        return;
    }
    std::fprintf(stream, "%s\n", utf8.c_str());
}

void turnWriteSignalsIntoErrors() {}
