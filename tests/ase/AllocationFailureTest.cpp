#include "core/ase/Scene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <new>
#include <optional>
#include <set>
#include <string>

#include "core/ase/FileText.h"
#include "core/ase/KeywordIndex.h"
#include "tests/support/FailingAllocation.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using failing_allocation::watch;

// Parses text with the allocation numbered failing (from 0) failing, and
// every one after it: the result's code, or nothing when not even the empty
// result could be made.
std::optional<int> parseFailingAllocation(const std::string& text, long failing, ASE::LoadFailure& failure)
{
    watch = {true, failing, 0};
    try {
        ASE::LoadResult loaded = ASE::parseScene(text);
        watch.armed = false;
        if (loaded.failure)
            failure = std::move(*loaded.failure);
        return ASE::codeNumber(loaded.code());
    } catch (const std::bad_alloc&) {
        watch.armed = false;
        return std::nullopt;
    }
}

// Fails each allocation of a whole parse in turn: a failure inside a material,
// node or mesh gives 65535, anywhere else in the parse -999, and nothing
// escapes or crashes; only the empty result, made before the reading, may
// end in std::bad_alloc.
TEST(AllocationFailure, EveryFailedAllocationEndsInAnUnexpectedCode)
{
    testing_scenes::SceneText twice = fixture::sceneText();
    twice.objects.push_back(fixture::box01());
    const std::string text = twice.text();
    std::set<int> results;
    for (long failing = 0;; ++failing) {
        SCOPED_TRACE("allocation " + std::to_string(failing));
        ASE::LoadFailure failure;
        const std::optional<int> made = parseFailingAllocation(text, failing, failure);
        if (!made) {
            EXPECT_TRUE(results.empty()) << "only the allocations of the empty result come before the reading";
            ASSERT_LT(failing, 100);
            continue;
        }
        const int result = *made;
        if (result == 0)
            break;
        EXPECT_TRUE(result == ASE::READ_UNEXPECTED || result == ASE::PARSE_UNEXPECTED) << result;
        EXPECT_EQ(failure.reason, "out of memory");
        EXPECT_GT(failure.line, 1);
        results.insert(result);
        ASSERT_LT(failing, 10000) << "the parse never got through";
    }
    EXPECT_EQ(results, (std::set<int>{ASE::READ_UNEXPECTED, ASE::PARSE_UNEXPECTED}));
}

// Counts written in a tiny file must not reserve what the file cannot hold:
// the load ends in the code of the first missing line instead.
TEST(AllocationFailure, AHugeCountInATinyFileAllocatesLittle)
{
    struct HugeCount {
        const char* from;
        const char* to;
        int code;
    };
    const HugeCount cases[] = {
        {"*MESH_NUMVERTEX 4", "*MESH_NUMVERTEX 2000000000", -(5 + 4)},
        {"*MESH_NUMFACES 2", "*MESH_NUMFACES 2000000000", -(6 + 4 + 2)},
        {"*MESH_NUMTVERTEX 3", "*MESH_NUMTVERTEX 2000000000", -(6 + 2 + 3)},
        {"*MATERIAL_COUNT 1", "*MATERIAL_COUNT 2000000000", 11},
    };
    for (const HugeCount& c : cases) {
        SCOPED_TRACE(c.to);
        const std::string text = fixture::edited(c.from, c.to);
        watch = {true, -1, 0};
        const int result = ASE::codeNumber(ASE::parseScene(text).code());
        watch.armed = false;
        EXPECT_EQ(result, c.code);
        EXPECT_LT(watch.largest, 64 * text.size()) << "largest single allocation";
    }
}

// A text large enough to be read, and searched, on several threads.
std::string largeText()
{
    std::string text;
    while (text.size() < (std::size_t{9} << 20))
        text += "*MESH_VERTEX 0 1.0 2.0 3.0\n";
    return text + "*LAST";
}

// Runs attempt with memory running out for good after each number of
// allocations in turn, until one needs no more than it gets. The thread
// that cannot even be allocated must leave its work to the calling thread
// or end in std::bad_alloc, never bring the program down.
template <class Attempt>
void exhaustMemoryStepByStep(Attempt attempt)
{
    for (long left = 0;; ++left) {
        SCOPED_TRACE("allocations before memory runs out: " + std::to_string(left));
        bool ranOut = false;
        watch = {true, left, 0};
        try {
            attempt();
        } catch (const std::bad_alloc&) {
            ranOut = true;
        }
        watch.armed = false;
        if (!ranOut)
            break;
        ASSERT_LT(left, 1000) << "never got through";
    }
}

TEST(AllocationFailure, ThreadsThatCannotBeAllocatedLeaveTheirWorkToTheCaller)
{
    const std::string text = largeText();
    {
        SCOPED_TRACE("keyword census");
        exhaustMemoryStepByStep([&] {
            ASE::KeywordIndex index(text);
            const ASE::KeywordIndex::Position at = index.next("*LAST", 0);
            watch.armed = false;
            EXPECT_EQ(at, text.size() - 5);
        });
    }
    const testing_support::TemporaryFolder folder{"kestrane-ase-allocation"};
    const std::string path = (folder / "large.ase").string();
    std::ofstream(path, std::ios::binary) << text;
    {
        SCOPED_TRACE("file read in pieces");
        exhaustMemoryStepByStep([&] {
            ASE::FileText file;
            const bool read = file.read(path);
            watch.armed = false;
            EXPECT_TRUE(read);
            EXPECT_EQ(file.text(), text);
        });
    }
}

}  // namespace
