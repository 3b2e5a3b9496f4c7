#include "core/convert/SameFile.h"

#include <windows.h>

#include "core/base/WideText.h"

namespace {

// The volume and file number of an existing file or folder, which every
// name of it (other case, short name, "..", another drive letter or share
// onto the same volume, a hard link) shares.
struct FileIdentity {
    DWORD volume = 0;
    DWORD indexHigh = 0;
    DWORD indexLow = 0;
};

bool identify(const std::string& path, FileIdentity& identity)
{
    std::wstring wide;
    if (!wide_text::fromUtf8(path, wide) || wide.empty())
        return false;
    // No access rights are asked for: the identity can be read even of a
    // file that another program holds open.
    const HANDLE file = ::CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION information{};
    const bool known = ::GetFileInformationByHandle(file, &information) != 0;
    ::CloseHandle(file);
    identity = {information.dwVolumeSerialNumber, information.nFileIndexHigh, information.nFileIndexLow};
    return known;
}

}  // namespace

bool namesSameFile(const std::string& first, const std::string& second)
{
    if (first == second)
        return true;
    try {
        FileIdentity one;
        FileIdentity other;
        return identify(first, one) && identify(second, other) && one.volume == other.volume &&
               one.indexHigh == other.indexHigh && one.indexLow == other.indexLow;
    } catch (...) {
        return false;
    }
}
