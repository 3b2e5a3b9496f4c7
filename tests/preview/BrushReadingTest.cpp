/*
 * Runs a brush read in the background and checks what it leaves behind: a result, the brush, a
 * fitted view and a first picture drawn from it. The finished callback fulfils a promise, and the
 * tests wait on that promise before they look at the results. The last test puts its own function
 * in place of the file read, holds it until a stop is asked for, and destroys the reading while
 * the function is still running.
 */
#include "core/preview/BrushReading.h"
#include "core/preview/BrushPicture.h"
#include "tests/preview/SampleBrush.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <stop_token>
#include <string>

namespace {

using preview::BrushReading;
using preview::ReadResult;

// Writes the sample brush before a test starts. The members depend on their order: the folder has
// to exist before the path is formed from it, and the constructor's body writes the file once both
// are there.
class BrushReadingTest : public ::testing::Test {
protected:
    BrushReadingTest() { writeSampleBrush(m_t3dPath); }

    testing_support::TemporaryFolder m_folder{"kestrane-brush-reading"};
    std::string m_t3dPath = (m_folder / "room.t3d").string();
    std::promise<void> m_finished;
    // Atomic because the callback may run on another thread than the test that reads the count.
    std::atomic<int> m_finishedRuns = 0;

    // Only the first run fulfils the promise, since setting it twice would throw. Later runs still
    // raise the count, so a callback that runs twice shows up as a failed count. The callback
    // holds this, so the fixture must outlive the reading.
    std::function<void()> onFinished()
    {
        return [this] {
            if (++m_finishedRuns == 1)
                m_finished.set_value();
        };
    }
};

TEST_F(BrushReadingTest, FinishedRunsOnceTheBrushAndItsFirstPictureAreThere)
{
    // The window is 240 by 180 units at a pixel ratio of 2, so the picture has to come out 480 by
    // 360.
    BrushReading reading(m_t3dPath, {240, 180, 2}, onFinished());
    m_finished.get_future().wait();
    ASSERT_EQ(reading.result(), ReadResult::Ok);
    EXPECT_EQ(reading.brush().polygons.size(), 12u);
    const preview::View fitted = preview::fitView(reading.brush(), 240, 180);
    EXPECT_EQ(reading.firstView(), fitted);
    // Drawn at the screen's pixels, twice the window's units each way.
    preview::Picture expected;
    // The expected picture is drawn from the unscaled view brought to the pixel ratio, while
    // firstView stays in window units.
    preview::renderBrush(reading.brush(), preview::atPixelRatio(fitted, 2), expected);
    EXPECT_EQ(reading.firstPicture().width, 480);
    EXPECT_EQ(reading.firstPicture().height, 360);
    EXPECT_EQ(reading.firstPicture().pixels, expected.pixels);
    EXPECT_EQ(m_finishedRuns, 1);
}

TEST_F(BrushReadingTest, AFailedReadFinishesWithItsResultAndNoBrush)
{
    // The finished callback has to run after a failure too; otherwise the wait on the next line
    // would never end.
    BrushReading reading((m_folder / "missing.t3d").string(), {240, 180, 1}, onFinished());
    m_finished.get_future().wait();
    EXPECT_EQ(reading.result(), ReadResult::CannotOpen);
    EXPECT_TRUE(reading.brush().polygons.empty());
}

TEST_F(BrushReadingTest, EndingTheReadingStopsTheReadAndFinishedNeverRuns)
{
    // These are declared before the reading, so they outlive the function on its thread, which
    // uses them by reference.
    std::mutex mutex;
    std::condition_variable woken;
    bool stopped = false;
    std::promise<void> started;
    std::atomic<bool> sawStop = false;
    {
        BrushReading reading(m_t3dPath, {240, 180, 1}, onFinished(),
                             [&](const std::string&, preview::BrushPolygons&, std::stop_token stop) {
                                 // Made before the lock is taken: it runs at once, on this
                                 // thread, when the stop was asked for already.
                                 const std::stop_callback wake(stop, [&] {
                                     {
                                         // The flag is set under the lock. Otherwise the change
                                         // could fall between the waiting thread's look at the
                                         // flag and its going to sleep, and the wake would be
                                         // lost.
                                         const std::lock_guard lock(mutex);
                                         stopped = true;
                                     }
                                     woken.notify_all();
                                 });
                                 // Tells the test that the read has begun and its stop callback is
                                 // in place.
                                 started.set_value();
                                 std::unique_lock lock(mutex);
                                 woken.wait(lock, [&] { return stopped; });
                                 sawStop = stop.stop_requested();
                                 return ReadResult::Stopped;
                             });
        // Without this wait the reading could be destroyed before its function had run at all, and
        // sawStop would stay false.
        started.get_future().wait();
    }
    // The reading is gone by now, so its destructor has to have asked for the stop and waited for
    // the function to return before this is looked at.
    EXPECT_TRUE(sawStop);
    EXPECT_EQ(m_finishedRuns, 0);
}

}  // namespace
