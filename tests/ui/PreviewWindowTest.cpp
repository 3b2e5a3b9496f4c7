/*
 * Plays a person's mouse, wheel and keyboard in the brush preview and checks the canvas against
 * views and pictures that the core computes for the same brush. The first tests take the whole
 * path: a scripted Results dialog, a press of Preview, and a timer that acts once the brush has
 * been read. The later ones build the window directly around a read that blocks until the test
 * releases it, so that the time during the read and after an early close can be looked at. That
 * read has to run off the window's thread, because the window's event loop must turn while it
 * waits.
 */
#include "core/preview/BrushPicture.h"
#include "core/preview/BrushReading.h"
#include "dialogs/preview/BrushCanvas.h"
#include "dialogs/preview/BrushPreviewWindow.h"
#include "dialogs/resources/ResourceIds.h"
#include "dialogs/ui/CResultsDlg.h"
#include "platform/toolkit/MessageBox.h"
#include "platform/toolkit/testing/DialogScript.h"
#include "platform/toolkit/testing/ScriptedPrompts.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/ui/PreviewFixture.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <stop_token>

namespace {

using tk::testing::click;

// Presses Preview in the Results dialog and lets act play the person in the
// preview window once it shows the brush; the window is closed afterwards.
// A window that closes by itself, unable to read the brush, is not acted on.
void previewFromResults(CResultsDlg& results, const std::function<void(BrushPreviewWindow&)>& act)
{
    // The step has to be queued before DoModal below, which plays it and returns only when the
    // Results dialog has closed.
    tk::testing::DialogScript script;
    script.then([&](tk::CDialog& open) {
        // The press of Preview returns only after the preview window has closed, so act cannot
        // simply follow it. The timer is started first and fires inside the preview's own event
        // loop. It is local to the step, so a window that closed itself leaves no ticks behind.
        QTimer waitForTheBrush;
        QObject::connect(&waitForTheBrush, &QTimer::timeout, [&] {
            auto* window = dynamic_cast<BrushPreviewWindow*>(QApplication::activeModalWidget());
            // The cast gives null when there is no modal widget or when it is another window, such
            // as a message box; the next tick, a millisecond later, looks again.
            if (window == nullptr || window->reading())
                return;
            // Stopped before act because act may process events itself, as the resize test does,
            // and a further tick would then enter act a second time.
            waitForTheBrush.stop();
            act(*window);
            window->close();
        });
        waitForTheBrush.start(1);
        click(open, Res::IDC_PREVIEW);
        click(open, tk::IDOK);
    });
    results.DoModal();
    EXPECT_EQ(script.stepsLeft(), 0);
    EXPECT_EQ(script.dialogsLeftOpen(), 0);
}

// Pixels of a and b that differ, leaving out the lower left corner where the
// axes are drawn.
int differencesOutsideTheAxes(const QImage& a, const QImage& b)
{
    // For a picture of 640 by 480 the shorter side gives 480 / 12 = 40, so a square of 40 * 3 =
    // 120 pixels is left out. The floor of 16 keeps it at 48 pixels or more for small pictures.
    int differences = 0;
    const int corner = std::max(16, std::min(a.width(), a.height()) / 12) * 3;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (x < corner && y >= a.height() - corner)
                continue;
            // The comparison counts as 0 or 1. QImage::pixel gives the colour in one form whatever
            // the format of each image, but b is read at a's coordinates and so must be at least
            // as large.
            differences += a.pixel(x, y) != b.pixel(x, y);
        }
    }
    return differences;
}

using PreviewWindowTest = PreviewFixture;

