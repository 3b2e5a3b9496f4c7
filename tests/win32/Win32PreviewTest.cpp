// Results' "Preview" on the system's own windows: opened over the Results
// dialog, steered with the mouse and the keys, saved and closed.
#include "platform/toolkit/win32/Win32.h"

#include "core/preview/AxisMarks.h"
#include "core/preview/BrushPicture.h"
#include "dialogs/preview/BrushPreviewWin32.h"
#include "dialogs/resources/ResourceIds.h"
#include "dialogs/ui/CResultsDlg.h"
#include "platform/toolkit/Cursors.h"
#include "platform/toolkit/MessageBox.h"
#include "platform/toolkit/testing/DialogScript.h"
#include "platform/toolkit/testing/ScriptedPrompts.h"
#include "tests/support/StoredPng.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/ui/PreviewFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

using tk::testing::click;

// Presses Preview in the Results dialog and lets act play the person in the
// preview once it is up; act closes it, or it is closed afterwards.
void previewFromResults(CResultsDlg& results, const std::function<void(BrushPreviewWin32&)>& act)
{
    // The click on Preview returns only when the preview is closed, so everything done to the
    // preview happens in the hook, which has to be set before the click.
    tk::testing::DialogScript script;
    script.then([&](tk::CDialog& open) {
        setBrushPreviewShownHook([&](BrushPreviewWin32& preview) {
            EXPECT_FALSE(IsWindowEnabled(open.GetSafeHwnd())) << "the preview is modal to Results";
            act(preview);
            preview.close();
        });
        click(open, Res::IDC_PREVIEW);
        // The hook refers to locals of this call and must not outlive them.
        setBrushPreviewShownHook(nullptr);
        // Results was disabled while the preview was up and has to take input again before OK can
        // be clicked.
        EXPECT_TRUE(IsWindowEnabled(open.GetSafeHwnd()));
        click(open, tk::IDOK);
    });
    results.DoModal();
    EXPECT_EQ(script.stepsLeft(), 0);
    EXPECT_EQ(script.dialogsLeftOpen(), 0);
}

// The left and top of a client rectangle are 0, so right and bottom are its width and height.
SIZE clientSize(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    return {client.right, client.bottom};
}

// Pixels of a and b (of one size) that differ, leaving out the lower left
// corner where the axes are drawn.
int differencesOutsideTheAxes(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, SIZE size)
{
    // The corner is a square at the lower left. With a height of 100 and a corner of 20, rows 80
    // to 99 are left out in columns 0 to 19.
    const int corner = Preview::axisCornerSize(size.cx, size.cy);
    int differences = 0;
    for (int y = 0; y < size.cy; ++y) {
        for (int x = 0; x < size.cx; ++x) {
            // Pixels lie row by row without padding, so both vectors must hold at least width
            // times height entries.
            const std::size_t at = static_cast<std::size_t>(y) * size.cx + x;
            if (!(x < corner && y >= size.cy - corner))
                differences += a[at] != b[at];
        }
    }
    return differences;
}

// Where the view's centre lands on the canvas: the picture's movement.
POINT centreOnCanvas(const Preview::View& view, const Preview::View& before)
{
    // The same point of the scene is projected with each view; the difference of two results is
    // how far the picture moved, in whole pixels.
    const Preview::ScreenPoint at = Preview::project(view, before.centre);
    return {static_cast<LONG>(std::lround(at.x)), static_cast<LONG>(std::lround(at.y))};
}

// The wheel message carries screen coordinates, unlike the button and move messages, which carry
// client ones, so the point is converted first. The angle goes in the high word.
void wheelAt(HWND canvas, int x, int y, int angle)
{
    POINT screen{x, y};
    ClientToScreen(canvas, &screen);
    SendMessageW(canvas, WM_MOUSEWHEEL, MAKEWPARAM(0, angle), MAKELPARAM(screen.x, screen.y));
}

using Win32PreviewTest = PreviewFixture;

