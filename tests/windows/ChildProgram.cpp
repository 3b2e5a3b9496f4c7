/*
 * Starts child programs through CreateProcessW, either waiting for the end and collecting the exit
 * status and both output streams, or returning a process handle at once. Both ways share one start
 * routine, which quotes the arguments into a wide command line and hands over inheritable handles.
 * A waited run sends each stream to its own temporary file, reads the files back after the child
 * has ended, and removes them when their owners go out of scope.
 */
#include "tests/windows/ChildProgram.h"

#include <windows.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "core/base/WideText.h"

namespace windows_testing {
namespace {

std::wstring wide(const std::string& utf8)
{
    std::wstring text;
    if (!wide_text::fromUtf8(utf8, text))
        throw std::invalid_argument("not UTF-8: " + utf8);
    return text;
}

// An inheritable handle of a new file that takes one stream of the child.
class CapturedStream {
public:
    explicit CapturedStream(std::filesystem::path path) : path_(std::move(path))
    {
        // The handle must be inheritable, and CreateProcessW must be told to inherit, or the child
        // could not write to it.
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        handle_ = CreateFileW(path_.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle_ == INVALID_HANDLE_VALUE)
            throw std::runtime_error("cannot create " + path_.string());
    }
    CapturedStream(const CapturedStream&) = delete;
    CapturedStream& operator=(const CapturedStream&) = delete;
    ~CapturedStream()
    {
        // The file was opened without delete sharing, so it cannot be removed while this handle is
        // open. The error_code overload keeps the destructor from throwing.
        close();
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }

    HANDLE handle() const { return handle_; }

    // Ends the capture: the handle is closed first, so call this only after the child has ended.
    // Binary mode keeps line ends as written.
    std::string takeText()
    {
        close();
        std::ifstream in(path_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    void close()
    {
        if (handle_ != INVALID_HANDLE_VALUE)
            CloseHandle(handle_);
        // Makes a second close harmless, as when the destructor follows takeText.
        handle_ = INVALID_HANDLE_VALUE;
    }

    std::filesystem::path path_;
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// One argument quoted for the wide command line, so that the system's split
// gives it back unchanged.
std::wstring quoteArgument(const std::wstring& argument)
{
    // Backslashes are doubled only where a quote follows them.
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // For a\"b the one backslash before the quote becomes 2 * 1 + 1 = 3: two stand for the
        // backslash, the third escapes the quote. In a\b it stays single.
        quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    // Without the doubling, an argument ending in a backslash, such as C:\dir\, would escape the
    // closing quote.
    quoted.append(2 * backslashes, L'\\');
    return quoted + L"\"";
}

std::wstring commandLineOf(const std::filesystem::path& program, const std::vector<std::string>& arguments)
{
    std::wstring commandLine = quoteArgument(program.wstring());
    for (const std::string& argument : arguments)
        commandLine += L" " + quoteArgument(wide(argument));
    return commandLine;
}

// Starts program with the given standard output and error; false when it
// cannot be started.
bool start(const std::filesystem::path& program, const std::filesystem::path& folder,
           const std::vector<std::string>& arguments, HANDLE out, HANDLE err, PROCESS_INFORMATION& process)
{
    // A modifiable local, since CreateProcessW may write into the command line buffer.
    std::wstring commandLine = commandLineOf(program, arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = INVALID_HANDLE_VALUE;
    startup.hStdOutput = out;
    startup.hStdError = err;
    return CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                          folder.c_str(), &startup, &process) != 0;
}

}  // namespace

void* startProgram(const std::filesystem::path& program, const std::filesystem::path& folder,
                   const std::vector<std::string>& arguments)
{
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const HANDLE nowhere =
        CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
    PROCESS_INFORMATION process{};
    const bool started = start(program, folder, arguments, nowhere, nowhere, process);
    // The child holds its own inherited copy, so this one is closed whether or not the start
    // succeeded.
    CloseHandle(nowhere);
    if (!started)
        return nullptr;
    CloseHandle(process.hThread);
    return process.hProcess;
}

ProgramRun runProgram(const std::filesystem::path& program, const std::filesystem::path& folder,
                      const std::vector<std::string>& arguments)
{
    const std::filesystem::path streams = std::filesystem::temp_directory_path();
    static unsigned runs = 0;
    // Process id and run counter keep file names apart: the first run in process 4120 gets 4120-1.
    const std::wstring tag = std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++runs);
    CapturedStream out(streams / (L"kestrane-out-" + tag));
    CapturedStream err(streams / (L"kestrane-err-" + tag));

    PROCESS_INFORMATION process{};
    ProgramRun run;
    if (!start(program, folder, arguments, out.handle(), err.handle(), process)) {
        run.status = 0xFFFFFFFF;
        return run;
    }
    // Waits without a time limit. Because the streams go to files, the child cannot stall on a
    // full pipe meanwhile.
    WaitForSingleObject(process.hProcess, INFINITE);
    GetExitCodeProcess(process.hProcess, &run.status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    run.out = out.takeText();
    run.err = err.takeText();
    return run;
}

}  // namespace windows_testing
