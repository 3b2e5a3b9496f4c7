#include "core/t3d/MapForm.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/t3d/Writer.h"
#include "tests/support/StreamCapture.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TextFiles.h"
#include <gtest/gtest.h>

#include "SceneBuilders.h"

namespace {

using namespace std::string_literals;
using namespace testing_scenes;
using testing_support::readBytes;
namespace fs = std::filesystem;

// Writes scene in the given form as the program does.
T3D::WriteCode writeIn(T3D::FileForm form, const ASE::Scene& scene, const std::string& path,
                       T3D::WriteFailure* failure = nullptr)
{
    T3D::FileHandling handling;
    handling.form = form;
    const T3D::WriteResult written = T3D::writeFile(scene, path, {}, 0, true, handling);
    if (failure && written.failure)
        *failure = *written.failure;
    return written.code();
}

// Writes scene in the map form as the conversion does while it reads: the
// first lines, then its objects, then the end.
T3D::WriteCode writeMapWhileReading(const ASE::Scene& scene, const std::string& path)
{
    T3D::FileHandling handling;
    handling.form = T3D::FileForm::Map;
    T3D::BrushFile file;
    EXPECT_TRUE(file.begin(path, scene, {}, 0, true, handling));
    scene.objects.forEachBatch([&](const std::vector<const ASE::GeomObject*>& objects) { file.write(objects); });
    return file.finish().code();
}

// brush with model on its "Begin Brush Name=" line, its first.
std::string namedAfterModel(const std::string& brush, const std::string& model)
{
    const std::string start = "Begin Brush Name=";
    EXPECT_EQ(brush.rfind(start, 0), 0u);
    return start + model + brush.substr(brush.find("\r\n"));
}

// The map around the brush's lines with the actor and model names given, in
// the form the editor writes its own brush actors, worked out by hand: the
// map's and the actor's lines at the left edge, the actor's properties
// indented by 4 blanks, the brush's lines as given.
std::string mapAround(const std::string& brush, const std::string& actor, const std::string& model)
{
    return "Begin Map\r\n"
           "Begin Actor Class=Brush Name=" +
           actor +
           "\r\n"
           "    CsgOper=CSG_Add\r\n"
           "    MainScale=(SheerAxis=SHEER_ZX)\r\n"
           "    PostScale=(SheerAxis=SHEER_ZX)\r\n"
           "    Level=LevelInfo'MyLevel.LevelInfo0'\r\n"
           "    Tag=\"Brush\"\r\n" +
           brush + "    Brush=Model'MyLevel." + model + "'\r\n    Name=\"" + actor +
           "\"\r\n"
           "End Actor\r\n"
           "End Map\r\n";
}

class MapForm : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return (folder / name).string(); }

    // Writes scene in both forms; the bare brush, then the map.
    std::pair<std::string, std::string> bothForms(const ASE::Scene& scene) const
    {
        EXPECT_EQ(writeIn(T3D::FileForm::Brush, scene, path("brush.t3d")), T3D::WRITE_OK);
        EXPECT_EQ(writeIn(T3D::FileForm::Map, scene, path("map.t3d")), T3D::WRITE_OK);
        return {readBytes(path("brush.t3d")), readBytes(path("map.t3d"))};
    }

    const testing_support::TemporaryFolder folder{"kestrane-map"};
};

