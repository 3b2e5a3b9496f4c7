// Results' "Preview" on each toolkit: opened over the Results dialog, the
// brush read on a thread, steered with the mouse and the keys, saved and
// closed.
#include "core/base/MessageEscape.h"
#include "core/base/Utf8Path.h"
#include "core/preview/AxisMarks.h"
#include "core/preview/BrushPicture.h"
#include "core/preview/BrushReading.h"
#include "dialogs/preview/BrushPreviewWindow.h"
#include "dialogs/resources/ResourceIds.h"
#include "dialogs/ui/CResultsDlg.h"
#include "platform/toolkit/Cursors.h"
#include "platform/toolkit/MessageBox.h"
#include "platform/toolkit/WindowSystem.h"
#include "platform/toolkit/testing/CanvasInput.h"
#include "platform/toolkit/testing/DialogScript.h"
#include "platform/toolkit/testing/ScriptedPrompts.h"
#include "platform/toolkit/testing/ShownHooks.h"
#include "tests/preview/PreviewFixture.h"
#include "tests/support/StoredPng.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <stop_token>

#if defined(_WIN32)
#include "platform/toolkit/win32/Win32.h"
#else
#include <Qt>
#endif

namespace {

using tk::testing::click;
using tk::testing::processEventsUntil;

// Presses Preview in the Results dialog and lets act play the person in the
// preview once it shows the brush; the window is closed afterwards. A
// window that closes by itself, unable to read the brush, is not acted on.
void previewFromResults(CResultsDlg& results, const std::function<void(BrushPreviewWindow&)>& act)
{
    // The step given to the script runs inside DoModal below. The order within it matters: the
    // hook has to be set before the click on Preview, because that click returns only when the
    // preview has closed.
    tk::testing::DialogScript script;
    script.then([&](tk::CDialog& open) {
        tk::testing::setCanvasWindowShownHook([&](tk::CanvasWindow& shown) {
            // A cast to a reference throws if another kind of canvas window is shown, so the test
            // cannot go on with the wrong one.
            auto& preview = dynamic_cast<BrushPreviewWindow&>(shown);
            EXPECT_TRUE(tk::testing::isModalOver(preview, open.GetSafeHwnd()));
            // The end of the read reaches the window through its event loop, so events have to be
            // handled while waiting; blocking here would keep reading() true for good.
            processEventsUntil([&] { return !preview.reading(); });
            if (preview.readResult() == preview::ReadResult::Ok)
                act(preview);
            // Ends the preview's modal loop, which lets the click on Preview return. It is reached
            // after a failed read as well.
            preview.close();
        });
        click(open, res::IDC_PREVIEW);
        // The hook refers to locals of this step, so it must not stay set once the step ends.
        tk::testing::setCanvasWindowShownHook(nullptr);
        // While the preview was open the dialog was shut off from input; it must take input again
        // before OK is clicked.
        EXPECT_TRUE(tk::testing::takesInput(open.GetSafeHwnd()));
        click(open, tk::IDOK);
    });
    results.DoModal();
    // If DoModal returned without running the step, act would never have been called and the
    // caller's checks would have been missed without notice. A step left over shows that.
    EXPECT_EQ(script.stepsLeft(), 0);
    EXPECT_EQ(script.dialogsLeftOpen(), 0);
}

// Pixels of a and b (of one size) that differ, leaving out the lower left
// corner where the axes are drawn.
int differencesOutsideTheAxes(const tk::ShownPicture& a, const std::vector<std::uint32_t>& b)
{
    // The side of the square at the lower left that is left out. With a height of 300 and a corner
    // of 60, rows 240 to 299 are passed over in columns 0 to 59.
    const int corner = preview::axisCornerSize(a.width, a.height);
    int differences = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            // Both pictures are indexed by the size of a, so b must have at least as many pixels.
            // Callers compare the sizes first or draw b from the window's own view.
            const std::size_t at = static_cast<std::size_t>(y) * a.width + x;
            // The top byte is set on both sides before comparing, so only the colours count and a
            // difference in alpha alone does not.
            if (!(x < corner && y >= a.height - corner))
                differences += (a.pixels[at] | 0xFF000000u) != (b[at] | 0xFF000000u);
        }
    }
    return differences;
}

