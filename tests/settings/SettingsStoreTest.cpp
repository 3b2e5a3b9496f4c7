/*
 * Checks that a ConversionOptions record survives its way into and out of the registry, and that
 * values which are missing, damaged or of odd types fall back as expected. The fixture's helpers
 * plant and read values through the registry calls directly, so SettingsStore's load, save and
 * removeAll are each judged against the stored state and not only against one another. Keys and
 * values show up as folders and files under a temporary configuration home, which lets some tests
 * also damage or list them through the file system. The last test needs no registry and covers the
 * size queries of the record alone.
 */
#include "platform/settings/SettingsStore.h"

#include "platform/registry/Registry.h"
#include "platform/registry/RegistryPaths.h"
#include "tests/platform/TemporaryConfigHome.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <optional>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Key names appear on disk as lower-case folders, so productFolder() spells this same path in
// small letters; the two must change together.
constexpr const char* PRODUCT_KEY = "Software\\Orbisle\\Kestrane";

// GoogleTest builds a new fixture object for each test, so every test starts with its own `home`
// and nothing stored by an earlier one.
class SettingsStoreTest : public ::testing::Test {
protected:
    // Opens (or with `create`, creates) a key; null when that fails.
    static HKEY key(const char* path, bool create)
    {
        // The caller owns the returned handle and has to close it with RegCloseKey.
        HKEY key = nullptr;
        // Creating also opens a key that already exists, which lets store() be called again and
        // again on the same key.
        const LONG status = create ? RegCreateKeyExA(HKEY_LOCAL_MACHINE, path, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                                     KEY_ALL_ACCESS, nullptr, &key, nullptr)
                                   : RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_ALL_ACCESS, &key);
        return status == ERROR_SUCCESS ? key : nullptr;
    }
    static bool keyExists(const char* path)
    {
        HKEY opened = key(path, false);
        if (opened != nullptr) {
            RegCloseKey(opened);
        }
        return opened != nullptr;
    }
    // The value is always four bytes long; `type` changes only the label it is stored under, so a
    // test can plant a value whose type is not REG_DWORD.
    static void store(const char* name, DWORD value, DWORD type = REG_DWORD)
    {
        HKEY product = key(PRODUCT_KEY, true);
        ASSERT_NE(product, nullptr);
        // Lowest byte first, as a REG_DWORD is laid out: 300 is 0x12C and becomes 2C 01 00 00.
        const std::array<BYTE, 4> bytes = {BYTE(value), BYTE(value >> 8), BYTE(value >> 16), BYTE(value >> 24)};
        EXPECT_EQ(RegSetValueExA(product, name, 0, type, bytes.data(), 4), ERROR_SUCCESS);
        RegCloseKey(product);
    }
    static void storeAll(DWORD flags, DWORD custom, DWORD txOpt, DWORD width, DWORD height)
    {
        store("PolyFlags", flags);
        store("Custom", custom);
        store("TxOpt", txOpt);
        store("TxWidth", width);
        store("TxHeight", height);
    }
    // An empty result covers a missing key, a missing value, a type other than REG_DWORD and a
    // size other than four, so it does not by itself prove that no value is there.
    static std::optional<DWORD> stored(const char* name)
    {
        HKEY product = key(PRODUCT_KEY, false);
        if (product == nullptr) {
            return std::nullopt;
        }
        DWORD value = 0;
        DWORD type = REG_NONE;
        // Goes in as the room in the buffer and comes back as the length of the value, hence the
        // test for 4 after the call.
        DWORD size = 4;
        const LONG status = RegQueryValueExA(product, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
        RegCloseKey(product);
        if (status != ERROR_SUCCESS || type != REG_DWORD || size != 4) {
            return std::nullopt;
        }
        return value;
    }
    // A record that differs from the default in every field.
    static ConversionOptions unlikeDefaults()
    {
        // Tests pass this record to load() to show that old contents are overwritten. A field
        // added to ConversionOptions needs an unusual value here too, or a load that leaves it
        // alone would go unnoticed.
        ConversionOptions options;
        options.resetFiles = true;
        options.txWidth = 64;
        options.txHeight = 32;
        options.txOpt = TxPrompt;
        options.polyFlags = 0x40;
        options.useCustomFlags = true;
        options.lenient = true;
        options.map = true;
        return options;
    }
    // Each value is a file in this folder, named "=" and the value's name in small letters, such
    // as "=txwidth".
    fs::path productFolder() const { return home.localMachine() / "software" / "orbisle" / "kestrane"; }

    TemporaryConfigHome home;
};

