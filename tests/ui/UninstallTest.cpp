/*
 * Stores options in a temporary configuration home, runs the uninstall, and checks that it returns
 * 0, leaves nothing stored and shows one plain box without an owner.
 */
#include "dialogs/ui/Uninstall.h"

#include "platform/toolkit/MessageBox.h"
#include "platform/toolkit/testing/ScriptedPrompts.h"
#include "tests/platform/TemporaryConfigHome.h"
#include "tests/support/StoredOptions.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace testing_support;

TEST(Uninstall, RemovesTheOptionsAndSaysSoInABoxWithoutOwner)
{
    TemporaryConfigHome home;
    ASSERT_TRUE(storeOptions());
    tk::testing::ScriptedPrompts prompts;
    EXPECT_EQ(removeSettingsAndShowBox(), 0);
    EXPECT_FALSE(optionsStored());
    EXPECT_TRUE(std::filesystem::is_empty(home.folder()));
    // Ends the test here unless there is exactly one box, because the lines below index the first.
    ASSERT_EQ(prompts.boxes().size(), 1u);
    EXPECT_EQ(prompts.boxes()[0].text, UNINSTALLED_TEXT);
    EXPECT_EQ(prompts.boxes()[0].caption, "Kestrane Uninstalled");
    EXPECT_EQ(prompts.boxes()[0].type, tk::MB_OK);
    EXPECT_FALSE(prompts.boxes()[0].hasOwner);
}

}  // namespace