TEST_F(PreviewWindowTest, PreviewShowsTheBrushReadBackFromTheWrittenFile)
{
    // act is skipped when the window closes by itself, and its expectations with it; the flag
    // makes such a run fail instead of passing without a check.
    bool shown = false;
    previewFromResults(m_results, [&](BrushPreviewWindow& window) {
        shown = true;
        EXPECT_EQ(window.windowTitle().toStdString(), "room - Preview");
        EXPECT_EQ(window.brush().polygons.size(), 12u);
        BrushCanvas& canvas = window.canvas();
        const QImage shownPicture = canvas.picture();
        // Guards the pixel comparison below against pictures of unequal size. A failed ASSERT
        // leaves only this lambda, so previewFromResults still closes the window.
        ASSERT_EQ(shownPicture.size(), canvas.size());

        // What the window shows is the core's picture of the same view.
        Preview::Picture expected;
        Preview::renderBrush(window.brush(), canvas.view(), expected);
        // This QImage constructor uses the pixels in place without copying them, so expected has
        // to outlive the image. Each row takes width * 4 bytes, with no padding between rows.
        const QImage expectedImage(reinterpret_cast<const uchar*>(expected.pixels.data()), expected.width,
                                   expected.height, expected.width * 4, QImage::Format_RGB32);
        EXPECT_EQ(differencesOutsideTheAxes(shownPicture, expectedImage), 0);
        // The whole brush was fitted into the window.
        EXPECT_EQ(canvas.view().scale, Preview::fitView(window.brush(), canvas.width(), canvas.height()).scale);
    });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(m_prompts.boxes().empty());
}

TEST_F(PreviewWindowTest, TheTitleShowsControlCharactersOfTheBrushNameAsEscapes)
{
    // The name holds real ESC, BEL, CR and LF bytes. The raw string below holds backslashes
    // instead: the single byte 0x1b is expected as the four characters \x1b, and the line end as
    // \r\n spelled out.
    m_results.brushName = "room\x1b]0;owned\x07\r\n";
    std::string title;
    previewFromResults(m_results, [&](BrushPreviewWindow& window) { title = window.windowTitle().toStdString(); });
    EXPECT_EQ(title, R"(room\x1b]0;owned\x07\r\n - Preview)");
}

TEST_F(PreviewWindowTest, DraggingTurnsAndTheWheelZooms)
{
    previewFromResults(m_results, [&](BrushPreviewWindow& window) {
        BrushCanvas& canvas = window.canvas();
        const Preview::View before = canvas.view();
        // The drag goes 30 pixels right and 10 up. At 0.01 per pixel, yaw must grow by 0.30 and
        // pitch must fall by 0.10.
        const QPointF from(50, 50), to(80, 40);
        QMouseEvent press(QEvent::MouseButtonPress, from, canvas.mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&canvas, &press);
        // A move has no button of its own, so the pressed one is passed only in the set of held
        // buttons, as Qt does for a real drag.
        QMouseEvent move(QEvent::MouseMove, to, canvas.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&canvas, &move);
        EXPECT_NEAR(canvas.view().yaw - before.yaw, 30 * 0.01, 1e-9);
        EXPECT_NEAR(canvas.view().pitch - before.pitch, -10 * 0.01, 1e-9);

        // An angle delta of 120 is one notch of an ordinary wheel, turned away from the person.
        QWheelEvent wheel(to, canvas.mapToGlobal(to), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&canvas, &wheel);
        EXPECT_GT(canvas.view().scale, before.scale);
        // A zoomed view stays when the window is resized.
        const double zoomed = canvas.view().scale;
        window.resize(window.width() + 50, window.height() + 30);
        // Lets the events that follow from the resize reach the canvas before its view is read.
        QApplication::processEvents();
        EXPECT_EQ(canvas.view().scale, zoomed);
        EXPECT_EQ(canvas.view().width, canvas.width());
    });
}

// Where the view's centre lands on the canvas: the picture's movement.
QPointF centreOnCanvas(const Preview::View& view, const Preview::View& before)
{
    // Projects one fixed point of the brush's space with a later view. The difference between two
    // results is how far the picture moved, in pixels, whether the view was panned or zoomed.
    const Preview::ScreenPoint at = Preview::project(view, before.centre);
    return {at.x, at.y};
}

// button is the one that caused the event, held the set that is down during it. sendEvent delivers
// before it returns, so the event may live on the stack and the view can be read straight
// afterwards.
void sendMouse(QWidget& canvas, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, at, canvas.mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(&canvas, &event);
}

void pressKey(QWidget& canvas, Qt::Key key)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&canvas, &event);
}

