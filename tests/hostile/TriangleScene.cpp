/*
 * Assembles a scene with one material and one triangle, puts the struct's own tokens into it and
 * returns the finished text.
 */
#include "tests/hostile/TriangleScene.h"

#include "tests/support/SceneText.h"

namespace Hostile {

std::string TriangleScene::text() const
{
    testing_scenes::SceneText scene;
    scene.scene = testing_scenes::Fields{{"*SCENE_BACKGROUND_STATIC", "0.1 0.2 0.3"}};
    scene.materialCount = materialCount;
    testing_scenes::MaterialText wall;
    wall.fields = {{"*MATERIAL_NAME", "\"Wall\""}};
    wall.maps = {{"*MAP_DIFFUSE", {{"*MAP_NAME", "\"Map #1\""}, {"*BITMAP", "\"c:\\maps\\brick.bmp\""}}}};
    scene.materials = {wall};
    scene.beforeObjects = beforeObject;
    testing_scenes::ObjectText triangle = testing_scenes::texturedTriangle();
    triangle.name = nodeName;
    // The rest of the triangle stays as texturedTriangle() made it, so a count given here may
    // contradict it.
    triangle.numVertex = numVertex;
    triangle.numFaces = numFaces;
    triangle.numTVertex = numTVertex;
    scene.objects = {triangle};
    return scene.text();
}

}  // namespace Hostile
