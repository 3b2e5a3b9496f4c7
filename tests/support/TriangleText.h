#pragma once

#include <string>

namespace testing_scenes {

// The ASE text of one object holding one triangle with texture coordinates,
// written line by line as the 3ds Max exporter writes them; the fields go
// into the text as they stand, so that a test can put any token there.
struct TriangleText {
    // Between the header line and the object: scene block, material list.
    std::string beforeObject;
    std::string nodeName = "\"Tri\"";
    // The object as the exporter itself writes it: its name again inside
    // *NODE_TM, a *TM_ROW3 line and the mesh's *TIMEVALUE.
    bool exporterExtras = false;
    std::string numVertex = "3";
    std::string numFaces = "1";
    std::string numTVertex = "3";
    // After the mesh block: the properties and the material reference.
    std::string afterMesh = "\t*PROP_MOTIONBLUR 0\n\t*PROP_CASTSHADOW 1\n\t*PROP_RECVSHADOW 0\n\t*MATERIAL_REF 0\n";

    std::string text() const
    {
        const std::string extraName = exporterExtras ? "\t\t*NODE_NAME " + nodeName + "\n" : "";
        return "*3DSMAX_ASCIIEXPORT\t200\n" + beforeObject +
               "*GEOMOBJECT {\n"
               "\t*NODE_NAME " +
               nodeName +
               "\n"
               "\t*NODE_TM {\n" +
               extraName +
               "\t\t*INHERIT_POS 0 0 0\n\t\t*INHERIT_ROT 0 0 0\n\t\t*INHERIT_SCL 0 0 0\n"
               "\t\t*TM_ROW0 1 0 0\n\t\t*TM_ROW1 0 1 0\n\t\t*TM_ROW2 0 0 1\n" +
               (exporterExtras ? "\t\t*TM_ROW3 0 0 0\n" : "") +
               "\t\t*TM_POS 0 0 0\n\t\t*TM_ROTAXIS 0 0 0\n\t\t*TM_ROTANGLE 0\n"
               "\t\t*TM_SCALE 1 1 1\n\t\t*TM_SCALEAXIS 0 0 0\n\t\t*TM_SCALEAXISANG 0\n"
               "\t}\n"
               "\t*MESH {\n" +
               (exporterExtras ? "\t\t*TIMEVALUE 0\n" : "") + "\t\t*MESH_NUMVERTEX " + numVertex +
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
               "\t}\n" +
               afterMesh + "}\n";
    }
};

}  // namespace testing_scenes
