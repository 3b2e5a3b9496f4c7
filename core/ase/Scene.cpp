#include "core/ase/Scene.h"

#include "core/ase/Cursor.h"
#include "core/ase/FileText.h"
#include "core/ase/FindKeyword.h"
#include "core/ase/ObjectReadAhead.h"
#include "core/ase/ReadChecks.h"
#include "core/ase/ReleaseBehind.h"
#include "core/ase/SubstitutionLog.h"
#include "core/ase/TextEncoding.h"
#include "core/base/MappedFile.h"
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
// for a lenient read, what was substituted in the objects kept. The pages
// of a mapped text are let go behind the reads.
void readObjects(Cursor& in, Scene& scene, std::string& failedObject, SubstitutionLog& log, const MappedFile* mapped)
{
    ObjectReadAhead ahead(in, mapped);
    if (ahead.takeAll(in, scene.objects, scene.skippedObjects, log))
        return;
    ReleaseBehind behind(mapped, in.text());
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
        behind.passed(in.position());
    }
}

void describe(const Cursor& in, std::string objectName, LoadFailure& failure)
{
    const Cursor::FailureNote& note = in.failureNote();
    failure.line = in.lineOf(note.reason.empty() ? in.position() : note.at);
    failure.objectName = std::move(objectName);
    failure.reason = note.reason;
}

std::string fileNameOf(const std::string& path)
{
    std::string fileName = path;
    stripDirectory(fileName);
    return fileName;
}

// What Scene::parse does; the pages of mapped, when given, are let go
// behind the reads. Precondition: text is mapped's text, or mapped is
// nullptr.
int parseInto(Scene& scene, std::string_view text, const MappedFile* mapped, LoadFailure* failure,
              LenientReading* lenient)
{
    scene.backgroundColor = {};
    scene.ambientColor = {};
    scene.materials.clear();
    scene.objects.clear();
    scene.skippedObjects = 0;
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
            decoded = utf16AsUtf8(text, mapped);
            in = Cursor(decoded ? std::string_view(*decoded) : withoutUtf8Mark(text));
            in.readLeniently(&rules);
        }
        readHeader(in);
        readSceneColours(in, scene);
        readMaterials(in, scene);
        rules.materialCount = scene.materials.size();
        readObjects(in, scene, failedObject, log, decoded ? nullptr : mapped);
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

// The result of the file read through a mapping, or nothing when it cannot
// be mapped or changed while it was read.
std::optional<int> loadMapped(Scene& scene, const std::string& path, LoadFailure* failure, LenientReading* lenient)
{
    MappedFile mapped;
    if (!mapped.map(path))
        return std::nullopt;
    scene.name = fileNameOf(path);
    const int result = parseInto(scene, mapped.text(), &mapped, failure, lenient);
    if (mapped.changed())
        return std::nullopt;
    return result;
}

}  // namespace

int Scene::parse(std::string_view text, LoadFailure* failure, LenientReading* lenient)
{
    return parseInto(*this, text, nullptr, failure, lenient);
}

// A file that changed while it was mapped is read again into memory of its
// own, which gives the result of one version of it.
int Scene::load(const std::string& path, LoadFailure* failure, LenientReading* lenient)
{
    FileText file;
    try {
        if (const std::optional<int> result = loadMapped(*this, path, failure, lenient))
            return *result;
        if (!file.read(path)) {
            if (failure)
                *failure = LoadFailure{0, {}, "cannot open file"};
            return LOAD_CANNOT_OPEN;
        }
        name = fileNameOf(path);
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
