// The program converting over an existing T3D file that a rename would not
// keep as it was: a folder the user cannot write, other hard links, an
// owner the user cannot give a new file, a sticky folder, a read-only file,
// extended attributes and access lists, a file-size limit. Each case runs a
// conversion that fails at writing and one that succeeds, as root or as
// another user; after each, the old file's text, mode, owner, links and
// attributes are compared, and nothing may be left beside it or in the
// temporary folder.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <iostream>
#include <map>
#include <set>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "bench/SceneGenerator.h"
#include "tests/hostile/ChildProcess.h"
#include "tests/hostile/TriangleScene.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TextFiles.h"

namespace {

namespace fs = std::filesystem;
using testing_support::readBytes;

constexpr uid_t DAEMON = 1;  // uid and gid 1 on Debian
constexpr uid_t NOBODY = 65534;
constexpr gid_t NOGROUP = 65534;

// Everything of a file that a conversion must keep, or change only by
// succeeding.
struct FileState {
    std::string bytes;
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
    nlink_t links = 0;
    ino_t inode = 0;
    std::map<std::string, std::string> attributes;

    bool operator==(const FileState&) const = default;
};

std::map<std::string, std::string> attributesOf(const fs::path& file)
{
    std::map<std::string, std::string> found;
    std::string names(4096, '\0');
    const ssize_t size = ::listxattr(file.c_str(), names.data(), names.size());
    for (std::size_t at = 0; size > 0 && at < static_cast<std::size_t>(size); at += found.rbegin()->first.size() + 1) {
        const std::string name(names.c_str() + at);
        std::string value(4096, '\0');
        const ssize_t length = ::getxattr(file.c_str(), name.c_str(), value.data(), value.size());
        value.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
        found[name] = value;
    }
    return found;
}

FileState stateOf(const fs::path& file)
{
    struct stat info {};
    FileState state;
    if (::stat(file.c_str(), &info) != 0)
        return state;
    state.bytes = readBytes(file);
    state.mode = info.st_mode & 07777;
    state.owner = info.st_uid;
    state.group = info.st_gid;
    state.links = info.st_nlink;
    state.inode = info.st_ino;
    state.attributes = attributesOf(file);
    return state;
}

std::set<std::string> namesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// An access list giving the user nobody read and write, as
// setfacl -m u:nobody:rw sets it, in the kernel's form of the attribute.
std::string accessListForNobody()
{
    std::string value;
    const auto append = [&](std::uint32_t number, int bytes) {
        for (int i = 0; i < bytes; ++i)
            value.push_back(static_cast<char>((number >> (8 * i)) & 0xff));
    };
    append(2, 4);  // version
    const struct {
        std::uint16_t tag, permissions;
        std::uint32_t id;
    } entries[] = {
        {0x01, 6, 0xffffffff}, {0x02, 6, NOBODY}, {0x04, 4, 0xffffffff}, {0x10, 6, 0xffffffff}, {0x20, 4, 0xffffffff}};
    for (const auto& entry : entries) {
        append(entry.tag, 2);
        append(entry.permissions, 2);
        append(entry.id, 4);
    }
    return value;
}

struct ProgramRun {
    int exitStatus = 0;
    std::string errors;  // what the program wrote on standard error
};

class ReplacedFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        Hostile::TriangleScene scene;
        testing_support::writeBytes(folder / "good.ase", scene.text());
        std::string failing = scene.text();
        failing.replace(failing.find("*MATERIAL_REF 0"), 15, "*MATERIAL_REF 7");
        testing_support::writeBytes(folder / "fails.ase", failing);
        Bench::SceneRecipe recipe;
        recipe.targetBytes = 1 << 20;
        testing_support::writeBytes(folder / "large.ase", Bench::generateSceneText(recipe));
        fs::create_directory(folder / "tmp");
        fs::create_directory(folder / "d");
        fs::permissions(folder.path(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
        fs::permissions(folder / "tmp", fs::perms::all | fs::perms::sticky_bit);
        ASSERT_EQ(Hostile::runProgram(folder.path(), {"good.ase", "good.t3d"}), 0);
        ASSERT_EQ(Hostile::runProgram(folder.path(), {"large.ase", "large.t3d"}), 0);
        goodText = readBytes(folder / "good.t3d");
        largeText = readBytes(folder / "large.t3d");
    }

    // Runs the program in d as the user, with the temporary folder tmp and,
    // when given, a limit on the size of the files it writes.
    ProgramRun runAs(uid_t user, gid_t group, const std::vector<std::string>& arguments,
                     std::size_t sizeLimit = 0) const
    {
        const fs::path errors = folder / "errors.txt";
        std::vector<std::string> storage;
        const std::vector<char*> argv = Hostile::programArgv(storage, arguments);
        const std::string tmp = (folder / "tmp").string();
        const std::string work = (folder / "d").string();
        ProgramRun run;
        run.exitStatus = Hostile::runInChild([&] {
            const int out = ::open("/dev/null", O_WRONLY);
            const int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0 || ::chdir(work.c_str()) != 0)
                return 127;
            if (user != ::geteuid() && (::setgroups(0, nullptr) != 0 || ::setgid(group) != 0 || ::setuid(user) != 0))
                return 126;
            if (sizeLimit != 0)
                Hostile::limitFileSize(sizeLimit);
            ::setenv("TMPDIR", tmp.c_str(), 1);
            ::setenv("XDG_CONFIG_HOME", tmp.c_str(), 1);
            ::execv(argv[0], argv.data());
            return 127;
        });
        run.errors = readBytes(errors);
        return run;
    }

