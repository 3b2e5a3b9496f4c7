// Fast path of the walk that reads each object itself; the switch is in readObjects (Scene.cpp).
#include "core/ase/ObjectReadAhead.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>

#include "core/ase/FindKeyword.h"
#include "core/ase/ReadChecks.h"
#include "core/ase/ReleaseBehind.h"
#include "core/ase/WhiteSpace.h"
#include "core/base/SideBySide.h"

namespace ASE {

namespace {

// Below this much text the objects are read by the walk alone.
constexpr std::size_t READ_AHEAD_BYTES = std::size_t{1} << 20;
constexpr std::size_t STRETCHES_PER_THREAD = 4;
// Objects are read ahead only when their records take at most this part of
// the text: a text of little but *GEOMOBJECT tokens is left to the walk,
// which stops at the first of them that fails.
constexpr std::size_t TEXT_PER_RECORD = 2;

// The letter of GEOMOBJECT searched for: it stands once in the keyword and
// hardly ever in the lines of vertices and faces, so that memchr finds it at
// memory speed, where a search for the whole keyword stops at the '*' of
// nearly every line.
constexpr char RARE_LETTER = 'J';
constexpr std::size_t RARE_AT = GEOMOBJECT.find(RARE_LETTER);
static_assert(RARE_AT != std::string_view::npos && GEOMOBJECT.rfind(RARE_LETTER) == RARE_AT);

// Where the object keywords that stand alone and start in [first, last)
// end, in order.
std::vector<Cursor::Position> objectStarts(std::string_view text, std::size_t first, std::size_t last)
{
    std::vector<Cursor::Position> starts;
    const std::size_t end = std::min(text.size(), last + RARE_AT);
    for (std::size_t at = first + RARE_AT; at < end; ++at) {
        const void* found = std::memchr(text.data() + at, RARE_LETTER, end - at);
        if (found == nullptr)
            break;
        at = static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
        const std::size_t start = at - RARE_AT;
        if (text.substr(start, GEOMOBJECT.size()) == GEOMOBJECT && standsAsToken(text, start, GEOMOBJECT.size()))
            starts.push_back(start + GEOMOBJECT.size());
    }
    return starts;
}

// Runs work(0) to work(count - 1), each once, on up to workers threads, the
// calling one among them, each taking the next stretch not yet taken.
// Precondition: work does not throw.
void runStretches(unsigned workers, std::size_t count, const std::function<void(std::size_t)>& work)
{
    std::atomic<std::size_t> next{0};
    runSideBySide(workers, [&](std::size_t) {
        for (std::size_t i = next++; i < count; i = next++)
            work(i);
    });
}

// Whether the walk from probe takes what was read ahead from outcome's start
// as it is (the object, or its being left out), moving probe past it when so.
bool walkTakes(Cursor& probe, const ObjectReadAhead::Outcome& outcome)
{
    if (!findKeyword(probe, GEOMOBJECT) || probe.position() != outcome.start || !outcome.readAhead)
        return false;
    if (outcome.failure && !outcome.failure->leavesObjectOut())
        return false;
    probe.resume(outcome.end);
    return true;
}

}  // namespace

ObjectReadAhead::ObjectReadAhead(Cursor& walk, const MappedFile* mapped, const Scene& scene, unsigned workers,
                                 ObjectSink* sink) noexcept
    : m_workers(workers)
{
    const std::size_t size = walk.text().size();
    if (walk.position() >= size || size - walk.position() < READ_AHEAD_BYTES || workers <= 1)
        return;
    try {
        readAll(walk, mapped, scene, sink);
    } catch (...) {
        m_objects.clear();
        m_outcomes.clear();
    }
}

// First where every object starts, then each stretch of objects read into
// its place; a stretch stops at its first object that fails but for a skip,
// since the walk reads no further than that one.
void ObjectReadAhead::readAll(Cursor& walk, const MappedFile* mapped, const Scene& scene, ObjectSink* sink)
{
    const std::string_view text = walk.text();
    const Cursor::Position from = walk.position();
    const Cursor sharing(walk, from);  // every cursor from here on shares walk's index
    const std::size_t stretches = m_workers * STRETCHES_PER_THREAD;
    const std::size_t length = (text.size() - from + stretches - 1) / stretches;
    std::vector<std::vector<Cursor::Position>> starts(stretches);
    std::vector<char> complete(stretches, 0);
    runStretches(m_workers, stretches, [&](std::size_t i) {
        const std::size_t first = std::min(text.size(), from + i * length);
        try {
            starts[i] = objectStarts(text, first, std::min(text.size(), first + length));
            complete[i] = 1;
        } catch (...) {
        }
    });
    std::vector<std::size_t> firstIndex(stretches + 1, 0);
    for (std::size_t i = 0; i < stretches; ++i) {
        if (!complete[i])
            return;
        firstIndex[i + 1] = firstIndex[i] + starts[i].size();
    }
    const std::size_t count = firstIndex[stretches];
    if (count == 0 || count * sizeof(GeomObject) > (text.size() - from) / TEXT_PER_RECORD)
        return;
    m_objects.resize(count);
    m_outcomes.resize(count);
    const std::function<void(std::size_t)> readStretch = [&](std::size_t i) {
        // An object not marked as read ahead is left to the walk, and so is
        // the rest of its stretch when anything at all goes wrong.
        try {
            Cursor in(walk, from);
            ReleaseBehind behind(mapped, text, starts[i].empty() ? 0 : starts[i].front());
            for (std::size_t j = 0; j < starts[i].size(); ++j) {
                const std::size_t k = firstIndex[i] + j;
                Outcome& outcome = m_outcomes[k];
                outcome.start = starts[i][j];
                in.restore(outcome.start);
                in.substitutions().clear();
                try {
                    m_objects[k].read(in);
                } catch (ReadFailure& failure) {
                    outcome.failure.emplace(std::move(failure));
                }
                outcome.end = in.state();
                outcome.substitutions = std::move(in.substitutions());
                outcome.readAhead = !outcome.failure || outcome.failure->code != READ_UNEXPECTED;
                behind.passed(outcome.end.at);
                if (outcome.failure && !outcome.failure->leavesObjectOut())
                    break;
            }
        } catch (...) {
        }
    };
    if (sink)
        readHandingOver(stretches, readStretch, firstIndex, walk, scene, *sink);
    else
        runStretches(m_workers, stretches, readStretch);
}

void ObjectReadAhead::readHandingOver(std::size_t stretches, const std::function<void(std::size_t)>& readStretch,
                                      const std::vector<std::size_t>& firstIndex, const Cursor& walk,
                                      const Scene& scene, ObjectSink& sink)
{
    std::mutex mutex;
    std::condition_variable stretchRead;
    std::vector<char> read(stretches, 0);  // guarded by mutex
    std::atomic<std::size_t> next{0};
    const SideBySide::Share readStretches = [&](std::size_t) {
        for (std::size_t i = next++; i < stretches; i = next++) {
            readStretch(i);
            {
                const std::lock_guard lock(mutex);
                read[i] = 1;
            }
            stretchRead.notify_all();
        }
    };
    SideBySide readers(0, m_workers, readStretches);
    if (readers.started() == 0)
        readStretches(0);
    // Every stretch read by the time the one awaited is goes over with it,
    // as far as the first object the walk would not take as read ahead.
    Cursor probe(walk);
    std::vector<const GeomObject*> taken;
    for (std::size_t first = 0, end = 0; first < stretches; first = end) {
        {
            std::unique_lock lock(mutex);
            stretchRead.wait(lock, [&] { return read[first] != 0; });
            for (end = first + 1; end < stretches && read[end] != 0;)
                ++end;
        }
        taken.clear();
        std::size_t k = firstIndex[first];
        for (; k < firstIndex[end] && walkTakes(probe, m_outcomes[k]); ++k) {
            if (!m_outcomes[k].failure)
                taken.push_back(&m_objects[k]);
        }
        if (!taken.empty())
            sink.take(scene, taken);
        if (k < firstIndex[end])
            return;  // the walk reads from here on; the readers are joined first
    }
}

bool ObjectReadAhead::takeAll(const Cursor& in, ObjectList& objects, int& skipped, SubstitutionLog& log)
{
    if (m_outcomes.empty())
        return false;
    Cursor probe(in);
    int skips = 0;
    for (const Outcome& outcome : m_outcomes) {
        if (!walkTakes(probe, outcome))
            return false;
        if (outcome.failure)
            ++skips;
    }
    if (findKeyword(probe, GEOMOBJECT))
        return false;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_outcomes.size(); ++i) {
        if (m_outcomes[i].failure) {
            log.addLeftOut(*m_outcomes[i].failure, m_objects[i].name);
            continue;
        }
        log.add(m_outcomes[i].substitutions, m_objects[i].name);
        if (kept != i)
            m_objects[kept] = std::move(m_objects[i]);
        ++kept;
    }
    m_objects.resize(kept);
    for (GeomObject& object : m_objects)
        objects.push_back(std::move(object));
    skipped += skips;
    m_objects.clear();
    m_outcomes.clear();
    return true;
}

void ObjectReadAhead::read(Cursor& in, GeomObject& object)
{
    const Cursor::Position start = in.position();
    while (m_next < m_outcomes.size() && m_outcomes[m_next].start < start)
        ++m_next;
    if (m_next < m_outcomes.size() && m_outcomes[m_next].start == start && m_outcomes[m_next].readAhead &&
        !in.failed()) {
        Outcome& outcome = m_outcomes[m_next];
        object = std::move(m_objects[m_next++]);
        in.resume(outcome.end);
        in.substitutions() = std::move(outcome.substitutions);
        if (outcome.failure)
            throw std::move(*outcome.failure);
        return;
    }
    object.read(in);
}

}  // namespace ASE
