// The two other readers of files the user or the system hands in: the PCX
// header reader and the registry's value files. Neither reads further than
// its fixed size, whatever stands at the path.
#include <gtest/gtest.h>

#include "core/base/FileDescriptor.h"
#include "core/texture/PcxHeader.h"
#include "platform/registry/ValueFile.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TextFiles.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

TEST(OtherInputs, ThePcxReaderReadsOnlyTheHeaderOfWhateverItIsGiven)
{
    testing_support::TemporaryFolder folder;
    testing_support::writeBytes(folder / "notes", "a file, not a folder");
    std::string large(20'000'000, '\xFF');
    large[0] = 10;
    testing_support::writeBytes(folder / "large.pcx", large);
    struct Case {
        std::string path;
        PcxReadStatus expected;
    } const cases[] = {
        {folder.path().string(), PcxCannotOpen},
        {"", PcxCannotOpen},
        {(folder / "notes" / "wall.pcx").string(), PcxCannotOpen},
        {"/dev/zero", PcxNotPcx},  // endless: only 128 bytes are taken
        {(folder / "large.pcx").string(), PcxOk},
    };
    for (const Case& c : cases) {
        PcxImageSize size{-7, -7};
        EXPECT_EQ(readPcxImageSize(c.path, size), c.expected) << '"' << c.path << '"';
        if (c.expected != PcxOk) {
            EXPECT_EQ(size, (PcxImageSize{-7, -7})) << '"' << c.path << '"';
        }
    }
    PcxImageSize size;
    ASSERT_EQ(readPcxImageSize((folder / "large.pcx").string(), size), PcxOk);
    EXPECT_EQ(size, (PcxImageSize{1, 1}));  // 0xFFFF - 0xFFFF + 1
}

// Only a regular file is a value: a link, a folder or a FIFO (which would
// wait for a writer) reads as a missing value, and is not even opened.
TEST(OtherInputs, AValueFileIsReadNoFurtherThanTheLargestValueAndOnlyWhenItIsARegularFile)
{
    testing_support::TemporaryFolder folder;
    std::string huge = "KRV1";
    huge += std::string("\x03\0\0\0", 4);
    huge += std::string(10'000'000, 'x');
    testing_support::writeBytes(folder / "huge", huge);
    fs::create_symlink("/dev/zero", folder / "endless");
    fs::create_directory(folder / "folder");
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    struct Case {
        const char* name;
        value_file::ReadStatus expected;
    } const cases[] = {
        {"huge", value_file::ReadStatus::Unreadable}, {"endless", value_file::ReadStatus::Missing},
        {"folder", value_file::ReadStatus::Missing},  {"fifo", value_file::ReadStatus::Missing},
        {"missing", value_file::ReadStatus::Missing},
    };
    const FileDescriptor held(::open(folder.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ASSERT_GE(held.get(), 0);
    for (const Case& c : cases) {
        value_file::StoredValue value;
        EXPECT_EQ(value_file::read(held.get(), c.name, value), c.expected) << c.name;
        EXPECT_TRUE(value.data.empty()) << c.name;
    }
}

}  // namespace