TEST_F(PreviewWindowTest, TheWheelZoomsTowardThePointerAndTheViewMovesByDragAndKeys)
{
    previewFromResults(m_results, [&](BrushPreviewWindow& window) {
        BrushCanvas& canvas = window.canvas();
        const Preview::View fitted = canvas.view();
        const QPointF middle(canvas.width() / 2.0, canvas.height() / 2.0);
        const QPointF pointer(40, 30);
        QWheelEvent wheel(pointer, canvas.mapToGlobal(pointer), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&canvas, &wheel);
        const double growth = canvas.view().scale / fitted.scale;
        // One notch multiplies the scale by 1.2. On a canvas of 400 by 300 the centre starts at
        // (200, 150); seen from the pointer at (40, 30) it moves to (40 + 160 * 1.2, 30 + 120 *
        // 1.2) = (232, 174).
        EXPECT_NEAR(growth, 1.2, 1e-9);
        // What was under the pointer stays there; the rest moves away from it.
        const QPointF expected = pointer + (middle - pointer) * growth;
        EXPECT_NEAR(centreOnCanvas(canvas.view(), fitted).x(), expected.x(), 1e-6);
        EXPECT_NEAR(centreOnCanvas(canvas.view(), fitted).y(), expected.y(), 1e-6);

        // Both buttons pan: the picture follows the pointer by (30, -10). The view is already
        // zoomed here, so the movement is measured between two projections and not from the
        // middle.
        for (const Qt::MouseButton button : {Qt::MiddleButton, Qt::RightButton}) {
            const Preview::View before = canvas.view();
            sendMouse(canvas, QEvent::MouseButtonPress, {100, 100}, button, button);
            sendMouse(canvas, QEvent::MouseMove, {130, 90}, Qt::NoButton, button);
            const QPointF moved = centreOnCanvas(canvas.view(), fitted) - centreOnCanvas(before, fitted);
            EXPECT_NEAR(moved.x(), 30, 1e-6) << button;
            EXPECT_NEAR(moved.y(), -10, 1e-6) << button;
            // Compared exactly, since a pan must leave the angle and the zoom untouched and not
            // merely close.
            EXPECT_EQ(canvas.view().yaw, before.yaw);
            EXPECT_EQ(canvas.view().scale, before.scale);
        }

        // dx and dy are the expected shift in pixels, growth the expected factor of the scale. The
        // arrows move the picture itself, so Left takes it 20 pixels to the left.
        struct Key {
            Qt::Key key;
            double dx, dy, growth;
        } keys[] = {
            {Qt::Key_Left, -20, 0, 1}, {Qt::Key_Right, 20, 0, 1}, {Qt::Key_Up, 0, -20, 1},
            {Qt::Key_Down, 0, 20, 1},  {Qt::Key_Plus, 0, 0, 1.2}, {Qt::Key_Minus, 0, 0, 1 / 1.2},
        };
        for (const Key& k : keys) {
            // Each key starts from the view the one before left behind, so only the change is
            // checked. With the middle at (200, 150) and the centre at (300, 200), Right leads to
            // (320, 200) and + to (200 + 100 * 1.2, 150 + 50 * 1.2) = (320, 210).
            const Preview::View before = canvas.view();
            const QPointF from = centreOnCanvas(before, fitted);
            pressKey(canvas, k.key);
            EXPECT_NEAR(canvas.view().scale / before.scale, k.growth, 1e-9) << k.key;
            // + and - zoom toward the middle of the canvas.
            const QPointF expected = middle + (from - middle) * k.growth + QPointF(k.dx, k.dy);
            EXPECT_NEAR(centreOnCanvas(canvas.view(), fitted).x(), expected.x(), 1e-6) << k.key;
            EXPECT_NEAR(centreOnCanvas(canvas.view(), fitted).y(), expected.y(), 1e-6) << k.key;
        }

        // Home takes back all the zooming and panning above in one step. The scale must be exactly
        // the fitted one, while QPointF's own comparison allows the projected centre a small
        // rounding error.
        pressKey(canvas, Qt::Key_Home);
        EXPECT_EQ(canvas.view().scale, fitted.scale);
        EXPECT_EQ(canvas.view().yaw, fitted.yaw);
        EXPECT_EQ(centreOnCanvas(canvas.view(), fitted), middle);
        // pressKey sends straight to the canvas and so would pass without focus; a person's keys
        // reach the canvas only when it has it.
        EXPECT_EQ(window.focusWidget(), &canvas);
    });
}

