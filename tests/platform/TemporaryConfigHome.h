#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

// Points XDG_CONFIG_HOME at a fresh temporary folder for the life of the
// object, so that registry tests touch nothing outside it.
class TemporaryConfigHome {
public:
    TemporaryConfigHome()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrane-config-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a temporary folder");
        }
        folder_ = pattern;
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) {
            previous_ = old;
        }
        ::setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
    }
    TemporaryConfigHome(const TemporaryConfigHome&) = delete;
    TemporaryConfigHome& operator=(const TemporaryConfigHome&) = delete;
    ~TemporaryConfigHome()
    {
        if (previous_) {
            ::setenv("XDG_CONFIG_HOME", previous_->c_str(), 1);
        } else {
            ::unsetenv("XDG_CONFIG_HOME");
        }
        std::error_code error;
        std::filesystem::remove_all(folder_, error);
    }

    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path localMachine() const { return folder_ / "kestrane" / "registry" / "HKEY_LOCAL_MACHINE"; }

private:
    std::filesystem::path folder_;
    std::optional<std::string> previous_;
};
