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
    {"*INHERIT_POS", -2, &NodeTM::inheritPos},
    {"*INHERIT_ROT", -3, &NodeTM::inheritRot},
    {"*INHERIT_SCL", -4, &NodeTM::inheritScl},
    {"*TM_ROW0", -5, &NodeTM::row0},
    {"*TM_ROW1", -6, &NodeTM::row1},
    {"*TM_ROW2", -7, &NodeTM::row2},
    {"*TM_POS", -8, &NodeTM::pos},
    {"*TM_ROTAXIS", -9, &NodeTM::rotAxis},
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
        requireKeyword(in, "*NODE_NAME", GEOMOBJECT, -1);
        name = readQuoted(in);
        for (const VectorLine& line : INHERIT_AND_ROWS)
            readVectorLine(in, tm, line);
        readNumberLine(in, tm, {"*TM_ROTANGLE", -10, &NodeTM::rotAngle});
        readVectorLine(in, tm, {"*TM_SCALE", -11, &NodeTM::scale});
        readVectorLine(in, tm, {"*TM_SCALEAXIS", -12, &NodeTM::scaleAxis});
        readNumberLine(in, tm, {"*TM_SCALEAXISANG", -13, &NodeTM::scaleAxisAngle});
        return true;
    } catch (...) {
        nodeError = caughtReadCode(in);
    }
    return false;
}

}  // namespace ASE
