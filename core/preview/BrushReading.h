#pragma once

#include "core/preview/BrushPicture.h"
#include "core/preview/BrushPolygons.h"

#include <functional>
#include <stop_token>
#include <string>
#include <thread>

// A brush file read back, and its first picture drawn, on a thread of its
// own, so that the window that shows it stays alive meanwhile: a large brush
// takes seconds to read.
namespace preview {

// The size of a window's picture in its own units, and the screen's pixels
// to a unit.
struct PictureSize {
    int width = 1;
    int height = 1;
    double pixelRatio = 1;
};

class BrushReading {
public:
    using ReadFile = std::function<ReadResult(const std::string& path, BrushPolygons& brush, std::stop_token stop)>;

    // Starts reading the file at path with read. finished runs once, on the
    // reading's thread, when the brush and its first picture, fitted to
    // size, are there or the read has failed; not when the reading was
    // stopped. Preconditions: finished and read do not throw; finished may
    // run before the constructor returns.
    BrushReading(std::string path, PictureSize size, std::function<void()> finished,
                 ReadFile read = readBrushPolygonsFile);
    BrushReading(const BrushReading&) = delete;
    BrushReading& operator=(const BrushReading&) = delete;
    // Stops the reading and waits for its thread: afterwards finished has
    // run or never will.
    ~BrushReading();

    // Once finished has run: how the read ended, and on success the brush,
    // the view fitted to the size and the picture of that view at the
    // screen's pixels, all for the taking.
    ReadResult result() const { return m_result; }
    BrushPolygons& brush() { return m_brush; }
    const View& firstView() const { return m_firstView; }
    Picture& firstPicture() { return m_firstPicture; }

private:
    void run(const std::stop_token& stop) noexcept;

    std::string m_path;
    PictureSize m_size;
    std::function<void()> m_finished;
    ReadFile m_read;
    ReadResult m_result = ReadResult::Stopped;
    BrushPolygons m_brush;
    View m_firstView;
    Picture m_firstPicture;
    std::jthread m_thread;  // last: it starts once the rest is in place
};

}  // namespace Preview
