#include "core/ase/Scene.h"

#include "core/ase/Cursor.h"
#include "core/ase/FileText.h"
#include "core/ase/FindKeyword.h"
#include "core/ase/ObjectReadAhead.h"
#include "core/ase/ReadChecks.h"
#include "core/ase/ReleaseBehind.h"
#include "core/ase/StripDirectory.h"
#include "core/ase/SubstitutionLog.h"
#include "core/ase/TextEncoding.h"
#include "core/base/FastPaths.h"
#include "core/base/MappedFile.h"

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
        raise(in.nextTokenStart(0), "not an ASE file (first token is not *3DSMAX_ASCIIEXPORT)", NOT_ASE_FILE);
}

// The cursor a reading starts with: over the text itself or, for a lenient
// reading, over its UTF-8 form without a byte-order mark; `decoded` holds
// that form of a UTF-16 text.
Cursor startOf(std::string_view text, const MappedFile* mapped, const LenientRules* rules,
               std::optional<std::string>& decoded)
{
    if (!rules)
        return Cursor(text);
    decoded = utf16AsUtf8(text, mapped);
    Cursor in(decoded ? std::string_view(*decoded) : withoutUtf8Mark(text));
    in.readLeniently(rules);
    return in;
}

// Whether the first bytes of text may begin an ASE file: false only when
// the header read from them alone is not the ASE header. Such a text is read
// no further than them, so that an endless or huge input of another kind
// (a device, binary data) ends at once.
bool headerMayBeRead(std::string_view text, bool lenient)
{
    const std::string_view first = text.substr(0, FileText::FIRST_BYTES);
    const LenientRules rules;
    std::optional<std::string> decoded;
    try {
        Cursor in = startOf(first, nullptr, lenient ? &rules : nullptr, decoded);
        readHeader(in);
    } catch (const ReadFailure& failed) {
        return failed.code != NOT_ASE_FILE;
    } catch (...) {
        // The whole reading meets it again and tells it.
    }
    return true;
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
        material.read(in);
        scene.materials.push_back(std::move(material));
    }
}

// Reads the object whose keyword the walk has just passed: true when it is
// kept, false when it is left out (and log has it). The failure of any
// other names it.
bool readObject(Cursor& in, ObjectReadAhead& ahead, GeomObject& object, SubstitutionLog& log)
{
    try {
        ahead.read(in, object);
        return true;
    } catch (ReadFailure& failure) {
        if (failure.leavesObjectOut()) {
            log.addLeftOut(failure, object.name);
            return false;
        }
        failure.objectName = std::move(object.name);
        throw;
    }
}

// log receives the objects left out and, for a lenient read, what was
// substituted in the objects kept. The pages of a mapped text are let go
// behind the reads. sink, when given, may take the objects read ahead on
// workers threads.
void readObjects(Cursor& in, Scene& scene, SubstitutionLog& log, const MappedFile* mapped, ObjectSink* sink,
                 unsigned workers)
{
    ObjectReadAhead ahead = FAST_PATHS ? ObjectReadAhead(in, mapped, scene, workers, sink) : ObjectReadAhead();
    if (ahead.takeAll(in, scene.objects, scene.skippedObjects, log))
        return;
    if (sink)
        sink->drop();
    ReleaseBehind behind(mapped, in.text());
    while (findKeyword(in, GEOMOBJECT)) {
        GeomObject object;
        const bool kept = readObject(in, ahead, object, log);
        if (kept)
            log.add(in.substitutions(), object.name);
        in.substitutions().clear();
        if (kept)
            scene.objects.push_back(std::move(object));
        else
            ++scene.skippedObjects;
        behind.passed(in.position());
    }
}

// Moves what the failure record needs out of failed.
LoadFailure describe(const Cursor& in, ReadFailure& failed)
{
    return LoadFailure{static_cast<LoadCode>(failed.code), in.lineOf(failed.at), std::move(failed.objectName),
                       std::move(failed.reason)};
}