// The core's picture of the window's view, as the canvas should show it.
std::vector<std::uint32_t> coresPicture(const BrushPreviewWindow& window)
{
    // Draws with the view the window has at this moment, so it has to be called after the steering
    // whose outcome is to be checked. The axes are not part of this picture.
    preview::Picture expected;
    preview::renderBrush(window.brush(), window.view(), expected);
    return expected.pixels;
}

// Where the view's centre lands on the canvas: the picture's movement.
preview::ScreenPoint centreOnCanvas(const preview::View& view, const preview::View& before)
{
    // Projects one fixed point of the scene, the centre of the earlier view, through the later
    // view. Calling it for two views and subtracting gives the picture's movement in canvas
    // pixels.
    return preview::project(view, before.centre);
}

using PreviewWindowTest = PreviewFixture;

TEST_F(PreviewWindowTest, PreviewShowsTheCoresPictureOfTheBrushReadBackFittedIntoTheWindow)
{
    // The function below is not called when the brush cannot be read, and its checks would then be
    // skipped. This flag turns that into a failure.
    bool shown = false;
    previewFromResults(m_results, [&](BrushPreviewWindow& window) {
        shown = true;
        EXPECT_EQ(window.GetWindowText(), "room - Preview");
        EXPECT_EQ(window.brush().polygons.size(), 12u);
        EXPECT_TRUE(tk::testing::canvasHasFocus(window));
        EXPECT_TRUE(tk::testing::showsIcon(window, tk::LoadIcon(res::IDI_MAINFRAME)));
        // The wait while the brush was read is over.
        EXPECT_EQ(tk::currentCursor(), tk::StandardCursor::IDC_ARROW);
        EXPECT_EQ(tk::testing::cursorOverCanvas(window), tk::StandardCursor::IDC_ARROW);

        const tk::CanvasSize size = window.canvasSize();
        EXPECT_EQ(window.view().width, size.width);
        EXPECT_EQ(window.view().height, size.height);
        // The scale is worked out again from the canvas size the window really got, so the test
        // holds whatever size the platform gives it.
        EXPECT_EQ(window.view().scale, preview::fitView(window.brush(), size.width, size.height).scale);
        const tk::ShownPicture shownPicture = window.shownPicture();
        // Asserted before the pixel comparison, which walks both pictures with one size.
        ASSERT_EQ(shownPicture.width, size.width);
        ASSERT_EQ(shownPicture.height, size.height);
        const std::vector<std::uint32_t> expected = coresPicture(window);
        EXPECT_EQ(differencesOutsideTheAxes(shownPicture, expected), 0);
        // The axes are drawn in their corner.
        EXPECT_NE(shownPicture.pixels, expected);
    });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(m_prompts.boxes().empty());
}

TEST_F(PreviewWindowTest, TheTitleShowsControlCharactersOfTheBrushNameAsEscapes)
{
    // A name that would act as a terminal command if printed raw: an escape character, a bell and
    // a line end. The title must show them as visible text.
    m_results.brushName = "room\x1b]0;owned\x07\r\n";
    std::string title;
    // The title is copied out while the window is open, since the window is no longer there once
    // this call returns.
    previewFromResults(m_results, [&](BrushPreviewWindow& window) { title = window.GetWindowText(); });
    // In a raw string the backslashes are characters of the title, so this expects the written
    // form \x1b and not the control character.
    EXPECT_EQ(title, R"(room\x1b]0;owned\x07\r\n - Preview)");
}

// A polygon with the texture stone, then one with none, as the writer lays
// them out.
constexpr const char* kStonePolygon = "      Begin Polygon Texture=stone Flags=2097152 Link=0\r\n"
                                      "         Origin   +00000.000000,+00000.000000,+00000.000000\r\n"
                                      "         Normal   +00000.000000,-00001.000000,+00000.000000\r\n"
                                      "         Vertex   +00064.000000,+00000.000000,+00000.000000\r\n"
                                      "         Vertex   +00000.000000,+00000.000000,+00000.000000\r\n"
                                      "         Vertex   +00000.000000,+00000.000000,+00064.000000\r\n"
                                      "      End Polygon\r\n";
