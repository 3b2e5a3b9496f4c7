/*
 * Condenses the substitutions and left-out objects of a read into one entry per kind, then turns
 * the entries into warnings. Both add functions end in the same search of m_entries, so the first
 * object of a kind supplies the position, name and fallback that get reported, and later ones only
 * raise a count. Line numbers and texts are worked out only when warnings() is called, from a
 * cursor that must stand for the same text.
 */
#include "core/ase/SubstitutionLog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ASE {

namespace {

// Whole numbers as the exporter writes flags and identity rows: "0", "1".
std::string numberText(double value)
{
    // The bound keeps the cast within long long and turns infinity away; NaN already fails the
    // comparison. So 1.0 gives "1", while 0.2 goes on to %g.
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return std::to_string(static_cast<long long>(value));
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string fallbackText(const Fallback& fallback)
{
    std::string text;
    for (int i = 0; i < fallback.count; ++i) {
        if (i > 0)
            text += ' ';
        text += numberText(fallback.values[i]);
    }
    return text;
}

std::string describe(const Substitution& substitution)
{
    switch (substitution.kind) {
    case Substitution::Kind::MissingLine: {
        std::string text = "no ";
        text += substitution.keyword;
        text += " line, taken as ";
        return text + fallbackText(substitution.fallback);
    }
    case Substitution::Kind::MaterialPastEnd:
        return "*MATERIAL_REF past the end of the material list, taken as none";
    case Substitution::Kind::TexturesWithoutMaterial:
        return "texture coordinates without a material, written without them";
    case Substitution::Kind::TextureIndexOutOfRange:
        return "texture vertex index out of range, face written without texture coordinates";
    case Substitution::Kind::NoFacesLeftOut:
        return "no faces, left out";
    case Substitution::Kind::NoVerticesLeftOut:
        return "no vertices, left out";
    }
    return {};
}

}  // namespace

void SubstitutionLog::add(const std::vector<Substitution>& made, const std::string& objectName)
{
    for (const Substitution& substitution : made) {
        const auto same = std::find_if(m_entries.begin(), m_entries.end(),
                                       [&](const Entry& entry) { return entry.first.sameKind(substitution); });
        if (same == m_entries.end()) {
            // The entry stands for one occurrence itself and more counts the rest: 5 faces in the
            // first object give 4, and 3 in a later one make it 7.
            m_entries.push_back({substitution, objectName, substitution.occurrences - 1});
        } else {
            same->more += substitution.occurrences;
        }
    }
}

void SubstitutionLog::addLeftOut(const ReadFailure& failure, const std::string& objectName)
{
    Substitution leftOut;
    // Any code but NO_FACES is logged as missing vertices, so the caller must pass no other kind
    // of failure.
    leftOut.kind =
        failure.code == NO_FACES ? Substitution::Kind::NoFacesLeftOut : Substitution::Kind::NoVerticesLeftOut;
    leftOut.at = failure.at;
    add({leftOut}, objectName);
}

std::vector<LoadWarning> SubstitutionLog::warnings(const Cursor& in) const
{
    std::vector<const Entry*> byPlace;
    for (const Entry& entry : m_entries)
        byPlace.push_back(&entry);
    // Entries stand in the order they were added, which need not be the text's; equal positions
    // keep that order.
    std::stable_sort(byPlace.begin(), byPlace.end(),
                     [](const Entry* a, const Entry* b) { return a->first.at < b->first.at; });
    std::vector<LoadWarning> warnings;
    warnings.reserve(m_entries.size());
    for (const Entry* place : byPlace) {
        const Entry& entry = *place;
        LoadWarning warning;
        warning.kind = entry.first.kind;
        warning.line = in.lineOf(entry.first.at);
        warning.objectName = entry.objectName;
        warning.text = describe(entry.first);
        warning.more = entry.more;
        warning.counting = entry.first.kind == Substitution::Kind::TextureIndexOutOfRange
                               ? LoadWarning::Counting::Faces
                               : LoadWarning::Counting::Objects;
        warnings.push_back(std::move(warning));
    }
    return warnings;
}

}  // namespace ASE