TEST_F(SettingsStoreTest, FirstRunCreatesTheKeyWithPolyFlagsOnlyAndReturnsFalse)
{
    ConversionOptions options = unlikeDefaults();
    EXPECT_FALSE(SettingsStore::load(options));
    EXPECT_EQ(options, ConversionOptions{});

    EXPECT_EQ(stored("PolyFlags"), 0u);
    for (const char* name : {"Custom", "TxOpt", "TxWidth", "TxHeight"}) {
        EXPECT_EQ(stored(name), std::nullopt) << name;
    }

    // The second run finds the key and still lacks the last four values.
    EXPECT_FALSE(SettingsStore::load(options));
    EXPECT_EQ(options, ConversionOptions{});
}

TEST_F(SettingsStoreTest, AllFiveValuesAreTakenAsStoredWithoutRangeLimits)
{
    // 10 is binary 1010, so bits 1 and 3 are both set and both options come out true. 0x80000000
    // keeps its bits as a signed number and so reads as INT32_MIN.
    storeAll(0xFFFFFFFF, 10, 7, 0x80000000, 0);
    ConversionOptions options;
    EXPECT_TRUE(SettingsStore::load(options));
    EXPECT_EQ(options.polyFlags, 0xFFFFFFFFu);
    EXPECT_TRUE(options.useCustomFlags);
    EXPECT_TRUE(options.resetFiles);
    EXPECT_EQ(options.txOpt, 7);
    EXPECT_EQ(options.txWidth, INT32_MIN);
    EXPECT_EQ(options.txHeight, 0);
}

TEST_F(SettingsStoreTest, OnlyBitsOneAndThreeOfCustomCount)
{
    struct Case {
        DWORD custom;
        bool useCustomFlags;
        bool resetFiles;
    };
    // Bit 1 gives useCustomFlags and bit 3 gives resetFiles. 6 is 0110 and sets only the first, 9
    // is 1001 and sets only the second, and 0xFFFFFFF5 ends in 0101, so neither is set in spite of
    // all its high bits.
    const Case cases[] = {
        {0, false, false}, {5, false, false}, {6, true, false}, {9, false, true},
        {10, true, true},  {1, false, false}, {15, true, true}, {0xFFFFFFF5, false, false},
    };
    for (const Case& c : cases) {
        storeAll(3, c.custom, 3, 128, 64);
        ConversionOptions options;
        EXPECT_TRUE(SettingsStore::load(options)) << c.custom;
        EXPECT_EQ(options.useCustomFlags, c.useCustomFlags) << c.custom;
        EXPECT_EQ(options.resetFiles, c.resetFiles) << c.custom;
        EXPECT_EQ(options.polyFlags, 3u) << c.custom;
    }
}

TEST_F(SettingsStoreTest, AMissingTxHeightFailsTheLoadAndTheFallbackKeepsTheCustomBits)
{
    store("PolyFlags", 0x20);
    store("Custom", 10);
    store("TxOpt", 3);
    store("TxWidth", 512);

    ConversionOptions options;
    EXPECT_FALSE(SettingsStore::load(options));
    EXPECT_EQ(options.polyFlags, 0x20u);
    EXPECT_EQ(options.txOpt, TxCustom);
    EXPECT_EQ(options.txWidth, 512);
    EXPECT_EQ(options.txHeight, 256);
    EXPECT_EQ(stored("TxHeight"), std::nullopt);

    // The fallback drops even the values that were read: 0x20, TxCustom and 512 all return to
    // their defaults, and only the two options from Custom = 10 remain.
    applyFailedLoadFallback(options);
    ConversionOptions expected;
    expected.useCustomFlags = true;
    expected.resetFiles = true;
    EXPECT_EQ(options, expected);
}

// PolyFlags, TxOpt and TxWidth are missing here, yet the load succeeds because TxHeight is
// present. The test above is the reverse case, where TxHeight alone is missing and the load fails.
TEST_F(SettingsStoreTest, OnlyTheLastStepDecidesTheResult)
{
    store("Custom", 6);
    store("TxHeight", 100);
    ConversionOptions options;
    EXPECT_TRUE(SettingsStore::load(options));
    EXPECT_EQ(options.txHeight, 100);
    EXPECT_TRUE(options.useCustomFlags);
    EXPECT_EQ(options.txWidth, 256);
}

