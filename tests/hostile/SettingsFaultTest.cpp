// The settings store when its files are not what it left: a root it cannot
// write, a value file replaced by a folder or cut short, a key that is a
// file, a save that stopped between its temporary file and the rename, a
// full disk. No crash, and no setting that was stored whole is lost.
#include <gtest/gtest.h>

#include "core/settings/SettingsStore.h"
#include "platform/registry/RegistryPaths.h"
#include "tests/hostile/ChildProcess.h"
#include "tests/platform/TemporaryConfigHome.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TextFiles.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* PRODUCT_KEY = "Software\\Orbisle\\Kestrane";

ConversionOptions someOptions()
{
    ConversionOptions options;
    options.resetFiles = true;
    options.txWidth = 512;
    options.txHeight = 128;
    options.txOpt = TxCustom;
    options.polyFlags = 0x8421;
    options.useCustomFlags = true;
    return options;
}

class SettingsFault : public ::testing::Test {
protected:
    fs::path keyFolder() const { return *RegistryPaths::keyFolder(config.localMachine(), PRODUCT_KEY); }
    fs::path valueFile(const char* name) const { return *RegistryPaths::valueFile(keyFolder(), name); }

    TemporaryConfigHome config;
};

TEST_F(SettingsFault, ARootThatCannotBeMadeLeavesTheDefaultsAndCrashesNothing)
{
    testing_support::writeBytes(config.folder() / "kestrane", "a file where the registry folder would go");
    ConversionOptions options = someOptions();
    SettingsStore::load(options);
    EXPECT_EQ(options, ConversionOptions());
    SettingsStore::save(someOptions());
    SettingsStore::removeAll();
    EXPECT_EQ(testing_support::readBytes(config.folder() / "kestrane"), "a file where the registry folder would go");
}

TEST_F(SettingsFault, AKeyThatIsAFileIsLeftAlone)
{
    SettingsStore::save(someOptions());
    fs::remove_all(keyFolder());
    testing_support::writeBytes(keyFolder(), "not a key");
    ConversionOptions options = someOptions();
    SettingsStore::load(options);
    EXPECT_EQ(options, ConversionOptions());
    SettingsStore::save(someOptions());
    EXPECT_EQ(testing_support::readBytes(keyFolder()), "not a key");
}

TEST_F(SettingsFault, AValueFileReplacedByAFolderLosesOnlyThatValue)
{
    SettingsStore::save(someOptions());
    fs::remove(valueFile("TxWidth"));
    fs::create_directory(valueFile("TxWidth"));
    testing_support::writeBytes(valueFile("TxWidth") / "inside", "kept");

    ConversionOptions expected = someOptions();
    expected.txWidth = 256;
    ConversionOptions options;
    EXPECT_TRUE(SettingsStore::load(options));
    EXPECT_EQ(options, expected);

    ConversionOptions changed = someOptions();
    changed.txHeight = 64;
    changed.polyFlags = 1;
    SettingsStore::save(changed);
    changed.txWidth = 256;
    EXPECT_TRUE(SettingsStore::load(options));
    EXPECT_EQ(options, changed);
    EXPECT_EQ(testing_support::readBytes(valueFile("TxWidth") / "inside"), "kept");
}

// The folder where a value file belongs is no subkey: no key name is ever
// spelled like a value file, so uninstall removes the key all the same.
TEST_F(SettingsFault, UninstallRemovesAKeyWhoseValueFileWasReplacedByAFolder)
{
    SettingsStore::save(someOptions());
    fs::remove(valueFile("TxWidth"));
    fs::create_directory(valueFile("TxWidth"));
    SettingsStore::removeAll();
    EXPECT_FALSE(fs::exists(keyFolder()));
    EXPECT_TRUE(fs::exists(keyFolder().parent_path()));
}

TEST_F(SettingsFault, AValueFileCutShortLosesOnlyThatValue)
{
    SettingsStore::save(someOptions());
    testing_support::writeBytes(valueFile("TxHeight"), "KRV1\x04");
    ConversionOptions expected = someOptions();
    expected.txHeight = 256;
    ConversionOptions options;
    EXPECT_FALSE(SettingsStore::load(options));  // the last value read failed
    EXPECT_EQ(options, expected);
}

// A save writes "~<value file>.XXXXXX" and renames it over the value file;
// one that stopped in between leaves the temporary file behind, here holding
// a complete new value that was never put in place.
TEST_F(SettingsFault, ASaveInterruptedBeforeItsRenameKeepsTheEarlierValue)
{
    SettingsStore::save(someOptions());
    const fs::path value = valueFile("TxWidth");
    const fs::path leftOver =
        value.parent_path() / (RegistryPaths::TEMPORARY_PREFIX + value.filename().string() + ".a1b2c3");
    testing_support::writeBytes(leftOver, std::string("KRV1\x04\0\0\0\x00\x04\0\0", 12));

    ConversionOptions options;
    EXPECT_TRUE(SettingsStore::load(options));
    EXPECT_EQ(options, someOptions());

    ConversionOptions changed = someOptions();
    changed.txWidth = 32;
    SettingsStore::save(changed);
    EXPECT_TRUE(SettingsStore::load(options));
    EXPECT_EQ(options, changed);

    SettingsStore::removeAll();
    EXPECT_FALSE(fs::exists(keyFolder()));
    EXPECT_TRUE(fs::exists(keyFolder().parent_path()));
}

// Each value file is 12 bytes; with room for 4 every save fails part way.
TEST_F(SettingsFault, ASaveOntoAFullDiskKeepsTheEarlierValues)
{
    SettingsStore::save(someOptions());
    const int status = Hostile::runInChild([] {
        Hostile::limitFileSize(4);
        SettingsStore::save(ConversionOptions());
        return 0;
    });
    EXPECT_EQ(status, 0);
    ConversionOptions options;
    EXPECT_TRUE(SettingsStore::load(options));
    EXPECT_EQ(options, someOptions());
    for (const auto& entry : fs::directory_iterator(keyFolder()))
        EXPECT_NE(entry.path().filename().string().front(), RegistryPaths::TEMPORARY_PREFIX) << entry.path();
}

TEST_F(SettingsFault, UninstallWithARootThatCannotBeMadeStillSucceeds)
{
    testing_support::TemporaryFolder folder;
    testing_support::writeBytes(folder / ".config", "a file where the configuration folder would go");
    EXPECT_EQ(Hostile::runProgram(folder.path(), {"/UNINSTALL"}), 0);
    EXPECT_EQ(testing_support::readBytes(folder / ".config"), "a file where the configuration folder would go");
}

}  // namespace