// Has no Texture field, so it adds to the count of polygons but not to that of texture names.
constexpr const char* kPlainPolygon = "      Begin Polygon Link=1\r\n"
                                      "         Origin   +00000.000000,+00000.000000,+00000.000000\r\n"
                                      "         Normal   +00000.000000,+00000.000000,+00001.000000\r\n"
                                      "         Vertex   +00000.000000,+00000.000000,+00000.000000\r\n"
                                      "         Vertex   +00064.000000,+00000.000000,+00000.000000\r\n"
                                      "         Vertex   +00000.000000,+00064.000000,+00000.000000\r\n"
                                      "      End Polygon\r\n";

TEST_F(PreviewWindowTest, TheLineUnderThePictureCountsPolygonsAndTextureNamesInTheRightNumber)
{
    // Covers one, two and zero, since the wording changes with the number: "1 texture name" but "0
    // texture names". A polygon without a texture must not count as a name, although the name
    // table has an entry for it.
    const struct {
        std::string polygons;
        const char* line;
    } cases[] = {
        {kStonePolygon, "1 polygon, 1 texture name"},
        {std::string(kStonePolygon) + kPlainPolygon, "2 polygons, 1 texture name"},
        {kPlainPolygon, "1 polygon, 0 texture names"},
    };
    for (const auto& c : cases) {
        // Replaces the sample brush that the fixture wrote at this path. The stream is closed at
        // the end of the statement, so the preview reads a complete file.
        std::ofstream(m_t3dPath, std::ios::binary) << "Begin Brush Name=room\r\n   Begin PolyList\r\n"
                                                   << c.polygons << "   End PolyList\r\nEnd Brush\r\n";
        std::string line;
        previewFromResults(m_results, [&](BrushPreviewWindow& window) { line = window.text(); });
        EXPECT_EQ(line, c.line);
    }
}

#if defined(_WIN32)
// One set of names for the arrow and Home key codes, which differ between the toolkits, so that
// the test below is written once.
constexpr int kLeft = VK_LEFT, kRight = VK_RIGHT, kUp = VK_UP, kDown = VK_DOWN, kHome = VK_HOME;
#else
constexpr int kLeft = Qt::Key_Left, kRight = Qt::Key_Right, kUp = Qt::Key_Up, kDown = Qt::Key_Down,
              kHome = Qt::Key_Home;
#endif

// The platform's codes of the keys that zoom, each with its growth.
struct ZoomKey {
    int key;
    // The factor by which one press changes the scale. Zooming out is the exact inverse, 1 / 1.2,
    // so a press of plus and one of minus cancel out.
    double growth;
};
#if defined(_WIN32)
// The plus and minus of the main keys and those of the number pad have codes of their own here,
// and both pairs must zoom.
const ZoomKey kZoomKeys[] = {{VK_OEM_PLUS, 1.2}, {VK_ADD, 1.2}, {VK_OEM_MINUS, 1 / 1.2}, {VK_SUBTRACT, 1 / 1.2}};
#else
// The equals key zooms in as well, because on many keyboards it carries the plus, which would
// otherwise need Shift.
const ZoomKey kZoomKeys[] = {{Qt::Key_Plus, 1.2}, {Qt::Key_Equal, 1.2}, {Qt::Key_Minus, 1 / 1.2}};
#endif

