#include "ase/ObjectReadAhead.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <system_error>
#include <thread>

#include "ase/ReadChecks.h"
#include "ase/WhiteSpace.h"

namespace ASE {

namespace {

// Below this much text the objects are read by the walk alone.
constexpr std::size_t READ_AHEAD_BYTES = std::size_t{1} << 20;
constexpr unsigned MAX_THREADS = 8;
constexpr std::size_t STRETCHES_PER_THREAD = 4;

bool standsAlone(std::string_view text, std::size_t at, std::size_t length)
{
    const std::size_t after = at + length;
    return (at == 0 || isSpace(text[at - 1])) && (after == text.size() || isSpace(text[after]));
}

// Reads the objects whose keyword starts in [first, last) of the text, up
// to the first that fails: failures are rare and end or skip little, while
// a text made of little else must not pile up records that the walk drops.
std::vector<ObjectReadAhead::Early> readStretch(Cursor& walk, std::size_t first, std::size_t last)
{
    std::vector<ObjectReadAhead::Early> early;
    Cursor in(walk, first);
    const std::string_view text = in.text();
    const std::boyer_moore_horspool_searcher searcher(GEOMOBJECT.begin(), GEOMOBJECT.end());
    const std::size_t searchSize = std::min(text.size(), last + GEOMOBJECT.size() - 1);
    const auto searchEnd = text.begin() + static_cast<std::ptrdiff_t>(searchSize);
    for (auto from = text.begin() + static_cast<std::ptrdiff_t>(first);;) {
        const auto found = std::search(from, searchEnd, searcher);
        const auto at = static_cast<std::size_t>(found - text.begin());
        if (at >= last)
            break;
        if (!standsAlone(text, at, GEOMOBJECT.size())) {
            from = found + 1;
            continue;
        }
        ObjectReadAhead::Early& object = early.emplace_back();
        object.start = at + GEOMOBJECT.size();
        in.restore(object.start);
        in.noteFailure(0, {});
        object.read = object.object.read(in);
        object.end = in.state();
        object.note = in.failureNote();
        // The walk goes on from where the object ends: a keyword before
        // that is no place it starts an object from.
        if (!object.read || object.end.at >= last)
            break;
        from = text.begin() + static_cast<std::ptrdiff_t>(std::max(object.end.at, at + 1));
    }
    return early;
}

} // namespace

ObjectReadAhead::ObjectReadAhead(Cursor& walk) noexcept
{
    const std::size_t size = walk.text().size();
    const Cursor::Position from = walk.position();
    if (from >= size || size - from < READ_AHEAD_BYTES)
        return;
    try {
        // Every cursor made from here on shares walk's index.
        const Cursor sharing(walk, from);
        const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, MAX_THREADS);
        const std::size_t count = threads * STRETCHES_PER_THREAD;
        const std::size_t length = (size - from + count - 1) / count;
        std::vector<std::vector<Early>> stretches(count);
        std::atomic<std::size_t> next{0};
        const auto work = [&]() noexcept {
            for (std::size_t i = next++; i < count; i = next++) {
                const std::size_t first = std::min(size, from + i * length);
                try {
                    stretches[i] = readStretch(walk, first, std::min(size, first + length));
                } catch (...) {
                    stretches[i].clear();
                }
            }
        };
        std::vector<std::thread> workers;
        workers.reserve(threads);
        for (unsigned i = 1; i < threads; ++i) {
            try {
                workers.emplace_back(work);
            } catch (const std::system_error&) {
                break;
            }
        }
        work();
        for (std::thread& worker : workers)
            worker.join();
        for (std::vector<Early>& stretch : stretches) {
            for (Early& object : stretch)
                early_.push_back(std::move(object));
        }
    } catch (...) {
        early_.clear();
    }
}

bool ObjectReadAhead::read(Cursor& in, GeomObject& object)
{
    const Cursor::Position start = in.position();
    while (next_ < early_.size() && early_[next_].start < start)
        ++next_;
    if (next_ < early_.size() && early_[next_].start == start && !in.failed()) {
        Early& early = early_[next_++];
        if (early.object.status != READ_UNEXPECTED) {
            object = std::move(early.object);
            in.resume(early.end);
            if (!early.note.reason.empty())
                in.noteFailure(early.note.at, std::move(early.note.reason));
            return early.read;
        }
    }
    return object.read(in);
}

} // namespace ASE
