#pragma once

// Fast path of the walk that reads each object where it finds it
// (readObjects, core/ase/Scene.cpp), which reads objects ahead only when
// FAST_PATHS is on.

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "core/ase/Cursor.h"
#include "core/ase/ReadFailure.h"
#include "core/ase/Scene.h"
#include "core/ase/SubstitutionLog.h"
#include "core/base/MappedFile.h"

namespace ASE {

// Objects read ahead of the walk over a large text, side by side on a few
// threads: each from just after a *GEOMOBJECT that stands as a whole token,
// on a cursor of its own. Reading an object depends on nothing but the text
// and the place it starts from, so what was read ahead from the very place
// where the walk's own search for *GEOMOBJECT ends is what the walk would
// read there. Where the walk ends up anywhere else (an object read on past
// the next one's keyword, a keyword glued to what stands before it), or
// where reading ahead ran out of memory, the walk reads the object itself.
class ObjectReadAhead {
public:
    // Reads ahead the objects whose keyword stands at or after walk's
    // position on up to workers threads, when the rest of the text is large
    // enough to pay for threads and workers is more than one; otherwise
    // reads nothing ahead. The cursors that read ahead share walk's keyword
    // index; the pages of mapped, when given, are let go behind them. With
    // sink given, the objects that the walk from walk's position would take
    // as read ahead are handed to it in order, stretch by stretch, while the
    // later ones are still being read. Never throws.
    // Precondition: walk reads mapped's text, or mapped is nullptr; scene
    // is the one being read, its objects not begun.
    ObjectReadAhead(Cursor& walk, const MappedFile* mapped, const Scene& scene, unsigned workers,
                    ObjectSink* sink = nullptr) noexcept;
    // Reads nothing ahead: the walk reads every object itself.
    ObjectReadAhead() = default;

    // When the walk from in would take every object read ahead, one after
    // the other, would keep or skip each of them, and would find no other,
    // moves those it keeps to the end of objects, adds those it skips to
    // skipped, adds those it skips and what was substituted in those it
    // keeps to log and returns true. Otherwise changes nothing and returns
    // false.
    bool takeAll(const Cursor& in, ObjectList& objects, int& skipped, SubstitutionLog& log);

    // Does what object.read(in) does, taking the object read ahead from in's
    // position when there is one, its failure included. Precondition:
    // object is freshly constructed; in stands just after a *GEOMOBJECT
    // token, in order of the text from one call to the next, and
    // in.substitutions() is empty.
    void read(Cursor& in, GeomObject& object);

    struct Outcome {
        Cursor::Position start = 0;  // just after the keyword
        bool readAhead = false;      // the object was read from there
        Cursor::State end;
        std::optional<ReadFailure> failure;  // what GeomObject::read raised
        std::vector<Substitution> substitutions;
    };

private:
    void readAll(Cursor& walk, const MappedFile* mapped, const Scene& scene, ObjectSink* sink);
    // Reads the stretches on threads of their own and hands over the
    // objects of each once it is read, until one is not the walk's.
    void readHandingOver(std::size_t stretches, const std::function<void(std::size_t)>& readStretch,
                         const std::vector<std::size_t>& firstIndex, const Cursor& walk, const Scene& scene,
                         ObjectSink& sink);

    // Side by side, in the order of their starts: each object is read in
    // place, so that the whole list can become the scene's.
    std::vector<GeomObject> m_objects;
    std::vector<Outcome> m_outcomes;
    std::size_t m_next = 0;
    unsigned m_workers = 1;  // the threads that read ahead
};

}  // namespace ASE
