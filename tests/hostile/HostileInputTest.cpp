// Input no exporter writes: absurd counts, huge tokens, NUL bytes, files cut
// short inside a name, binary garbage, endless inputs and paths that name no
// readable file.
// Each gives its own result code and nothing worse.
#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "core/ase/Scene.h"
#include "tests/hostile/ChildProcess.h"
#include "tests/hostile/TriangleScene.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TextFiles.h"

namespace {

using Hostile::TriangleScene;

// One row of a table test. The object count is compared only when expected is LOAD_OK, so failing
// rows just carry 0.
struct LoadCase {
    const char* what;
    std::string text;
    int expected;
    std::size_t objects;  // objects in the scene when the load succeeds
};

constexpr int LOADED = ASE::codeNumber(ASE::LoadCode::LOAD_OK);

int loadText(const testing_support::TemporaryFolder& folder, const std::string& text, ASE::Scene& scene)
{
    testing_support::writeBytes(folder / "input.ase", text);
    ASE::LoadResult loaded = ASE::loadScene((folder / "input.ase").string());
    scene = std::move(loaded.scene);
    return ASE::codeNumber(loaded.code());
}

void expectLoads(const std::vector<LoadCase>& cases)
{
    testing_support::TemporaryFolder folder;
    for (const LoadCase& c : cases) {
        ASE::Scene scene;
        EXPECT_EQ(loadText(folder, c.text, scene), c.expected) << c.what;
        if (c.expected == LOADED) {
            EXPECT_EQ(scene.objects.size(), c.objects) << c.what;
        }
    }
}

// Changes what the scene claims to hold, not the lines it holds. The counts are strings, so they
// go into the scene as written, even when negative or at the limits of int.
TriangleScene withCounts(std::string materials, std::string vertices, std::string faces, std::string tvertices)
{
    TriangleScene scene;
    scene.materialCount = std::move(materials);
    scene.numVertex = std::move(vertices);
    scene.numFaces = std::move(faces);
    scene.numTVertex = std::move(tvertices);
    return scene;
}

// Keeps everything up to and including the first occurrence of part: "abcdef" cut after "cd" gives
// 2 + 2 = 4 characters, "abcd". The part must occur in text, because a failed find would wrap the
// sum round to a small length and cut in the wrong place without any error.
std::string cutAfter(const std::string& text, const std::string& part)
{
    return text.substr(0, text.find(part) + part.size());
}

// Replaces the first occurrence only. If from does not occur, replace throws std::out_of_range, so
// a case cannot silently test the unchanged text.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    text.replace(text.find(from), from.size(), to);
    return text;
}

// The standard fixes the sequence of mt19937 for a given seed, so the same seed gives the same
// bytes in every run and a failure can be repeated.
std::string garbage(std::size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random() & 0xFF);
    return bytes;
}

// The scene holds three vertex, three texture-vertex lines and one face line,
// so a count above that misses line 3 (vertices: -(5+3); texture vertices:
// -(6+F+3) with F = 1) or face line 1 (-(6+V+1) with V = 3); a negative
// count reads no lines and counts as 0 in those codes, so a code never turns
// into success. A count that claims 2^31-1 lines must cost no more memory
// than the lines that are there.
TEST(HostileInput, CountsOfTwoToTheThirtyOneMinusOneAndNegativeCountsGiveTheirCodes)
{
    const std::string max = std::to_string(INT_MAX);
    const std::string min = std::to_string(INT_MIN);
    expectLoads({
        {"intact", withCounts("1", "3", "1", "3").text(), LOADED, 1},
        {"2^31-1 materials", withCounts(max, "3", "1", "3").text(), ASE::NOT_ASE_FILE, 0},
        {"2^31-1 vertices", withCounts("1", max, "1", "3").text(), -8, 0},
        {"2^31-1 faces", withCounts("1", "3", max, "3").text(), -10, 0},
        {"2^31-1 texture vertices", withCounts("1", "3", "1", max).text(), -10, 0},
        {"negative materials", withCounts(min, "3", "1", "3").text(), LOADED, 1},
        {"-1 vertices", withCounts("1", "-1", "1", "3").text(), LOADED, 1},
        {"-2^31 vertices", withCounts("1", min, "1", "3").text(), LOADED, 1},
        {"-1 faces", withCounts("1", "3", "-1", "3").text(), LOADED, 1},
        {"-2^31 faces", withCounts("1", "3", min, "3").text(), LOADED, 1},
        {"-2^31 faces, 2^31-1 texture vertices", withCounts("1", "3", min, max).text(), -9, 0},
        {"negative texture vertices", withCounts("1", "3", "1", "-5").text(), LOADED, 1},
    });
}