TEST_F(Win32PreviewTest, PreviewShowsTheCoresPictureOfTheBrushReadBackFittedIntoTheWindow)
{
    // Set by the callback, so that the test fails when the preview never came up and none of the
    // checks inside ran.
    bool shown = false;
    previewFromResults(m_results, [&](BrushPreviewWin32& preview) {
        shown = true;
        wchar_t title[64] = {};
        GetWindowTextW(preview.window(), title, 64);
        EXPECT_EQ(tk::win32::narrow(title), "room - Preview");
        EXPECT_EQ(preview.brush().polygons.size(), 12u);
        EXPECT_EQ(GetFocus(), preview.canvas());
        // The wait while the brush was read is over once the window shows.
        EXPECT_EQ(tk::CurrentCursor(), tk::StandardCursor::IDC_ARROW);

        const SIZE size = clientSize(preview.canvas());
        EXPECT_EQ(preview.view().width, size.cx);
        EXPECT_EQ(preview.view().height, size.cy);
        // The fit is computed for the canvas, not for the whole window with its frame.
        EXPECT_EQ(preview.view().scale, Preview::fitView(preview.brush(), size.cx, size.cy).scale);
        const std::vector<std::uint32_t> shownPicture = preview.picture();
        // Has to hold before the pictures are compared, because the comparison indexes both by
        // this size.
        ASSERT_EQ(shownPicture.size(), static_cast<std::size_t>(size.cx) * size.cy);
        // Drawn anew from the same brush and view but without axes. It must match outside the
        // corner and still differ as a whole, which proves that the axes are there.
        Preview::Picture expected;
        Preview::renderBrush(preview.brush(), preview.view(), expected);
        EXPECT_EQ(differencesOutsideTheAxes(shownPicture, expected.pixels, size), 0);
        // The axes are drawn in their corner.
        EXPECT_NE(shownPicture, expected.pixels);
    });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(m_prompts.boxes().empty());
}