std::string fileNameOf(const std::string& path)
{
    std::string fileName = path;
    stripDirectory(fileName);
    return fileName;
}

// What parseScene does, into result as it was left by an earlier parse or
// freshly made; the pages of mapped, when given, are let go behind the
// reads; sink, when given, may take the objects read ahead on workers
// threads. Precondition: text is mapped's text, or mapped is nullptr.
void parseInto(LoadResult& result, std::string_view text, const MappedFile* mapped, Reading reading, unsigned workers,
               ObjectSink* sink = nullptr)
{
    Scene& scene = result.scene;
    scene.backgroundColor = {};
    scene.ambientColor = {};
    scene.materials.clear();
    scene.objects.clear();
    scene.skippedObjects = 0;
    result.failure.reset();
    result.warnings.clear();
    if (!headerMayBeRead(text, reading == Reading::Lenient)) {
        // Read again, the first bytes fail the header just as they did.
        text = text.substr(0, FileText::FIRST_BYTES);
        mapped = nullptr;
    }

    std::optional<std::string> decoded;
    LenientRules rules;
    SubstitutionLog log;
    Cursor in(text);
    std::optional<ReadFailure> failed;
    try {
        in = startOf(text, mapped, reading == Reading::Lenient ? &rules : nullptr, decoded);
        readHeader(in);
        readSceneColours(in, scene);
        readMaterials(in, scene);
        rules.materialCount = scene.materials.size();
        readObjects(in, scene, log, decoded ? nullptr : mapped, sink, workers);
        result.warnings = log.warnings(in);
        return;
    } catch (ReadFailure& raised) {
        failed.emplace(std::move(raised));
    } catch (...) {
        failed.emplace(unexpectedFailure(in, PARSE_UNEXPECTED));
    }
    result.failure = describe(in, *failed);
}

// Whether the file could be read through a mapping and did not change while
// it was: then result holds what it gave. The scene is named first, for
// sink.
bool loadMapped(const std::string& path, Reading reading, unsigned workers, LoadResult& result, ObjectSink* sink)
{
    MappedFile mapped;
    if (!mapped.map(path))
        return false;
    result.scene.name = fileNameOf(path);
    parseInto(result, mapped.text(), &mapped, reading, workers, sink);
    if (!mapped.changed())
        return true;
    if (sink)
        sink->drop();
    return false;
}

// Without memory to say more.
void failOutOfMemory(LoadResult& result) noexcept
{
    result.failure = LoadFailure{LoadCode::PARSE_UNEXPECTED, 0, {}, "out of memory"};
}

}  // namespace

// Even an empty scene takes memory: that is had before anything is read,
// and the result's failure then needs none.
LoadResult parseScene(std::string_view text, Reading reading, unsigned workers)
{
    LoadResult result;
    try {
        parseInto(result, text, nullptr, reading, workers);
    } catch (...) {
        failOutOfMemory(result);
    }
    return result;
}

// A file that changed while it was mapped is read again into memory of its
// own, which gives the result of one version of it.
LoadResult loadScene(const std::string& path, Reading reading, ObjectSink* sink, unsigned workers)
{
    LoadResult result;
    try {
        if (!FAST_PATHS || !loadMapped(path, reading, workers, result, sink)) {
            FileText file;
            const auto mayBeRead = [&](std::string_view first) {
                return headerMayBeRead(first, reading == Reading::Lenient);
            };
            if (!file.read(path, mayBeRead)) {
                result.failure = LoadFailure{LoadCode::LOAD_CANNOT_OPEN, 0, {}, "cannot open file"};
                return result;
            }
            parseInto(result, file.text(), nullptr, reading, workers);
        }
        result.scene.name = fileNameOf(path);
    } catch (...) {
        failOutOfMemory(result);
    }
    return result;
}

int Scene::totalFaceCount() const
{
    return static_cast<int>(objects.totalFaceCount());
}

}  // namespace ASE
