#pragma once

#include "tests/support/TemporaryFolder.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

// Points XDG_CONFIG_HOME at a fresh temporary folder for the life of the
// object, so that registry tests touch nothing outside it.
class TemporaryConfigHome {
public:
    TemporaryConfigHome()
    {
        if (const char* old = std::getenv("XDG_CONFIG_HOME"))
            previous_ = old;
        ::setenv("XDG_CONFIG_HOME", folder_.path().c_str(), 1);
    }
    TemporaryConfigHome(const TemporaryConfigHome&) = delete;
    TemporaryConfigHome& operator=(const TemporaryConfigHome&) = delete;
    ~TemporaryConfigHome()
    {
        if (previous_)
            ::setenv("XDG_CONFIG_HOME", previous_->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
    }

    const std::filesystem::path& folder() const { return folder_.path(); }
    std::filesystem::path localMachine() const { return folder_ / "kestrane" / "registry" / "HKEY_LOCAL_MACHINE"; }

private:
    testing_support::TemporaryFolder folder_{"kestrane-config"};
    std::optional<std::string> previous_;
};
