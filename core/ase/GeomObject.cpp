/*
 * Reads one object from a single cursor passed through every step: first the node record, then the
 * mesh from where that record leaves off. Within the record the name is required, then the
 * transform's lines are sought in a fixed order, each described by keyword, absence code, target
 * member and fallback.
 */
#include "core/ase/Cursor.h"
#include "core/ase/ReadChecks.h"
#include "core/ase/ReadQuoted.h"
#include "core/ase/Scene.h"

namespace ASE {

namespace {

// Each line with the code of its absence and, for a lenient read, the value
// the 3ds Max exporter writes for a fresh object.
struct VectorLine {
    std::string_view keyword;
    int code;
    // A pointer to member, so one function can fill whichever vector of the NodeTM the entry
    // names.
    Vec3 NodeTM::*field;
    Vec3 fallback;
};

struct NumberLine {
    std::string_view keyword;
    int code;
    double NodeTM::*field;
    double fallback;
};

// Searched top to bottom. The row fallbacks with a zero position form the identity transform.
constexpr VectorLine INHERIT_AND_ROWS[] = {
    {"*INHERIT_POS", NO_INHERIT_POS, &NodeTM::inheritPos, {0, 0, 0}},
    {"*INHERIT_ROT", NO_INHERIT_ROT, &NodeTM::inheritRot, {0, 0, 0}},
    {"*INHERIT_SCL", NO_INHERIT_SCL, &NodeTM::inheritScl, {0, 0, 0}},
    {"*TM_ROW0", NO_TM_ROW0, &NodeTM::row0, {1, 0, 0}},
    {"*TM_ROW1", NO_TM_ROW1, &NodeTM::row1, {0, 1, 0}},
    {"*TM_ROW2", NO_TM_ROW2, &NodeTM::row2, {0, 0, 1}},
    {"*TM_POS", NO_TM_POS, &NodeTM::pos, {0, 0, 0}},
    {"*TM_ROTAXIS", NO_TM_ROTAXIS, &NodeTM::rotAxis, {0, 0, 0}},
};

void readVectorLine(Cursor& in, NodeTM& tm, const VectorLine& line)
{
    const bool found = findOrFallBack(in, line.keyword, GEOMOBJECT, line.code, fallbackOf(line.fallback));
    // Numbers are read only after a found keyword; a missing *TM_ROW1 that falls back stores 0 1
    // 0.
    tm.*line.field = found ? readVec3(in) : line.fallback;
}

void readNumberLine(Cursor& in, NodeTM& tm, const NumberLine& line)
{
    const bool found = findOrFallBack(in, line.keyword, GEOMOBJECT, line.code, fallbackOf(line.fallback));
    tm.*line.field = found ? in.readDouble() : line.fallback;
}

}  // namespace

void GeomObject::read(Cursor& in)
{
    readNode(in);
    mesh.read(in);
}

void GeomObject::readNode(Cursor& in)
{
    readRecord(in, [&] {
        requireKeyword(in, "*NODE_NAME", GEOMOBJECT, NO_NODE_NAME);
        name = readQuoted(in);
        for (const VectorLine& line : INHERIT_AND_ROWS)
            readVectorLine(in, tm, line);
        // Numbers and vectors alternate from here, so these stay outside the vector-only table to
        // keep the search order.
        readNumberLine(in, tm, {"*TM_ROTANGLE", NO_TM_ROTANGLE, &NodeTM::rotAngle, 0});
        readVectorLine(in, tm, {"*TM_SCALE", NO_TM_SCALE, &NodeTM::scale, {1, 1, 1}});
        readVectorLine(in, tm, {"*TM_SCALEAXIS", NO_TM_SCALEAXIS, &NodeTM::scaleAxis, {0, 0, 0}});
        readNumberLine(in, tm, {"*TM_SCALEAXISANG", NO_TM_SCALEAXISANG, &NodeTM::scaleAxisAngle, 0});
    });
}

}  // namespace ASE
