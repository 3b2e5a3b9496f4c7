#include "core/ase/Scene.h"

#include "core/ase/Cursor.h"
#include "core/ase/FileText.h"
#include "core/ase/FindKeyword.h"
#include "core/ase/ObjectReadAhead.h"
#include "core/ase/ReadChecks.h"
#include "core/ase/SubstitutionLog.h"
#include "core/ase/TextEncoding.h"
#include "core/base/StripDirectory.h"

#include <algorithm>
#include <optional>

namespace ASE {

namespace {

constexpr std::string_view HEADER = "*3DSMAX_ASCIIEXPORT";

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) { return lower(x) == lower(y); });
}

void readHeader(Cursor& in)
{
    const std::string_view token = in.readToken();
    if (in.lenient() ? !equalsIgnoringCase(token, HEADER) : token != HEADER)
        raise(in, in.nextTokenStart(0), "not an ASE file (first token is not *3DSMAX_ASCIIEXPORT)", NOT_ASE_FILE);
}

void readSceneColours(Cursor& in, Scene& scene)
{
    if (findKeywordBefore(in, "*SCENE_BACKGROUND_STATIC", "*MATERIAL_LIST"))
        scene.backgroundColor = readVec3(in);
    if (findKeywordBefore(in, "*SCENE_AMBIENT_STATIC", "*MATERIAL_LIST"))
        scene.ambientColor = readVec3(in);
}

void readMaterials(Cursor& in, Scene& scene)
{
    int count = 0;
    if (findKeyword(in, "*MATERIAL_LIST") && findKeyword(in, "*MATERIAL_COUNT"))
        count = in.readInt();
    for (int i = 0; i < count; ++i) {
        requireNumbered(in, "*MATERIAL", "", i, "*MATERIAL", NOT_ASE_FILE);
        Material material;
        if (!material.read(in))
            throw material.error;
        scene.materials.push_back(std::move(material));
    }
}

// failedObject receives the name of the object that ends the load; log,
// for a lenient read, what was substituted in the objects kept.
void readObjects(Cursor& in, Scene& scene, std::string& failedObject, SubstitutionLog& log)
{
    ObjectReadAhead ahead(in);
    if (ahead.takeAll(in, scene.objects, scene.skippedObjects, log))
        return;
    while (findKeyword(in, GEOMOBJECT)) {
        GeomObject object;
        const bool kept = ahead.read(in, object);
        if (kept)
            log.add(in.substitutions(), object.name);
        in.substitutions().clear();
        if (kept) {
            scene.objects.push_back(std::move(object));
        } else if (object.isLeftOut()) {
            ++scene.skippedObjects;
        } else {
            failedObject = std::move(object.name);
            throw object.status;
        }
    }
}

void describe(const Cursor& in, std::string objectName, LoadFailure& failure)
{
    const Cursor::FailureNote& note = in.failureNote();
    failure.line = in.lineOf(note.reason.empty() ? in.position() : note.at);
    failure.objectName = std::move(objectName);
    failure.reason = note.reason;
}

}  // namespace

int Scene::parse(std::string_view text, LoadFailure* failure, LenientReading* lenient)
{
    backgroundColor = {};
    ambientColor = {};
    materials.clear();
    objects.clear();
    skippedObjects = 0;
    if (lenient)
        lenient->warnings.clear();

    std::optional<std::string> decoded;
    LenientRules rules;
    SubstitutionLog log;
    Cursor in(text);
    std::string failedObject;
    int result = LOAD_OK;
    try {
        if (lenient) {
            decoded = utf16AsUtf8(text);
            in = Cursor(decoded ? std::string_view(*decoded) : withoutUtf8Mark(text));
            in.readLeniently(&rules);
        }
        readHeader(in);
        readSceneColours(in, *this);
        readMaterials(in, *this);
        rules.materialCount = materials.size();
        readObjects(in, *this, failedObject, log);
        if (lenient)
            lenient->warnings = log.warnings(in);
        return LOAD_OK;
    } catch (ERRORCODE e) {
        result = e;
    } catch (int e) {
        result = e;
    } catch (...) {
        noteUnexpected(in);
        result = PARSE_UNEXPECTED;
    }
    if (failure) {
        try {
            describe(in, std::move(failedObject), *failure);
        } catch (...) {
            failure->reason.clear();
        }
    }
    return result;
}

int Scene::load(const std::string& path, LoadFailure* failure, LenientReading* lenient)
{
    FileText file;
    try {
        if (!file.read(path)) {
            if (failure)
                *failure = LoadFailure{0, {}, "cannot open file"};
            return LOAD_CANNOT_OPEN;
        }
        std::string fileName = path;
        stripDirectory(fileName);
        name = std::move(fileName);
    } catch (...) {
        if (failure)
            *failure = LoadFailure{0, {}, "out of memory"};
        return PARSE_UNEXPECTED;
    }
    return parse(file.text(), failure, lenient);
}

int Scene::totalFaceCount() const
{
    long long total = 0;
    for (const GeomObject& object : objects)
        total += object.mesh.numFaces;
    return static_cast<int>(total);
}

}  // namespace ASE