// Whatever the file is called, the actor and the model get names of
// letters, digits and '_' beginning with a letter or '_', the model the
// brush's own name where it is one; and the brush's lines stay exactly the
// bare brush's but for its "Begin Brush Name=" line, which names the model,
// so that the editor, which names the model after that line's first word,
// finds the model the actor's "Brush=Model'...'" line refers to. Written at
// once or while the scene is read, the map is the same.
TEST_F(MapForm, TheActorAndModelNamesAreObjectNamesWhateverTheBrushIsCalled)
{
    struct Case {
        std::string file;
        std::string brush;  // the name on the "Begin Brush Name=" line
        std::string actor;
        std::string model;
    };
    const Case cases[] = {
        {"room.ase", "room", "Brush_room", "room"},
        {"Room_2.ase", "Room_2", "Brush_Room_2", "Room_2"},
        {"_hall.ase", "_hall", "Brush__hall", "_hall"},
        {"old room.ase", "old room", "Brush_old_room", "old_room"},
        {" room .ase", " room ", "Brush__room_", "_room_"},
        {"hall\r\nEnd Actor\r\nEnd Map.ase", "hall__End Actor__End Map", "Brush_hall__End_Actor__End_Map",
         "hall__End_Actor__End_Map"},
        {"tab\there\x7f.ase", "tab_here_", "Brush_tab_here_", "tab_here_"},
        {"nul\0x.ase"s, "nul_x", "Brush_nul_x", "nul_x"},
        {".ase", "", "Brush_Model", "Model"},
        {"", "", "Brush_Model", "Model"},
        {"1234.ase", "1234", "Brush_Model1234", "Model1234"},
        {"2nd floor.ase", "2nd floor", "Brush_Model2nd_floor", "Model2nd_floor"},
        {"it's \"here\".ase", "it's \"here\"", "Brush_it_s__here_", "it_s__here_"},
        {"a=b,c(d).ase", "a=b,c(d)", "Brush_a_b_c_d_", "a_b_c_d_"},
        // 8-bit bytes, each one: Latin-1 e acute, UTF-8 u umlaut.
        {"caf\xE9.ase", "caf\xE9", "Brush_caf_", "caf_"},
        {"Z\xC3\xBCrich.ase", "Z\xC3\xBCrich", "Brush_Z__rich", "Z__rich"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.file));
        ASE::Scene scene;
        scene.name = c.file;
        scene.objects.push_back(object("Crate01", {{0, 1, 2}}));
        const auto [brush, map] = bothForms(scene);
        EXPECT_EQ(brush.rfind("Begin Brush Name=" + c.brush + "\r\n", 0), 0u) << brush;
        EXPECT_EQ(map, mapAround(namedAfterModel(brush, c.model), c.actor, c.model));
        EXPECT_EQ(writeMapWhileReading(scene, path("read.t3d")), T3D::WRITE_OK);
        EXPECT_EQ(readBytes(path("read.t3d")), map);

        const T3D::MapNames names = T3D::mapNames(c.brush);
        EXPECT_EQ(names.actor, c.actor);
        EXPECT_EQ(names.model, c.model);
    }
}

// A scene without polygons still makes a whole map around its four lines.
TEST_F(MapForm, AnEmptyBrushStandsInAWholeMap)
{
    ASE::Scene scene;
    scene.name = "empty.ase";
    const auto [brush, map] = bothForms(scene);
    EXPECT_EQ(brush, "Begin Brush Name=empty\r\n   Begin PolyList\r\n   End PolyList\r\nEnd Brush\r\n");
    EXPECT_EQ(map, mapAround(brush, "Brush_empty", "empty"));
}

// A failure part way through the brush leaves the old file as it was, as
// in the brush form; a stream gets the map's first lines and the same
// complete brush lines as in the brush form, and no end of the map.
TEST_F(MapForm, AFailureLeavesTheOldFileAsItWas)
{
    ASE::Scene scene;
    scene.name = "crate.ase";
    scene.objects.push_back(object("Crate01", {{0, 1, 2}, {0, 7, 2}}));
    const std::string out = path("crate.t3d");
    const std::string old = "Begin Brush Name=good\r\nEnd Brush\r\n";
    std::ofstream(out, std::ios::binary) << old;
    T3D::WriteFailure failure;
    EXPECT_EQ(writeIn(T3D::FileForm::Map, scene, out, &failure), T3D::WRITE_UNEXPECTED);
    EXPECT_EQ(readBytes(out), old);
    EXPECT_EQ(failure.objectName, "Crate01");
    EXPECT_EQ(failure.face, 1);
    EXPECT_EQ(writeIn(T3D::FileForm::Map, scene, path("missing/crate.t3d")), T3D::WRITE_CANNOT_OPEN);
    EXPECT_FALSE(fs::exists(path("missing")));
#if !defined(_WIN32)
    const auto streamed = [&](T3D::FileForm form) {
        return testing_support::captureStream(folder.path(),
                                              [&](const std::string& stream) { writeIn(form, scene, stream); });
    };
    const std::string brushLines = streamed(T3D::FileForm::Brush);
    const std::string mapText = mapAround(brushLines, "Brush_crate", "crate");
    EXPECT_EQ(streamed(T3D::FileForm::Map), mapText.substr(0, mapText.find(brushLines) + brushLines.size()));
#endif
}

}  // namespace
