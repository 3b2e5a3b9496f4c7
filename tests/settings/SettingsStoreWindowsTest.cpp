#include "platform/settings/SettingsStore.h"

#include "platform/registry/RegistryLock.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>

// The store on the system's own registry. Run under Wine, the registry is
// the one of a throwaway prefix; each test starts and ends without any
// "Software\Orbisle" key under either root.
namespace {

constexpr const char* MAKER_KEY = "Software\\Orbisle";
constexpr const char* PRODUCT_KEY = "Software\\Orbisle\\Kestrane";
// storeAll pairs these names with the fields of StoredValues by position, so both orders must stay
// the same.
constexpr const char* NAMES[] = {"PolyFlags", "Custom", "TxOpt", "TxWidth", "TxHeight"};

struct StoredValues {
    DWORD polyFlags, custom, txOpt, txWidth, txHeight;
};

class SettingsStoreWindows : public ::testing::Test {
protected:
    void SetUp() override { removeMakerKeys(); }
    void TearDown() override { removeMakerKeys(); }

    // The results are ignored because a missing key is the usual case. Everything below the key
    // goes, including settings stored before the run.
    static void removeMakerKeys()
    {
        for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE})
            RegDeleteTreeA(root, MAKER_KEY);
    }

    static bool keyExists(HKEY root, const char* path)
    {
        HKEY key = nullptr;
        if (RegOpenKeyExA(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
            return false;
        RegCloseKey(key);
        return true;
    }

    // RegCreateKeyExA makes the missing levels of a path, so this creates the maker key too. A
    // failed ASSERT_EQ leaves just this helper, and the test goes on.
    static void store(HKEY root, const char* name, DWORD value)
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(root, PRODUCT_KEY, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                                  nullptr),
                  ERROR_SUCCESS);
        EXPECT_EQ(RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }

    static void storeAll(HKEY root, const StoredValues& values)
    {
        const DWORD ordered[] = {values.polyFlags, values.custom, values.txOpt, values.txWidth, values.txHeight};
        for (std::size_t i = 0; i < std::size(NAMES); ++i)
            store(root, NAMES[i], ordered[i]);
    }

    static std::optional<DWORD> stored(HKEY root, const char* name)
    {
        DWORD value = 0;
        DWORD size = sizeof value;
        DWORD type = REG_NONE;
        // A missing key or value, another type and a wrong size all give nullopt. RRF_RT_ANY
        // admits every type, so a four-byte REG_BINARY is refused only by the check on type.
        if (RegGetValueA(root, PRODUCT_KEY, name, RRF_RT_ANY, &type, &value, &size) != ERROR_SUCCESS ||
            type != REG_DWORD || size != sizeof value)
            return std::nullopt;
        return value;
    }

    // An absent value compares unequal to any DWORD, even 0, so this also requires all five to
    // exist.
    static void expectStored(HKEY root, const StoredValues& values)
    {
        EXPECT_EQ(stored(root, "PolyFlags"), values.polyFlags);
        EXPECT_EQ(stored(root, "Custom"), values.custom);
        EXPECT_EQ(stored(root, "TxOpt"), values.txOpt);
        EXPECT_EQ(stored(root, "TxWidth"), values.txWidth);
        EXPECT_EQ(stored(root, "TxHeight"), values.txHeight);
    }
};

TEST_F(SettingsStoreWindows, AFirstRunWithNoKeyAnywhereCreatesOnlyTheCurrentUserKey)
{
    ConversionOptions options;
    // Differs from the default, so the comparison below shows that load resets what the caller
    // passed in.
    options.txWidth = 12;
    EXPECT_FALSE(SettingsStore::load(options));
    EXPECT_EQ(options, ConversionOptions{});
    EXPECT_EQ(stored(HKEY_CURRENT_USER, "PolyFlags"), 0u);
    EXPECT_EQ(stored(HKEY_CURRENT_USER, "TxHeight"), std::nullopt);
    EXPECT_FALSE(keyExists(HKEY_LOCAL_MACHINE, MAKER_KEY));
}