TEST_F(PreviewWindowTest, SavePictureWritesThePngWithoutMovingTheCurrentDirectory)
{
    const std::filesystem::path before = std::filesystem::current_path();
    // Chosen without an extension; the picture is looked for below under the same name with .png
    // added.
    const std::string chosen = (m_folder / "shot").string();
    m_prompts.answerNextFile(chosen);
    QSize canvasSize;
    previewFromResults(m_results, [&](BrushPreviewWindow& window) {
        canvasSize = window.canvas().size();
        window.savePicture();
    });
    ASSERT_EQ(m_prompts.fileQuestions().size(), 1u);
    EXPECT_EQ(m_prompts.fileQuestions()[0].request.initialFileName, "room.png");
    EXPECT_FALSE(m_prompts.fileQuestions()[0].request.open);
    EXPECT_EQ(std::filesystem::current_path(), before);
    QImage saved;
    ASSERT_TRUE(saved.load(QString::fromStdString(chosen + ".png"), "PNG"));
    EXPECT_EQ(saved.size(), canvasSize);
    EXPECT_TRUE(m_prompts.boxes().empty());
}

TEST_F(PreviewWindowTest, AFileThatIsNoLongerABrushIsReportedOnceTheWindowHasClosedItself)
{
    const std::string cases[] = {(m_folder / "missing.t3d").string(), (m_folder / "text.t3d").string()};
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the preview reads it. The other path is never created.
    std::ofstream(cases[1]) << "not a brush\r\n";
    for (const std::string& path : cases) {
        // Made anew for each path, so that the count of boxes below covers this case alone.
        tk::testing::ScriptedPrompts prompts;
        m_results.t3dPath = path;
        bool shown = false;
        previewFromResults(m_results, [&](BrushPreviewWindow&) { shown = true; });
        EXPECT_FALSE(shown) << path;
        ASSERT_EQ(prompts.boxes().size(), 1u) << path;
        EXPECT_EQ(prompts.boxes()[0].text, "Unable to read the brush back from the T3D file.");
        EXPECT_EQ(prompts.boxes()[0].caption, "Preview");
        EXPECT_EQ(prompts.boxes()[0].ownerTitle, "Results");
    }
}

// A read of the brush that waits until the test lets it go on, or until
// it is asked to stop.
class HeldRead {
public:
    // The returned function keeps a pointer to this object, so a HeldRead must outlive the window
    // that reads with it. The tests declare it before the window for that reason.
    Preview::BrushReading::ReadFile read()
    {
        return [this](const std::string& path, Preview::BrushPolygons& brush, std::stop_token stop) {
            {
                std::unique_lock lock(m_mutex);
                // Returns on release or on a stop request, whichever comes first, and at once if
                // release was called before the read began. The lock is dropped before the file is
                // read.
                m_waiting.wait(lock, stop, [this] { return m_released; });
            }
            // Looked at after the wait, so a requested stop wins even when the read has been
            // released too.
            if (stop.stop_requested()) {
                m_stopped = true;
                return Preview::ReadResult::Stopped;
            }
            return Preview::readBrushPolygonsFile(path, brush);
        };
    }

    void release()
    {
        {
            // Set under the mutex, so that a reader between its check and its sleep cannot miss
            // the notification. It is never reset, and later reads pass straight through.
            const std::lock_guard lock(m_mutex);
            m_released = true;
        }
        m_waiting.notify_all();
    }

    bool stopped() const { return m_stopped; }

private:
    std::mutex m_mutex;
    // The plain std::condition_variable has no wait that takes a stop token.
    std::condition_variable_any m_waiting;
    bool m_released = false;
    std::atomic<bool> m_stopped = false;
};

