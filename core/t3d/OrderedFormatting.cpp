// Fast path of writeFaces on the calling thread; the switch is in writeForm (Writer.cpp).
#include "core/t3d/OrderedFormatting.h"

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>

#include "core/base/SideBySide.h"

namespace T3D {
namespace {

constexpr std::size_t NONE = static_cast<std::size_t>(-1);

struct Slot {
    TextOut* lines = nullptr;
    std::size_t chunk = NONE;  // the chunk whose lines are ready here
    std::exception_ptr error;
};

// Formats chunk into slot, keeping what it throws.
void formatInto(const std::function<void(std::size_t, TextOut&)>& format, std::size_t chunk, Slot& slot) noexcept
{
    slot.lines->discard();
    slot.error = nullptr;
    try {
        format(chunk, *slot.lines);
    } catch (...) {
        slot.error = std::current_exception();
    }
}

// Chunk c is formatted in slot c % window, and only once chunk c - window
// has been delivered from it.
class Pipeline {
public:
    Pipeline(std::size_t count, std::size_t window, const std::function<void(std::size_t, TextOut&)>& format,
             unsigned threads, const std::vector<std::unique_ptr<TextOut>>& buffers)
        : m_count(count), m_window(window), m_format(format), m_slots(slotsOver(buffers, window)),
          m_workers(0, threads, m_work)
    {}

    Pipeline(const Pipeline&) = delete;
    Pipeline& operator=(const Pipeline&) = delete;

    // Stops and joins the workers, whatever state the delivery ended in.
    ~Pipeline()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_space.notify_all();
    }

    void deliverInOrder(const std::function<void(std::string_view)>& deliver)
    {
        for (std::size_t chunk = 0; chunk < m_count; ++chunk) {
            Slot& slot = m_slots[chunk % m_window];
            // Every worker formats whatever chunk comes next, so one that
            // did start covers those that did not; with none, the calling
            // thread formats each chunk before delivering it.
            if (m_workers.started() == 0) {
                formatInto(m_format, chunk, slot);
            } else {
                std::unique_lock lock(m_mutex);
                m_ready.wait(lock, [&] { return slot.chunk == chunk; });
            }
            deliver(slot.lines->text());
            if (slot.error)
                std::rethrow_exception(slot.error);
            {
                const std::lock_guard lock(m_mutex);
                m_delivered = chunk + 1;
            }
            m_space.notify_one();
        }
    }

private:
    static std::unique_ptr<Slot[]> slotsOver(const std::vector<std::unique_ptr<TextOut>>& buffers, std::size_t window)
    {
        auto slots = std::make_unique<Slot[]>(window);
        for (std::size_t i = 0; i < window; ++i)
            slots[i].lines = buffers[i].get();
        return slots;
    }

    void work()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_space.wait(lock, [&] { return m_stop || m_next >= m_count || m_next < m_delivered + m_window; });
            if (m_stop || m_next >= m_count)
                return;
            const std::size_t chunk = m_next++;
            Slot& slot = m_slots[chunk % m_window];
            lock.unlock();
            formatInto(m_format, chunk, slot);
            lock.lock();
            slot.chunk = chunk;
            if (chunk == m_delivered)
                m_ready.notify_one();
        }
    }

    const std::size_t m_count;
    const std::size_t m_window;
    const std::function<void(std::size_t, TextOut&)>& m_format;
    std::unique_ptr<Slot[]> m_slots;
    std::mutex m_mutex;
    std::condition_variable m_ready;  // the chunk to deliver next is formatted
    std::condition_variable m_space;  // a slot is free, or the end has come
    std::size_t m_next = 0;           // the next chunk to be formatted
    std::size_t m_delivered = 0;      // chunks delivered so far
    bool m_stop = false;
    const SideBySide::Share m_work = [this](std::size_t) { work(); };
    SideBySide m_workers;  // last: they start after all the rest, and are joined first
};

}  // namespace

const std::vector<std::unique_ptr<TextOut>>& FormattingBuffers::take(std::size_t count)
{
    while (m_buffers.size() < count)
        m_buffers.push_back(std::make_unique<TextOut>());
    return m_buffers;
}

void formatInOrder(std::size_t count, unsigned threads, std::size_t window,
                   const std::function<void(std::size_t chunk, TextOut& out)>& format,
                   const std::function<void(std::string_view lines)>& deliver, FormattingBuffers& buffers)
{
    Pipeline pipeline(count, window, format, threads, buffers.take(window));
    pipeline.deliverInOrder(deliver);
}

}  // namespace T3D