TEST_F(PreviewWindowTest, DraggingTurnsAndMovesAndTheWheelAndTheKeysZoomAndMove)
{
    previewFromResults(m_results, [&](BrushPreviewWindow& window) {
        // Kept for the whole test: its centre serves as the fixed point whose place on the canvas
        // is followed, and Home must bring its yaw back.
        const preview::View fitted = window.view();
        // The pointer goes 30 pixels right and 10 up. At 0.01 per pixel, yaw grows by 0.3 and
        // pitch falls by 0.1.
        tk::testing::dragOnCanvas(window, tk::PointerLeft, 50, 50, 80, 40);
        EXPECT_NEAR(window.view().yaw - fitted.yaw, 30 * 0.01, 1e-9);
        EXPECT_NEAR(window.view().pitch - fitted.pitch, -10 * 0.01, 1e-9);
        const preview::View turned = window.view();

        // What was under the pointer stays there; the rest moves away from it.
        tk::testing::turnWheelOnCanvas(window, 40, 30, 120);
        // One wheel step, 120, must enlarge the picture by 1.2. The measured growth is used below,
        // so the check of the position does not depend on a rounded factor.
        const double growth = window.view().scale / turned.scale;
        EXPECT_NEAR(growth, 1.2, 1e-9);
        const double middleX = turned.width / 2.0, middleY = turned.height / 2.0;
        const preview::ScreenPoint centre = preview::project(window.view(), turned.centre);
        // A point's distance from the pointer grows by the same factor as the scale. On a canvas
        // 400 wide the centre starts at 200, 160 from the pointer at 40, and must end at 40 + 160
        // * 1.2 = 232.
        EXPECT_NEAR(centre.x, 40 + (middleX - 40) * growth, 1e-6);
        EXPECT_NEAR(centre.y, 30 + (middleY - 30) * growth, 1e-6);

        // The middle and the right button both move the picture; only the left one turns it.
        for (const tk::PointerButton button : {tk::PointerMiddle, tk::PointerRight}) {
            const preview::View before = window.view();
            tk::testing::dragOnCanvas(window, button, 100, 100, 130, 90);
            // Both views project the same scene point, so the difference is the drag alone: 30
            // right and 10 up, whatever the wheel did before.
            const preview::ScreenPoint from = centreOnCanvas(before, fitted);
            const preview::ScreenPoint to = centreOnCanvas(window.view(), fitted);
            EXPECT_NEAR(to.x - from.x, 30, 1e-6) << button;
            EXPECT_NEAR(to.y - from.y, -10, 1e-6) << button;
            // Moving must leave the yaw and the scale untouched to the last bit, hence no
            // tolerance.
            EXPECT_EQ(window.view().yaw, before.yaw);
            EXPECT_EQ(window.view().scale, before.scale);
        }

        // What one key press should do: a shift of the picture in pixels and a growth of its
        // scale. A key that only moves has growth 1, and one that only zooms has no shift.
        struct Key {
            int key;
            double dx, dy, growth;
        };
        // The picture goes the way the arrow points, 20 pixels a press; up is negative because y
        // grows downward on the canvas.
        std::vector<Key> keys = {{kLeft, -20, 0, 1}, {kRight, 20, 0, 1}, {kUp, 0, -20, 1}, {kDown, 0, 20, 1}};
        for (const ZoomKey& zoom : kZoomKeys)
            keys.push_back({zoom.key, 0, 0, zoom.growth});
        for (const Key& k : keys) {
            // The presses add up over the loop, so each key is measured against the view just
            // before it and not against the fitted one.
            const preview::View before = window.view();
            const preview::ScreenPoint from = preview::project(before, fitted.centre);
            tk::testing::pressCanvasKey(window, k.key);
            EXPECT_NEAR(window.view().scale / before.scale, k.growth, 1e-9) << k.key;
            // + and - zoom toward the middle of the canvas.
            const preview::ScreenPoint to = preview::project(window.view(), fitted.centre);
            // One formula serves both kinds of key. With growth 1 it comes down to from.x + dx.
            // With a zoom of 1.2, a middle of 200 and a point at 232, it gives 200 + 32 * 1.2 =
            // 238.4.
            EXPECT_NEAR(to.x, middleX + (from.x - middleX) * k.growth + k.dx, 1e-6) << k.key;
            EXPECT_NEAR(to.y, middleY + (from.y - middleY) * k.growth + k.dy, 1e-6) << k.key;
        }

        // A chosen view stays when the window is resized; Home fits again.
        const double zoomed = window.view().scale;
        // The view has been steered by now, so resizing may change its width and height but must
        // not fit the brush again.
        tk::testing::resizeWindowBy(window, 50, 30);
        EXPECT_EQ(window.view().scale, zoomed);
        const tk::CanvasSize size = window.canvasSize();
        EXPECT_EQ(window.view().width, size.width);
        EXPECT_EQ(window.view().height, size.height);
        // Home fits to the canvas as it is after the resize, so the scale is compared with a fit
        // into the new size and not with the one the window opened with.
        tk::testing::pressCanvasKey(window, kHome);
        EXPECT_EQ(window.view().scale, preview::fitView(window.brush(), size.width, size.height).scale);
        EXPECT_EQ(window.view().yaw, fitted.yaw);
        const preview::ScreenPoint middle = centreOnCanvas(window.view(), fitted);
        EXPECT_NEAR(middle.x, size.width / 2.0, 1e-6);
        EXPECT_NEAR(middle.y, size.height / 2.0, 1e-6);
        // Neither the drags nor the resize may take the focus from the canvas, or the keys would
        // stop working.
        EXPECT_TRUE(tk::testing::canvasHasFocus(window));
    });
}

