/*
 * Runs the registry calls against a temporary configuration home and checks both what they return
 * and what they leave on disk. The fixture wraps the calls with fixed arguments and turns a key
 * into its folder, so a test can store through a handle, inspect or damage the file behind it, and
 * query again. Later tests put links, FIFOs and folders where the store expects its own files, and
 * take RegistryLock from several holders at once. The last two work without the fixture, because
 * they change HOME and XDG_CONFIG_HOME and put HOME back at their end.
 */
#include "platform/registry/Registry.h"

#include "core/base/FileDescriptor.h"
#include "platform/registry/RegistryLock.h"
#include "platform/registry/RegistryPaths.h"
#include "tests/platform/TemporaryConfigHome.h"
#include "tests/support/FolderContent.h"
#include "tests/support/TextFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

// Closes a key handle at the end of a test, whatever the test's outcome.
struct ScopedKey {
    // Stays null until a call succeeds; the tests also check that a failed open or create leaves
    // it so, and the destructor then closes nothing.
    HKEY key = nullptr;
    ~ScopedKey()
    {
        if (key != nullptr) {
            RegCloseKey(key);
        }
    }
};

class RegistryTest : public ::testing::Test {
protected:
    // Pass an empty ScopedKey: a second success into the same object would overwrite the first
    // handle, which then is never closed.
    LONG create(const char* path, ScopedKey& key, DWORD* disposition = nullptr)
    {
        return RegCreateKeyExA(HKEY_LOCAL_MACHINE, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                               &key.key, disposition);
    }
    LONG open(const char* path, ScopedKey& key)
    {
        return RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_ALL_ACCESS, &key.key);
    }
    static LONG setDword(HKEY key, const char* name, DWORD value)
    {
        // Lowest byte first, whatever the byte order of the machine: 0x12345678 becomes 78 56 34
        // 12.
        const std::array<BYTE, 4> bytes = {BYTE(value), BYTE(value >> 8), BYTE(value >> 16), BYTE(value >> 24)};
        return RegSetValueExA(key, name, 0, REG_DWORD, bytes.data(), 4);
    }
    static LONG queryDword(HKEY key, const char* name, DWORD& value)
    {
        // Goes in as the room in the buffer, 4 bytes. The data lands in value in memory order, so
        // the number equals the one given to setDword on a little-endian machine.
        DWORD size = sizeof value;
        return RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
    }
    // Every regular file of a folder, temporary files included.
    static std::vector<fs::path> filesIn(const fs::path& folder)
    {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(folder)) {
            // This check follows links, so a link to a regular file counts too; subfolders are
            // neither listed nor searched. The order is the file system's own, which is why
            // callers pick an element only where a single file is expected.
            if (entry.is_regular_file()) {
                files.push_back(entry.path());
            }
        }
        return files;
    }
    static Bytes contentOf(const fs::path& file)
    {
        const std::string text = testing_support::readBytes(file);
        return Bytes(text.begin(), text.end());
    }
    // Goes past the registry calls, so a test can leave bytes that RegSetValueExA would refuse,
    // such as a dword of three bytes.
    static void overwrite(const fs::path& file, const Bytes& bytes)
    {
        testing_support::writeBytes(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    // Converts nothing: the caller spells the path as it lies on disk, with slashes and in lower
    // case, software/orbisle for the key Software\Orbisle.
    fs::path keyFolder(const char* lowerCasePath) const { return home.localMachine() / lowerCasePath; }

    // Outlives the locals of a test body, so each ScopedKey there closes its handle before this
    // goes.
    TemporaryConfigHome home;
};

// One create call makes all three levels. The same path in another case must then open that key
// and not make a second one, which the disposition tells apart.
TEST_F(RegistryTest, OpeningAMissingKeyFailsAndCreatingMakesTheKeysOnTheWay)
{
    ScopedKey missing;
    EXPECT_EQ(open("Software\\Orbisle\\Kestrane", missing), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(missing.key, nullptr);

    ScopedKey created;
    DWORD disposition = 0;
    ASSERT_EQ(create("Software\\Orbisle\\Kestrane", created, &disposition), ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);

    ScopedKey again;
    ASSERT_EQ(create("SOFTWARE\\orbisle\\KESTRANE", again, &disposition), ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    ScopedKey parent;
    EXPECT_EQ(open("software\\ORBISLE", parent), ERROR_SUCCESS);
}

TEST_F(RegistryTest, ValueNamesCompareWithoutRegardToCase)
{
    ScopedKey key;
    ASSERT_EQ(create("Software\\Orbisle\\Kestrane", key), ERROR_SUCCESS);
    ASSERT_EQ(setDword(key.key, "PolyFlags", 7), ERROR_SUCCESS);
    // Differs from the first write only in case, so it must replace it: a single file is left, and
    // it holds 9.
    ASSERT_EQ(setDword(key.key, "POLYFLAGS", 9), ERROR_SUCCESS);

    DWORD value = 0;
    ASSERT_EQ(queryDword(key.key, "polyflags", value), ERROR_SUCCESS);
    EXPECT_EQ(value, 9u);
    EXPECT_EQ(filesIn(keyFolder("software/orbisle/kestrane")).size(), 1u);
}

TEST_F(RegistryTest, QueryingAMissingValueFailsAndLeavesTheBufferAsItWas)
{
    ScopedKey key;
    ASSERT_EQ(create("Software\\Orbisle\\Kestrane", key), ERROR_SUCCESS);
    // Marks that a stray write to the value or the type would change. The size is not compared
    // afterwards.
    DWORD value = 0xDEADBEEF;
    DWORD type = 77;
    DWORD size = 4;
    EXPECT_EQ(RegQueryValueExA(key.key, "TxOpt", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(value, 0xDEADBEEFu);
    EXPECT_EQ(type, 77u);
}

TEST_F(RegistryTest, ATooSmallBufferReportsTheSizeAndStaysUntouched)
{
    ScopedKey key;
    ASSERT_EQ(create("Software\\Orbisle", key), ERROR_SUCCESS);
    const Bytes eight = {1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_EQ(RegSetValueExA(key.key, "Wide", 0, REG_BINARY, eight.data(), 8), ERROR_SUCCESS);

    std::array<BYTE, 4> buffer = {9, 9, 9, 9};
    // Goes in as the room there is, 4, and comes back as the room needed, 8, so a caller can try
    // again with a larger buffer. The nines show that no part of the data was copied.
    DWORD size = 4;
    EXPECT_EQ(RegQueryValueExA(key.key, "Wide", nullptr, nullptr, buffer.data(), &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 8u);
    EXPECT_EQ(buffer, (std::array<BYTE, 4>{9, 9, 9, 9}));
}

TEST_F(RegistryTest, ADwordIsStoredAsFourLittleEndianBytesAfterItsType)
{
    ScopedKey key;
    ASSERT_EQ(create("Software\\Orbisle\\Kestrane", key), ERROR_SUCCESS);
    ASSERT_EQ(setDword(key.key, "Custom", 0x12345678), ERROR_SUCCESS);

    const std::vector<fs::path> files = filesIn(keyFolder("software/orbisle/kestrane"));
    ASSERT_EQ(files.size(), 1u);
    // Four characters of signature, the type as four bytes with the lowest first (REG_DWORD is 4),
    // then the data: 12 bytes in all. Several tests below write this layout by hand and must
    // change along with it.
    const Bytes expected = {'K', 'R', 'V', '1', 4, 0, 0, 0, 0x78, 0x56, 0x34, 0x12};
    EXPECT_EQ(contentOf(files.front()), expected);
}

TEST_F(RegistryTest, ADwordOfAnyOtherLengthIsRefused)
{
    ScopedKey key;
    ASSERT_EQ(create("Software", key), ERROR_SUCCESS);
    const Bytes three = {1, 2, 3};
    // The refusal must come without a trace: not even an empty or temporary file may be left in
    // the key's folder.
    EXPECT_EQ(RegSetValueExA(key.key, "Short", 0, REG_DWORD, three.data(), 3), ERROR_INVALID_PARAMETER);
    EXPECT_TRUE(filesIn(keyFolder("software")).empty());
}

TEST_F(RegistryTest, DeletingAKeyWithSubkeysFails)
{
    ScopedKey leaf;
    ASSERT_EQ(create("Software\\Orbisle\\Kestrane", leaf), ERROR_SUCCESS);
    ASSERT_EQ(setDword(leaf.key, "TxOpt", 1), ERROR_SUCCESS);
    ScopedKey software;
    ASSERT_EQ(open("Software", software), ERROR_SUCCESS);

    // The order of the deletions matters: Orbisle is refused while Kestrane is below it, goes once
    // Kestrane has gone, and is missing the third time. Kestrane itself goes although it holds a
    // value and its handle is still open, so only subkeys stand in the way of a deletion.
    EXPECT_EQ(RegDeleteKeyA(software.key, "Orbisle"), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(fs::is_directory(keyFolder("software/orbisle/kestrane")));

    EXPECT_EQ(RegDeleteKeyA(software.key, "ORBISLE\\kestrane"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyA(software.key, "Orbisle"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyA(software.key, "Orbisle"), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(fs::exists(keyFolder("software/orbisle")));
}

TEST_F(RegistryTest, DeletingAValueRemovesOnlyThatValue)
{
    ScopedKey key;
    ASSERT_EQ(create("Software", key), ERROR_SUCCESS);
    ASSERT_EQ(setDword(key.key, "Keep", 1), ERROR_SUCCESS);
    ASSERT_EQ(setDword(key.key, "Drop", 2), ERROR_SUCCESS);

    // Finds the value by a name in another case; the second deletion then shows that it went and
    // was not just hidden under one spelling.
    EXPECT_EQ(RegDeleteValueA(key.key, "DROP"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueA(key.key, "Drop"), ERROR_FILE_NOT_FOUND);
    DWORD value = 0;
    EXPECT_EQ(queryDword(key.key, "Drop", value), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(queryDword(key.key, "Keep", value), ERROR_SUCCESS);
    EXPECT_EQ(value, 1u);
}

TEST_F(RegistryTest, AValueAndASubkeyOfOneNameLiveSideBySide)
{
    ScopedKey key;
    ASSERT_EQ(create("Software\\Orbisle\\Kestrane", key), ERROR_SUCCESS);
    ASSERT_EQ(setDword(key.key, "TxOpt", 3), ERROR_SUCCESS);
    ScopedKey subkey;
    // The value is a file and the subkey a folder in the same parent folder, so the two must be
    // spelled differently on disk. Deleting the key by this name must then leave the value
    // readable.
    ASSERT_EQ(create("Software\\Orbisle\\Kestrane\\TxOpt", subkey), ERROR_SUCCESS);

    DWORD value = 0;
    EXPECT_EQ(queryDword(key.key, "TxOpt", value), ERROR_SUCCESS);
    EXPECT_EQ(value, 3u);
    EXPECT_EQ(RegDeleteKeyA(key.key, "TxOpt"), ERROR_SUCCESS);
    EXPECT_EQ(queryDword(key.key, "TxOpt", value), ERROR_SUCCESS);
}

TEST_F(RegistryTest, NamesThatCouldLeaveTheRootAreRefused)
{
    // Steps upward, slashes, a control character, and the empty names that a doubled, leading or
    // trailing backslash makes. Opening must answer ERROR_INVALID_PARAMETER too, although none of
    // these keys exists: a bad name is not the same as a missing key.
    const char* badKeys[] = {"..",         "Software\\..", "Software\\..\\..\\..",
                             "a/b",        "/etc",         "Software\\\\Orbisle",
                             "\\Software", "Software\\",   "tab\there",
                             "."};
    for (const char* path : badKeys) {
        ScopedKey key;
        EXPECT_EQ(create(path, key), ERROR_INVALID_PARAMETER) << path;
        EXPECT_EQ(open(path, key), ERROR_INVALID_PARAMETER) << path;
        EXPECT_EQ(key.key, nullptr) << path;
    }

    ScopedKey key;
    ASSERT_EQ(create("Software", key), ERROR_SUCCESS);
    // Setting, querying and deleting must agree on what a bad name is. Dots are refused only as
    // one or two alone: the next test stores a value named with three.
    const char* badValues[] = {"..", ".", "../../escape", "a/b", "a\\b", "line\nbreak"};
    for (const char* name : badValues) {
        EXPECT_EQ(setDword(key.key, name, 1), ERROR_INVALID_PARAMETER) << name;
        DWORD value = 0;
        EXPECT_EQ(queryDword(key.key, name, value), ERROR_INVALID_PARAMETER) << name;
        EXPECT_EQ(RegDeleteValueA(key.key, name), ERROR_INVALID_PARAMETER) << name;
    }
    EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, ".."), ERROR_INVALID_PARAMETER);
    // An empty path names no subkey, only the root key itself, which must not be deletable this
    // way.
    EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, ""), ERROR_INVALID_PARAMETER);

    // Nothing but the one key was made anywhere under the temporary home.
    std::vector<fs::path> everything;
    for (const auto& entry : fs::recursive_directory_iterator(home.folder())) {
        everything.push_back(fs::relative(entry.path(), home.folder()));
    }
    // Written in sorted order, since the iterator gives the entries in no set order and the found
    // list is sorted before the comparison. No lock file is in it, so the calls above must not
    // make one either.
    const std::vector<fs::path> expected = {"kestrane", "kestrane/registry", "kestrane/registry/HKEY_LOCAL_MACHINE",
                                            "kestrane/registry/HKEY_LOCAL_MACHINE/software"};
    std::sort(everything.begin(), everything.end());
    EXPECT_EQ(everything, expected);
}

TEST_F(RegistryTest, NamesWithOtherCharactersKeepApartAndRoundTrip)
{
    ScopedKey key;
    ASSERT_EQ(create("Soft ware\\50% off=~x.y", key), ERROR_SUCCESS);
    // The empty name is a value of its own. %41 stands beside A because an escape that left the
    // percent sign alone could give both the same file, and ~a because a tilde also begins the
    // names of temporary files. The last name holds two bytes outside ASCII.
    const char* names[] = {"", "...", "%41", "A", "=a", "~a", "caf\xC3\xA9"};
    // All are stored before the first is read, each with its own number from 100 to 106. Two names
    // that shared a file would show as the later number under the earlier name.
    for (DWORD i = 0; i < std::size(names); ++i) {
        ASSERT_EQ(setDword(key.key, names[i], i + 100), ERROR_SUCCESS) << names[i];
    }
    for (DWORD i = 0; i < std::size(names); ++i) {
        DWORD value = 0;
        ASSERT_EQ(queryDword(key.key, names[i], value), ERROR_SUCCESS) << names[i];
        EXPECT_EQ(value, i + 100) << names[i];
    }
}

// Each file is what a crash, another program or a careless hand could leave.
TEST_F(RegistryTest, AnUnreadableValueFileIsAFailedQueryThatLeavesTheBuffer)
{
    // Eight bytes of header and 4097 of data, 4105 in all. The type is REG_BINARY, so it is not
    // the length rule for dwords that makes this file unreadable.
    Bytes farTooLong = {'K', 'R', 'V', '1', REG_BINARY, 0, 0, 0};
    farTooLong.resize(8 + 4097, 0xAB);
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"empty", {}},
        {"torn header", {'K', 'R', 'V'}},
        {"type missing", {'K', 'R', 'V', '1', 4, 0}},
        {"foreign text", {'2', '5', '6', '\n', 0, 0, 0, 0, 0, 0, 0, 0}},
        {"dword torn", {'K', 'R', 'V', '1', 4, 0, 0, 0, 1, 2, 3}},
        {"dword too long", {'K', 'R', 'V', '1', 4, 0, 0, 0, 1, 2, 3, 4, 5}},
        {"far too long", farTooLong},
    };
    ScopedKey key;
    ASSERT_EQ(create("Software", key), ERROR_SUCCESS);
    // Stored properly once, so that the file exists and its path can be read from the folder; each
    // case then replaces its bytes while the key stays open.
    ASSERT_EQ(setDword(key.key, "Value", 1), ERROR_SUCCESS);
    const fs::path file = filesIn(keyFolder("software")).at(0);

    for (const auto& [what, bytes] : cases) {
        overwrite(file, bytes);
        DWORD value = 0x0BADCAFE;
        DWORD size = 4;
        // A damaged file is told apart from a missing value, which gives ERROR_FILE_NOT_FOUND. The
        // file that is far too long also ends here and not in ERROR_MORE_DATA, although its data
        // would not fit the four bytes.
        EXPECT_EQ(RegQueryValueExA(key.key, "Value", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
                  ERROR_INVALID_DATA)
            << what;
        EXPECT_EQ(value, 0x0BADCAFEu) << what;
    }
}

TEST_F(RegistryTest, ALeftoverTemporaryFileIsIgnored)
{
    ScopedKey key;
    ASSERT_EQ(create("Software\\Orbisle\\Kestrane", key), ERROR_SUCCESS);
    ASSERT_EQ(setDword(key.key, "TxWidth", 512), ERROR_SUCCESS);
    const fs::path folder = keyFolder("software/orbisle/kestrane");
    const fs::path value = filesIn(folder).at(0);

    // What an interrupted save leaves: a temporary beside the value, with a
    // torn new value in it.
    const fs::path temporary = folder / ("~" + value.filename().string() + ".a1B2c3");
    // Cut inside the type field: a query that picked this file would fail with ERROR_INVALID_DATA
    // instead of giving the stored 512.
    overwrite(temporary, {'K', 'R', 'V', '1', 4, 0});
    DWORD width = 0;
    ASSERT_EQ(queryDword(key.key, "TxWidth", width), ERROR_SUCCESS);
    EXPECT_EQ(width, 512u);

    // One for a value that never made it is not a value either.
    overwrite(folder / ("~" + value.filename().string() + "x.Zz9Yy8"), {'K', 'R', 'V', '1', 4, 0, 0, 0, 1, 0, 0, 0});
    // The second leftover is complete and would read as 1, so its name alone must keep it from
    // being taken for a value. The 5 shows that nothing was copied.
    DWORD other = 5;
    EXPECT_EQ(queryDword(key.key, "TxWidthx", other), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(other, 5u);

    // It is not a subkey: the key can still be deleted.
    ScopedKey parent;
    ASSERT_EQ(open("Software\\Orbisle", parent), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyA(parent.key, "Kestrane"), ERROR_SUCCESS);
}

TEST_F(RegistryTest, ASaveLeavesNoTemporaryFileBehind)
{
    ScopedKey key;
    ASSERT_EQ(create("Software", key), ERROR_SUCCESS);
    // The later rounds replace an existing file, the first makes a new one; neither way may leave
    // a second file, and filesIn would count a temporary one.
    for (DWORD i = 0; i < 3; ++i) {
        ASSERT_EQ(setDword(key.key, "Again", i), ERROR_SUCCESS);
    }
    EXPECT_EQ(filesIn(keyFolder("software")).size(), 1u);
}

TEST_F(RegistryTest, ARootThatCannotHoldFoldersMakesCreationFail)
{
    // Everything above the root key is a real folder, and a plain file stands where
    // HKEY_LOCAL_MACHINE belongs. Creating cannot pass it and is denied, opening just finds no
    // key, and neither may replace the file to make room.
    fs::create_directories(home.folder() / "kestrane" / "registry");
    overwrite(home.localMachine(), {'x'});

    ScopedKey key;
    EXPECT_EQ(create("Software\\Orbisle\\Kestrane", key), ERROR_ACCESS_DENIED);
    EXPECT_EQ(open("Software\\Orbisle\\Kestrane", key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key.key, nullptr);
    EXPECT_EQ(contentOf(home.localMachine()), Bytes{'x'});
}

TEST_F(RegistryTest, AKeyDeletedWhileOpenTakesNoMoreValues)
{
    ScopedKey key;
    ASSERT_EQ(create("Software\\Orbisle\\Kestrane", key), ERROR_SUCCESS);
    ASSERT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\Orbisle\\Kestrane"), ERROR_SUCCESS);

    // The handle outlives its folder. A save through it must report the key as missing and must
    // not make the folder again, or a deleted key would come back with one value in it.
    EXPECT_EQ(setDword(key.key, "TxOpt", 1), ERROR_FILE_NOT_FOUND);
    DWORD value = 0;
    EXPECT_EQ(queryDword(key.key, "TxOpt", value), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(fs::exists(keyFolder("software/orbisle/kestrane")));
}

// What another program or a careless hand can put where a value file
// belongs. None of it is a value and none of it is opened (a FIFO would wait
// for a writer for ever); a save puts a value file in its place and leaves
// what a link pointed to as it was.
TEST_F(RegistryTest, AValueThatIsNotARegularFileIsMissingAndASaveReplacesIt)
{
    // Lies outside the registry, so the checks at the end can tell whether a query, a save or a
    // deletion went through one of the links.
    const testing_support::TemporaryFolder elsewhere;
    const Bytes storedElsewhere = {'K', 'R', 'V', '1', 4, 0, 0, 0, 7, 0, 0, 0};
    overwrite(elsewhere / "value", storedElsewhere);
    ASSERT_EQ(::mkfifo((elsewhere / "fifo").c_str(), 0600), 0);
    const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> cases = {
        {"a FIFO", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
        {"a folder", [](const fs::path& file) { fs::create_directory(file); }},
        {"a link to a value file", [&](const fs::path& file) { fs::create_symlink(elsewhere / "value", file); }},
        {"a link to a FIFO", [&](const fs::path& file) { fs::create_symlink(elsewhere / "fifo", file); }},
        {"a link to an endless device", [](const fs::path& file) { fs::create_symlink("/dev/zero", file); }},
        {"a link to nothing", [&](const fs::path& file) { fs::create_symlink(elsewhere / "missing", file); }},
    };
    ScopedKey key;
    ASSERT_EQ(create("Software", key), ERROR_SUCCESS);
    // The path has to come from valueFileName, since the odd entry must be in place before the
    // first save and there is no stored file yet to find it by.
    const fs::path file = keyFolder("software") / *registry_paths::valueFileName("Value");
    for (const auto& [what, make] : cases) {
        make(file);
        DWORD value = 0x0BADCAFE;
        EXPECT_EQ(queryDword(key.key, "Value", value), ERROR_FILE_NOT_FOUND) << what;
        EXPECT_EQ(value, 0x0BADCAFEu) << what;
        // Deletion calls it missing as well and must leave it where it is, because the save below
        // is to meet the same entry.
        EXPECT_EQ(RegDeleteValueA(key.key, "Value"), ERROR_FILE_NOT_FOUND) << what;

        // Asks about the entry itself and not about a link's target. A folder is the one case in
        // which the save fails, since a file cannot be renamed over a folder; the others are
        // replaced by a regular file.
        const bool isFolder = fs::is_directory(fs::symlink_status(file));
        EXPECT_EQ(setDword(key.key, "Value", 9), isFolder ? ERROR_CANTWRITE : ERROR_SUCCESS) << what;
        if (!isFolder) {
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file))) << what;
            EXPECT_EQ(queryDword(key.key, "Value", value), ERROR_SUCCESS) << what;
            EXPECT_EQ(value, 9u) << what;
        }
        // Clears the place for the next case, be it the new value file or the folder, which is
        // still empty.
        fs::remove(file);
    }
    EXPECT_EQ(contentOf(elsewhere / "value"), storedElsewhere);
    EXPECT_TRUE(fs::is_fifo(elsewhere / "fifo"));
    // A save that wrote through the link to nothing would have made this file.
    EXPECT_FALSE(fs::exists(elsewhere / "missing"));
}

// A key folder reached through a link is someone else's folder, wherever
// the link stands on the way: it is neither opened nor made, and nothing is
// written into it.
TEST_F(RegistryTest, AKeyReachedThroughALinkIsNeitherOpenedNorCreated)
{
    // One link for each round, from the program's own folder down to the key itself, so a check of
    // the last folder alone would not be enough.
    const char* linkedFolders[] = {
        "kestrane",
        "kestrane/registry",
        "kestrane/registry/HKEY_LOCAL_MACHINE",
        "kestrane/registry/HKEY_LOCAL_MACHINE/software",
        "kestrane/registry/HKEY_LOCAL_MACHINE/software/orbisle/kestrane",
    };
    for (const char* linked : linkedFolders) {
        const testing_support::TemporaryFolder elsewhere;
        overwrite(elsewhere / "kept", {'x'});
        const auto before = testing_support::folderContent(elsewhere);
        fs::remove_all(home.folder() / "kestrane");
        // Makes real folders down to the link's parent, so the link is the first thing out of
        // place on the way to the key.
        fs::create_directories((home.folder() / linked).parent_path());
        fs::create_symlink(elsewhere.path(), home.folder() / linked);

        ScopedKey opened;
        // Only for the last link could following it make this call succeed, since the target holds
        // no folders of those names. For the four higher ones, the create call and the comparison
        // of the target show whether a link was followed.
        EXPECT_EQ(open("Software\\Orbisle\\Kestrane", opened), ERROR_FILE_NOT_FOUND) << linked;
        ScopedKey created;
        EXPECT_EQ(create("Software\\Orbisle\\Kestrane", created), ERROR_ACCESS_DENIED) << linked;
        EXPECT_EQ(created.key, nullptr) << linked;
        EXPECT_EQ(testing_support::folderContent(elsewhere), before) << linked;
    }
}

// Deleting a key removes what is in its folder by name: a link there goes as
// a link, and what it points to stays as it was. A link that stands for the
// key itself goes the same way.
TEST_F(RegistryTest, DeletingAKeyRemovesTheLinksInItAsLinks)
{
    const testing_support::TemporaryFolder elsewhere;
    overwrite(elsewhere / "file", {'K', 'R', 'V', '1', 4, 0, 0, 0, 1, 0, 0, 0});
    // A folder with content, so that a deletion that went down through the link would show in the
    // comparison even if it stopped at the first level.
    fs::create_directory(elsewhere / "subkey");
    overwrite(elsewhere / "subkey" / "file", {'y'});
    const auto before = testing_support::folderContent(elsewhere);

    ScopedKey key;
    ASSERT_EQ(create("Software\\Orbisle\\Kestrane", key), ERROR_SUCCESS);
    ASSERT_EQ(setDword(key.key, "TxOpt", 1), ERROR_SUCCESS);
    const fs::path folder = keyFolder("software/orbisle/kestrane");
    // A link to a folder must not count as a subkey, or the deletion would be refused with
    // ERROR_ACCESS_DENIED. The link and the FIFO below stand where value files belong and must not
    // hold it up either.
    fs::create_symlink(elsewhere.path(), folder / "linked");
    fs::create_symlink(elsewhere / "file", folder / *registry_paths::valueFileName("TxWidth"));
    ASSERT_EQ(::mkfifo((folder / *registry_paths::valueFileName("TxHeight")).c_str(), 0600), 0);

    EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\Orbisle\\Kestrane"), ERROR_SUCCESS);
    // Asks about the name itself: without symlink_status, a link left behind with its target gone
    // would also look like nothing.
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder)));
    EXPECT_EQ(testing_support::folderContent(elsewhere), before);

    // Now the link is the key. Opening such a key fails, yet deleting it must work, or an
    // uninstall could not clear it away.
    fs::create_symlink(elsewhere.path(), folder);
    EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\Orbisle\\Kestrane"), ERROR_SUCCESS);
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder)));
    EXPECT_EQ(testing_support::folderContent(elsewhere), before);
}

// Whether the lock file can be locked through an open of its own, as
// another process would.
bool othersCanLock(const fs::path& lockFile)
{
    // A flock belongs to the open file and not to the process, so a second open is kept out even
    // within one program. LOCK_NB makes it answer at once instead of waiting. Without O_CREAT the
    // file is not made here, so a missing lock file answers false as well.
    const FileDescriptor other(::open(lockFile.c_str(), O_RDWR | O_CLOEXEC));
    return other.get() >= 0 && ::flock(other.get(), LOCK_EX | LOCK_NB) == 0;
}

TEST_F(RegistryTest, TheLockKeepsEveryOtherHolderOutUntilItGoes)
{
    const fs::path lockFile = home.folder() / "kestrane" / "registry" / registry_paths::LOCK_FILE;
    {
        // The inner scope lets the lock go before the second check. That check also shows that the
        // file outlives its holder, since othersCanLock is false for a missing file.
        const RegistryLock lock(RegistryLock::Folders::Create);
        ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(lockFile)));
        EXPECT_FALSE(othersCanLock(lockFile));
    }
    EXPECT_TRUE(othersCanLock(lockFile));
}

// An uninstall removes the lock file while it holds it. Whoever waited on
// that file then holds one that nobody else opens, and takes the new lock
// file instead, so that no two holders overlap: a third holder taken at once
// never finds the waiter inside.
TEST_F(RegistryTest, AWaiterOnALockFileThatAnUninstallRemovedTakesTheNewOne)
{
    using namespace std::chrono_literals;
    // In an optional, so that the lock can be let go at a chosen moment, after the folders were
    // removed under it, and not at the end of the test.
    std::optional<RegistryLock> uninstall(std::in_place, RegistryLock::Folders::Create);
    std::atomic<bool> waiterHolds{false};
    std::thread waiter([&] {
        const RegistryLock lock(RegistryLock::Folders::Create);
        waiterHolds = true;
        // Longer than the 50 ms after which the third holder looks. A waiter content with the
        // removed file would still be inside then, and the flag would show it. The flag is cleared
        // before the lock goes, so an orderly handover never reads as an overlap.
        std::this_thread::sleep_for(200ms);
        waiterHolds = false;
    });
    std::this_thread::sleep_for(100ms);  // the waiter has opened the lock file and waits
    uninstall->removeProgramFolders();
    // The folder is gone while uninstall still holds its lock: an open file keeps its lock after
    // its name was removed.
    EXPECT_FALSE(fs::exists(home.folder() / "kestrane"));
    uninstall.reset();
    bool overlapped = false;
    {
        // Whichever of the two gets the new lock file first, the other has to wait: either the
        // waiter has finished before this line returns, or it cannot enter until the scope ends.
        const RegistryLock third(RegistryLock::Folders::Create);
        std::this_thread::sleep_for(50ms);
        overlapped = waiterHolds;
    }
    // The thread must be joined before it is destroyed, or the program ends; the checks before
    // this line are therefore EXPECT and not ASSERT, which would return early.
    waiter.join();
    EXPECT_FALSE(overlapped);
}

// Removing the program's folders takes nothing while a value stays
// anywhere in the registry; once it went, the program's folder goes whole.
TEST_F(RegistryTest, TheProgramsFoldersStayWhileAValueStays)
{
    ScopedKey key;
    ASSERT_EQ(create("Software\\Orbisle\\Deep\\Down", key), ERROR_SUCCESS);
    ASSERT_EQ(setDword(key.key, "Other", 1), ERROR_SUCCESS);
    // The lock is a temporary object: taken, used and let go within this one statement, so the
    // next one can take it again.
    RegistryLock(RegistryLock::Folders::Create).removeProgramFolders();
    const fs::path value = keyFolder("software/orbisle/deep/down") / *registry_paths::valueFileName("Other");
    EXPECT_TRUE(fs::is_regular_file(value));

    // Only the value is deleted; the keys stay, and one is still open. Keys without values do not
    // keep the folders, so the next removal takes everything.
    ASSERT_EQ(RegDeleteValueA(key.key, "Other"), ERROR_SUCCESS);
    RegistryLock(RegistryLock::Folders::Create).removeProgramFolders();
    EXPECT_TRUE(fs::is_empty(home.folder()));
}

// The lock file is opened like a value file: what is not a regular file is
// not the lock, and is neither waited on nor written through.
TEST_F(RegistryTest, ALockFileThatIsNotARegularFileIsLeftAsItIs)
{
    const testing_support::TemporaryFolder elsewhere;
    overwrite(elsewhere / "file", {'z'});
    const fs::path lockFile = home.folder() / "kestrane" / "registry" / registry_paths::LOCK_FILE;
    // The folders are made by hand, so that the odd entry is there before the first lock is taken.
    fs::create_directories(lockFile.parent_path());
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(lockFile.c_str(), 0600), 0); }},
        {"a link to a file", [&] { fs::create_symlink(elsewhere / "file", lockFile); }},
        {"a link to nothing", [&] { fs::create_symlink(elsewhere / "missing", lockFile); }},
    };
    // Taken once for all the cases, since none may change the target. Opening the link to nothing
    // with leave to create would add a file named missing here.
    const auto before = testing_support::folderContent(elsewhere);
    for (const auto& [what, make] : cases) {
        make();
        // The type of the entry itself, not of a link's target, so a link replaced by a regular
        // lock file would be noticed.
        const auto status = fs::symlink_status(lockFile).type();
        {
            const RegistryLock lock(RegistryLock::Folders::Create);
        }
        EXPECT_EQ(fs::symlink_status(lockFile).type(), status) << what;
        EXPECT_EQ(testing_support::folderContent(elsewhere), before) << what;
        fs::remove(lockFile);
    }
}

