#include "core/ase/FileText.h"
#include "core/ase/KeywordIndex.h"
#include "core/ase/Scene.h"
#include "core/ase/TextEncoding.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>
#if !defined(_WIN32)
#include <unistd.h>
#endif

#include "tests/support/FailingAllocation.h"
#include "tests/support/SceneText.h"

namespace {

using ASE::KeywordIndex;

// Each keyword of such a file takes a few bytes of it: an index that kept an
// entry for each would hold more than the file itself. Its census, taken
// side by side at this size, and the blocks of the keywords it lists must
// stay a small part of the text, and it must answer as it always did.
TEST(KeywordIndexFootprint, MillionsOfDistinctKeywordsKeepTheIndexSmall)
{
    constexpr int KEYWORDS = 2'000'000;
    std::string text = "*3DSMAX_ASCIIEXPORT\t200\r\n";
    for (int i = 0; i < KEYWORDS; ++i)
        text += "*K" + std::to_string(i) + "\r\n";
    struct Query {
        std::string_view keyword;
        KeywordIndex::Position from;
        KeywordIndex::Position expected;
    };
    const Query queries[] = {
        {"*SCENE_BACKGROUND_STATIC", 0, KeywordIndex::npos}, {"*MATERIAL_LIST", 0, KeywordIndex::npos},
        {"*K1999999", 0, text.find("*K1999999\r")},          {"*K1234567", 0, text.find("*K1234567\r")},
        {"*K0", text.find("*K0") + 1, KeywordIndex::npos},   {"*K2000000", 0, KeywordIndex::npos},
    };
    std::vector<KeywordIndex::Position> found;
    found.reserve(std::size(queries));
    const std::size_t before = failing_allocation::heldBytes();
    failing_allocation::restartMostHeld();
    {
        KeywordIndex index(text);
        for (const Query& query : queries)
            found.push_back(index.next(query.keyword, query.from));
    }
    EXPECT_LT(failing_allocation::mostHeldBytes() - before, text.size() / 8)
        << "the most the index held at once, against a text of " << text.size() << " bytes";
    for (std::size_t i = 0; i < std::size(queries); ++i)
        EXPECT_EQ(found[i], queries[i].expected) << queries[i].keyword << " from " << queries[i].from;
}

// A material block takes a line or two of the file; the scene must keep it
// in less memory than that text, strictly read or leniently, however many
// there are, and even with the list announcing far more than the file holds.
TEST(MaterialListFootprint, TheMaterialsTakeLessMemoryThanTheirText)
{
    constexpr int MATERIALS = 100'000;
    struct Case {
        const char* what;
        testing_scenes::Fields block;  // each material's fields
        int announced;
        bool lenient;
    };
    const Case cases[] = {
        {"bare blocks", {}, MATERIALS, false},
        {"bare blocks, leniently", {}, MATERIALS, true},
        {"a name and a class",
         {{"*MATERIAL_NAME", "\"Stone\""}, {"*MATERIAL_CLASS", "\"Standard\""}},
         MATERIALS,
         false},
        {"far fewer blocks than announced", {}, 2'000'000'000, true},
    };
    for (const Case& c : cases) {
        testing_scenes::SceneText list;
        list.lineEnd = "\r\n";
        list.materialCount = std::to_string(c.announced);
        list.materials.assign(MATERIALS, testing_scenes::MaterialText{c.block, {}, {}});
        const std::string text = list.text();
        const std::size_t before = failing_allocation::heldBytes();
        failing_allocation::restartMostHeld();
        const ASE::LoadResult loaded = ASE::parseScene(text, c.lenient ? ASE::Reading::Lenient : ASE::Reading::Strict);
        const ASE::Scene& scene = loaded.scene;
        const ASE::LoadCode result = loaded.code();
        EXPECT_LT(failing_allocation::mostHeldBytes() - before, text.size())
            << c.what << ": the most held at once while reading " << text.size() << " bytes";
        EXPECT_EQ(result, c.announced == MATERIALS ? ASE::LoadCode::LOAD_OK : ASE::LoadCode::NOT_ASE_FILE) << c.what;
        if (result == ASE::LoadCode::LOAD_OK) {
            ASSERT_EQ(scene.materials.size(), std::size_t{MATERIALS}) << c.what;
            EXPECT_EQ(scene.materials.back(), scene.materials[0]) << c.what;
        }
    }
}

// A geometry object of a single triangle takes a few hundred bytes of the
// file; the scene must keep it in less memory than that text, whether its
// node transform is written out and read strictly, or left out and read
// leniently. The record of an object alone took more than twice the text.
TEST(ObjectListFootprint, TinyObjectsTakeLessMemoryThanTheirText)
{
    constexpr int OBJECTS = 20'000;
    const std::string node = "\t*NODE_TM {\n\t\t*NODE_NAME \"Tri\"\n\t\t*INHERIT_POS 0 0 0\n\t\t*INHERIT_ROT 0 0 0\n"
                             "\t\t*INHERIT_SCL 0 0 0\n\t\t*TM_ROW0 1 0 0\n\t\t*TM_ROW1 0 1 0\n\t\t*TM_ROW2 0 0 1\n"
                             "\t\t*TM_POS 5 0 0\n\t\t*TM_ROTAXIS 0 0 0\n\t\t*TM_ROTANGLE 0\n\t\t*TM_SCALE 1 1 1\n"
                             "\t\t*TM_SCALEAXIS 0 0 0\n\t\t*TM_SCALEAXISANG 0\n\t}\n";
    const std::string mesh =
        "\t*MESH {\n\t\t*MESH_NUMVERTEX 3\n\t\t*MESH_NUMFACES 1\n\t\t*MESH_VERTEX_LIST {\n"
        "\t\t\t*MESH_VERTEX 0 0 0 0\n\t\t\t*MESH_VERTEX 1 1 0 0\n\t\t\t*MESH_VERTEX 2 0 1 0\n\t\t}\n"
        "\t\t*MESH_FACE_LIST {\n\t\t\t*MESH_FACE 0: A: 0 B: 1 C: 2 AB: 1 BC: 1 CA: 1\n\t\t}\n\t}\n";
    const std::string properties = "\t*PROP_MOTIONBLUR 0\n\t*PROP_CASTSHADOW 1\n\t*PROP_RECVSHADOW 1\n";
    struct Case {
        const char* what;
        std::string object;  // after its name
        bool lenient;
    };
    const Case cases[] = {
        {"every line written, read strictly", node + mesh + properties, false},
        {"no node transform and no properties, read leniently", mesh, true},
    };
    for (const Case& c : cases) {
        std::string text = "*3DSMAX_ASCIIEXPORT\t200\n";
        for (int i = 0; i < OBJECTS; ++i) {
            text += "*GEOMOBJECT {\n\t*NODE_NAME \"Tri";
            text += std::to_string(i);
            text += "\"\n" + c.object + "}\n";
        }
        const std::size_t before = failing_allocation::heldBytes();
        failing_allocation::restartMostHeld();
        const ASE::LoadResult loaded = ASE::parseScene(text, c.lenient ? ASE::Reading::Lenient : ASE::Reading::Strict);
        EXPECT_LT(failing_allocation::mostHeldBytes() - before, text.size())
            << c.what << ": the most held at once while reading " << text.size() << " bytes";
        ASSERT_EQ(loaded.code(), ASE::LoadCode::LOAD_OK) << c.what;
        ASSERT_EQ(loaded.scene.objects.size(), std::size_t{OBJECTS}) << c.what;
        const ASE::GeomObject last = loaded.scene.objects.back();
        EXPECT_EQ(last.name, std::string("Tri") += std::to_string(OBJECTS - 1)) << c.what;
        EXPECT_EQ(last.mesh.vertices, (std::vector<ASE::Vec3>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}})) << c.what;
        EXPECT_EQ(last.tm.pos, (ASE::Vec3{c.lenient ? 0.0 : 5.0, 0, 0})) << c.what;
    }
}