TEST_F(PreviewWindowTest, EscapeClosesThePreview)
{
    // Shows that the hook ran, so the test cannot pass without the preview having been opened.
    bool typed = false;
    tk::testing::DialogScript script;
    script.then([&](tk::CDialog& open) {
        // Nothing here calls close, unlike in previewFromResults. The Escape key alone has to end
        // the preview.
        tk::testing::setCanvasWindowShownHook([&](tk::CanvasWindow& preview) {
            // Taken by the window's loop as a key typed.
            tk::testing::typeEscapeLater(preview);
            typed = true;
        });
        // Returns only when the preview has closed, so reaching the next line already means that
        // Escape worked.
        click(open, res::IDC_PREVIEW);
        tk::testing::setCanvasWindowShownHook(nullptr);
        click(open, tk::IDOK);
    });
    m_results.DoModal();
    EXPECT_TRUE(typed);
    EXPECT_EQ(script.stepsLeft(), 0);
    EXPECT_EQ(script.dialogsLeftOpen(), 0);
}

// Read in binary so that no byte of the PNG is changed on the way.
std::string contentsOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(PreviewWindowTest, SavePictureWritesWhatIsShownAsAPngWithoutMovingTheCurrentDirectory)
{
    const std::filesystem::path before = std::filesystem::current_path();
    // Chosen without an extension; the file is looked for further down with .png added.
    const std::string chosen = (m_folder / "shot").string();
    // The answer is queued before the button is clicked, since the question is asked during the
    // click.
    m_prompts.answerNextFile(chosen);
    tk::ShownPicture shown;
    tk::WindowHandle window = nullptr;
    previewFromResults(m_results, [&](BrushPreviewWindow& preview) {
        // The handle is noted now, because the owner of the save dialog is checked after the
        // preview is gone.
        window = preview.GetSafeHwnd();
        // Turns the brush first, so that a save of the first, fitted picture instead of the
        // present one would be noticed.
        tk::testing::dragOnCanvas(preview, tk::PointerLeft, 50, 50, 90, 70);
        // Taken after the drag and before the click, so it is the picture the file must hold.
        shown = preview.shownPicture();
        tk::testing::clickCanvasButton(preview, 0);
    });
    ASSERT_EQ(m_prompts.fileQuestions().size(), 1u);
    const auto& question = m_prompts.fileQuestions()[0];
    // The suggested name is the brush name with .png, not the name of the T3D file.
    EXPECT_EQ(question.request.initialFileName, "room.png");
    EXPECT_FALSE(question.request.open);
    EXPECT_EQ(question.request.owner, window) << "the preview owns the save dialog";
    EXPECT_EQ(std::filesystem::current_path(), before);
    EXPECT_TRUE(m_prompts.boxes().empty());

    const testing_support::png::Image saved = testing_support::png::decode(contentsOf(chosen + ".png"));
    EXPECT_EQ(saved.width, shown.width);
    EXPECT_EQ(saved.height, shown.height);
    // Compared in full, axes included: the file holds what the canvas shows and not the bare
    // picture of the core.
    EXPECT_EQ(saved.pixels, shown.pixels);
    // The brush covers a good part of the picture, not a sliver.
    const auto covered = std::count_if(saved.pixels.begin(), saved.pixels.end(),
                                       [](std::uint32_t pixel) { return pixel != preview::BACKGROUND; });
    // Two equal but empty pictures would pass the comparison above, so more than a tenth of the
    // pixels must differ from the background.
    EXPECT_GT(covered, static_cast<long>(saved.pixels.size() / 10));
}