TEST(RegistryRootTest, WithoutAnyConfigurationFolderEveryCallFails)
{
    TemporaryConfigHome home;
    const char* savedHome = std::getenv("HOME");
    // Copied before the variable changes, since the text getenv points to may not survive that.
    // Afterwards savedHome is only compared with null, to tell an unset HOME from an empty one.
    const std::string saved = savedHome != nullptr ? savedHome : "";
    ::unsetenv("HOME");
    ::unsetenv("XDG_CONFIG_HOME");
    ScopedKey key;
    EXPECT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                              nullptr, &key.key, nullptr),
              ERROR_INVALID_HANDLE);
    EXPECT_EQ(key.key, nullptr);
    // With no root to look in, the answer is ERROR_INVALID_HANDLE, not the ERROR_FILE_NOT_FOUND of
    // a missing key.
    EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "Software"), ERROR_INVALID_HANDLE);
    if (savedHome != nullptr) {
        ::setenv("HOME", saved.c_str(), 1);
    }
}

TEST(RegistryRootTest, FollowsXdgConfigHomeAndFallsBackToHome)
{
    TemporaryConfigHome home;
    const char* savedHome = std::getenv("HOME");
    const std::string saved = savedHome != nullptr ? savedHome : "";
    ::setenv("HOME", home.folder().c_str(), 1);
    // Both count as if the variable were not set, as the XDG rules ask for absolute paths, so both
    // rounds end in .config below HOME. The second finds the key the first one made, which is a
    // success for a create call too.
    for (const char* xdg : {"", "relative/path"}) {
        ::setenv("XDG_CONFIG_HOME", xdg, 1);
        ScopedKey key;
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                  nullptr, &key.key, nullptr),
                  ERROR_SUCCESS);
        EXPECT_TRUE(fs::is_directory(home.folder() / ".config/kestrane/registry/HKEY_LOCAL_MACHINE/software")) << xdg;
    }
    // Looks in the working directory, where a relative path used as it stands would have made its
    // folders.
    EXPECT_FALSE(fs::exists("relative"));
    if (savedHome != nullptr) {
        ::setenv("HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("HOME");
    }
}

}  // namespace
