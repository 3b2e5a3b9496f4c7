/*
 * Shows a brush in a window while a reading object loads it on another thread. The shown window
 * starts the reading, whose end is posted back as a task that takes over the brush and its first
 * picture. From then on pointer, wheel, key and resize events only replace the current view, and
 * painting renders the brush again when that view differs from the one last drawn. A flag tells
 * whether the user chose the view, which decides if a resize keeps it or fits the brush anew.
 */
#include "dialogs/preview/BrushPreviewWindow.h"

#include "core/base/ErrorReason.h"
#include "core/base/MessageEscape.h"
#include "core/preview/AxisMarks.h"
#include "core/preview/PngFile.h"
#include "core/preview/ViewSteering.h"
#include "dialogs/resources/ResourceIds.h"
#include "platform/toolkit/CFileDialog.h"
#include "platform/toolkit/MessageBox.h"
#include "platform/toolkit/WindowSystem.h"

#include <cerrno>
#include <utility>

namespace {

constexpr const char* PICTURE_FILTER = "PNG Images (*.png)|*.png||";
constexpr int SAVE_BUTTON = 0;

std::string counted(std::size_t count, const char* one, const char* many)
{
    return std::to_string(count) + ' ' + (count == 1 ? one : many);
}

std::string summaryOf(const preview::BrushPolygons& brush)
{
    // One entry of textures is not counted, so three entries give "2 texture names". The list must
    // hold at least that one, as the unsigned subtraction would wrap around at zero.
    return counted(brush.polygons.size(), "polygon", "polygons") + ", " +
           counted(brush.textures.size() - 1, "texture name", "texture names");
}

std::string titleOf(const std::string& brushName)
{
    return brushName.empty() ? std::string("Preview") : escapeForMessage(brushName) + " - Preview";
}

std::optional<preview::SteeringKey> steeringKeyOf(tk::CanvasKey key)
{
    switch (key) {
    case tk::CanvasKey::Left:
        return preview::SteeringKey::Left;
    case tk::CanvasKey::Right:
        return preview::SteeringKey::Right;
    case tk::CanvasKey::Up:
        return preview::SteeringKey::Up;
    case tk::CanvasKey::Down:
        return preview::SteeringKey::Down;
    case tk::CanvasKey::Plus:
        return preview::SteeringKey::ZoomIn;
    case tk::CanvasKey::Minus:
        return preview::SteeringKey::ZoomOut;
    case tk::CanvasKey::Home:
        // Home has no steering key; onKey must deal with it before it dereferences this result.
        return std::nullopt;
    }
    return std::nullopt;
}

std::vector<tk::CanvasMark> axesOf(const preview::View& view)
{
    const preview::AxisMarks marks = preview::axisMarks(view);
    std::vector<tk::CanvasMark> axes;
    for (const preview::AxisMark& axis : marks.axes)
        axes.push_back({marks.originX, marks.originY, axis.tipX, axis.tipY, marks.penWidth, axis.colour, axis.letter,
                        axis.labelX, axis.labelY});
    return axes;
}

}  // namespace

// The view is fitted to a still empty brush at 1 x 1 as a placeholder until the canvas size is
// known. This relies on m_brush being declared before m_view, so that it is already constructed
// here.
BrushPreviewWindow::BrushPreviewWindow(std::string t3dPath, const std::string& brushName, tk::WindowHandle owner,
                                       preview::BrushReading::ReadFile read)
    : CanvasWindow(owner, {"Save picture", "Close"}), m_t3dPath(std::move(t3dPath)), m_brushName(brushName),
      m_read(std::move(read)), m_view(preview::fitView(m_brush, 1, 1))
{
    m_pictureView.width = 0;
    SetWindowText(titleOf(brushName));
    SetIcon(tk::LoadIcon(res::IDI_MAINFRAME));
    enableButton(SAVE_BUTTON, false);
    setBusy(true);
}

// The reading's thread posts its end to the window, which outlives it: the
// reading is stopped and its thread joined here, while the window can still
// take tasks, and what was posted to it then is dropped with it.
BrushPreviewWindow::~BrushPreviewWindow()
{
    m_reading.reset();
}

// Started once the window is laid out, so that the first picture is drawn at
// the canvas's size.
void BrushPreviewWindow::onShown()
{
    // Both tests are needed: m_reading is set while a read goes on, but takeReadBrush resets it,
    // and after that only the stored result prevents a second read.
    if (!m_reading && reading())
        startReading();
}

void BrushPreviewWindow::startReading()
{
    const tk::CanvasSize size = canvasSize();
    m_firstSize = {size.width, size.height, size.pixelRatio};
    // The callback only posts, so takeReadBrush runs as a task of the window and the reading's
    // thread does not touch the members that painting uses.
    m_reading = std::make_unique<preview::BrushReading>(
        m_t3dPath, m_firstSize, [this] { post([this] { takeReadBrush(); }); }, m_read);
}