TEST_F(PreviewWindowTest, APictureThatCannotBeSavedIsReportedOverThePreviewWithTheFileAndTheReason)
{
    // A name that turns the rest of the line around, in a folder that is
    // not there.
    const std::string path =
        utf8_path::fromPath(m_folder / "no such folder" / utf8_path::toPath("shot\xe2\x80\xae.png"));
    // The answer already ends in .png, and the message below shows that the path is used as it
    // stands, with no second extension.
    m_prompts.answerNextFile(path);
    previewFromResults(m_results, [&](BrushPreviewWindow& preview) { tk::testing::clickCanvasButton(preview, 0); });
    ASSERT_EQ(m_prompts.boxes().size(), 1u);
    // The message must carry the whole path with its special characters escaped, then the system's
    // own words for a missing file or folder.
    EXPECT_EQ(m_prompts.boxes()[0].text,
              "Unable to save the picture.\n\n" + escapeForMessage(path) + ": " + std::strerror(ENOENT));
    // The expected text above uses the same escaping function as the window might, so this looks
    // for the escaped character itself, written out by hand.
    EXPECT_NE(m_prompts.boxes()[0].text.find("shot\\u202e.png"), std::string::npos);
    EXPECT_EQ(m_prompts.boxes()[0].caption, "Save picture");
    // The window is still open when saving fails, so the message belongs to it and not to the
    // Results dialog.
    EXPECT_EQ(m_prompts.boxes()[0].ownerTitle, "room - Preview");
}

TEST_F(PreviewWindowTest, AFileThatIsNoLongerABrushIsReportedOnceTheWindowHasClosedItself)
{
    // The first path is never created and the second is written on the next line, so one case
    // fails to open and the other opens but holds no brush. Both must give the same message.
    const std::string cases[] = {(m_folder / "missing.t3d").string(), (m_folder / "text.t3d").string()};
    std::ofstream(cases[1]) << "not a brush\r\n";
    for (const std::string& path : cases) {
        // Fresh prompts for each case, in place of the fixture's, so that the count of boxes
        // starts at zero.
        tk::testing::ScriptedPrompts prompts;
        m_results.t3dPath = path;
        bool shown = false;
        previewFromResults(m_results, [&](BrushPreviewWindow&) { shown = true; });
        // The function passed in runs only after a successful read, so the flag must stay false.
        EXPECT_FALSE(shown) << path;
        ASSERT_EQ(prompts.boxes().size(), 1u) << path;
        EXPECT_EQ(prompts.boxes()[0].text, "Unable to read the brush back from the T3D file.");
        EXPECT_EQ(prompts.boxes()[0].caption, "Preview");
        // The preview has closed itself before the message comes up, so the Results dialog owns
        // the box.
        EXPECT_EQ(prompts.boxes()[0].ownerTitle, "Results");
    }
}

// A read of the brush that waits until the test lets it go on, or until
// it is asked to stop.
class HeldRead {
public:
    // The function returned refers to this object, so a HeldRead has to be declared before the
    // window that uses it and so outlive it.
    preview::BrushReading::ReadFile read()
    {
        return [this](const std::string& path, preview::BrushPolygons& brush, std::stop_token stop) {
            {
                std::unique_lock lock(m_mutex);
                // Wakes when release is called or a stop is requested, whichever comes first. The
                // flag is checked before sleeping, so a release that came earlier is not missed.
                m_waiting.wait(lock, stop, [this] { return m_released; });
            }
            // The stop is looked at after the wait, so it wins even if the read was released as
            // well. Only this path sets m_stopped.
            if (stop.stop_requested()) {
                m_stopped = true;
                return preview::ReadResult::Stopped;
            }
            // Once released, this is the ordinary read of the file, so the tests get the real
            // sample brush and its 12 polygons.
            return preview::readBrushPolygonsFile(path, brush);
        };
    }

    void release()
    {
        {
            // The flag changes under the lock, so the reading thread cannot check it, miss the
            // change and then sleep through the notification.
            const std::lock_guard lock(m_mutex);
            m_released = true;
        }
        m_waiting.notify_all();
    }

    bool stopped() const { return m_stopped; }

private:
    std::mutex m_mutex;
    // The plain condition variable has no wait that takes a stop token; this kind has.
    std::condition_variable_any m_waiting;
    bool m_released = false;
    // Set on the reading thread and looked at by the test without the lock, hence atomic.
    std::atomic<bool> m_stopped = false;
};

// Runs act inside the window's own loop once it is up.
void insideTheWindow(BrushPreviewWindow& window, const std::function<void()>& act)
{
    // The hook has to be set first, because runModal returns only after the window has closed. For
    // that reason act must close the window itself, or the test would hang.
    tk::testing::setCanvasWindowShownHook([&](tk::CanvasWindow&) { act(); });
    window.runModal();
    tk::testing::setCanvasWindowShownHook(nullptr);
}