// A UTF-16 file of characters that take three bytes in UTF-8 decodes to one
// and a half times its size: the text gets that and no more, where growing
// it as it filled took up to twice that at once.
TEST(Utf16Footprint, TheDecodedTextTakesOnlyTheMemoryItNeeds)
{
    std::string bytes = "\xFF\xFE";
    for (int i = 0; i < 1'000'000; ++i)
        bytes += {'\x00', '\x4E'};  // U+4E00, little endian
    const std::size_t before = failing_allocation::heldBytes();
    failing_allocation::restartMostHeld();
    const std::optional<std::string> text = ASE::utf16AsUtf8(bytes);
    const std::size_t held = failing_allocation::mostHeldBytes() - before;
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->size(), 3'000'000u);
    EXPECT_EQ(text->substr(0, 3), "\xE4\xB8\x80");
    EXPECT_LE(held, text->size() + 1) << "the most held at once while decoding";
}

#if !defined(_WIN32)
// A pipe tells no size, so its text grows as it comes. Growing one buffer
// by doubling held the full old one beside the new one, three times the
// text just past each doubling (this size is just past one); the text is
// held in at most twice its size and a block.
TEST(PipeFootprint, APipeIsHeldInAtMostTwiceItsSize)
{
    constexpr std::size_t SIZE = (std::size_t{130} << 20) + 12345;
    std::string bytes = "*3DSMAX_ASCIIEXPORT\t200\r\n";
    bytes.resize(SIZE, 'x');
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    std::thread writer([&] {
        std::size_t written = 0;
        while (written < bytes.size()) {
            const ssize_t got = ::write(ends[1], bytes.data() + written, bytes.size() - written);
            if (got <= 0)
                break;
            written += static_cast<std::size_t>(got);
        }
        ::close(ends[1]);
    });
    const std::size_t before = failing_allocation::heldBytes();
    failing_allocation::restartMostHeld();
    ASE::FileText file;
    const bool read = file.read("/proc/self/fd/" + std::to_string(ends[0]), [](std::string_view) { return true; });
    const std::size_t held = failing_allocation::mostHeldBytes() - before;
    writer.join();
    ::close(ends[0]);
    ASSERT_TRUE(read);
    EXPECT_TRUE(file.text() == bytes);
    EXPECT_LE(held, 2 * SIZE + (std::size_t{64} << 20)) << "the most held at once while reading";
}
#endif

}  // namespace
