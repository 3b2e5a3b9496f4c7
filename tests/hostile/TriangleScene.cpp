#include "tests/hostile/TriangleScene.h"

#include "tests/support/TriangleText.h"

namespace Hostile {

std::string TriangleScene::text() const
{
    testing_scenes::TriangleText triangle;
    triangle.beforeObject =
        "*SCENE {\n\t*SCENE_BACKGROUND_STATIC 0.1 0.2 0.3\n}\n"
        "*MATERIAL_LIST {\n"
        "\t*MATERIAL_COUNT " +
        materialCount +
        "\n"
        "\t*MATERIAL 0 {\n"
        "\t\t*MATERIAL_NAME \"Wall\"\n"
        "\t\t*MAP_DIFFUSE {\n\t\t\t*MAP_NAME \"Map #1\"\n\t\t\t*BITMAP \"c:\\maps\\brick.bmp\"\n\t\t}\n"
        "\t}\n"
        "}\n" +
        beforeObject;
    triangle.nodeName = nodeName;
    triangle.numVertex = numVertex;
    triangle.numFaces = numFaces;
    triangle.numTVertex = numTVertex;
    return triangle.text();
}

}  // namespace Hostile