TEST_F(PreviewWindowTest, TheWindowTakesEventsUnderTheWaitCursorWhileTheBrushIsRead)
{
    HeldRead held;
    // Built directly and without an owner, so that the test can pass in a read it controls, which
    // the Results dialog gives no way to do.
    BrushPreviewWindow window(m_t3dPath, "room", nullptr, held.read());
    insideTheWindow(window, [&] {
        // The read waits for the test, and the window's loop runs.
        EXPECT_TRUE(window.reading());
        EXPECT_TRUE(window.shown());
        EXPECT_EQ(tk::testing::cursorOverCanvas(window), tk::StandardCursor::IDC_WAIT);
        const tk::CanvasSize before = window.canvasSize();
        // Resizing while the read is held makes the canvas differ from the size it had when the
        // read began, which the fit checked further down depends on.
        tk::testing::resizeWindowBy(window, 40, 20);
        bool taskRan = false;
        // A posted task runs only if the window's loop is handling events, so this shows that the
        // read does not block it.
        window.post([&] { taskRan = true; });
        processEventsUntil([&] { return taskRan; });
        EXPECT_EQ(window.canvasSize().width, before.width + 40);
        EXPECT_EQ(window.canvasSize().height, before.height + 20);
        // The read must still be held after the resize and the task; otherwise the checks above
        // would say nothing about the time of reading.
        EXPECT_TRUE(window.reading());

        // From here the read goes on by itself, and its end is taken in by handling events on the
        // next line.
        held.release();
        processEventsUntil([&] { return !window.reading(); });
        EXPECT_EQ(window.readResult(), preview::ReadResult::Ok);
        EXPECT_EQ(window.brush().polygons.size(), 12u);
        EXPECT_EQ(tk::testing::cursorOverCanvas(window), tk::StandardCursor::IDC_ARROW);
        // The brush is fitted into the canvas as it is now, whatever size the
        // first picture was drawn at.
        const tk::CanvasSize size = window.canvasSize();
        EXPECT_EQ(window.view().scale, preview::fitView(window.brush(), size.width, size.height).scale);
        EXPECT_EQ(differencesOutsideTheAxes(window.shownPicture(), coresPicture(window)), 0);
        // Ends runModal inside insideTheWindow; without it the test would not return.
        window.close();
    });
    // The read ran to its end before the window closed, so the stop path must not have been taken.
    EXPECT_FALSE(held.stopped());
}

TEST_F(PreviewWindowTest, ClosingTheWindowDuringTheReadStopsTheRead)
{
    HeldRead held;
    {
        // The inner scope destroys the window while held is still there, since the read uses it
        // until it has stopped.
        BrushPreviewWindow window(m_t3dPath, "room", nullptr, held.read());
        insideTheWindow(window, [&] { window.close(); });
        // Closing leaves the read without a result: nothing has been taken in by the window, so it
        // still counts as reading.
        EXPECT_TRUE(window.reading());
        EXPECT_FALSE(window.readResult().has_value());
    }
    // Looked at only after the window is destroyed. By then the read has to have been told to stop
    // and to have returned, or the flag might not be set yet.
    EXPECT_TRUE(held.stopped());
}

TEST_F(PreviewWindowTest, AReadThatEndsAfterTheWindowClosedLeavesItClosed)
{
    HeldRead held;
    BrushPreviewWindow window(m_t3dPath, "room", nullptr, held.read());
    // The window is closed but not destroyed, and the read is still held at this point.
    insideTheWindow(window, [&] { window.close(); });
    // The read ends while the closed window still stands, and what it posts
    // to the window is taken there.
    held.release();
    // Events have to be handled here by the test, since the window's own loop has already ended.
    processEventsUntil([&] { return !window.reading(); });
    EXPECT_EQ(window.readResult(), preview::ReadResult::Ok);
    // Taking in a finished read must not bring the closed window back up.
    EXPECT_FALSE(window.shown());
    // The read was released while the window object still existed, so it ended in the ordinary way
    // and not through a stop.
    EXPECT_FALSE(held.stopped());
}

}  // namespace
