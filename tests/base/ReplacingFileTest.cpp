// The replacing of a file, each call to the host failed in turn: whatever
// call fails, the old file keeps its text and permissions and nothing is
// left beside it, unless the failure is the one step that is allowed to
// leave it overwritten (and says so).
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>

#include "core/base/FileAccess.h"
#include "core/base/ReplacingFile.h"
#include "core/base/ReplacingFileHost.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TextFiles.h"

namespace {

namespace fs = std::filesystem;

// Passes every call on to the system's host but the one numbered failAt
// (from 1), which fails with failure without being made. Calls that cannot
// fail in a way that matters are passed on uncounted. With refuseBeside,
// no file can be made beside the target, as in a folder without write
// permission.
class FailingHost final : public ReplacingFileHost {
public:
    int failAt = 0;
    int failure = EIO;
    bool refuseBeside = false;
    int calls = 0;
    std::string failed;  // the call that failed, if any

    bool look(const std::string& path, Found& found) override { return !fails("look") && real.look(path, found); }
    bool nameFits(const std::string& file) override { return !fails("nameFits") && real.nameFits(file); }
    std::string processTag() override { return real.processTag(); }
    int openStream(const std::string& path, bool waitForReader) override
    {
        return fails("openStream") ? -1 : real.openStream(path, waitForReader);
    }
    bool mayWrite(const std::string& file) override { return !fails("mayWrite") && real.mayWrite(file); }
    bool listFolder(const std::string& folder, std::vector<std::string>& names) override
    {
        return !fails("listFolder") && real.listFolder(folder, names);
    }
    void removeAbandoned(const std::string& path) noexcept override { real.removeAbandoned(path); }
    int createExclusively(const std::string& path, bool privately) override
    {
        if (refuseBeside) {
            errno = EACCES;
            return -1;
        }
        return fails("createExclusively") ? -1 : real.createExclusively(path, privately);
    }
    int keepHeld(int fd) noexcept override { return fails("keepHeld") ? -1 : real.keepHeld(fd); }
    bool giveOwner(int fd, const std::string& like) override { return !fails("giveOwner") && real.giveOwner(fd, like); }
    bool copyAttributes(int fd, const std::string& like) override
    {
        return !fails("copyAttributes") && real.copyAttributes(fd, like);
    }
    bool giveMode(int fd, const std::string& like) override { return !fails("giveMode") && real.giveMode(fd, like); }
    int openAnonymous() override { return fails("openAnonymous") ? -1 : real.openAnonymous(); }
    bool closeWritten(int fd, bool durably) override
    {
        if (fails("closeWritten")) {
            real.close(fd);
            errno = failure;
            return false;
        }
        return real.closeWritten(fd, durably);
    }
    bool close(int fd) noexcept override
    {
        const bool closed = real.close(fd);
        if (fails("close"))
            return false;
        return closed;
    }
    bool moveIntoPlace(const std::string& from, const std::string& to) override
    {
        return !fails("moveIntoPlace") && real.moveIntoPlace(from, to);
    }
    bool flushFolder(const std::string& folder) override { return !fails("flushFolder") && real.flushFolder(folder); }
    bool makeWritable(const std::string& file, bool& changed) override
    {
        changed = false;
        return !fails("makeWritable") && real.makeWritable(file, changed);
    }
    void makeReadOnly(const std::string& file) noexcept override { real.makeReadOnly(file); }
    int openInPlace(const std::string& file) override { return fails("openInPlace") ? -1 : real.openInPlace(file); }
    bool copyText(int from, int to, std::uint64_t& copied) override
    {
        copied = 0;
        return !fails("copyText") && real.copyText(from, to, copied);
    }
    bool cutTo(int fd, std::uint64_t length) override { return !fails("cutTo") && real.cutTo(fd, length); }
    void remove(const std::string& path) noexcept override { real.remove(path); }
    int guardAgainstInterrupts(const std::string& path, int fd) noexcept override
    {
        return fails("guardAgainstInterrupts") ? -1 : real.guardAgainstInterrupts(path, fd);
    }
    void release(int guard) noexcept override { real.release(guard); }

private:
    bool fails(const char* call)
    {
        if (++calls != failAt)
            return false;
        failed = call;
        errno = failure;
        return true;
    }