TEST_F(SettingsStoreWindows, AFirstRunStartsFromTheValuesLeftUnderTheLocalMachine)
{
    // Custom carries two switches: 10 loads with both useCustomFlags and resetFiles true. TxOpt 3
    // loads as TxCustom.
    const StoredValues earlier{0x40, 10, 3, 640, 480};
    storeAll(HKEY_LOCAL_MACHINE, earlier);

    ConversionOptions options;
    EXPECT_TRUE(SettingsStore::load(options));
    EXPECT_EQ(options.polyFlags, 0x40u);
    EXPECT_TRUE(options.useCustomFlags);
    EXPECT_TRUE(options.resetFiles);
    EXPECT_EQ(options.txOpt, TxCustom);
    EXPECT_EQ(options.txWidth, 640);
    EXPECT_EQ(options.txHeight, 480);
    expectStored(HKEY_CURRENT_USER, earlier);
    expectStored(HKEY_LOCAL_MACHINE, earlier);

    // From now on the current user's key is the one: saving leaves the
    // earlier key as it was.
    options.txWidth = 32;
    SettingsStore::save(options);
    EXPECT_EQ(stored(HKEY_CURRENT_USER, "TxWidth"), 32u);
    EXPECT_EQ(stored(HKEY_LOCAL_MACHINE, "TxWidth"), 640u);
}

// The copy does not fill gaps: load gives txHeight its default of 256 but leaves the value absent
// from the registry, and returns false.
TEST_F(SettingsStoreWindows, AValueMissingUnderTheLocalMachineStaysMissing)
{
    store(HKEY_LOCAL_MACHINE, "Custom", 6);
    store(HKEY_LOCAL_MACHINE, "TxWidth", 100);

    ConversionOptions options;
    EXPECT_FALSE(SettingsStore::load(options));
    EXPECT_TRUE(options.useCustomFlags);
    EXPECT_EQ(options.txWidth, 100);
    EXPECT_EQ(options.txHeight, 256);
    EXPECT_EQ(stored(HKEY_CURRENT_USER, "Custom"), 6u);
    EXPECT_EQ(stored(HKEY_CURRENT_USER, "PolyFlags"), std::nullopt);
    EXPECT_EQ(stored(HKEY_CURRENT_USER, "TxHeight"), std::nullopt);
}

// One value under the current user is enough to shut out the other root: txWidth comes out as 256,
// not 640. load returns true with four values absent, so true does not mean that all were found.
TEST_F(SettingsStoreWindows, AnExistingCurrentUserKeyIsNeverFilledFromTheLocalMachine)
{
    store(HKEY_CURRENT_USER, "TxHeight", 64);
    storeAll(HKEY_LOCAL_MACHINE, {1, 6, 3, 640, 480});

    ConversionOptions options;
    EXPECT_TRUE(SettingsStore::load(options));
    EXPECT_EQ(options.txHeight, 64);
    EXPECT_EQ(options.txWidth, 256);
    EXPECT_FALSE(options.useCustomFlags);
    EXPECT_EQ(stored(HKEY_CURRENT_USER, "TxWidth"), std::nullopt);
}

TEST_F(SettingsStoreWindows, SaveWritesTheFiveValuesUnderTheCurrentUserOnly)
{
    ConversionOptions options;
    options.resetFiles = true;
    options.txWidth = 64;
    options.txHeight = 32;
    options.txOpt = TxPrompt;
    options.polyFlags = 0x80000001;
    SettingsStore::save(options);
    // Custom is 9 because resetFiles is set and useCustomFlags keeps its default; TxPrompt is
    // stored as 2.
    expectStored(HKEY_CURRENT_USER, {0x80000001, 9, 2, 64, 32});
    EXPECT_FALSE(keyExists(HKEY_LOCAL_MACHINE, MAKER_KEY));

    ConversionOptions loaded;
    EXPECT_TRUE(SettingsStore::load(loaded));
    EXPECT_EQ(loaded, options);
}

// The two values added later live beside the five: saved as 0 or 1 under the
// current user, off where missing, taken over from an earlier key under the
// local machine, and removed with the key.
TEST_F(SettingsStoreWindows, LenientAndMapAreSavedLoadedTakenOverAndRemoved)
{
    ConversionOptions options;
    options.map = true;
    SettingsStore::save(options);
    EXPECT_EQ(stored(HKEY_CURRENT_USER, "Map"), 1u);
    EXPECT_EQ(stored(HKEY_CURRENT_USER, "Lenient"), 0u);
    ConversionOptions loaded;
    loaded.lenient = true;
    EXPECT_TRUE(SettingsStore::load(loaded));
    EXPECT_EQ(loaded, options);

    options.map = false;
    options.lenient = true;
    SettingsStore::save(options);
    EXPECT_EQ(stored(HKEY_CURRENT_USER, "Map"), 0u);
    EXPECT_TRUE(SettingsStore::load(loaded));
    EXPECT_EQ(loaded, options);

    SettingsStore::removeAll();
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, PRODUCT_KEY));
    storeAll(HKEY_LOCAL_MACHINE, {0, 5, 1, 256, 256});
    store(HKEY_LOCAL_MACHINE, "Map", 1);
    EXPECT_TRUE(SettingsStore::load(loaded));
    EXPECT_TRUE(loaded.map);
    EXPECT_FALSE(loaded.lenient);
    EXPECT_EQ(stored(HKEY_CURRENT_USER, "Map"), 1u);
    EXPECT_EQ(stored(HKEY_CURRENT_USER, "Lenient"), std::nullopt);
}

