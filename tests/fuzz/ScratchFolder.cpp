/*
 * Makes a uniquely named temporary folder on first use, gives later callers the same path, and
 * removes the folder with its contents at normal exit.
 */
#include "tests/fuzz/ScratchFolder.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace Fuzz {
namespace {

[[noreturn]] void fail(const char* what)
{
    std::perror(what);
    std::abort();
}

class Folder {
public:
    Folder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrane-fuzz-XXXXXX").string();
        // mkdtemp replaces the X's in place, so pattern holds the real name afterwards.
        if (::mkdtemp(pattern.data()) == nullptr)
            fail("mkdtemp");
        m_path = pattern;
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    ~Folder()
    {
        // With an error code remove_all reports failure without throwing, which a destructor must
        // not do.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

}  // namespace

const std::filesystem::path& scratchFolder()
{
    static const Folder folder;
    return folder.path();
}

void writeWholeFile(const std::filesystem::path& file, std::string_view bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the check below also sees late write errors.
    out.close();
    if (!out)
        fail(file.c_str());
}

}  // namespace Fuzz
