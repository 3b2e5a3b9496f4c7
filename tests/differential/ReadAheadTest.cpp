// Texts large enough for the reader to read their objects ahead side by side,
// whole and damaged where reading ahead can go wrong, hold to the reference
// reader; failures are reported as the walk alone would report them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/SceneGenerator.h"
#include "core/ase/ObjectReadAhead.h"
#include "core/ase/Scene.h"
#include "core/base/FastPaths.h"
#include "core/base/SideBySide.h"
#include "tests/differential/Mutator.h"
#include "tests/differential/ReferenceReader.h"
#include "tests/differential/SceneDifference.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TextFiles.h"

namespace {

// Objects are read ahead only on more than one worker: on a machine of one
// core the tests give two, so that reading ahead is held to the reference
// there too.
unsigned workers()
{
    return std::max(workerCount(), 2u);
}

// Over the 1 MiB of objects above which objects are read ahead, made of
// many small objects so that the stretches read ahead cut through objects.
std::string largeScene(Bench::SceneVariant variant, std::uint64_t seed)
{
    Bench::SceneRecipe recipe;
    recipe.variant = variant;
    recipe.seed = seed;
    recipe.maxGridSide = 5;
    recipe.targetBytes = 1400000;
    return Bench::generateSceneText(recipe);
}

std::string disagreement(std::string_view text)
{
    ASE::Scene expected;
    const int expectedCode = Reference::parseScene(text, expected);
    const ASE::LoadResult loaded = ASE::parseScene(text, ASE::Reading::Strict, workers());
    const ASE::Scene& actual = loaded.scene;
    const int actualCode = ASE::codeNumber(loaded.code());
    if (expectedCode != actualCode)
        return "result " + std::to_string(actualCode) + ", reference " + std::to_string(expectedCode);
    return Reference::firstDifference(expected, actual);
}

// The place of the nth "*GEOMOBJECT" in text.
std::size_t nthObject(const std::string& text, int n)
{
    std::size_t at = text.find("*GEOMOBJECT");
    for (int i = 0; i < n; ++i)
        at = text.find("*GEOMOBJECT", at + 1);
    return at;
}

std::int64_t lineAt(const std::string& text, std::size_t at)
{
    return 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n');
}

TEST(ReadAhead, LargeGeneratedScenesReadTheSame)
{
    for (const auto variant :
         {Bench::SceneVariant::Plain, Bench::SceneVariant::LastMaterialBare, Bench::SceneVariant::ManyMaterials,
          Bench::SceneVariant::NoNormalsNoTverts, Bench::SceneVariant::ManyKeywords}) {
        const std::string text = largeScene(variant, 3);
        EXPECT_EQ(disagreement(text), "") << Bench::variantName(variant);
    }
}

// Names full of the keyword's letters, and the keyword glued to them on
// either side, where no object starts: every object is still read ahead,
// and no other, so that the walk takes them all at once.
TEST(ReadAhead, EveryObjectIsFoundAmongLookalikesOfItsKeyword)
{
    std::string text = largeScene(Bench::SceneVariant::Plain, 7);
    const std::string lookalikes = "\"JJ*GEOMOBJECTJ J*GEOMOBJECT *GEOMOBJEC J\"";
    int objects = 0;
    for (std::size_t at = text.find("*NODE_NAME \""); at != std::string::npos; at = text.find("*NODE_NAME \"", at)) {
        at += 11;
        text.replace(at, text.find('"', at + 1) + 1 - at, lookalikes);
    }
    for (std::size_t at = text.find("*GEOMOBJECT {"); at != std::string::npos; at = text.find("*GEOMOBJECT {", at + 1))
        ++objects;
    ASSERT_GT(objects, 100);

    ASE::Cursor in(text);
    const ASE::Scene scene;
    ASE::ObjectReadAhead ahead(in, nullptr, scene, workers());
    ASE::ObjectList read;
    int skipped = 0;
    ASE::SubstitutionLog log;
    ASSERT_TRUE(ahead.takeAll(in, read, skipped, log));
    EXPECT_EQ(static_cast<int>(read.size()), objects);
    EXPECT_EQ(skipped, 0);
}

// Each damage makes what was read ahead differ from what the walk reads.
struct Damage {
    const char* name;
    std::string (*apply)(std::string text);
};

const Damage DAMAGES[] = {
    {"a name without its closing quote runs into the next object",
     [](std::string text) {
         const std::size_t name = text.find("*NODE_NAME \"", nthObject(text, 40));
         text.erase(text.find('"', name + 12), 1);
         return text;
     }},
    {"a keyword glued to the number before it is found by the walk alone",
     [](std::string text) {
         const std::size_t at = nthObject(text, 60);
         const std::size_t lineEnd = text.rfind("\r\n}\r\n", at);
         text.erase(lineEnd, at - lineEnd);
         return text;
     }},
    {"the last object glued to the number before it is found by the walk alone",
     [](std::string text) {
         const std::size_t at = text.rfind("*GEOMOBJECT");
         const std::size_t lineEnd = text.rfind("\r\n}\r\n", at);
         text.erase(lineEnd, at - lineEnd);
         return text;
     }},
    {"an object without vertices in mid-text is skipped",
     [](std::string text) {
         const std::size_t count = text.find("*MESH_NUMVERTEX ", nthObject(text, 50)) + 16;
         text.replace(count, text.find('\r', count) - count, 1, '0');
         return text;
     }},
    {"normals without their keyword make a far search on a shared index",
     [](std::string text) {
         for (int n : {30, 31, 90}) {
             const std::size_t normals = text.find("*MESH_NORMALS", nthObject(text, n));
             text.replace(normals, 13, "*MESH_NORMAL");
         }
         return text;
     }},
    {"every object keyword glued to a brace",
     [](std::string text) {
         for (std::size_t at = text.find("}\r\n*GEOMOBJECT"); at != std::string::npos;
              at = text.find("}\r\n*GEOMOBJECT", at))
             text.erase(at + 1, 2);
         return text;
     }},
};

TEST(ReadAhead, DamageThatMisleadsTheReadingAheadReadsTheSame)
{
    for (const Damage& damage : DAMAGES) {
        SCOPED_TRACE(damage.name);
        EXPECT_EQ(disagreement(damage.apply(largeScene(Bench::SceneVariant::Plain, 5))), "");
    }
}

TEST(ReadAhead, RandomlyDamagedLargeScenesReadTheSame)
{
    const std::string base = largeScene(Bench::SceneVariant::Plain, 9);
    int reported = 0;
    for (std::uint64_t seed = 0; seed < 40 && reported < 5; ++seed) {
        const Reference::Mutation damaged = Reference::mutate(base, seed);
        const std::string difference = disagreement(damaged.text);
        if (!difference.empty()) {
            ADD_FAILURE() << "seed " << seed << " (" << damaged.description << "): " << difference;
            ++reported;
        }
    }
}

// text with every occurrence of line emptied, its line end kept, and where
// the first one was.
std::size_t emptyEvery(std::string& text, const std::string& line, std::size_t from = 0, std::size_t until = 0)
{
    const std::size_t first = text.find(line, from);
    for (std::size_t at = first; at != std::string::npos && (until == 0 || at < until); at = text.find(line, at)) {
        text.erase(at, line.size());
        until -= until == 0 ? 0 : line.size();
    }
    return first;
}

// Lines whose values are those a lenient read takes are left out of every
// object, or of a stretch of them, as a scene with objects read ahead and
// one read by the walk alone: the scene is the strict one of the whole text,
// and each kind is reported once, at its first object, counting the others.
TEST(ReadAhead, LenientReadingReportsEachKindOnceWhereverTheObjectsWereRead)
{
    for (const bool walkReadsOne : {false, true}) {
        SCOPED_TRACE(walkReadsOne ? "object 60 read by the walk" : "every object read ahead");
        std::string text = largeScene(Bench::SceneVariant::Plain, 5);
        if (walkReadsOne)
            text = DAMAGES[1].apply(text);
        const ASE::LoadResult strict = ASE::parseScene(text, ASE::Reading::Strict, workers());
        const ASE::Scene& expected = strict.scene;
        ASSERT_EQ(strict.code(), ASE::LoadCode::LOAD_OK);
        ASSERT_GT(expected.objects.size(), 100u);

        const std::size_t blur = emptyEvery(text, "*PROP_MOTIONBLUR 0");
        const std::size_t row =
            emptyEvery(text, "*TM_ROW0 1.0000\t0.0000\t0.0000", nthObject(text, 50), nthObject(text, 80));
        const ASE::LoadResult lenient = ASE::parseScene(text, ASE::Reading::Lenient, workers());
        const ASE::Scene& scene = lenient.scene;
        ASSERT_EQ(lenient.code(), ASE::LoadCode::LOAD_OK);
        EXPECT_EQ(Reference::firstDifference(expected, scene), "");
        EXPECT_EQ(scene.skippedObjects, expected.skippedObjects);

        // The property is searched for from the last vertex normal, which
        // stands before the braces that close the normals and the mesh; the
        // row from the *INHERIT_SCL line before it.
        ASSERT_EQ(lenient.warnings.size(), 2u);
        const ASE::LoadWarning& first = lenient.warnings[0];
        EXPECT_EQ(first.text, "no *PROP_MOTIONBLUR line, taken as 0");
        EXPECT_EQ(first.objectName, expected.objects[0].name);
        EXPECT_EQ(first.line, lineAt(text, blur) - 3);
        EXPECT_EQ(first.more, static_cast<int>(expected.objects.size()) - 1);
        const ASE::LoadWarning& second = lenient.warnings[1];
        EXPECT_EQ(second.text, "no *TM_ROW0 line, taken as 1 0 0");
        EXPECT_EQ(second.objectName, expected.objects[50].name);
        EXPECT_EQ(second.line, lineAt(text, row) - 1);
        EXPECT_EQ(second.more, 29);
    }
}

// Vertex line 2 of object 70 is gone: the search for it finds vertex line 3
// and the failure is noted there, naming the object.
TEST(ReadAhead, AFailureFarIntoTheTextIsReportedWhereTheWalkMeetsIt)
{
    std::string text = largeScene(Bench::SceneVariant::Plain, 5);
    const std::size_t object = nthObject(text, 70);
    const std::size_t line = text.find("*MESH_VERTEX    2", object);
    ASSERT_NE(line, std::string::npos);
    text.erase(text.rfind('\n', line) + 1, text.find('\n', line) - text.rfind('\n', line));
    const std::size_t nameStart = text.find('"', object) + 1;
    const std::string name = text.substr(nameStart, text.find('"', nameStart) - nameStart);

    const ASE::LoadResult loaded = ASE::parseScene(text, ASE::Reading::Strict, workers());
    EXPECT_EQ(ASE::codeNumber(loaded.code()), -(5 + 2));
    ASSERT_TRUE(loaded.failure);
    const ASE::LoadFailure& failure = *loaded.failure;
    EXPECT_EQ(failure.objectName, name);
    EXPECT_EQ(failure.reason, "vertex line 2 missing or misnumbered");
    EXPECT_EQ(failure.line, lineAt(text, line));
    EXPECT_EQ(disagreement(text), "");
}

// Objects are handed over while the file is read where it is mapped and
// read ahead: on the fast paths, but for Windows, where it is read into
// memory first.
#if defined(_WIN32)
constexpr bool HANDS_OVER = false;
#else
constexpr bool HANDS_OVER = FAST_PATHS;
#endif

// What a load hands over while it reads.
class RecordingSink : public ASE::ObjectSink {
public:
    void take(const ASE::Scene& scene, const std::vector<const ASE::GeomObject*>& objects) noexcept override
    {
        EXPECT_TRUE(scene.objects.empty()) << "the scene's own objects come only after the reading";
        EXPECT_FALSE(dropped) << "nothing is handed over after a drop";
        ++takes;
        for (const ASE::GeomObject* object : objects)
            taken.push_back(*object);
    }
    void drop() noexcept override { dropped = true; }

