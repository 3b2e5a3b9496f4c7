#include "dialogs/ui/Uninstall.h"

#include "core/settings/SettingsStore.h"
#include "platform/registry/Registry.h"
#include "platform/toolkit/MessageBox.h"
#include "platform/toolkit/testing/ScriptedPrompts.h"
#include "tests/platform/TemporaryConfigHome.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

constexpr const char* kText = "All registry entries for this application have \n"
                              "been removed. Running this application\n"
                              "again will restore them.";

bool keyExists(const char* path)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

void storeOptions()
{
    ConversionOptions options;
    SettingsStore::save(options);
    ASSERT_TRUE(keyExists("Software\\Orbisle\\Kestrane"));
}

TEST(Uninstall, RemovesTheOptionsAndSaysSoInABoxWithoutOwner)
{
    TemporaryConfigHome home;
    storeOptions();
    tk::testing::ScriptedPrompts prompts;
    EXPECT_EQ(removeSettingsAndTell(true, stdout), 0);
    EXPECT_FALSE(keyExists("Software\\Orbisle\\Kestrane"));
    EXPECT_TRUE(keyExists("Software\\Orbisle"));
    ASSERT_EQ(prompts.boxes().size(), 1u);
    EXPECT_EQ(prompts.boxes()[0].text, kText);
    EXPECT_EQ(prompts.boxes()[0].caption, "Kestrane Uninstalled");
    EXPECT_EQ(prompts.boxes()[0].type, tk::MB_OK);
    EXPECT_FALSE(prompts.boxes()[0].hasOwner);
}

TEST(Uninstall, WithoutAWindowTheTextGoesToTheStream)
{
    TemporaryConfigHome home;
    storeOptions();
    tk::testing::ScriptedPrompts prompts;
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(removeSettingsAndTell(false, out), 0);
    std::rewind(out);
    std::array<char, 512> buffer{};
    const std::size_t read = std::fread(buffer.data(), 1, buffer.size(), out);
    std::fclose(out);
    EXPECT_EQ(std::string(buffer.data(), read), std::string(kText) + "\n");
    EXPECT_TRUE(prompts.boxes().empty());
    EXPECT_FALSE(keyExists("Software\\Orbisle\\Kestrane"));
}

}  // namespace