    testing_support::TemporaryFolder folder;
    std::string goodText;
    std::string largeText;
};

struct Case {
    const char* name;
    uid_t user;
    gid_t group;
    mode_t folderMode;  // of d
    uid_t fileOwner;
    gid_t fileGroup;
    mode_t fileMode;
    bool secondLink = false;  // another hard link in d
    bool attributes = false;  // a user attribute and an access list
    const char* input = "good.ase";
    std::size_t sizeLimit = 0;
};

const Case CASES[] = {
    // The file is the user's, the folder is not.
    {"a folder the user cannot write", NOBODY, NOGROUP, 0755, NOBODY, 0, 0644},
    {"a folder the user cannot write, a file-size limit", NOBODY, NOGROUP, 0755, NOBODY, 0, 0644, false, false,
     "large.ase", 51200},
    {"a file of another user and group in an open folder", DAEMON, DAEMON, 0777, NOBODY, NOGROUP, 0666},
    {"a file of another user in a sticky folder", DAEMON, DAEMON, 01777, NOBODY, NOGROUP, 0666},
    {"a file with another hard link", 0, 0, 0755, 0, 0, 0644, true},
    {"a read-only file", 0, 0, 0755, 0, 0, 0444},
    {"a read-only file of the user in a folder the user cannot write", NOBODY, NOGROUP, 0755, NOBODY, NOGROUP, 0444},
    {"a file with extended attributes and an access list", 0, 0, 0755, 0, 0, 0644, false, true},
};

// Makes d and the old file of the case in it, root's until the case says
// otherwise; false where the machine cannot make the case.
bool makeCase(const fs::path& d, const Case& c, std::string& why)
{
    const fs::path file = d / "t.t3d";
    testing_support::writeBytes(file, "Begin Brush Name=old\r\n   Begin PolyList\r\n   End PolyList\r\nEnd Brush\r\n");
    if (c.secondLink)
        fs::create_hard_link(file, d / "link.t3d");
    if (c.attributes) {
        const std::string note = "keepme";
        const std::string list = accessListForNobody();
        if (::setxattr(file.c_str(), "user.note", note.data(), note.size(), 0) != 0 ||
            ::setxattr(file.c_str(), "system.posix_acl_access", list.data(), list.size(), 0) != 0) {
            why = std::string("this file system takes no extended attributes or access lists: ") + std::strerror(errno);
            return false;
        }
    }
    if (::chown(file.c_str(), c.fileOwner, c.fileGroup) != 0 || ::chmod(file.c_str(), c.fileMode) != 0 ||
        ::chmod(d.c_str(), c.folderMode) != 0) {
        why = "cannot give the file its owner and mode";
        return false;
    }
    return true;
}

TEST_F(ReplacedFile, AFailedConversionLeavesTheOldFileAsItWasAndASuccessKeepsAllOfItButTheText)
{
    if (!Hostile::runsAsRoot())
        GTEST_SKIP() << "the cases need other users and groups: run as root";
    const fs::path d = folder / "d";
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        std::string why;
        if (!makeCase(d, c, why)) {
            std::cout << "skipped \"" << c.name << "\": " << why << "\n";
            continue;
        }
        const FileState old = stateOf(d / "t.t3d");
        const std::set<std::string> names = namesIn(d);

        const bool limited = c.sizeLimit != 0;
        const std::string input = std::string("../") + c.input;
        const ProgramRun failed = runAs(c.user, c.group, {limited ? input : "../fails.ase", "t.t3d"}, c.sizeLimit);
        EXPECT_EQ(failed.exitStatus, 1) << failed.errors;
        EXPECT_NE(failed.errors.find("(code 65535)"), std::string::npos) << failed.errors;
        EXPECT_TRUE(stateOf(d / "t.t3d") == old) << "the failed conversion changed the old file";
        EXPECT_EQ(namesIn(d), names);
        EXPECT_TRUE(namesIn(folder / "tmp").empty()) << "a temporary file was left behind";

        if (!limited) {
            const ProgramRun done = runAs(c.user, c.group, {input, "t.t3d"});
            EXPECT_EQ(done.exitStatus, 0) << done.errors;
            EXPECT_EQ(done.errors, "");
            FileState expected = old;
            expected.bytes = goodText;
            expected.mode |= S_IWUSR;
            FileState now = stateOf(d / "t.t3d");
            now.inode = old.inode;  // a rename may give it another
            EXPECT_TRUE(now == expected) << "mode " << std::oct << now.mode << " owner " << std::dec << now.owner << ":"
                                         << now.group << " links " << now.links << ", " << now.attributes.size()
                                         << " attributes";
            if (c.secondLink) {
                EXPECT_EQ(readBytes(d / "link.t3d"), goodText);
            }
            EXPECT_EQ(namesIn(d), names);
            EXPECT_TRUE(namesIn(folder / "tmp").empty()) << "a temporary file was left behind";
        }
        ::chmod(d.c_str(), 0755);
        fs::remove_all(d);
        fs::create_directory(d);
    }
}

// The messages of the replacing's steps: a name the folder cannot hold is
// refused before anything is read into the file, as a file that cannot be
// opened for writing.
TEST_F(ReplacedFile, ANameTheFolderCannotHoldCannotBeOpenedForWriting)
{
    const std::string name(256, 'n');
    const ProgramRun run = runAs(::geteuid(), ::getegid(), {"../good.ase", name});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_NE(run.errors.find(": cannot open for writing: File name too long (code 12)"), std::string::npos)
        << run.errors;
    EXPECT_TRUE(namesIn(folder / "d").empty());
}

}  // namespace