// Runs act inside the window's own event loop once it is up.
void insideTheWindow(BrushPreviewWindow& window, const std::function<void()>& act)
{
    // Queued before exec, so it fires once the window's loop turns. exec returns only when the
    // window closes, which act therefore has to bring about.
    QTimer::singleShot(0, &window, act);
    window.exec();
}

void processEventsUntil(const std::function<bool()>& done)
{
    // Sleeps until an event arrives, so done has to become true together with one; a change that
    // comes without an event could leave the loop asleep.
    while (!done())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

TEST_F(PreviewWindowTest, TheWindowTakesEventsUnderTheWaitCursorWhileTheBrushIsRead)
{
    HeldRead held;
    BrushPreviewWindow window(m_t3dPath, "room", nullptr, held.read());
    insideTheWindow(window, [&] {
        // The read waits for the test, and the window's loop runs.
        EXPECT_TRUE(window.reading());
        EXPECT_TRUE(window.isVisible());
        BrushCanvas& canvas = window.canvas();
        EXPECT_TRUE(canvas.waiting());
        EXPECT_EQ(canvas.cursor().shape(), Qt::WaitCursor);
        const QSize before = canvas.size();
        window.resize(window.width() + 40, window.height() + 20);
        bool timerRan = false;
        // The flag can only be set by a turn of the event loop, which shows that the waiting read
        // does not block it.
        QTimer::singleShot(0, [&] { timerRan = true; });
        processEventsUntil([&] { return timerRan; });
        EXPECT_EQ(canvas.size(), before + QSize(40, 20));
        EXPECT_TRUE(window.reading());

        held.release();
        // The read's end becomes visible only when the window's thread handles it, so events are
        // processed here rather than the result being read at once.
        processEventsUntil([&] { return !window.reading(); });
        EXPECT_EQ(window.readResult(), Preview::ReadResult::Ok);
        EXPECT_EQ(window.brush().polygons.size(), 12u);
        EXPECT_FALSE(canvas.waiting());
        EXPECT_EQ(canvas.cursor().shape(), Qt::ArrowCursor);
        // The brush is fitted into the canvas as it is now, whatever size the
        // first picture was drawn at.
        EXPECT_EQ(canvas.view().scale, Preview::fitView(window.brush(), canvas.width(), canvas.height()).scale);
        Preview::Picture expected;
        Preview::renderBrush(window.brush(), canvas.view(), expected);
        const QImage expectedImage(reinterpret_cast<const uchar*>(expected.pixels.data()), expected.width,
                                   expected.height, expected.width * 4, QImage::Format_RGB32);
        EXPECT_EQ(differencesOutsideTheAxes(canvas.picture(), expectedImage), 0);
        window.close();
    });
    EXPECT_FALSE(held.stopped());
}

TEST_F(PreviewWindowTest, ClosingTheWindowDuringTheReadStopsTheRead)
{
    HeldRead held;
    {
        BrushPreviewWindow window(m_t3dPath, "room", nullptr, held.read());
        insideTheWindow(window, [&] { window.close(); });
        // Closing alone leaves the read going, with no result yet. The block ends the window's
        // life, and stopped is asked right after it, so the destructor must both request the stop
        // and wait for the read to end.
        EXPECT_TRUE(window.reading());
        EXPECT_FALSE(window.readResult().has_value());
    }
    EXPECT_TRUE(held.stopped());
}

TEST_F(PreviewWindowTest, AReadThatEndsAfterTheWindowClosedLeavesItClosed)
{
    HeldRead held;
    BrushPreviewWindow window(m_t3dPath, "room", nullptr, held.read());
    insideTheWindow(window, [&] { window.close(); });
    // The read ends while the closed window still stands, and what it posts
    // to the window is taken there.
    held.release();
    // The closed window is still alive and can take the result. Since nothing has asked the read
    // to stop, it ends with Ok.
    processEventsUntil([&] { return !window.reading(); });
    EXPECT_EQ(window.readResult(), Preview::ReadResult::Ok);
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(held.stopped());
}

}  // namespace
