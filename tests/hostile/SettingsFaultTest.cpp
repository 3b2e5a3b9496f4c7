// The settings store when its files are not what it left: a root it cannot
// write, a value file replaced by a folder, a FIFO or a link, or cut short,
// a key that is a file or a link, a save that stopped between its temporary
// file and the rename, a full disk, other processes saving at the same time.
// A store that cannot be changed. No crash, no wait, nothing written or
// removed outside the store's own folders, no removal that failed reported
// as done, and no setting that was stored whole is lost.
#include <gtest/gtest.h>

#include "platform/registry/RegistryPaths.h"
#include "platform/settings/SettingsStore.h"
#include "tests/hostile/ChildProcess.h"
#include "tests/platform/TemporaryConfigHome.h"
#include "tests/support/FolderContent.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TextFiles.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <linux/fs.h>
#include <string>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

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
    fs::path keyFolder() const
    {
        fs::path folder = config.localMachine();
        const std::vector<std::string> names = *registry_paths::keyFolderNames(PRODUCT_KEY);
        for (const std::string& name : names)
            folder /= name;
        return folder;
    }
    fs::path valueFile(const char* name) const { return keyFolder() / *registry_paths::valueFileName(name); }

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
    EXPECT_TRUE(fs::is_empty(config.folder()));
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
        value.parent_path() / (registry_paths::TEMPORARY_PREFIX + value.filename().string() + ".a1b2c3");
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
    EXPECT_TRUE(fs::is_empty(config.folder()));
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
        EXPECT_NE(entry.path().filename().string().front(), registry_paths::TEMPORARY_PREFIX) << entry.path();
}

// A FIFO would keep the load waiting for a writer for ever: the test
// program's time limit is what catches that.
TEST_F(SettingsFault, AValueThatIsNotARegularFileLoadsAsItsDefaultAndASaveReplacesIt)
{
    const testing_support::TemporaryFolder elsewhere;
    testing_support::writeBytes(elsewhere / "file", std::string("KRV1\x04\0\0\0\x07\0\0\0", 12));
    const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> cases = {
        {"a FIFO", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
        {"a link to a value file", [&](const fs::path& file) { fs::create_symlink(elsewhere / "file", file); }},
    };
    const auto before = testing_support::folderContent(elsewhere);
    for (const auto& [what, make] : cases) {
        SettingsStore::save(someOptions());
        fs::remove(valueFile("TxWidth"));
        make(valueFile("TxWidth"));

        ConversionOptions expected = someOptions();
        expected.txWidth = 256;
        ConversionOptions options;
        EXPECT_TRUE(SettingsStore::load(options)) << what;
        EXPECT_EQ(options, expected) << what;

        ConversionOptions changed = someOptions();
        changed.txWidth = 1024;
        SettingsStore::save(changed);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(valueFile("TxWidth")))) << what;
        EXPECT_TRUE(SettingsStore::load(options)) << what;
        EXPECT_EQ(options, changed) << what;
    }
    EXPECT_EQ(testing_support::folderContent(elsewhere), before);
}

