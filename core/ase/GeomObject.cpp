#include "core/ase/Cursor.h"
#include "core/ase/ReadChecks.h"
#include "core/ase/ReadQuoted.h"
#include "core/ase/Scene.h"

namespace ASE {

namespace {

struct VectorLine {
    std::string_view keyword;
    int code;
    Vec3 NodeTM::*field;
};

struct NumberLine {
    std::string_view keyword;
    int code;
    double NodeTM::*field;
};

constexpr VectorLine INHERIT_AND_ROWS[] = {
    {"*INHERIT_POS", NO_INHERIT_POS, &NodeTM::inheritPos},
    {"*INHERIT_ROT", NO_INHERIT_ROT, &NodeTM::inheritRot},
    {"*INHERIT_SCL", NO_INHERIT_SCL, &NodeTM::inheritScl},
    {"*TM_ROW0", NO_TM_ROW0, &NodeTM::row0},
    {"*TM_ROW1", NO_TM_ROW1, &NodeTM::row1},
    {"*TM_ROW2", NO_TM_ROW2, &NodeTM::row2},
    {"*TM_POS", NO_TM_POS, &NodeTM::pos},
    {"*TM_ROTAXIS", NO_TM_ROTAXIS, &NodeTM::rotAxis},
};

void readVectorLine(Cursor& in, NodeTM& tm, const VectorLine& line)
{
    requireKeyword(in, line.keyword, GEOMOBJECT, line.code);
    tm.*line.field = readVec3(in);
}

void readNumberLine(Cursor& in, NodeTM& tm, const NumberLine& line)
{
    requireKeyword(in, line.keyword, GEOMOBJECT, line.code);
    tm.*line.field = in.readDouble();
}

}  // namespace

bool GeomObject::read(Cursor& in)
{
    status = 0;
    if (!readNode(in)) {
        status = nodeError;
        return false;
    }
    if (!mesh.read(in)) {
        status = mesh.error;
        return false;
    }
    return true;
}

bool GeomObject::readNode(Cursor& in)
{
    nodeError = 0;
    try {
        requireKeyword(in, "*NODE_NAME", GEOMOBJECT, NO_NODE_NAME);
        name = readQuoted(in);
        for (const VectorLine& line : INHERIT_AND_ROWS)
            readVectorLine(in, tm, line);
        readNumberLine(in, tm, {"*TM_ROTANGLE", NO_TM_ROTANGLE, &NodeTM::rotAngle});
        readVectorLine(in, tm, {"*TM_SCALE", NO_TM_SCALE, &NodeTM::scale});
        readVectorLine(in, tm, {"*TM_SCALEAXIS", NO_TM_SCALEAXIS, &NodeTM::scaleAxis});
        readNumberLine(in, tm, {"*TM_SCALEAXISANG", NO_TM_SCALEAXISANG, &NodeTM::scaleAxisAngle});
        return true;
    } catch (...) {
        nodeError = caughtReadCode(in);
    }
    return false;
}

}  // namespace ASE
