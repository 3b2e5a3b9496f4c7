#pragma once

#include "platform/toolkit/testing/DialogScript.h"
#include "platform/toolkit/testing/ScriptedPrompts.h"
#include "tests/platform/TemporaryConfigHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

// A test that drives real dialogs: the stored options live in a temporary
// folder (XDG_CONFIG_HOME), files are written there, message boxes and file
// dialogs are answered by `prompts`, dialogs by `script`, and the current
// directory, which a file choice changes, is put back afterwards.
class DialogTestFolder : public ::testing::Test {
protected:
    ~DialogTestFolder() override
    {
        std::error_code ignored;
        std::filesystem::current_path(m_previousDirectory, ignored);
    }

    std::string pathOf(std::string_view name) const { return (m_config.folder() / name).string(); }

    // Writes text to the file name in the folder; returns its full path.
    std::string writeFile(std::string_view name, std::string_view text) const
    {
        const std::string path = pathOf(name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    static std::string readFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Every queued step was played and no dialog opened without one.
    void expectScriptPlayed() const
    {
        EXPECT_EQ(script.stepsLeft(), 0);
        EXPECT_EQ(script.unexpectedDialogs(), 0);
    }

    TemporaryConfigHome m_config;
    std::filesystem::path m_previousDirectory = std::filesystem::current_path();
    tk::testing::ScriptedPrompts prompts;
    tk::testing::DialogScript script;
};