    ReplacingFileHost& real = systemReplacingFileHost();
};

const std::string OLD_TEXT = "the old text, longer than the new one\r\n";
const std::string NEW_TEXT = "the new text\r\n";

struct Case {
    const char* name;
    bool existing = true;
    bool secondName = false;    // the old file has another hard link: written in place
    bool readOnly = false;      // the old file has no write permission
    bool refuseBeside = false;  // no file can be made beside it: written in place
};

const Case CASES[] = {
    {"a new file", false},
    {"a file replaced by a rename", true},
    {"a read-only file replaced by a rename", true, false, true},
    {"a file with a second name, written in place", true, true},
    {"a read-only file with a second name", true, true, true},
    {"a file in a folder that takes no new file", true, false, false, true},
};

// Opens, writes the new text and commits through host, durably.
bool replace(ReplacingFile& file, const fs::path& path)
{
    if (!file.open(path.string(), PipeOpening::WaitForReader, true))
        return false;
    std::size_t written = 0;
    while (written < NEW_TEXT.size()) {
        const long long done =
            file_access::writeSome(file.descriptor(), NEW_TEXT.data() + written, NEW_TEXT.size() - written);
        if (done <= 0)
            return false;
        written += static_cast<std::size_t>(done);
    }
    return file.commit();
}

// The permissions of a file once a success has made it writable: on
// Windows the read-only attribute stands for every write permission.
fs::perms madeWritable(fs::perms perms)
{
#if defined(_WIN32)
    return perms | fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
#else
    return perms | fs::perms::owner_write;
#endif
}

std::set<std::string> namesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// The calls whose failure changes nothing of the outcome: the clean-up of
// earlier runs and the guard against interrupts are only helps.
bool mayBeIgnored(const std::string& call)
{
    return call == "listFolder" || call == "guardAgainstInterrupts" || call == "keepHeld";
}

// The calls whose failure a success gets round: an owner or an attribute
// that a new file cannot have sends the text over the old file in place,
// permission bits that cannot be set are a warning, and the text read back
// for that is whole before it is closed.
bool isGotRound(const std::string& call)
{
    return mayBeIgnored(call) || call == "giveOwner" || call == "copyAttributes" || call == "giveMode" ||
           call == "close";
}

TEST(ReplacingFile, EveryFailingHostCallLeavesTheOldFileAsItWasAndNothingBesideIt)
{
    for (const Case& c : CASES) {
        bool completed = false;
        for (int failAt = 1; !completed && failAt < 100; ++failAt) {
            testing_support::TemporaryFolder folder;
            const fs::path target = folder / "room.t3d";
            std::set<std::string> before;
            if (c.existing) {
                testing_support::writeBytes(target, OLD_TEXT);
                if (c.secondName)
                    fs::create_hard_link(target, folder / "other.t3d");
                if (c.readOnly)
                    fs::permissions(target, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                                    fs::perm_options::remove);
                before = namesIn(folder.path());
            }
            const fs::perms mode = c.existing ? fs::status(target).permissions() : fs::perms::none;

            FailingHost host;
            host.failAt = failAt;
            host.refuseBeside = c.refuseBeside;
            bool done = false;
            ReplacingFile::Step step = ReplacingFile::Step::None;
            int modeError = 0;
            {
                ReplacingFile file(host);
                done = replace(file, target);
                step = file.failedStep();
                modeError = file.modeError();
            }
            completed = host.failed.empty();
            SCOPED_TRACE(std::string(c.name) + ", failing " + (completed ? "nothing" : host.failed));

            const std::set<std::string> after = namesIn(folder.path());
            if (done) {
                EXPECT_TRUE(completed || isGotRound(host.failed)) << "a failure reported as success";
                EXPECT_EQ(testing_support::readBytes(target), NEW_TEXT);
                if (c.secondName) {
                    EXPECT_EQ(testing_support::readBytes(folder / "other.t3d"), NEW_TEXT);
                }
                EXPECT_EQ(after, c.existing ? before : std::set<std::string>{"room.t3d"});
                EXPECT_EQ(modeError, host.failed == "giveMode" ? EIO : 0) << "the mode's failure was not told";
                if (c.existing && host.failed != "giveMode") {
                    EXPECT_EQ(fs::status(target).permissions(), madeWritable(mode));
                }
                continue;
            }
            EXPECT_FALSE(completed) << "a failure without a failing call";
            EXPECT_FALSE(mayBeIgnored(host.failed)) << "a help's failure made the replacing fail";
            if (step == ReplacingFile::Step::Overwrite || step == ReplacingFile::Step::Flush) {
                // The old file has been written over, and the failure says so.
                EXPECT_EQ(after, c.existing ? before : std::set<std::string>{"room.t3d"});
                continue;
            }
            EXPECT_EQ(after, before) << "a file was left beside the old one";
            if (c.existing) {
                EXPECT_EQ(testing_support::readBytes(target), OLD_TEXT);
                EXPECT_EQ(fs::status(target).permissions(), mode);
            }
        }
        EXPECT_TRUE(completed) << c.name << ": no run without a failure";
    }
}

// The copy over the old file is the one step after which it is no longer
// what it was; it is told as its own step, not as a refusal.
TEST(ReplacingFile, AFailureAfterTheOldFileIsWrittenOverIsToldAsSuch)
{
    testing_support::TemporaryFolder folder;
    const fs::path target = folder / "room.t3d";
    testing_support::writeBytes(target, OLD_TEXT);
    fs::create_hard_link(target, folder / "other.t3d");
    for (int failAt = 1;; ++failAt) {
        FailingHost host;
        host.failAt = failAt;
        ReplacingFile file(host);
        ASSERT_LT(failAt, 100) << "cutTo was never called";
        if (replace(file, target) || host.failed != "cutTo")
            continue;
        EXPECT_EQ(file.failedStep(), ReplacingFile::Step::Overwrite);
        EXPECT_EQ(testing_support::readBytes(target).substr(0, NEW_TEXT.size()), NEW_TEXT);
        break;
    }
}

TEST(ReplacingFile, ANameTheFolderCannotHoldIsRefusedBeforeAnythingIsMade)
{
    testing_support::TemporaryFolder folder;
    ReplacingFile file;
    EXPECT_FALSE(file.open((folder / std::string(300, 'n')).string()));
    EXPECT_EQ(errno, ENAMETOOLONG);
    EXPECT_TRUE(namesIn(folder.path()).empty());
}

}  // namespace
