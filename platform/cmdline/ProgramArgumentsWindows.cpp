#include "platform/cmdline/ProgramArguments.h"

#include <memory>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "core/base/WideText.h"

namespace {

// CommandLineToArgvW returns pointers and texts as one block, so one LocalFree releases both.
struct LocalFreer {
    void operator()(LPWSTR* arguments) const { ::LocalFree(arguments); }
};

}  // namespace

ProgramArguments::ProgramArguments(int argc, char** argv)
{
    int count = 0;
    const std::unique_ptr<LPWSTR, LocalFreer> wide(::CommandLineToArgvW(::GetCommandLineW(), &count));
    if (wide == nullptr) {
        m_texts.assign(argv, argv + argc);
    } else {
        m_texts.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            m_texts.push_back(wide_text::toUtf8(wide.get()[i]));
    }
    point();
}