TEST_F(SettingsStoreTest, SaveWritesCustomAsOneOfFourValues)
{
    struct Case {
        bool useCustomFlags;
        bool resetFiles;
        DWORD custom;
    };
    // Each option has a pair of bits, one for off and one for on: bits 0 and 1 for useCustomFlags,
    // bits 2 and 3 for resetFiles. Both off gives 1 + 4 = 5, both on gives 2 + 8 = 10. Loading
    // looks only at the "on" bits.
    for (const Case& c : {Case{false, false, 5}, Case{true, false, 6}, Case{false, true, 9}, Case{true, true, 10}}) {
        ConversionOptions options;
        options.useCustomFlags = c.useCustomFlags;
        options.resetFiles = c.resetFiles;
        SettingsStore::save(options);
        EXPECT_EQ(stored("Custom"), c.custom);
    }
}

TEST_F(SettingsStoreTest, SavedOptionsLoadBackAsTheyWere)
{
    ConversionOptions saved = unlikeDefaults();
    // Negative numbers are stored by their bit pattern, -4 as 0xFFFFFFFC and -1 as 0xFFFFFFFF, and
    // turn back into the same numbers on loading.
    saved.txOpt = static_cast<TextureSizeMode>(-4);
    saved.txWidth = -1;
    SettingsStore::save(saved);

    EXPECT_EQ(stored("PolyFlags"), 0x40u);
    EXPECT_EQ(stored("TxOpt"), 0xFFFFFFFCu);
    EXPECT_EQ(stored("TxWidth"), 0xFFFFFFFFu);
    EXPECT_EQ(stored("TxHeight"), 32u);
    ConversionOptions loaded;
    EXPECT_TRUE(SettingsStore::load(loaded));
    EXPECT_EQ(loaded, saved);
}

// The two values added later: each is off without its value, never decides
// the load, is saved as 0 or 1 and goes with the key.
TEST_F(SettingsStoreTest, LenientAndMapAreOffWithoutTheirValuesAndNeverDecideTheLoad)
{
    // The pointer to member lets one loop body run the same steps for either option.
    struct Later {
        const char* name;
        bool ConversionOptions::*option;
    };
    for (const Later later : {Later{"Lenient", &ConversionOptions::lenient}, Later{"Map", &ConversionOptions::map}}) {
        SCOPED_TRACE(later.name);
        // Options of an earlier version: five values, neither of these.
        storeAll(0, 5, 1, 256, 256);
        ConversionOptions options;
        // Set beforehand so that the comparison with the defaults shows the load switching it off,
        // not merely leaving it alone.
        options.*later.option = true;
        EXPECT_TRUE(SettingsStore::load(options));
        EXPECT_EQ(options, ConversionOptions{});
        EXPECT_EQ(stored(later.name), std::nullopt) << "a load writes no value it finds missing";

        // 7 and not 1, to show that a stored value other than 1 also switches the option on.
        store(later.name, 7);
        EXPECT_TRUE(SettingsStore::load(options));
        ConversionOptions expected;
        expected.*later.option = true;
        EXPECT_EQ(options, expected) << "the one value sets the one option";

        ConversionOptions saved;
        SettingsStore::save(saved);
        EXPECT_EQ(stored(later.name), 0u);
        saved.*later.option = true;
        SettingsStore::save(saved);
        EXPECT_EQ(stored(later.name), 1u);
        ConversionOptions loaded;
        EXPECT_TRUE(SettingsStore::load(loaded));
        EXPECT_EQ(loaded, saved);

        // Also clears the way for the next pass: save() has written both values by now, and
        // storeAll() would leave them in place, so the check that "Map" is missing would fail.
        SettingsStore::removeAll();
        EXPECT_FALSE(keyExists(PRODUCT_KEY));
    }
}

