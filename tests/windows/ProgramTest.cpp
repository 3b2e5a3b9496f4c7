#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "tests/support/TemporaryFolder.h"
#include "tests/windows/ChildProgram.h"

// The Windows programs end to end, held to what the Linux program did with
// the same files and arguments (written by linux-reference.sh before this
// runs), and to what only Windows has: backslashes and drive letters, its
// notion of one file, the read-only attribute.
namespace {

namespace fs = std::filesystem;
using windows_testing::ProgramRun;
using windows_testing::runProgram;
using windows_testing::startProgram;

const fs::path CONSOLE_PROGRAM = KESTRANE_CONSOLE_PROGRAM;
const fs::path WINDOW_PROGRAM = KESTRANE_WINDOW_PROGRAM;
const fs::path REFERENCE = KESTRANE_LINUX_REFERENCE;

std::string readBytes(const fs::path& path)
{
    // Binary mode keeps CR LF as it is on disk, so line ends count when files are compared.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> readLines(const fs::path& path)
{
    // One line is one argument. The newline after the last line adds no empty argument, but a
    // blank line in between does.
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The text with each CR LF as a lone LF: Windows ends the lines it prints
// with both.
std::string withLineFeeds(std::string text)
{
    // After the erase, at stands on the LF and the search goes on from there. A doubled CR
    // therefore loses just one: "\r\r\n" becomes "\r\n" and still shows up as a difference.
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
        text.erase(at, 1);
    return text;
}

// With '/' between the names, so that the Linux files compare.
std::string utf8(const fs::path& path)
{
    // A u8string holds char8_t and does not convert to std::string, so its bytes are copied one by
    // one, with no code page involved.
    const std::u8string text = path.generic_u8string();
    return {text.begin(), text.end()};
}

// As Windows writes it, with '\'.
std::string nativeUtf8(const fs::path& path)
{
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

// Every file below folder, by its path relative to it ('/'-separated UTF-8).
std::map<std::string, std::string> filesBelow(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        // A folder gets a trailing '/' and empty contents, as in "sub/", so a missing or extra
        // empty folder counts as a difference too.
        if (entry.is_regular_file())
            files[utf8(fs::relative(entry.path(), folder))] = readBytes(entry.path());
        else if (entry.is_directory())
            files[utf8(fs::relative(entry.path(), folder)) + "/"];
    }
    return files;
}

// Names the files that differ rather than printing megabytes of them.
void expectSameFiles(const fs::path& actual, const fs::path& expected)
{
    const auto got = filesBelow(actual);
    const auto wanted = filesBelow(expected);
    // This pass finds missing and changed files, the next one extra files. ADD_FAILURE does not
    // stop the test, so one run reports them all.
    for (const auto& [name, bytes] : wanted) {
        const auto found = got.find(name);
        if (found == got.end())
            ADD_FAILURE() << "missing: " << name;
        else if (found->second != bytes)
            ADD_FAILURE() << "differs: " << name << " (" << found->second.size() << " bytes, " << bytes.size()
                          << " expected)";
    }
    for (const auto& entry : got) {
        if (wanted.count(entry.first) == 0)
            ADD_FAILURE() << "not expected: " << entry.first;
    }
}

struct ReferenceCase {
    fs::path folder;
    std::vector<std::string> arguments;
};

ReferenceCase referenceCase(const std::string& name)
{
    const fs::path folder = REFERENCE / name;
    return {folder, readLines(folder / "args")};
}

// A fresh folder holding what the reference case started with.
class CaseFolder : public testing_support::TemporaryFolder {
public:
    explicit CaseFolder(const ReferenceCase& reference) : TemporaryFolder("kestrane-windows")
    {
        // The contents of input land directly in the new folder, not in a subfolder called input.
        fs::copy(reference.folder / "input", path(), fs::copy_options::recursive);
    }
};

void expectAsOnLinux(const ReferenceCase& reference, const fs::path& program)
{
    const CaseFolder folder(reference);
    const ProgramRun run = runProgram(program, folder, reference.arguments);
    // std::stoul stops at the first non-digit, so "2\n" reads as 2. An empty status file makes it
    // throw, which fails the test.
    EXPECT_EQ(run.status, std::stoul(readBytes(reference.folder / "status")));
    EXPECT_EQ(withLineFeeds(run.out), readBytes(reference.folder / "stdout"));
    EXPECT_EQ(withLineFeeds(run.err), readBytes(reference.folder / "stderr"));
    expectSameFiles(folder, reference.folder / "run");
}

TEST(WindowsProgram, EveryCaseEndsAsOnLinuxByteForByte)
{
    // Counted so that an empty or half-filled reference folder fails instead of passing with
    // little compared.
    int cases = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(REFERENCE)) {
        const std::string name = utf8(entry.path().filename());
        SCOPED_TRACE(name);
        expectAsOnLinux(referenceCase(name), CONSOLE_PROGRAM);
        ++cases;
    }
    // The ten corpus files, the sample scene's cases, the large scene, the
    // failures.
    EXPECT_GE(cases, 20);
}

TEST(WindowsProgram, TheWindowProgramConvertsAsTheConsoleOneDoes)
{
    for (const char* name : {"sample-derived-path", "sample-custom-flags", "missing-input", "large-scene"}) {
        SCOPED_TRACE(name);
        expectAsOnLinux(referenceCase(name), WINDOW_PROGRAM);
    }
}

TEST(WindowsProgram, BackslashesDriveLettersAndForwardSlashesNameTheSameFiles)
{
    struct Case {
        const char* reference;
        std::vector<std::string> arguments;  // {} stands for the case folder's absolute path
    };
    // With the case folder at C:\T\x, the last input becomes \\?\C:\T\x\Räume\Zürich.ase. Windows
    // does not turn '/' into '\' after that prefix, hence nativeUtf8 below.
    const Case cases[] = {
        {"non-ascii-names", {"Räume\\Zürich.ase"}},
        {"non-ascii-names", {".\\Räume\\..\\Räume\\Zürich.ase"}},
        {"non-ascii-given-output", {"{}\\Räume\\Zürich.ase", "{}/Ausgabe/Straße.t3d"}},
        {"non-ascii-given-output", {"\\\\?\\{}\\Räume\\Zürich.ase", "Ausgabe\\Straße.t3d"}},
    };
    for (const Case& c : cases) {
        const ReferenceCase reference = referenceCase(c.reference);
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        // A new folder for each row, so output left by one row cannot satisfy the next.
        const CaseFolder folder(reference);
        std::vector<std::string> arguments;
        for (std::string argument : c.arguments) {
            if (const std::size_t at = argument.find("{}"); at != std::string::npos)
                argument.replace(at, 2, nativeUtf8(folder.path()));
            arguments.push_back(argument);
        }
        const ProgramRun run = runProgram(CONSOLE_PROGRAM, folder, arguments);
        EXPECT_EQ(run.status, 0u) << run.err;
        EXPECT_EQ(run.err, "");
        expectSameFiles(folder, reference.folder / "run");
    }
}

TEST(WindowsProgram, AReadOnlyOutputIsReplacedAndKeepsItsOtherAttributes)
{
    const ReferenceCase reference = referenceCase("sample-replaces-longer-file");
    const CaseFolder folder(reference);
    const fs::path output = folder / "out.t3d";
    // out.t3d must already be among the case's input files, or this call fails and the test ends
    // here.
    ASSERT_TRUE(SetFileAttributesW(output.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));

    const ProgramRun run = runProgram(CONSOLE_PROGRAM, folder, reference.arguments);
    EXPECT_EQ(run.status, 0u) << run.err;
    // If the file were gone this would be INVALID_FILE_ATTRIBUTES, with all bits set: the hidden
    // check would pass, but the read-only check would fail.
    const DWORD attributes = GetFileAttributesW(output.c_str());
    EXPECT_EQ(attributes & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_NE(attributes & FILE_ATTRIBUTE_HIDDEN, 0u);
    expectSameFiles(folder, reference.folder / "run");
}

// A file that another program has open without sharing it cannot be
// replaced: the line says so, not that the right to write it is missing.
TEST(WindowsProgram, AFileThatAnotherProgramHoldsIsSaidToBeInUse)
{
    const ReferenceCase reference = referenceCase("sample-replaces-longer-file");
    const CaseFolder folder(reference);
    const fs::path output = folder / "out.t3d";
    const std::string before = readBytes(output);
    const HANDLE held = CreateFileW(output.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const ProgramRun run = runProgram(CONSOLE_PROGRAM, folder, reference.arguments);
    CloseHandle(held);
    EXPECT_EQ(run.status, 1u);
    EXPECT_EQ(withLineFeeds(run.err),
              "kestrane: out.t3d: cannot open for writing: in use by another program (code 12)\n");
    EXPECT_EQ(readBytes(output), before);
}

// Only a conversion that succeeds clears the read-only attribute.
TEST(WindowsProgram, AReadOnlyOutputKeepsItsAttributesWhenTheConversionFails)
{
    const ReferenceCase reference = referenceCase("write-failure-keeps-old-file");
    const CaseFolder folder(reference);
    const fs::path output = folder / "out.t3d";
    const DWORD attributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN;
    ASSERT_TRUE(SetFileAttributesW(output.c_str(), attributes));

    const ProgramRun run = runProgram(CONSOLE_PROGRAM, folder, reference.arguments);
    EXPECT_EQ(run.status, std::stoul(readBytes(reference.folder / "status")));
    EXPECT_EQ(GetFileAttributesW(output.c_str()) & attributes, attributes);
    SetFileAttributesW(output.c_str(), FILE_ATTRIBUTE_NORMAL);
    expectSameFiles(folder, reference.folder / "run");
}

// The partial files in folder.
std::vector<fs::path> partialFiles(const fs::path& folder)
{
    std::vector<fs::path> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".kestrane-partial")
            found.push_back(entry.path());
    return found;
}

// A conversion ended outright while it writes leaves its partial file; the
// next one into the same file removes it.
TEST(WindowsProgram, AKilledConversionsPartialFileIsRemovedByTheNextOne)
{
    const ReferenceCase reference = referenceCase("large-scene");
    const CaseFolder folder(reference);
    const HANDLE process = startProgram(CONSOLE_PROGRAM, folder, reference.arguments);
    ASSERT_NE(process, nullptr);
    bool writing = false;
    while (!writing && WaitForSingleObject(process, 0) == WAIT_TIMEOUT) {
        for (const fs::path& partial : partialFiles(folder)) {
            std::error_code error;
            writing = writing || fs::file_size(partial, error) > (1 << 20);
        }
    }
    TerminateProcess(process, 9);
    WaitForSingleObject(process, INFINITE);
    CloseHandle(process);
    ASSERT_TRUE(writing) << "the conversion was never seen writing";
    EXPECT_EQ(partialFiles(folder).size(), 1u);

    const ProgramRun run = runProgram(CONSOLE_PROGRAM, folder, reference.arguments);
    EXPECT_EQ(run.status, 0u) << run.err;
    expectSameFiles(folder, reference.folder / "run");
}

TEST(WindowsProgram, AnotherSpellingOfTheInputFileIsRefusedAndNothingIsWritten)
{
    const ReferenceCase reference = referenceCase("refused-same-text");
    const std::vector<std::vector<std::string>> lists = {
        {"room.ase", "ROOM.ASE"},
        {"room.ase", ".\\room.ase"},
        {"room.ase", "sub\\..\\room.ase"},
        {"Room.Ase", "{}/room.ase"},
    };
    for (const auto& list : lists) {
        SCOPED_TRACE(testing::PrintToString(list));
        const CaseFolder folder(reference);
        // Gives "sub\\..\\room.ase" a real folder to pass through.
        fs::create_directory(folder / "sub");
        std::vector<std::string> arguments = list;
        // True only if the argument starts with {}. It is replaced in place because the expected
        // message below quotes the final text.
        if (arguments[1].rfind("{}", 0) == 0)
            arguments[1].replace(0, 2, nativeUtf8(folder.path()));
        const ProgramRun run = runProgram(CONSOLE_PROGRAM, folder, arguments);
        EXPECT_EQ(run.status, 2u);
        // The path as given, which only the first list shares with Linux.
        EXPECT_EQ(withLineFeeds(run.err),
                  "kestrane: " + arguments[1] + ": the T3D file is the ASE file itself; nothing was read or written\n");
        // The recorded tree has no such folder and would report "sub/" as not expected. The
        // removal throws if anything was written into it.
        fs::remove(folder / "sub");
        expectSameFiles(folder, reference.folder / "run");
    }
}

}  // namespace
