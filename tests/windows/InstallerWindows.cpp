// Runs msiexec with its whole user interface, as a double-click on the
// package does, and tells on standard output what its windows said, one
// line each: "progress: TEXTS" for the first window with a progress bar
// that shows text, "window: TEXTS" for every other window of msiexec, which
// is then closed with its button as a person would, and at the end
// "status: N", msiexec's exit status. TEXTS are the window's visible texts,
// joined by " | ". A window is read once it has looked the same for a few
// looks, so that one still being built is not taken for another. A run
// that takes over a minute is ended (status 1).
//
// Usage: kestrane_installer_windows.exe MSIEXEC-ARGUMENTS...
// The arguments are handed to msiexec as they stand on this command line.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr auto RUN_LIMIT = std::chrono::minutes(1);
constexpr auto POLL_INTERVAL = std::chrono::milliseconds(5);
constexpr int SETTLED_LOOKS = 3;

std::string utf8(const std::wstring& text)
{
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(size > 0 ? size - 1 : 0, '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, bytes.data(), size, nullptr, nullptr);
    return bytes;
}

// This program's command line without its own name.
std::wstring argumentsAsGiven()
{
    const wchar_t* rest = ::GetCommandLineW();
    if (*rest == L'"') {
        for (++rest; *rest != L'\0' && *rest != L'"'; ++rest) {
        }
        rest += *rest == L'"' ? 1 : 0;
    } else {
        for (; *rest != L'\0' && *rest != L' ' && *rest != L'\t'; ++rest) {
        }
    }
    for (; *rest == L' ' || *rest == L'\t'; ++rest) {
    }
    return rest;
}

// What one window of msiexec shows.
struct Shown {
    HWND window = nullptr;
    bool progressBar = false;  // shown or not yet
    HWND button = nullptr;     // its first visible button
    std::string texts;

    bool operator==(const Shown&) const = default;
};

// The text of a window of another process: asked for, since the system
// keeps no copy of a control's text for others to read.
std::wstring textOf(HWND window)
{
    wchar_t buffer[1024] = {};
    DWORD_PTR copied = 0;
    ::SendMessageTimeoutW(window, WM_GETTEXT, std::size(buffer), reinterpret_cast<LPARAM>(buffer), SMTO_BLOCK, 1000,
                          &copied);
    return buffer;
}

BOOL CALLBACK noteChild(HWND child, LPARAM shownAddress)
{
    Shown& shown = *reinterpret_cast<Shown*>(shownAddress);
    wchar_t className[64] = {};
    ::GetClassNameW(child, className, std::size(className));
    if (::lstrcmpiW(className, L"msctls_progress32") == 0) {
        shown.progressBar = true;
    } else if (!::IsWindowVisible(child)) {
        return TRUE;
    } else if (::lstrcmpiW(className, L"Button") == 0) {
        shown.button = shown.button != nullptr ? shown.button : child;
    } else if (::lstrcmpiW(className, L"Static") == 0) {
        const std::string text = utf8(textOf(child));
        if (!text.empty()) {
            shown.texts += (shown.texts.empty() ? "" : " | ") + text;
        }
    }
    return TRUE;
}

struct Search {
    DWORD process = 0;
    std::vector<Shown> windows;
};

BOOL CALLBACK noteWindow(HWND window, LPARAM searchAddress)
{
    Search& search = *reinterpret_cast<Search*>(searchAddress);
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    if (process != search.process || !::IsWindowVisible(window)) {
        return TRUE;
    }
    Shown shown;
    shown.window = window;
    ::EnumChildWindows(window, noteChild, reinterpret_cast<LPARAM>(&shown));
    search.windows.push_back(shown);
    return TRUE;
}

std::vector<Shown> windowsOf(DWORD process)
{
    Search search;
    search.process = process;
    ::EnumWindows(noteWindow, reinterpret_cast<LPARAM>(&search));
    return search.windows;
}

}  // namespace

int main()
{
    std::wstring commandLine = L"msiexec.exe " + argumentsAsGiven();
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started = {};
    if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &started)) {
        std::printf("msiexec could not be started\n");
        return 1;
    }
    ::CloseHandle(started.hThread);
    bool progressTold = false;
    std::set<HWND> closed;
    std::map<HWND, std::pair<Shown, int>> looks;  // each window as last seen, and how often so
    const auto deadline = std::chrono::steady_clock::now() + RUN_LIMIT;
    while (::WaitForSingleObject(started.hProcess, 0) == WAIT_TIMEOUT) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ::TerminateProcess(started.hProcess, 1);
            std::printf("msiexec did not end within a minute\n");
            break;
        }
        for (const Shown& shown : windowsOf(started.dwProcessId)) {
            auto& [last, count] = looks[shown.window];
            count = last == shown ? count + 1 : 1;
            last = shown;
            if (count < SETTLED_LOOKS) {
                continue;
            }
            if (shown.progressBar) {
                if (!progressTold && !shown.texts.empty()) {
                    std::printf("progress: %s\n", shown.texts.c_str());
                    progressTold = true;
                }
            } else if (shown.button != nullptr && closed.insert(shown.window).second) {
                std::printf("window: %s\n", shown.texts.c_str());
                ::PostMessageW(shown.button, BM_CLICK, 0, 0);
            }
        }
        std::fflush(stdout);
        std::this_thread::sleep_for(POLL_INTERVAL);
    }
    DWORD status = 1;
    ::GetExitCodeProcess(started.hProcess, &status);
    ::CloseHandle(started.hProcess);
    std::printf("status: %lu\n", status);
    return 0;
}
