#include "platform/settings/Uninstall.h"

#include "tests/platform/TemporaryConfigHome.h"
#include "tests/support/StoredOptions.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

using namespace testing_support;

TEST(Uninstall, WithoutAWindowTheTextGoesToTheStream)
{
    TemporaryConfigHome home;
    ASSERT_TRUE(storeOptions());
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    uninstallWithoutWindow(out);
    std::rewind(out);
    std::array<char, 512> buffer{};
    const std::size_t read = std::fread(buffer.data(), 1, buffer.size(), out);
    std::fclose(out);
    EXPECT_EQ(std::string(buffer.data(), read), std::string(testing_support::UNINSTALLED_TEXT) + "\n");
    EXPECT_FALSE(optionsStored());
    EXPECT_TRUE(std::filesystem::is_empty(home.folder()));
}

}  // namespace
