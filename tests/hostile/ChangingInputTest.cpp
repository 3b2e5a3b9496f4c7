// Input files that change under the reader: cut short, emptied, deleted and
// written again while loads run, and one larger than 2 GiB.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fcntl.h>
#include <set>
#include <string>
#include <thread>
#include <unistd.h>

#include "core/ase/Scene.h"
#include "tests/hostile/TriangleScene.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TextFiles.h"

namespace {

namespace fs = std::filesystem;

// Every result a load can give for some prefix of text: a file being cut and
// written again only ever shows the reader a prefix of its bytes.
std::set<int> resultsOfPrefixes(const std::string& text)
{
    std::set<int> results;
    for (std::size_t length = 0; length <= text.size(); ++length) {
        results.insert(ASE::codeNumber(ASE::parseScene(std::string_view(text).substr(0, length)).code()));
    }
    return results;
}

// Rewrites the file over and over until stop is set: cut to nothing and
// written again in pieces, or deleted and made anew.
void keepChanging(const fs::path& file, const std::string& text, const std::atomic<bool>& stop)
{
    const std::size_t piece = std::max<std::size_t>(97, text.size() / 64);
    for (unsigned round = 0; !stop.load(); ++round) {
        if (round % 2 == 0) {
            const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            for (std::size_t at = 0; fd >= 0 && at < text.size(); at += piece)
                if (::write(fd, text.data() + at, std::min(piece, text.size() - at)) < 0)
                    break;
            if (fd >= 0)
                ::close(fd);
        } else {
            ::unlink(file.c_str());
            testing_support::writeBytes(file, text);
        }
    }
}

// Loads file loads times while another thread keeps changing it; every
// result must be one that some prefix of text gives. The results are those
// of the prefixes of small, a scene that only differs from text in the
// length of a token that no prefix cut can turn into another result.
void expectResultsOfPrefixesWhileChanging(const std::string& text, const std::string& small, int loads)
{
    testing_support::TemporaryFolder folder;
    const fs::path file = folder / "room.ase";
    std::set<int> possible = resultsOfPrefixes(small);
    possible.insert(ASE::codeNumber(ASE::LoadCode::LOAD_CANNOT_OPEN));  // deleted between two rounds
    testing_support::writeBytes(file, text);

    std::atomic<bool> stop{false};
    std::thread writer(keepChanging, file, text, std::cref(stop));
    for (int load = 0; load < loads; ++load) {
        const ASE::LoadResult loaded = ASE::loadScene(file.string());
        const ASE::Scene& scene = loaded.scene;
        const int result = ASE::codeNumber(loaded.code());
        EXPECT_TRUE(possible.count(result)) << "load " << load << " gave " << result;
        if (!loaded.failure && scene.objects.size() == 1) {
            EXPECT_EQ(scene.objects[0].mesh.vertices.size(), 3u);
        }
    }
    stop = true;
    writer.join();
}

TEST(ChangingInput, AFileCutShortOrDeletedWhileItIsReadGivesTheResultOfWhatWasRead)
{
    const std::string text = Hostile::TriangleScene().text();
    expectResultsOfPrefixesWhileChanging(text, text, 3000);
}

// Large enough to be read in several pieces at once.
TEST(ChangingInput, ALargeFileCutShortWhileItIsReadGivesTheResultOfWhatWasRead)
{
    Hostile::TriangleScene large;
    large.beforeObject = "*COMMENT " + std::string(12'000'000, 'x') + "\n";
    Hostile::TriangleScene small;
    small.beforeObject = "*COMMENT x\n";
    expectResultsOfPrefixesWhileChanging(large.text(), small.text(), 20);
}

// A sparse file: the header, a hole of 2 GiB and a little (NUL bytes, one
// token), then a whole object, so that the object's keywords and lines lie
// beyond every 32-bit position.
TEST(ChangingInput, AnInputLargerThanTwoGibibytesIsReadToItsEnd)
{
    if (std::getenv("KESTRANE_LONG_TESTS") == nullptr)
        GTEST_SKIP() << "needs 3 GiB of memory and a minute; set KESTRANE_LONG_TESTS=1 to run it";
    testing_support::TemporaryFolder folder;
    const fs::path file = folder / "huge.ase";
    const std::string scene = Hostile::TriangleScene().text();
    const std::string header = "*3DSMAX_ASCIIEXPORT\t200\n";
    const std::string object = '\n' + scene.substr(scene.find("*GEOMOBJECT"));
    const off_t holeEnd = (off_t{1} << 31) + 4096;
    {
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, header.data(), header.size()), static_cast<ssize_t>(header.size()));
        ASSERT_EQ(::pwrite(fd, object.data(), object.size(), holeEnd), static_cast<ssize_t>(object.size()));
        ::close(fd);
    }
    const ASE::LoadResult result = ASE::loadScene(file.string());
    const ASE::Scene& loaded = result.scene;
    ASSERT_EQ(result.code(), ASE::LoadCode::LOAD_OK) << result.failure.value_or(ASE::LoadFailure{}).reason;
    ASSERT_EQ(loaded.objects.size(), 1u);
    EXPECT_EQ(loaded.objects[0].name, "Tri");
    EXPECT_EQ(loaded.objects[0].mesh.vertices.size(), 3u);
    EXPECT_EQ(loaded.objects[0].mesh.vertices[1], (ASE::Vec3{64, 0, 0}));

    // The same object without its last property: the failure is found there.
    const std::string broken = object.substr(0, object.find("\t*PROP_RECVSHADOW"));
    {
        const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, holeEnd), 0);
        ASSERT_EQ(::pwrite(fd, broken.data(), broken.size(), holeEnd), static_cast<ssize_t>(broken.size()));
        ::close(fd);
    }
    EXPECT_EQ(ASE::loadScene(file.string()).code(), ASE::LoadCode::NO_OBJECT_PROPERTIES);
}

}  // namespace