// Where a link stands in the store's folders, its target is another
// folder, perhaps with files of its own that look like stored options.
// Loading gives the defaults, saving writes nothing there, and the program's
// uninstall removes a link as a link. The program finds the configuration
// folder through a link of the user's own, which is followed.
TEST_F(SettingsFault, LinksInTheStoreLeadNowhereAndUninstallLeavesTheirTargetsAsTheyWere)
{
    struct Case {
        const char* what;
        std::function<void(const fs::path& elsewhere)> make;
        bool keyRemains;  // after uninstall, seen through the link or not
    };
    const Case cases[] = {
        {"the product key is a link",
         [&](const fs::path& elsewhere) {
             fs::rename(keyFolder(), elsewhere / "kestrane");
             fs::create_symlink(elsewhere / "kestrane", keyFolder());
         },
         false},
        {"the maker key is a link",
         [&](const fs::path& elsewhere) {
             fs::rename(keyFolder().parent_path(), elsewhere / "orbisle");
             fs::create_symlink(elsewhere / "orbisle", keyFolder().parent_path());
         },
         true},
        {"a value file and a subkey are links",
         [&](const fs::path& elsewhere) {
             fs::copy(keyFolder(), elsewhere);
             fs::remove(valueFile("TxWidth"));
             fs::create_symlink(elsewhere / valueFile("TxWidth").filename(), valueFile("TxWidth"));
             fs::create_symlink(elsewhere, keyFolder() / "subkey");
         },
         false},
    };
    for (const Case& c : cases) {
        const testing_support::TemporaryFolder elsewhere;
        fs::remove_all(config.folder() / "kestrane");
        SettingsStore::save(someOptions());
        c.make(elsewhere);
        const auto before = testing_support::folderContent(elsewhere);

        ConversionOptions options;
        SettingsStore::load(options);
        EXPECT_NE(options, someOptions()) << c.what;
        SettingsStore::save(ConversionOptions());
        EXPECT_EQ(testing_support::folderContent(elsewhere), before) << c.what;

        const testing_support::TemporaryFolder run;
        fs::create_symlink(config.folder(), run / ".config");
        EXPECT_EQ(Hostile::runProgram(run.path(), {"/UNINSTALL"}), 0) << c.what;
        EXPECT_EQ(testing_support::folderContent(elsewhere), before) << c.what;
        EXPECT_EQ(fs::exists(keyFolder()), c.keyRemains) << c.what;
        // A key that stays keeps the real folders on its way; one that went
        // took them, now empty, with it.
        if (c.keyRemains)
            EXPECT_TRUE(fs::is_directory(fs::symlink_status(keyFolder().parent_path().parent_path()))) << c.what;
        else
            EXPECT_FALSE(fs::exists(fs::symlink_status(config.folder() / "kestrane"))) << c.what;
    }
}

// Options unlike those of every other number in every value, so that a
// set put together from two saves matches neither.
ConversionOptions distinctOptions(int number)
{
    ConversionOptions options;
    options.resetFiles = number % 2 == 0;
    options.txWidth = 1000 + number;
    options.txHeight = 2000 + number;
    options.txOpt = static_cast<TextureSizeMode>(10 + number);
    options.polyFlags = 1u << number;
    options.useCustomFlags = number % 2 == 1;
    options.lenient = number % 2 == 0;
    return options;
}

// Whether options are distinctOptions(n) for some n below count.
bool isDistinctOptionsBelow(const ConversionOptions& options, int count)
{
    for (int number = 0; number < count; ++number) {
        if (options == distinctOptions(number))
            return true;
    }
    return false;
}

// Several processes save their own set and load again, over and over, at
// the same time: every load, and the store at the end, holds one whole set,
// never the width of one save with the height of another.
TEST_F(SettingsFault, ConcurrentSavesAndLoadsAlwaysSeeOneWholeSet)
{
    constexpr int PROCESSES = 4;
    constexpr int ROUNDS = 10;
    SettingsStore::save(distinctOptions(0));
    const std::vector<int> results = Hostile::runInChildrenAtOnce(PROCESSES, [&](int process) {
        for (int round = 0; round < ROUNDS; ++round) {
            SettingsStore::save(distinctOptions(process));
            ConversionOptions loaded;
            if (!SettingsStore::load(loaded) || !isDistinctOptionsBelow(loaded, PROCESSES))
                return 1;
        }
        return 0;
    });
    EXPECT_EQ(results, std::vector<int>(PROCESSES, 0));
    ConversionOptions options;
    EXPECT_TRUE(SettingsStore::load(options));
    EXPECT_TRUE(isDistinctOptionsBelow(options, PROCESSES));
}

// Sets or clears the attribute that makes a file or folder unchangeable,
// even for root; false when the file system or the rights do not allow it.
bool setImmutable(const fs::path& path, bool immutable)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return done;
}

