/*
 * Builds the text of a small ASCII scene by joining fixed pieces with the six string fields, none
 * of which is checked or escaped.
 */
#include "tests/hostile/TriangleScene.h"

namespace Hostile {

std::string TriangleScene::text() const
{
    // The counts are independent of the lists below them, which always hold three vertices, one
    // face, three texture vertices and one texture face. With numVertex set to "99", the text
    // announces 99 vertices and still lists 3. nodeName has to bring its own quotes, and
    // beforeObject its own final newline, because *GEOMOBJECT follows it directly; left empty, it
    // adds nothing.
    return "*3DSMAX_ASCIIEXPORT\t200\n"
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
           beforeObject +
           "*GEOMOBJECT {\n"
           "\t*NODE_NAME " +
           nodeName +
           "\n"
           "\t*NODE_TM {\n"
           "\t\t*INHERIT_POS 0 0 0\n\t\t*INHERIT_ROT 0 0 0\n\t\t*INHERIT_SCL 0 0 0\n"
           "\t\t*TM_ROW0 1 0 0\n\t\t*TM_ROW1 0 1 0\n\t\t*TM_ROW2 0 0 1\n"
           "\t\t*TM_POS 0 0 0\n\t\t*TM_ROTAXIS 0 0 0\n\t\t*TM_ROTANGLE 0\n"
           "\t\t*TM_SCALE 1 1 1\n\t\t*TM_SCALEAXIS 0 0 0\n\t\t*TM_SCALEAXISANG 0\n"
           "\t}\n"
           "\t*MESH {\n"
           "\t\t*MESH_NUMVERTEX " +
           numVertex +
           "\n"
           "\t\t*MESH_NUMFACES " +
           numFaces +
           "\n"
           "\t\t*MESH_VERTEX_LIST {\n"
           "\t\t\t*MESH_VERTEX 0 0 0 0\n\t\t\t*MESH_VERTEX 1 64 0 0\n\t\t\t*MESH_VERTEX 2 0 64 0\n"
           "\t\t}\n"
           "\t\t*MESH_FACE_LIST {\n"
           "\t\t\t*MESH_FACE 0: A: 0 B: 1 C: 2 AB: 1 BC: 1 CA: 1 *MESH_SMOOTHING 1 *MESH_MTLID 0\n"
           "\t\t}\n"
           "\t\t*MESH_NUMTVERTEX " +
           numTVertex +
           "\n"
           "\t\t*MESH_TVERTLIST {\n"
           "\t\t\t*MESH_TVERT 0 0 0 0\n\t\t\t*MESH_TVERT 1 1 0 0\n\t\t\t*MESH_TVERT 2 0 1 0\n"
           "\t\t}\n"
           "\t\t*MESH_TFACELIST {\n\t\t\t*MESH_TFACE 0 0 1 2\n\t\t}\n"
           "\t}\n"
           "\t*PROP_MOTIONBLUR 0\n\t*PROP_CASTSHADOW 1\n\t*PROP_RECVSHADOW 0\n"
           "\t*MATERIAL_REF 0\n"
           "}\n";
}

}  // namespace Hostile
