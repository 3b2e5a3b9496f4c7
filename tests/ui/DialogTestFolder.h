#pragma once

#include "core/base/Utf8Path.h"
#include "platform/toolkit/testing/DialogScript.h"
#include "platform/toolkit/testing/ScriptedPrompts.h"
#if defined(_WIN32)
#include "platform/settings/SettingsStore.h"
#include "tests/support/TemporaryFolder.h"
#else
#include "tests/platform/TemporaryConfigHome.h"
#endif
#include "tests/support/TextFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

// A test that drives real dialogs: the stored options live in a temporary
// folder (XDG_CONFIG_HOME; on Windows, in the registry, emptied around each
// test), files are written in a temporary folder, message boxes and file
// dialogs are answered by `prompts`, dialogs by `script`, and the current
// directory, which a file choice changes, is put back afterwards.
class DialogTestFolder : public ::testing::Test {
protected:
    ~DialogTestFolder() override
    {
        std::error_code ignored;
        std::filesystem::current_path(m_previousDirectory, ignored);
    }

    // Paths are UTF-8 text, as the dialogs keep them.
    std::string pathOf(std::string_view name) const
    {
        return utf8_path::fromPath(m_config.folder() / utf8_path::toPath(name));
    }

    // Writes text to the file name in the folder; returns its full path.
    std::string writeFile(std::string_view name, std::string_view text) const
    {
        const std::string path = pathOf(name);
        testing_support::writeBytes(utf8_path::toPath(path), text);
        return path;
    }

    static std::string readFile(const std::string& path) { return testing_support::readBytes(utf8_path::toPath(path)); }

    // Every queued step was played and no dialog opened without one.
    void expectScriptPlayed() const
    {
        EXPECT_EQ(script.stepsLeft(), 0);
        EXPECT_EQ(script.unexpectedDialogs(), 0);
    }

#if defined(_WIN32)
    // The options live in the registry of the run's own Wine prefix: every
    // test starts and ends without them.
    struct OptionsHome {
        OptionsHome() { SettingsStore::removeAll(); }
        ~OptionsHome() { SettingsStore::removeAll(); }
        const std::filesystem::path& folder() const { return files.path(); }
        testing_support::TemporaryFolder files{"kestrane-dialogs"};
    };
    OptionsHome m_config;
#else
    TemporaryConfigHome m_config;
#endif
    std::filesystem::path m_previousDirectory = std::filesystem::current_path();
    tk::testing::ScriptedPrompts prompts;
    tk::testing::DialogScript script;
};