    int takes = 0;
    std::vector<ASE::GeomObject> taken;
    bool dropped = false;
};

// Whatever was handed over is the start of the scene's objects, in order;
// with the load done and nothing dropped, all of them. A failure in an
// object read after others were handed over still fails the load as the
// walk reports it, and what was handed over is dropped.
TEST(ReadAhead, ObjectsAreHandedOverInOrderWhileTheLaterOnesAreRead)
{
    const testing_support::TemporaryFolder folder("kestrane-handover");
    const std::string path = (folder / "scene.ase").string();
    for (const auto variant : {Bench::SceneVariant::Plain, Bench::SceneVariant::NoNormalsNoTverts}) {
        const std::string text = largeScene(variant, 5);
        testing_support::writeBytes(path, text);
        RecordingSink sink;
        const ASE::LoadResult loaded = ASE::loadScene(path, ASE::Reading::Strict, &sink, workers());
        ASSERT_FALSE(loaded.failure) << Bench::variantName(variant);
        const ASE::Scene& scene = loaded.scene;
        if (!HANDS_OVER) {
            EXPECT_EQ(sink.takes, 0);
            continue;
        }
        EXPECT_FALSE(sink.dropped) << Bench::variantName(variant);
        EXPECT_GE(sink.takes, 1) << Bench::variantName(variant);
        EXPECT_TRUE(std::equal(sink.taken.begin(), sink.taken.end(), scene.objects.begin(), scene.objects.end()))
            << Bench::variantName(variant) << ": " << sink.taken.size() << " of " << scene.objects.size();
    }

    std::string text = largeScene(Bench::SceneVariant::Plain, 5);
    const int objects = static_cast<int>(testing_support::countOf(text, "*GEOMOBJECT"));
    const std::size_t last = nthObject(text, objects - 1);
    const std::size_t line = text.find("*MESH_VERTEX    2", last);
    ASSERT_NE(line, std::string::npos);
    text.erase(text.rfind('\n', line) + 1, text.find('\n', line) - text.rfind('\n', line));
    testing_support::writeBytes(path, text);
    RecordingSink sink;
    const ASE::LoadResult loaded = ASE::loadScene(path, ASE::Reading::Strict, &sink, workers());
    EXPECT_EQ(ASE::codeNumber(loaded.code()), -(5 + 2));
    ASSERT_TRUE(loaded.failure);
    EXPECT_EQ(loaded.failure->reason, "vertex line 2 missing or misnumbered");
    EXPECT_GE(sink.takes, HANDS_OVER ? 1 : 0) << "the objects before the failing one are handed over first";
    EXPECT_TRUE(sink.dropped || sink.takes == 0) << "what was handed over is dropped";
    const ASE::LoadResult before = ASE::parseScene(text.substr(0, last), ASE::Reading::Strict, workers());
    ASSERT_FALSE(before.failure);
    const ASE::Scene& walked = before.scene;
    ASSERT_LE(sink.taken.size(), walked.objects.size());
    EXPECT_TRUE(std::equal(sink.taken.begin(), sink.taken.end(), walked.objects.begin()));
}

}  // namespace
