#include "core/t3d/Writer.h"

#include <gtest/gtest.h>

#include <string>

#include "SceneBuilders.h"
#include "tests/support/FailingAllocation.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using failing_allocation::watch;

// Memory that runs out and stays out, from the first allocation of writeFile
// or any later one: the failure must come back as a code, whatever is left
// of the reason, and never as an exception.
TEST(AllocationFailure, WriteFileThrowsNothingWhenMemoryRunsOutForGood)
{
    const testing_support::TemporaryFolder folder{"kestrane-t3d-allocation"};
    const std::string path = (folder / "crate.t3d").string();
    ASE::Scene scene;
    scene.name = "crate.ase";
    scene.objects.push_back(testing_scenes::object("Crate01", {{0, 1, 2}, {2, 1, 0}}));
    for (long left = 0;; ++left) {
        SCOPED_TRACE("allocations before memory runs out: " + std::to_string(left));
        bool escaped = false;
        T3D::WriteCode result = T3D::WRITE_OK;
        watch = {true, left, 0};
        try {
            result = T3D::writeFile(scene, path, {}, 0, true).code();
        } catch (...) {
            escaped = true;
        }
        watch.armed = false;
        EXPECT_FALSE(escaped) << "an exception left writeFile";
        if (!escaped && result == T3D::WRITE_OK)
            break;
        EXPECT_TRUE(escaped || result == T3D::WRITE_UNEXPECTED) << T3D::codeNumber(result);
        ASSERT_LT(left, 1000) << "the write never got through";
    }
}

}  // namespace
