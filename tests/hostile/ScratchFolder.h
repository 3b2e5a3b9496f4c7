#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Hostile {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed with
// everything in it (immutable flags cleared first) when the object goes.
class ScratchFolder {
public:
    ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder();

    const fs::path& path() const { return m_path; }
    fs::path operator/(const fs::path& name) const { return m_path / name; }

private:
    fs::path m_path;
};

std::string readBytes(const fs::path& file);
// Precondition: the folder of file exists.
void writeBytes(const fs::path& file, std::string_view bytes);

}  // namespace Hostile