TEST(HostileInput, NegativeCountsLeaveTheirListsEmpty)
{
    testing_support::TemporaryFolder folder;
    ASE::Scene scene;
    ASSERT_EQ(loadText(folder, withCounts("1", "-1", "-1", "3").text(), scene), LOADED);
    const ASE::Mesh& mesh = scene.objects.at(0).mesh;
    EXPECT_EQ(mesh.numVertices, -1);
    EXPECT_EQ(mesh.numFaces, -1);
    EXPECT_TRUE(mesh.vertices.empty());
    EXPECT_TRUE(mesh.faceVertices.empty());
    EXPECT_TRUE(mesh.textureFaces.empty());
}

TEST(HostileInput, ATenMegabyteTokenIsPassedOverOrRejected)
{
    const std::string token(10'000'000, 'x');
    TriangleScene commented;
    commented.beforeObject = "*COMMENT " + token + "\n";
    TriangleScene longName;
    longName.nodeName = "\"" + token + "\"";
    TriangleScene lookalike;
    lookalike.beforeObject = "*GEOMOBJECT" + token + "\n";
    expectLoads({
        {"before the header", token + " " + TriangleScene().text(), ASE::NOT_ASE_FILE, 0},
        {"glued to the header", "*3DSMAX_ASCIIEXPORT" + token, ASE::NOT_ASE_FILE, 0},
        {"between the blocks", commented.text(), LOADED, 1},
        {"as the object's name", longName.text(), LOADED, 1},
        {"a keyword with a long tail", lookalike.text(), LOADED, 1},
    });
}

TEST(HostileInput, NulBytesAreOrdinaryCharacters)
{
    const std::string nul(1, '\0');
    const std::string intact = TriangleScene().text();
    TriangleScene nulTokens;
    nulTokens.beforeObject = nul + nul + nul + "\n";
    expectLoads({
        {"after the header keyword", replaced(intact, "\t200", nul + "\t200"), ASE::NOT_ASE_FILE, 0},
        {"tokens of their own", nulTokens.text(), LOADED, 1},
        {"inside the object keyword", replaced(intact, "*GEOMOBJECT", "*GEOM" + nul + "OBJECT"), LOADED, 0},
        {"inside a required keyword", replaced(intact, "*PROP_CASTSHADOW", "*PROP_CAST" + nul + "SHADOW"),
         ASE::NO_OBJECT_PROPERTIES, 0},
    });

    testing_support::TemporaryFolder folder;
    TriangleScene nulName;
    nulName.nodeName = "\"T" + nul + "ri\"";
    ASE::Scene scene;
    ASSERT_EQ(loadText(folder, nulName.text(), scene), LOADED);
    EXPECT_EQ(scene.objects.at(0).name, std::string("T\0ri", 4));
}

TEST(HostileInput, AFileThatEndsInsideAQuotedName)
{
    const std::string intact = TriangleScene().text();
    expectLoads({
        {"inside the node name", cutAfter(intact, "*NODE_NAME \"Tr"), -2, 0},
        {"just after the opening quote", cutAfter(intact, "*NODE_NAME \""), -2, 0},
        {"just before the opening quote", cutAfter(intact, "*NODE_NAME "), -2, 0},
        {"inside the material name", cutAfter(intact, "*MATERIAL_NAME \"Wa"), LOADED, 0},
        {"inside the bitmap path", cutAfter(intact, "*BITMAP \"c:\\maps\\br"), LOADED, 0},
    });
}

TEST(HostileInput, BinaryGarbage)
{
    expectLoads({
        {"garbage alone", garbage(65536, 1), ASE::NOT_ASE_FILE, 0},
        {"garbage after the header", "*3DSMAX_ASCIIEXPORT 200\n" + garbage(65536, 2), LOADED, 0},
        {"UTF-16 text",
         std::string("\xFF\xFE*\0"
                     "3\0D\0",
                     8),
         ASE::NOT_ASE_FILE, 0},
        {"empty", "", ASE::NOT_ASE_FILE, 0},
    });
}

// A pipe, named as standard input is (/proc/self/fd/N), that a thread of
// this process feeds with `byte` until the reader goes; that is when the
// object goes, closing the reading end.
class EndlessPipe {
public:
    explicit EndlessPipe(char byte)
    {
        if (::pipe(ends_) != 0)
            return;
        writer_ = std::thread([this, byte] {
            const std::string bytes(1 << 16, byte);
            while (::write(ends_[1], bytes.data(), bytes.size()) > 0) {
            }
        });
    }
    EndlessPipe(const EndlessPipe&) = delete;
    EndlessPipe& operator=(const EndlessPipe&) = delete;
    ~EndlessPipe()
    {
        ::close(ends_[0]);
        if (writer_.joinable())
            writer_.join();
        ::close(ends_[1]);
    }

    std::string path() const { return "/proc/self/fd/" + std::to_string(ends_[0]); }

private:
    int ends_[2] = {-1, -1};
    std::thread writer_;
};

