#pragma once

#include <string>
#include <string_view>

#include "tests/support/SceneText.h"

// A small scene that loads whole: one textured material, one object with
// V = 4 vertices, F = 2 faces, T = 3 texture vertices and normals. Tests
// break it with edits and expect the code the broken part gives.
namespace fixture {

// The material "Wall Stone", every field of it written, its diffuse map on
// c:\maps\wall\brick.bmp.
inline testing_scenes::MaterialText wallStone()
{
    testing_scenes::MaterialText wall;
    wall.fields = {
        {"*MATERIAL_NAME", "\"Wall Stone\""},  {"*MATERIAL_CLASS", "\"Standard\""},
        {"*MATERIAL_AMBIENT", "0.1 0.15 0.2"}, {"*MATERIAL_DIFFUSE", "0.5 0.55 0.6"},
        {"*MATERIAL_SPECULAR", "0.9 0.95 1"},  {"*MATERIAL_SHINE", "0.25"},
        {"*MATERIAL_SHINESTRENGTH", "0.05"},   {"*MATERIAL_TRANSPARENCY", "0.5"},
        {"*MATERIAL_WIRESIZE", "2"},           {"*MATERIAL_SHADING", "Blinn"},
    };
    wall.maps = {{"*MAP_DIFFUSE",
                  {
                      {"*MAP_NAME", "\"Map #1\""},
                      {"*MAP_CLASS", "\"Bitmap\""},
                      {"*BITMAP", "\"c:\\maps\\wall\\brick.bmp\""},
                      {"*MAP_AMOUNT", "0.75"},
                      {"*UVW_U_OFFSET", "0.125"},
                      {"*UVW_V_OFFSET", "0.375"},
                      {"*UVW_U_TILING", "2"},
                      {"*UVW_V_TILING", "3"},
                      {"*UVW_ANGLE", "0.5"},
                      {"*UVW_BLUR", "1.5"},
                      {"*UVW_BLUR_OFFSET", "0.01"},
                  }}};
    return wall;
}

// The object "Box 01": two faces of material ids 3 and 4 on four vertices,
// texture coordinates, normals, and a transform of its own.
inline testing_scenes::ObjectText box01()
{
    testing_scenes::ObjectText box;
    box.name = "\"Box 01\"";
    box.nameInTm = true;
    box.tm = {
        {"*INHERIT_POS", "0 0 1"},    {"*INHERIT_ROT", "0 1 0"}, {"*INHERIT_SCL", "1 0 0"}, {"*TM_ROW0", "1 0 0"},
        {"*TM_ROW1", "0 1 0"},        {"*TM_ROW2", "0 0 1"},     {"*TM_ROW3", "5 6 7"},     {"*TM_POS", "5 6 7"},
        {"*TM_ROTAXIS", "0 0 1"},     {"*TM_ROTANGLE", "0.5"},   {"*TM_SCALE", "2 2 2"},    {"*TM_SCALEAXIS", "0 1 0"},
        {"*TM_SCALEAXISANG", "0.25"},
    };
    box.timeValue = "16";
    box.vertices = {"0 0 0", "10 0 0", "10 10 0", "0 10 -2.5"};
    box.faces = {{{0, 1, 2}, {1, 1, 0}, 1, 3}, {{0, 2, 3}, {0, 1, 1}, 1, 4}};
    box.textureVertices = {"0 0 0", "1 0 0", "1 1 0"};
    box.numTVFaces = "2";
    box.textureFaces = {{0, 1, 2}, {0, 2, 1}};
    box.normals = {{"0 0 1", {"0 0 0 1", "1 0 0.5 1", "2 0 0 1"}}, {"0 0 -1", {"0 0 0 -1", "2 0 0 -1", "3 0.5 0 -1"}}};
    box.properties = {{"*PROP_MOTIONBLUR", "0"}, {"*PROP_CASTSHADOW", "1"}, {"*PROP_RECVSHADOW", "2"}};
    return box;
}

// The whole fixture scene, written one blank to each step in.
inline testing_scenes::SceneText sceneText()
{
    testing_scenes::SceneText scene;
    scene.header = "*3DSMAX_ASCIIEXPORT 200";
    scene.comments = {{"*COMMENT", "\"AsciiExport-Version 2,00\""}};
    scene.scene = testing_scenes::Fields{
        {"*SCENE_FILENAME", "\"room.max\""},
        {"*SCENE_BACKGROUND_STATIC", "0.1 0.2 0.3"},
        {"*SCENE_AMBIENT_STATIC", "0.4 0.5 0.6"},
    };
    scene.materials = {wallStone()};
    scene.objects = {box01()};
    scene.indent = " ";
    return scene;
}

inline const std::string SCENE = sceneText().text();

// text with every occurrence of from replaced by to.
// Precondition: from is not empty.
inline std::string edited(std::string_view text, std::string_view from, std::string_view to)
{
    std::string result;
    std::size_t start = 0;
    for (std::size_t at = text.find(from); at != std::string_view::npos; at = text.find(from, start)) {
        result.append(text.substr(start, at - start));
        result.append(to);
        start = at + from.size();
    }
    result.append(text.substr(start));
    return result;
}

inline std::string edited(std::string_view from, std::string_view to)
{
    return edited(SCENE, from, to);
}

}  // namespace fixture