TEST_F(SettingsStoreWindows, UninstallRemovesBothProductKeysAndKeepsTheMakerKeys)
{
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        storeAll(root, {1, 6, 2, 8, 8});
        store(root, "Lenient", 1);
        store(root, "Map", 1);
        HKEY stray = nullptr;
        ASSERT_EQ(RegCreateKeyExA(root, "Software\\Orbisle\\Kestrane\\TxOpt", 0, nullptr, REG_OPTION_NON_VOLATILE,
                                  KEY_ALL_ACCESS, nullptr, &stray, nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(stray);
    }

    SettingsStore::removeAll();
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        EXPECT_FALSE(keyExists(root, PRODUCT_KEY));
        EXPECT_TRUE(keyExists(root, MAKER_KEY));
    }

    // Nothing left is no failure, and the next run starts afresh.
    SettingsStore::removeAll();
    ConversionOptions options;
    EXPECT_FALSE(SettingsStore::load(options));
    EXPECT_EQ(options, ConversionOptions{});
}

// Whether another thread can take the mutex of the registry lock now, as
// another process would.
bool othersCanLock()
{
    bool taken = false;
    std::thread other([&taken] {
        // A mutex that does not exist also ends as false, so the caller must know it exists before
        // reading false as "held".
        const HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, RegistryLock::MUTEX_NAME);
        if (mutex == nullptr)
            return;
        // A wait of 0 answers at once instead of blocking until the holder lets go. Only the
        // thread that took a mutex may release it, hence the release in here.
        taken = WaitForSingleObject(mutex, 0) == WAIT_OBJECT_0;
        if (taken)
            ReleaseMutex(mutex);
        CloseHandle(mutex);
    });
    // The join must come before taken is read, since the thread writes it unguarded.
    other.join();
    return taken;
}

// The lock that makes each load, save and removal of the options one step:
// while one holds it, no other process or thread of the session can have it.
TEST_F(SettingsStoreWindows, TheRegistryLockKeepsEveryOtherHolderOutUntilItGoes)
{
    std::optional<RegistryLock> lock(std::in_place, RegistryLock::Folders::Create);
    // A named mutex lasts while a handle to it is open: this one keeps it
    // for the look after the holder has gone.
    const HANDLE kept = OpenMutexW(SYNCHRONIZE, FALSE, RegistryLock::MUTEX_NAME);
    ASSERT_NE(kept, nullptr);
    EXPECT_FALSE(othersCanLock());
    lock.reset();
    EXPECT_TRUE(othersCanLock());
    CloseHandle(kept);
}

// Another holder that keeps the mutex past the wait: the save goes on
// without it, says so, and stores its values.
TEST_F(SettingsStoreWindows, ASaveThatCannotHaveTheLockSaysItSavesWithoutIt)
{
    const HANDLE taken = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    const HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread holder([&] {
        const HANDLE mutex = CreateMutexW(nullptr, FALSE, RegistryLock::MUTEX_NAME);
        WaitForSingleObject(mutex, INFINITE);
        SetEvent(taken);
        WaitForSingleObject(done, INFINITE);
        ReleaseMutex(mutex);
        CloseHandle(mutex);
    });
    WaitForSingleObject(taken, INFINITE);
    ConversionOptions options;
    options.txWidth = 512;
    const SettingsStore::SaveOutcome saved = SettingsStore::save(options);
    SetEvent(done);
    holder.join();
    CloseHandle(taken);
    CloseHandle(done);
    EXPECT_FALSE(saved.locked);
    EXPECT_NE(saved.warning().find("another program has held it for 10 seconds"), std::string::npos) << saved.warning();
    ConversionOptions loaded;
    EXPECT_TRUE(SettingsStore::load(loaded));
    EXPECT_EQ(loaded, options);
}

}  // namespace
