/*
 * Reads the description of one material from the cursor's text into a Material and notes in a bit
 * mask which fields were found. Most number fields come from two tables that pair a keyword with a
 * member and a bit, while texts and colours are searched one by one. Searches stop at the next
 * *MATERIAL token, and a field that was found sends the cursor back to the saved start of the
 * block before the next one is looked for.
 */
#include "core/ase/Cursor.h"
#include "core/ase/FindKeyword.h"
#include "core/ase/ReadChecks.h"
#include "core/ase/ReadQuoted.h"
#include "core/ase/Scene.h"
#include "core/ase/StripDirectory.h"

namespace ASE {

namespace {

// As searches compare whole tokens, *MATERIAL_NAME and its like do not end a search; the bare
// keyword of the next material does.
constexpr std::string_view MATERIAL = "*MATERIAL";

struct NumberField {
    std::string_view keyword;
    double Material::*field;
    std::uint32_t bit;
};

constexpr NumberField FIRST_GROUP_NUMBERS[] = {
    {"*MATERIAL_SHINE", &Material::shine, MAT_SHINE},
    {"*MATERIAL_SHINESTRENGTH", &Material::shineStrength, MAT_SHINESTRENGTH},
    {"*MATERIAL_TRANSPARENCY", &Material::transparency, MAT_TRANSPARENCY},
    {"*MATERIAL_WIRESIZE", &Material::wireSize, MAT_WIRESIZE},
};

constexpr NumberField MAP_NUMBERS[] = {
    {"*MAP_AMOUNT", &Material::mapAmount, MAT_MAP_AMOUNT},   {"*UVW_U_OFFSET", &Material::uOffset, MAT_UVW_U_OFFSET},
    {"*UVW_V_OFFSET", &Material::vOffset, MAT_UVW_V_OFFSET}, {"*UVW_U_TILING", &Material::uTiling, MAT_UVW_U_TILING},
    {"*UVW_V_TILING", &Material::vTiling, MAT_UVW_V_TILING}, {"*UVW_ANGLE", &Material::uvwAngle, MAT_UVW_ANGLE},
    {"*UVW_BLUR", &Material::uvwBlur, MAT_UVW_BLUR},
};

// Searches one field within the material's range; when found, reads it and
// goes back to the start of the block, so that every field is the first of
// its kind in the block whatever order the exporter wrote them in.
template <class ReadValue>
bool readField(Cursor& in, std::string_view keyword, Cursor::Position blockStart, ReadValue readValue)
{
    if (!findKeywordBefore(in, keyword, MATERIAL))
        return false;
    readValue();
    // Without this, a field written ahead of the one just read would be missed: with *UVW_V_OFFSET
    // before *UVW_U_OFFSET, reading U first would leave V behind the cursor.
    in.restore(blockStart);
    return true;
}

}  // namespace

// A field that is not found keeps the value it had before the call, and its clear bit in flags
// tells it from one that was read.
void Material::read(Cursor& in)
{
    readRecord(in, [&] {
        flags = 0;
        in.clear();
        const Cursor::Position blockStart = in.save();
        const auto setIf = [this](bool found, std::uint32_t bit) {
            if (found)
                flags |= bit;
        };

        setIf(readField(in, "*MATERIAL_NAME", blockStart, [&] { name = readQuoted(in); }), MAT_NAME);
        setIf(readField(in, "*MATERIAL_AMBIENT", blockStart, [&] { ambient = readVec3(in); }), MAT_AMBIENT);
        setIf(readField(in, "*MATERIAL_DIFFUSE", blockStart, [&] { diffuse = readVec3(in); }), MAT_DIFFUSE);
        setIf(readField(in, "*MATERIAL_SPECULAR", blockStart, [&] { specular = readVec3(in); }), MAT_SPECULAR);
        for (const NumberField& f : FIRST_GROUP_NUMBERS)
            setIf(readField(in, f.keyword, blockStart, [&] { this->*f.field = in.readDouble(); }), f.bit);
        setIf(readField(in, "*MATERIAL_SHADING", blockStart,
                        [&] {
                            // An empty token leaves shading as it was.
                            const std::string_view word = in.readToken();
                            if (!word.empty())
                                shading = word;
                        }),
              MAT_SHADING);

        // Until a map field is found, the later ones are searched from just
        // after *MAP_DIFFUSE; from then on from the start of the block.
        if (!findKeywordBefore(in, "*MAP_DIFFUSE", MATERIAL))
            return;
        flags |= MAT_MAP_DIFFUSE;
        setIf(readField(in, "*MAP_NAME", blockStart, [&] { mapName = readQuoted(in); }), MAT_MAP_NAME);
        setIf(readField(in, "*BITMAP", blockStart,
                        [&] {
                            bitmap = readQuoted(in);
                            stripDirectory(bitmap);
                        }),
              MAT_BITMAP);
        for (const NumberField& f : MAP_NUMBERS)
            setIf(readField(in, f.keyword, blockStart, [&] { this->*f.field = in.readDouble(); }), f.bit);
        // Being the last search, this one does not go back: when it succeeds, the cursor stays
        // behind the number it read.
        if (findKeywordBefore(in, "*UVW_BLUR_OFFSET", MATERIAL)) {
            uvwBlurOffset = in.readDouble();
            flags |= MAT_UVW_BLUR_OFFSET;
        }
    });
}

}  // namespace ASE