const std::vector<std::string> ALL_VALUES = {"PolyFlags", "Custom", "TxOpt", "TxHeight", "TxWidth", "Lenient", "Map"};

// A key folder locked against changes, or a store of another user: the
// removal says what stayed, which is all of it, and the options load as
// they were saved.
TEST_F(SettingsFault, AnUninstallThatCannotChangeTheStoreTellsWhatStayed)
{
    SettingsStore::save(someOptions());
    if (!setImmutable(keyFolder(), true))
        GTEST_SKIP() << "this file system or these rights do not allow the immutable attribute";
    const SettingsStore::Remains locked = SettingsStore::removeAll();
    setImmutable(keyFolder(), false);
    EXPECT_EQ(locked.values, ALL_VALUES);
    EXPECT_TRUE(locked.key);
    ConversionOptions options;
    EXPECT_TRUE(SettingsStore::load(options));
    EXPECT_EQ(options, someOptions());
}

// Root's store as "nobody" sees it: with folders others may read and enter,
// every value is named; with the configuration folder closed to others the
// key is all that can be told.
TEST_F(SettingsFault, AnUninstallOfAnotherUsersStoreTellsWhatStayed)
{
    if (!Hostile::runsAsRoot())
        GTEST_SKIP() << "needs root, to make a store of another user than the one who runs it";
    struct Case {
        const char* what;
        fs::perms configuration;
        std::vector<std::string> values;
    };
    const fs::perms open = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec;
    const Case cases[] = {
        {"readable by others", open, ALL_VALUES},
        {"closed to others", fs::perms::owner_all, {}},
    };
    for (const Case& c : cases) {
        SettingsStore::save(someOptions());
        fs::permissions(config.folder(), c.configuration);
        const int status = Hostile::runInChild([&] {
            if (!Hostile::becomeNobody())
                return 2;
            if (c.configuration == open && ::access(config.folder().c_str(), X_OK) != 0)
                return 3;
            const SettingsStore::Remains remains = SettingsStore::removeAll();
            return remains.key && remains.values == c.values ? 0 : 1;
        });
        ASSERT_NE(status, 2) << "cannot give up root";
        if (status == 3)
            GTEST_SKIP() << "\"nobody\" cannot reach the temporary folder " << config.folder();
        EXPECT_EQ(status, 0) << c.what;
        ConversionOptions options;
        EXPECT_TRUE(SettingsStore::load(options)) << c.what;
        EXPECT_EQ(options, someOptions()) << c.what;
    }
}

// Whether any file of a save that stopped before its rename is left in the
// key folders below folder.
bool holdsTemporaryFiles(const fs::path& folder)
{
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.path().filename().string().front() == registry_paths::TEMPORARY_PREFIX)
            return true;
    }
    return false;
}

// Something else where the lock file belongs is neither opened nor followed
// nor removed: the registry folder is locked instead, so that saves and
// loads side by side still see one whole set each.
TEST_F(SettingsFault, ALockThatIsNotARegularFileStillKeepsSavesApart)
{
    const testing_support::TemporaryFolder elsewhere;
    testing_support::writeBytes(elsewhere / "file", "not a lock");
    const fs::path lock = config.folder() / "kestrane" / "registry" / registry_paths::LOCK_FILE;
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"an empty folder", [&] { fs::create_directory(lock); }},
        {"a folder with a file in it",
         [&] {
             fs::create_directory(lock);
             testing_support::writeBytes(lock / "inside", "kept");
         }},
        {"a link to nothing", [&] { fs::create_symlink(elsewhere / "missing", lock); }},
        {"a link to a file", [&] { fs::create_symlink(elsewhere / "file", lock); }},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0); }},
    };
    constexpr int PROCESSES = 8;
    constexpr int ROUNDS = 5;
    const auto before = testing_support::folderContent(elsewhere);
    for (const Case& c : cases) {
        SettingsStore::save(distinctOptions(0));
        fs::remove_all(lock);
        c.make();
        const auto kind = fs::symlink_status(lock).type();
        const std::vector<int> results = Hostile::runInChildrenAtOnce(PROCESSES, [&](int process) {
            for (int round = 0; round < ROUNDS; ++round) {
                if (!SettingsStore::save(distinctOptions(process)).locked)
                    return 2;
                ConversionOptions loaded;
                if (!SettingsStore::load(loaded) || !isDistinctOptionsBelow(loaded, PROCESSES))
                    return 1;
            }
            return 0;
        });
        EXPECT_EQ(results, std::vector<int>(PROCESSES, 0)) << c.what << " (1: a mixed set, 2: saved unlocked)";
        EXPECT_EQ(fs::symlink_status(lock).type(), kind) << c.what;
        EXPECT_EQ(testing_support::folderContent(elsewhere), before) << c.what;
    }
}

