/*
 * Supplies the scene text that the tests start from, and the function that makes damaged variants
 * of it. SCENE itself never changes: each edit builds a new string, and the three-argument form
 * takes such a result again, so edits can be nested. An edit that finds nothing returns the text
 * unchanged and reports nothing, so a change to SCENE must be matched by the search texts in the
 * tests.
 */
#pragma once

#include <string>
#include <string_view>

// A small scene that loads whole: one textured material, one object with
// V = 4 vertices, F = 2 faces, T = 3 texture vertices and normals. Tests
// break it with edits and expect the code the broken part gives.
namespace fixture {

// The header comes right after the opening parenthesis, since text put before it can make the load
// fail. As a raw string it keeps the backslashes of the bitmap path. *NODE_NAME "Box 01" stands
// twice, and an edit of it changes both.
inline const std::string_view SCENE = R"(*3DSMAX_ASCIIEXPORT 200
*COMMENT "AsciiExport-Version 2,00"
*SCENE {
 *SCENE_FILENAME "room.max"
 *SCENE_BACKGROUND_STATIC 0.1 0.2 0.3
 *SCENE_AMBIENT_STATIC 0.4 0.5 0.6
}
*MATERIAL_LIST {
 *MATERIAL_COUNT 1
 *MATERIAL 0 {
  *MATERIAL_NAME "Wall Stone"
  *MATERIAL_CLASS "Standard"
  *MATERIAL_AMBIENT 0.1 0.15 0.2
  *MATERIAL_DIFFUSE 0.5 0.55 0.6
  *MATERIAL_SPECULAR 0.9 0.95 1
  *MATERIAL_SHINE 0.25
  *MATERIAL_SHINESTRENGTH 0.05
  *MATERIAL_TRANSPARENCY 0.5
  *MATERIAL_WIRESIZE 2
  *MATERIAL_SHADING Blinn
  *MAP_DIFFUSE {
   *MAP_NAME "Map #1"
   *MAP_CLASS "Bitmap"
   *BITMAP "c:\maps\wall\brick.bmp"
   *MAP_AMOUNT 0.75
   *UVW_U_OFFSET 0.125
   *UVW_V_OFFSET 0.375
   *UVW_U_TILING 2
   *UVW_V_TILING 3
   *UVW_ANGLE 0.5
   *UVW_BLUR 1.5
   *UVW_BLUR_OFFSET 0.01
  }
 }
}
*GEOMOBJECT {
 *NODE_NAME "Box 01"
 *NODE_TM {
  *NODE_NAME "Box 01"
  *INHERIT_POS 0 0 1
  *INHERIT_ROT 0 1 0
  *INHERIT_SCL 1 0 0
  *TM_ROW0 1 0 0
  *TM_ROW1 0 1 0
  *TM_ROW2 0 0 1
  *TM_ROW3 5 6 7
  *TM_POS 5 6 7
  *TM_ROTAXIS 0 0 1
  *TM_ROTANGLE 0.5
  *TM_SCALE 2 2 2
  *TM_SCALEAXIS 0 1 0
  *TM_SCALEAXISANG 0.25
 }
 *MESH {
  *TIMEVALUE 16
  *MESH_NUMVERTEX 4
  *MESH_NUMFACES 2
  *MESH_VERTEX_LIST {
   *MESH_VERTEX 0 0 0 0
   *MESH_VERTEX 1 10 0 0
   *MESH_VERTEX 2 10 10 0
   *MESH_VERTEX 3 0 10 -2.5
  }
  *MESH_FACE_LIST {
   *MESH_FACE 0: A: 0 B: 1 C: 2 AB: 1 BC: 1 CA: 0 *MESH_SMOOTHING 1 *MESH_MTLID 3
   *MESH_FACE 1: A: 0 B: 2 C: 3 AB: 0 BC: 1 CA: 1 *MESH_SMOOTHING 1 *MESH_MTLID 4
  }
  *MESH_NUMTVERTEX 3
  *MESH_TVERTLIST {
   *MESH_TVERT 0 0 0 0
   *MESH_TVERT 1 1 0 0
   *MESH_TVERT 2 1 1 0
  }
  *MESH_NUMTVFACES 2
  *MESH_TFACELIST {
   *MESH_TFACE 0 0 1 2
   *MESH_TFACE 1 0 2 1
  }
  *MESH_NORMALS {
   *MESH_FACENORMAL 0 0 0 1
    *MESH_VERTEXNORMAL 0 0 0 1
    *MESH_VERTEXNORMAL 1 0 0.5 1
    *MESH_VERTEXNORMAL 2 0 0 1
   *MESH_FACENORMAL 1 0 0 -1
    *MESH_VERTEXNORMAL 0 0 0 -1
    *MESH_VERTEXNORMAL 2 0 0 -1
    *MESH_VERTEXNORMAL 3 0.5 0 -1
  }
 }
 *PROP_MOTIONBLUR 0
 *PROP_CASTSHADOW 1
 *PROP_RECVSHADOW 2
 *MATERIAL_REF 0
}
)";

// text with every occurrence of from replaced by to.
// Precondition: from is not empty.
inline std::string edited(std::string_view text, std::string_view from, std::string_view to)
{
    std::string result;
    std::size_t start = 0;
    // The search runs over the text and not over the result, so a replacement may contain from:
    // "\n" can become "\r\n" without being found again. An empty from would match at the same
    // place for ever.
    for (std::size_t at = text.find(from); at != std::string_view::npos; at = text.find(from, start)) {
        result.append(text.substr(start, at - start));
        result.append(to);
        start = at + from.size();
    }
    // Adds what follows the last match, which is the whole text if there was none.
    result.append(text.substr(start));
    return result;
}

// Shorthand for a first edit; the others go through the form above.
inline std::string edited(std::string_view from, std::string_view to)
{
    return edited(SCENE, from, to);
}

}  // namespace fixture