void BrushPreviewWindow::takeReadBrush()
{
    m_readResult = m_reading->result();
    if (*m_readResult != preview::ReadResult::Ok) {
        m_reading.reset();
        close();
        return;
    }
    // Everything wanted from m_reading has to be moved or copied out before the reset below
    // destroys it.
    m_brush = std::move(m_reading->brush());
    m_picture = std::move(m_reading->firstPicture());
    // Uses the pixel ratio the picture was drawn for, not the present one. If the canvas has not
    // changed since, onPaint finds an equal view and shows this picture without rendering.
    m_pictureView = preview::atPixelRatio(m_reading->firstView(), m_firstSize.pixelRatio);
    m_reading.reset();
    setBusy(false);
    // Fits to the canvas as it is now, since it may have been resized during the read.
    showWholeBrush();
    setText(summaryOf(m_brush));
    enableButton(SAVE_BUTTON, true);
}

void BrushPreviewWindow::onCanvasResized(tk::CanvasSize size)
{
    // A view the user chose keeps its direction and zoom and takes on only the new size.
    if (m_viewChosen) {
        m_view.width = size.width;
        m_view.height = size.height;
    } else {
        m_view = preview::fitView(m_brush, size.width, size.height);
    }
}

void BrushPreviewWindow::onPointerPressed(int x, int y)
{
    m_dragX = x;
    m_dragY = y;
}

void BrushPreviewWindow::onPointerMoved(int x, int y, unsigned buttons)
{
    const bool turning = (buttons & tk::PointerLeft) != 0;
    const bool moving = (buttons & (tk::PointerMiddle | tk::PointerRight)) != 0;
    if (!turning && !moving)
        return;
    // Each step is measured from the last position, not from the press: a drag through x = 10, 13,
    // 17 gives 3 and then 4. With a turning and a moving button both held, moving wins.
    const int dx = x - m_dragX, dy = y - m_dragY;
    m_dragX = x;
    m_dragY = y;
    setView(moving ? preview::panned(m_view, m_brush, dx, dy) : preview::turnedByDrag(m_view, dx, dy));
}

void BrushPreviewWindow::onWheel(int x, int y, int angle)
{
    setView(preview::zoomedByWheel(m_view, m_brush, angle, x, y));
}

bool BrushPreviewWindow::onKey(tk::CanvasKey key)
{
    if (key == tk::CanvasKey::Home) {
        showWholeBrush();
        return true;
    }
    setView(preview::steeredByKey(m_view, m_brush, *steeringKeyOf(key)));
    return true;
}

void BrushPreviewWindow::onButton(int index)
{
    if (index == SAVE_BUTTON)
        savePicture();
}

void BrushPreviewWindow::setView(const preview::View& view)
{
    const tk::CanvasSize size = canvasSize();
    m_view = view;
    // The canvas size replaces whatever size the given view carries, and the flag below keeps
    // later resizes from fitting the brush again.
    m_view.width = size.width;
    m_view.height = size.height;
    m_viewChosen = true;
    invalidate();
}

void BrushPreviewWindow::showWholeBrush()
{
    const tk::CanvasSize size = canvasSize();
    m_view = preview::fitView(m_brush, size.width, size.height);
    m_viewChosen = false;
    invalidate();
}

tk::CanvasPicture BrushPreviewWindow::onPaint(const tk::CanvasSize& size)
{
    tk::CanvasPicture picture;
    picture.background = preview::BACKGROUND;
    // An empty result also differs from Ok, so the text stands here during the read as well as
    // after a failed one.
    if (m_readResult != preview::ReadResult::Ok) {
        picture.text = "Reading the brush...";
        return picture;
    }
    // Drawn at the screen's own pixels, so a scaled screen shows no blocks.
    const preview::View devicePixels = preview::atPixelRatio(m_view, size.pixelRatio);
    if (!(devicePixels == m_pictureView)) {
        preview::renderBrush(m_brush, devicePixels, m_picture);
        m_pictureView = devicePixels;
    }
    picture.width = m_picture.width;
    picture.height = m_picture.height;
    // Points into m_picture without copying, so the pixels are valid only until m_picture is next
    // changed.
    picture.pixels = m_picture.pixels.data();
    // The axes are taken from m_view, in canvas units, and not from the view scaled to the
    // screen's pixels.
    picture.marks = axesOf(m_view);
    return picture;
}

void BrushPreviewWindow::savePicture()
{
    const std::string proposed = (m_brushName.empty() ? std::string("brush") : m_brushName) + ".png";
    // The converter's own dialogs start in the current directory; saving a
    // picture leaves it where it was.
    tk::CFileDialog dialog(false, "png", proposed.c_str(),
                           tk::OFN_HIDEREADONLY | tk::OFN_OVERWRITEPROMPT | tk::OFN_NOCHANGEDIR, PICTURE_FILTER);
    dialog.setOwnerWindow(GetSafeHwnd());
    if (dialog.DoModal() != tk::IDOK)
        return;
    const std::string path = dialog.GetPathName();
    // Taken after the dialog has closed, so a cancelled save makes no picture.
    const tk::ShownPicture shown = shownPicture();
    // No picture to be had: the memory for it ran out.
    errno = ENOMEM;
    // An empty picture skips the save, which leaves ENOMEM as the reason reported below.
    if (!shown.pixels.empty() && preview::savePngFile(path, shown.width, shown.height, shown.pixels))
        return;
    tk::MessageBox(GetSafeHwnd(),
                   "Unable to save the picture.\n\n" + escapeForMessage(path) + ": " + errorReason(errno),
                   "Save picture", tk::MB_OK | tk::MB_ICONWARNING);
}
