/*
 * Runs the read, the fitting of the view and the first drawing in sequence on a worker thread, or
 * in the constructor when no thread can be started. The results are written to members before the
 * finished callback is called, and a stop request suppresses that callback.
 */
#include "core/preview/BrushReading.h"

#include <new>
#include <system_error>
#include <utility>

namespace preview {

BrushReading::BrushReading(std::string path, PictureSize size, std::function<void()> finished, ReadFile read)
    : m_path(std::move(path)), m_size(size), m_finished(std::move(finished)), m_read(std::move(read))
{
    try {
        m_thread = std::jthread([this](std::stop_token stop) { run(stop); });
    } catch (const std::system_error&) {
        // No thread to be had: the window waits for the read instead.
        run(std::stop_token());
    }
}

BrushReading::~BrushReading()
{
    // The request comes before the join, which would otherwise last until the read ended by
    // itself. After a run in the constructor there is no thread to join.
    m_thread.request_stop();
    if (m_thread.joinable())
        m_thread.join();
}

void BrushReading::run(const std::stop_token& stop) noexcept
{
    m_result = m_read(m_path, m_brush, stop);
    if (m_result == ReadResult::Ok && !stop.stop_requested()) {
        try {
            m_firstView = fitView(m_brush, m_size.width, m_size.height);
            renderBrush(m_brush, atPixelRatio(m_firstView, m_size.pixelRatio), m_firstPicture);
        } catch (const std::bad_alloc&) {
            m_result = ReadResult::OutOfMemory;
            m_brush = BrushPolygons();
        }
    }
    if (!stop.stop_requested())
        m_finished();
}

}  // namespace Preview