TEST_F(Win32PreviewTest, DraggingTurnsMovesAndTheWheelAndTheKeysZoomAndMove)
{
    previewFromResults(m_results, [&](BrushPreviewWin32& preview) {
        HWND canvas = preview.canvas();
        const Preview::View fitted = preview.view();
        // From (50, 50) to (80, 40) is 30 to the right and 10 up. At 0.01 for each pixel the yaw
        // grows by 0.3 and the pitch falls by 0.1.
        SendMessageW(canvas, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 50));
        SendMessageW(canvas, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(80, 40));
        SendMessageW(canvas, WM_LBUTTONUP, 0, MAKELPARAM(80, 40));
        EXPECT_NEAR(preview.view().yaw - fitted.yaw, 30 * 0.01, 1e-9);
        EXPECT_NEAR(preview.view().pitch - fitted.pitch, -10 * 0.01, 1e-9);
        const Preview::View turned = preview.view();

        // What was under the pointer stays there; the rest moves away from it.
        wheelAt(canvas, 40, 30, WHEEL_DELTA);
        // One notch of the wheel enlarges the scale by a fifth.
        const double growth = preview.view().scale / turned.scale;
        EXPECT_NEAR(growth, 1.2, 1e-9);
        const double middleX = turned.width / 2.0, middleY = turned.height / 2.0;
        const Preview::ScreenPoint centre = Preview::project(preview.view(), turned.centre);
        // Distances from the pointer grow with the scale. Had the centre been at x = 240, it would
        // go from 200 to 240 pixels right of the pointer, to x = 280.
        EXPECT_NEAR(centre.x, 40 + (middleX - 40) * growth, 1e-6);
        EXPECT_NEAR(centre.y, 30 + (middleY - 30) * growth, 1e-6);

        // Both buttons move the picture in the same way. The view is carried on from round to
        // round, so each is measured against the one just before it.
        for (const WPARAM button : {MK_MBUTTON, MK_RBUTTON}) {
            const Preview::View before = preview.view();
            SendMessageW(canvas, button == MK_MBUTTON ? WM_MBUTTONDOWN : WM_RBUTTONDOWN, button, MAKELPARAM(100, 100));
            SendMessageW(canvas, WM_MOUSEMOVE, button, MAKELPARAM(130, 90));
            SendMessageW(canvas, button == MK_MBUTTON ? WM_MBUTTONUP : WM_RBUTTONUP, 0, MAKELPARAM(130, 90));
            // The centre of the fitted view serves as the fixed point in both projections; the
            // drag moves it by 30 and -10 pixels, while turn and scale stay.
            const POINT from = centreOnCanvas(before, fitted), to = centreOnCanvas(preview.view(), fitted);
            EXPECT_EQ(to.x - from.x, 30) << button;
            EXPECT_EQ(to.y - from.y, -10) << button;
            EXPECT_EQ(preview.view().yaw, before.yaw);
            EXPECT_EQ(preview.view().scale, before.scale);
        }

        // What each key does to the picture: a shift in pixels and a factor for the scale. Arrows
        // leave the scale alone, and the zoom keys add no shift.
        struct Key {
            WPARAM key;
            double dx, dy, growth;
        } keys[] = {
            {VK_LEFT, -20, 0, 1},          {VK_RIGHT, 20, 0, 1},         {VK_UP, 0, -20, 1},
            {VK_DOWN, 0, 20, 1},           {VK_OEM_PLUS, 0, 0, 1.2},     {VK_ADD, 0, 0, 1.2},
            {VK_OEM_MINUS, 0, 0, 1 / 1.2}, {VK_SUBTRACT, 0, 0, 1 / 1.2},
        };
        for (const Key& k : keys) {
            const Preview::View before = preview.view();
            // Measured afresh before each key, as the keys act on the view the last one left.
            const Preview::ScreenPoint from = Preview::project(before, fitted.centre);
            SendMessageW(canvas, WM_KEYDOWN, k.key, 0);
            EXPECT_NEAR(preview.view().scale / before.scale, k.growth, 1e-9) << k.key;
            // + and - zoom toward the middle of the canvas.
            const Preview::ScreenPoint to = Preview::project(preview.view(), fitted.centre);
            // With the middle at 200 and the point at 260, plus takes it to 200 + 60 * 1.2 = 272,
            // and the left arrow from 260 to 240.
            EXPECT_NEAR(to.x, middleX + (from.x - middleX) * k.growth + k.dx, 1e-6) << k.key;
            EXPECT_NEAR(to.y, middleY + (from.y - middleY) * k.growth + k.dy, 1e-6) << k.key;
        }

        // A chosen view stays when the window is resized; Home fits again.
        const double zoomed = preview.view().scale;
        RECT frame{};
        GetWindowRect(preview.window(), &frame);
        // Makes the outer window 50 wider and 30 higher; position and stacking stay as they are.
        SetWindowPos(preview.window(), nullptr, 0, 0, frame.right - frame.left + 50, frame.bottom - frame.top + 30,
                     SWP_NOMOVE | SWP_NOZORDER);
        EXPECT_EQ(preview.view().scale, zoomed);
        const SIZE size = clientSize(canvas);
        EXPECT_EQ(preview.view().width, size.cx);
        SendMessageW(canvas, WM_KEYDOWN, VK_HOME, 0);
        EXPECT_EQ(preview.view().scale, Preview::fitView(preview.brush(), size.cx, size.cy).scale);
        // Home also undoes the turning, not just the zoom.
        EXPECT_EQ(preview.view().yaw, fitted.yaw);
    });
}

// Does not go through previewFromResults, because that closes the preview itself and would hide an
// Escape that did nothing.
TEST_F(Win32PreviewTest, EscapeClosesThePreview)
{
    bool closedByEscape = false;
    setBrushPreviewShownHook(nullptr);
    tk::testing::DialogScript script;
    script.then([&](tk::CDialog& open) {
        setBrushPreviewShownHook([&](BrushPreviewWin32& preview) {
            // Posted, so that it reaches the window's loop as a key typed.
            PostMessageW(preview.canvas(), WM_KEYDOWN, VK_ESCAPE, 0);
            PostMessageW(preview.canvas(), WM_KEYUP, VK_ESCAPE, 0);
        });
        click(open, Res::IDC_PREVIEW);
        // Reached only when the click has returned, that is, after the preview's own loop has
        // ended.
        closedByEscape = true;
        setBrushPreviewShownHook(nullptr);
        click(open, tk::IDOK);
    });
    m_results.DoModal();
    EXPECT_TRUE(closedByEscape);
    EXPECT_EQ(script.stepsLeft(), 0);
}

