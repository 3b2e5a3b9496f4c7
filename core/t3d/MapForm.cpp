#include "core/t3d/MapForm.h"

#include <algorithm>

namespace T3D {
namespace {

bool isLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isNameByte(char c)
{
    return isLetter(c) || isDigit(c) || c == '_';
}

void writeLine(TextOut& out, std::string_view start, std::string_view name = {}, std::string_view end = {})
{
    out.append(start);
    out.append(name);
    out.append(end);
    out.endLine();
}

}  // namespace

MapNames mapNames(std::string_view brushName)
{
    std::string model(brushName);
    std::replace_if(
        model.begin(), model.end(), [](char c) { return !isNameByte(c); }, '_');
    if (model.empty() || isDigit(model.front()))
        model.insert(0, "Model");
    return {"Brush_" + model, model};
}

void writeMapStart(TextOut& out, const MapNames& names)
{
    writeLine(out, "Begin Map");
    writeLine(out, "Begin Actor Class=Brush Name=", names.actor);
    writeLine(out, "    CsgOper=CSG_Add");
    writeLine(out, "    MainScale=(SheerAxis=SHEER_ZX)");
    writeLine(out, "    PostScale=(SheerAxis=SHEER_ZX)");
    writeLine(out, "    Level=LevelInfo'MyLevel.LevelInfo0'");
    writeLine(out, "    Tag=\"Brush\"");
}

void writeMapEnd(TextOut& out, const MapNames& names)
{
    writeLine(out, "    Brush=Model'MyLevel.", names.model, "'");
    writeLine(out, "    Name=\"", names.actor, "\"");
    writeLine(out, "End Actor");
    writeLine(out, "End Map");
}

}  // namespace T3D
