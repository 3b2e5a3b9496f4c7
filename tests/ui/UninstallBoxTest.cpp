/*
 * Checks that an uninstall removes the stored options and reports the outcome in one message box,
 * both when the removal succeeds and when a locked folder prevents it. Each test stores options in
 * a temporary configuration home, so that home has to exist first. The scripted prompts are set up
 * before the removal so that they catch its box.
 */
#include "dialogs/ui/UninstallBox.h"

#include "platform/toolkit/MessageBox.h"
#include "platform/toolkit/testing/ScriptedPrompts.h"
#include "tests/platform/TemporaryConfigHome.h"
#include "tests/support/StoredOptions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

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
    ASSERT_EQ(prompts.boxes().size(), 1u);
    EXPECT_EQ(prompts.boxes()[0].text, testing_support::UNINSTALLED_TEXT);
    EXPECT_EQ(prompts.boxes()[0].caption, "Kestrane Uninstalled");
    EXPECT_EQ(prompts.boxes()[0].type, tk::MB_OK);
    EXPECT_FALSE(prompts.boxes()[0].hasOwner);
}

// The key's folder locked against changes: an error box names what stayed,
// and the exit status is 1.
TEST(Uninstall, WhatCannotBeRemovedIsNamedInAnErrorBox)
{
    TemporaryConfigHome home;
    ASSERT_TRUE(storeOptions());
    const std::filesystem::path key = home.localMachine() / "software" / "orbisle" / "kestrane";
    // The immutable attribute keeps entries of the folder from being deleted even by root, which
    // plain permissions would not. Setting it takes a privilege, so the test is skipped where
    // chattr fails.
    if (std::system(("chattr +i '" + key.string() + "' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "this file system or these rights do not allow the immutable attribute (chattr +i)";
    tk::testing::ScriptedPrompts prompts;
    const int status = removeSettingsAndShowBox();
    // Unlocked before the first check, since a failed ASSERT returns at once and would leave a
    // folder that cannot be deleted.
    std::system(("chattr -i '" + key.string() + "'").c_str());
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(optionsStored());
    ASSERT_EQ(prompts.boxes().size(), 1u);
    EXPECT_EQ(prompts.boxes()[0].text, "Cannot remove the stored options: the values PolyFlags, Custom, TxOpt, "
                                       "TxHeight, TxWidth, Lenient and Map of the key Software\\Orbisle\\Kestrane in " +
                                           (home.folder() / "kestrane" / "registry").string() + " remain");
    EXPECT_EQ(prompts.boxes()[0].caption, "Kestrane Uninstall Failed");
    EXPECT_EQ(prompts.boxes()[0].type, tk::MB_OK | tk::MB_ICONERROR);
    EXPECT_FALSE(prompts.boxes()[0].hasOwner);
}

}  // namespace