// Binary mode keeps the bytes of the picture as they are. A file that cannot be opened gives an
// empty string.
std::string contentsOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(Win32PreviewTest, SavePictureWritesWhatIsShownAsAPngWithoutMovingTheCurrentDirectory)
{
    const std::filesystem::path before = std::filesystem::current_path();
    // Given without an extension; the picture is later looked for under this name with ".png"
    // added.
    const std::string chosen = (m_folder / "shot").string();
    m_prompts.answerNextFile(chosen);
    SIZE canvasSize{};
    std::vector<std::uint32_t> shown;
    // Kept for the owner check below, which runs after the preview is gone; only the handle's
    // value is compared then.
    HWND window = nullptr;
    previewFromResults(m_results, [&](BrushPreviewWin32& preview) {
        window = preview.window();
        // Turned first, so that the saved picture has to be the one on the canvas and not the
        // fitted view of the start.
        SendMessageW(preview.canvas(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 50));
        SendMessageW(preview.canvas(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(90, 70));
        SendMessageW(preview.canvas(), WM_LBUTTONUP, 0, MAKELPARAM(90, 70));
        // Size and pixels are taken after the drag and before the save, so they are what the file
        // must hold.
        canvasSize = clientSize(preview.canvas());
        shown = preview.picture();
        // Sent and not posted, so the save is over before the callback returns and the preview is
        // closed.
        SendMessageW(GetDlgItem(preview.window(), 100), BM_CLICK, 0, 0);
    });
    ASSERT_EQ(m_prompts.fileQuestions().size(), 1u);
    const auto& question = m_prompts.fileQuestions()[0];
    EXPECT_EQ(question.request.initialFileName, "room.png");
    EXPECT_FALSE(question.request.open);
    EXPECT_EQ(question.request.owner, window) << "the preview owns the save dialog";
    EXPECT_EQ(std::filesystem::current_path(), before);
    EXPECT_TRUE(m_prompts.boxes().empty());

    const testing_support::png::Image saved = testing_support::png::decode(contentsOf(chosen + ".png"));
    EXPECT_EQ(saved.width, canvasSize.cx);
    EXPECT_EQ(saved.height, canvasSize.cy);
    EXPECT_EQ(saved.pixels, shown);
    // The brush covers a good part of the picture, not a sliver.
    const auto covered = std::count_if(saved.pixels.begin(), saved.pixels.end(),
                                       [](std::uint32_t pixel) { return pixel != Preview::kBackground; });
    // More than a tenth of the pixels must differ from the background: over 25600 for a canvas of
    // 640 by 400.
    EXPECT_GT(covered, static_cast<long>(saved.pixels.size() / 10));
}

TEST_F(Win32PreviewTest, APictureThatCannotBeSavedIsReportedInABoxOverThePreview)
{
    // The folder in the path does not exist, so the file cannot be created and the save has to
    // fail.
    m_prompts.answerNextFile((m_folder / "no such folder" / "shot.png").string());
    previewFromResults(m_results, [&](BrushPreviewWin32& preview) {
        SendMessageW(GetDlgItem(preview.window(), 100), BM_CLICK, 0, 0);
    });
    ASSERT_EQ(m_prompts.boxes().size(), 1u);
    EXPECT_EQ(m_prompts.boxes()[0].text, "Unable to save the picture.");
    // The title identifies the preview as the owner, not the Results dialog beneath it.
    EXPECT_EQ(m_prompts.boxes()[0].ownerTitle, "room - Preview");
}

}  // namespace