// Here the registry is the program's own folders: a removal that leaves no
// value in it takes them all, the maker's key and the lock file with them,
// and the toolkit's folder, so that nothing of the program stays. What
// others keep in the configuration folder stays as it is.
TEST_F(SettingsStoreTest, RemoveAllDeletesTheProductKeyAndLeavesNothingOfTheProgram)
{
    storeAll(1, 6, 2, 8, 8);
    // A subkey that bears the name of one of the values does not keep the product key alive,
    // unlike the subkey "Other" in a later test.
    HKEY stray = key("Software\\Orbisle\\Kestrane\\TxOpt", true);
    ASSERT_NE(stray, nullptr);
    RegCloseKey(stray);
    const fs::path history = registry_paths::toolkitFolder() / "QtProject.conf";
    fs::create_directories(history.parent_path());
    std::ofstream(history) << "[FileDialog]\n";
    // Same file name as the history above but directly in the configuration folder, so removal has
    // to go by place and not by name.
    const fs::path shared = home.folder() / "QtProject.conf";
    std::ofstream(shared) << "[FileDialog]\n";
    const std::vector<fs::path> others = {shared};

    SettingsStore::removeAll();
    EXPECT_FALSE(keyExists(PRODUCT_KEY));
    // Lists the whole top level of the folder. With a single expected entry, the unspecified order
    // of directory_iterator does not matter.
    EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(home.folder()), {}), others);

    // Nothing left to remove is no failure either.
    SettingsStore::removeAll();
    EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(home.folder()), {}), others);

    ConversionOptions options;
    // After a removal, loading behaves as on a first run: it returns false and creates the key
    // again with PolyFlags 0.
    EXPECT_FALSE(SettingsStore::load(options));
    EXPECT_EQ(stored("PolyFlags"), 0u);
}

// Uninstall on a system where the program never ran leaves no folder, and
// no lock file, behind.
TEST_F(SettingsStoreTest, RemoveAllOnAFirstRunMakesNothing)
{
    SettingsStore::removeAll();
    EXPECT_TRUE(fs::is_empty(home.folder()));
}

// A value that is not the program's keeps its key, the keys on the way to it
// and the registry's folder; so does a product key that keeps a subkey
// (below).
TEST_F(SettingsStoreTest, RemoveAllKeepsTheRegistryWhereAValueOfAnotherStays)
{
    storeAll(1, 6, 2, 8, 8);
    // Opened without creating, since storeAll() has already made this key on the way to the
    // product key.
    HKEY maker = key("Software\\Orbisle", false);
    ASSERT_NE(maker, nullptr);
    const std::array<BYTE, 4> bytes = {7, 0, 0, 0};
    EXPECT_EQ(RegSetValueExA(maker, "Other", 0, REG_DWORD, bytes.data(), 4), ERROR_SUCCESS);
    RegCloseKey(maker);

    SettingsStore::removeAll();
    EXPECT_FALSE(keyExists(PRODUCT_KEY));
    EXPECT_TRUE(fs::is_regular_file(home.localMachine() / "software" / "orbisle" / "=other"));
    EXPECT_TRUE(fs::is_directory(home.localMachine().parent_path()));
}

TEST_F(SettingsStoreTest, RemoveAllKeepsAProductKeyThatHoldsOtherSubkeys)
{
    storeAll(1, 6, 2, 8, 8);
    // The product key has to stay as the parent of this subkey, but the program's own values in it
    // still go, as the loop below checks.
    HKEY other = key("Software\\Orbisle\\Kestrane\\Other", true);
    ASSERT_NE(other, nullptr);
    RegCloseKey(other);

    SettingsStore::removeAll();
    EXPECT_TRUE(keyExists("Software\\Orbisle\\Kestrane\\Other"));
    for (const char* name : {"PolyFlags", "Custom", "TxOpt", "TxHeight", "TxWidth"}) {
        EXPECT_EQ(stored(name), std::nullopt) << name;
    }
}

TEST_F(SettingsStoreTest, ARootThatCannotBeWrittenLeavesDefaultsAndReportsNothing)
{
    fs::create_directories(home.localMachine().parent_path());
    // A plain file stands where the root key's folder would be, so no key below it can be opened
    // or created.
    std::ofstream(home.localMachine()) << "not a folder";

    // No step reaches the key, so none changes the status it started with:
    // the load says true, and every field is its default.
    ConversionOptions options = unlikeDefaults();
    EXPECT_TRUE(SettingsStore::load(options));
    EXPECT_EQ(options, ConversionOptions{});

    SettingsStore::save(unlikeDefaults());
    SettingsStore::removeAll();
    EXPECT_TRUE(fs::is_regular_file(home.localMachine()));
    // The 12 characters of "not a folder" are still there, so neither save() nor removeAll()
    // replaced or touched the file.
    EXPECT_EQ(fs::file_size(home.localMachine()), 12u);
}