// Bounds for a child that loads an input which must not be read whole: an
// address space that ends a reading without end long before the machine's
// memory does (not under a sanitizer, which reserves its own), and a
// closed pipe that fails a write instead of ending the process.
void boundChild()
{
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    constexpr rlim_t ADDRESS_SPACE = rlim_t{4} << 30;
    const struct rlimit limit {
        ADDRESS_SPACE, ADDRESS_SPACE
    };
    ::setrlimit(RLIMIT_AS, &limit);
#endif
    std::signal(SIGPIPE, SIG_IGN);
}

// Inputs that are no ASE file and have no end, or one far off: the first
// bytes fail the header and the rest is never read, mapped or decoded, in
// the strict and in the lenient reading. Each load runs in a child that
// reports its result code and whether it held more than 64 MiB at most; the
// test's time limit catches one that never ends.
TEST(HostileInput, EndlessOrHugeInputsOfAnotherKindEndAtTheirFirstBytes)
{
    testing_support::TemporaryFolder folder;
    const std::filesystem::path sparse = folder / "sparse.ase";
    testing_support::writeBytes(sparse, "");
    std::filesystem::resize_file(sparse, std::uintmax_t{3} << 30);
    // The header behind more blank bytes than the first bytes hold counts
    // as missing too, or an endless run of line ends would be read for ever.
    testing_support::writeBytes(folder / "blanks.ase",
                                std::string(std::size_t{1} << 17, '\n') + "*3DSMAX_ASCIIEXPORT\n");
    struct Case {
        const char* what;
        std::filesystem::path path;  // or, when empty, an endless pipe of pipeByte
        char pipeByte;
    };
    const Case cases[] = {
        {"/dev/zero", "/dev/zero", 0},
        {"/dev/urandom", "/dev/urandom", 0},
        {"a sparse file of 3 GiB", sparse, 0},
        {"an endless pipe of NUL bytes", {}, '\0'},
        {"an endless pipe of line ends", {}, '\n'},
        {"128 KiB of line ends before the header", folder / "blanks.ase", 0},
    };
    for (const Case& c : cases) {
        for (const bool lenient : {false, true}) {
            const int status = Hostile::runInChild([&] {
                boundChild();
                std::optional<EndlessPipe> pipe;
                if (c.path.empty())
                    pipe.emplace(c.pipeByte);
                const ASE::LoadCode result = ASE::loadScene(pipe ? pipe->path() : c.path.string(),
                                                            lenient ? ASE::Reading::Lenient : ASE::Reading::Strict)
                                                 .code();
                struct rusage usage {};
                ::getrusage(RUSAGE_SELF, &usage);
                constexpr long MOST_KIB = 64 << 10;
                if (result != ASE::LoadCode::NOT_ASE_FILE)
                    return 1;
                return usage.ru_maxrss > MOST_KIB ? 2 : 0;
            });
            EXPECT_NE(status, 1) << c.what << (lenient ? ", lenient" : "") << ": not refused at its header";
            EXPECT_NE(status, 2) << c.what << (lenient ? ", lenient" : "") << ": held more than 64 MiB";
            EXPECT_EQ(status, 0) << c.what << (lenient ? ", lenient" : "");
        }
    }
}

TEST(HostileInput, PathsThatNameNoReadableFileCannotBeOpened)
{
    testing_support::TemporaryFolder folder;
    testing_support::writeBytes(folder / "file", "not a folder");
    const std::string paths[] = {
        folder.path().string(),                   // a directory
        "",                                       // empty
        (folder / "missing.ase").string(),        // missing
        (folder / "file" / "room.ase").string(),  // through a regular file
    };
    for (const std::string& path : paths) {
        const ASE::LoadResult loaded = ASE::loadScene(path);
        EXPECT_EQ(loaded.code(), ASE::LoadCode::LOAD_CANNOT_OPEN) << '"' << path << '"';
        EXPECT_EQ(loaded.scene.name, "NO_NAME") << '"' << path << '"';
    }
}

TEST(HostileInput, TheProgramRefusesADirectoryOrAnEmptyPathAndWritesNothing)
{
    testing_support::TemporaryFolder folder;
    // The name ends in .ase, so the extension gives no reason to refuse it.
    std::filesystem::create_directory(folder / "maps.ase");
    // Status 1 is the program's own refusal. A crash would give -1, and a child that could not
    // start the program 127.
    EXPECT_EQ(Hostile::runProgram(folder.path(), {"maps.ase"}), 1);
    EXPECT_EQ(Hostile::runProgram(folder.path(), {"maps.ase", "out.t3d"}), 1);
    EXPECT_EQ(Hostile::runProgram(folder.path(), {""}), 1);
    EXPECT_EQ(Hostile::runProgram(folder.path(), {"", "out.t3d"}), 1);
    // The first two names are those the program would derive from "maps.ase" and from the empty
    // path when no output is given; out.t3d is the one passed explicitly.
    EXPECT_FALSE(std::filesystem::exists(folder / "maps.t3d"));
    EXPECT_FALSE(std::filesystem::exists(folder / ".t3d"));
    EXPECT_FALSE(std::filesystem::exists(folder / "out.t3d"));
}

}  // namespace