// A holder that keeps the lock past the wait: the save goes on without it
// and says so, and its values are stored.
TEST_F(SettingsFault, ASaveThatCannotHaveTheLockSaysItSavesWithoutIt)
{
    SettingsStore::save(ConversionOptions());
    const fs::path lock = config.folder() / "kestrane" / "registry" / registry_paths::LOCK_FILE;
    const int held = ::open(lock.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    const int status = Hostile::runInChild([] {
        const SettingsStore::SaveOutcome saved = SettingsStore::save(someOptions());
        return !saved.locked && saved.warning().find("another program has held it for 10 seconds") != std::string::npos
                   ? 0
                   : 1;
    });
    ::close(held);
    EXPECT_EQ(status, 0);
    ConversionOptions options;
    EXPECT_TRUE(SettingsStore::load(options));
    EXPECT_EQ(options, someOptions());
}

// Saves killed again and again, each while its temporary file was there:
// the next save removes what they left, and the store holds whole values.
TEST_F(SettingsFault, TheNextSaveRemovesTheTemporaryFilesOfSavesThatWereKilled)
{
    constexpr int KILLS = 20;
    SettingsStore::save(someOptions());
    int killedWithATemporaryFile = 0;
    for (int kill = 0; kill < KILLS; ++kill) {
        const pid_t saver = ::fork();
        if (saver == 0) {
            for (;;)
                SettingsStore::save(distinctOptions(kill % 4));
        }
        ASSERT_GT(saver, 0);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        bool seen = false;
        while (!seen && std::chrono::steady_clock::now() < deadline) {
            std::error_code error;
            for (const auto& entry : fs::directory_iterator(keyFolder(), error)) {
                if (entry.path().filename().string().front() == registry_paths::TEMPORARY_PREFIX &&
                    ::kill(saver, SIGKILL) == 0) {
                    seen = true;
                    break;
                }
            }
        }
        ::kill(saver, SIGKILL);
        ::waitpid(saver, nullptr, 0);
        killedWithATemporaryFile += seen && holdsTemporaryFiles(keyFolder()) ? 1 : 0;
    }
    EXPECT_GT(killedWithATemporaryFile, 0) << "no save was killed while its temporary file was there";
    SettingsStore::save(someOptions());
    EXPECT_FALSE(holdsTemporaryFiles(config.localMachine()));
    ConversionOptions options;
    EXPECT_TRUE(SettingsStore::load(options));
    EXPECT_EQ(options, someOptions());
}

TEST_F(SettingsFault, UninstallWithARootThatCannotBeMadeStillSucceeds)
{
    testing_support::TemporaryFolder folder;
    testing_support::writeBytes(folder / ".config", "a file where the configuration folder would go");
    EXPECT_EQ(Hostile::runProgram(folder.path(), {"/UNINSTALL"}), 0);
    EXPECT_EQ(testing_support::readBytes(folder / ".config"), "a file where the configuration folder would go");
}

}  // namespace