TEST_F(SettingsStoreTest, ATornOrForeignValueFileKeepsItsDefault)
{
    storeAll(2, 6, 3, 300, 200);
    const fs::path widthFile = productFolder() / "=txwidth";
    ASSERT_TRUE(fs::is_regular_file(widthFile));

    // The explicit length 9 is needed because the text holds zero bytes, at the first of which a
    // plain literal would end. The second content lacks the opening "KRV1" altogether.
    for (const std::string& content : {std::string("KRV1\x04\0\0\0\x01", 9), std::string("512\n")}) {
        std::ofstream(widthFile, std::ios::binary | std::ios::trunc) << content;
        ConversionOptions options;
        // The unreadable width does not fail the load, because TxHeight is intact and decides the
        // result.
        EXPECT_TRUE(SettingsStore::load(options));
        EXPECT_EQ(options.txWidth, 256);
        EXPECT_EQ(options.txHeight, 200);
        EXPECT_EQ(options.txOpt, TxCustom);
    }
}

TEST_F(SettingsStoreTest, AValueOfAnotherTypeIsReadWhenItHoldsFourBytes)
{
    storeAll(2, 6, 3, 300, 200);
    // load() accepts these four bytes whatever their type, whereas stored() would report them as
    // missing.
    store("TxWidth", 640, REG_BINARY);
    ConversionOptions options;
    EXPECT_TRUE(SettingsStore::load(options));
    EXPECT_EQ(options.txWidth, 640);

    HKEY product = key(PRODUCT_KEY, false);
    ASSERT_NE(product, nullptr);
    // Were the first four bytes taken alone, they would read as 1 + 256 = 257. The expected 256
    // therefore shows that the long value is refused, not cut short.
    const std::array<BYTE, 8> wide = {1, 1, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(RegSetValueExA(product, "TxHeight", 0, REG_BINARY, wide.data(), 8), ERROR_SUCCESS);
    RegCloseKey(product);
    // `options` still holds the height 200 from the load before, so the default 256 below also
    // proves that the field is reset.
    EXPECT_FALSE(SettingsStore::load(options));
    EXPECT_EQ(options.txHeight, 256);
}

TEST_F(SettingsStoreTest, ALeftoverTemporaryFileOfAnInterruptedSaveIsIgnored)
{
    store("PolyFlags", 0);
    store("Custom", 5);
    store("TxOpt", 1);
    store("TxWidth", 256);
    // The name is that of the TxHeight file with "~" in front and a suffix behind, so it does not
    // count as the value, and the load fails as if TxHeight were missing.
    std::ofstream(productFolder() / "~=txheight.Q1w2E3", std::ios::binary) << std::string("KRV1\x04\0\0\0\x80\0", 10);

    ConversionOptions options;
    EXPECT_FALSE(SettingsStore::load(options));
    EXPECT_EQ(options.txHeight, 256);

    SettingsStore::save(options);
    EXPECT_EQ(stored("TxHeight"), 256u);
    EXPECT_TRUE(SettingsStore::load(options));
}

TEST(ConversionOptionsTest, QueriesTreatEveryUnknownModeLikeCustom)
{
    struct Case {
        std::int32_t txOpt;
        bool prompt;
        std::int32_t width;
        std::int32_t height;
    };
    // The stored 640 x 480 counts for TxCustom and for modes without a name, such as 7, 0 and -1.
    // TxAssume256 and TxPrompt both answer 256 x 256 in spite of it, and only TxPrompt asks for a
    // size.
    const Case cases[] = {
        {TxAssume256, false, 256, 256}, {TxPrompt, true, 256, 256}, {TxCustom, false, 640, 480},
        {7, false, 640, 480},           {0, false, 640, 480},       {-1, false, 640, 480},
    };
    for (const Case& c : cases) {
        ConversionOptions options;
        options.txOpt = static_cast<TextureSizeMode>(c.txOpt);
        options.txWidth = 640;
        options.txHeight = 480;
        EXPECT_EQ(options.promptForSize(), c.prompt) << c.txOpt;
        EXPECT_EQ(options.textureWidth(), c.width) << c.txOpt;
        EXPECT_EQ(options.textureHeight(), c.height) << c.txOpt;
    }
}

}  // namespace
