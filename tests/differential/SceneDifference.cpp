/*
 * Walks two scenes field by field in a fixed order and turns the first mismatch into a line of
 * text. One Differ is handed down from the scene to its materials and objects, and from there to
 * transforms and meshes, while each level extends the path it was given. The text kept in the
 * Differ is also the stop signal: once it is filled, later comparisons do nothing. The order of
 * the calls therefore decides which of several differences is named, and a field without a call
 * here is not compared.
 */
#include "tests/differential/SceneDifference.h"

#include <cmath>
#include <sstream>
#include <vector>

namespace Reference {
namespace {

// Collects the first difference; later comparisons are skipped once found.
class Differ {
public:
    const std::string& result() const { return difference_; }

    // Takes the types without an overload of their own, such as int counts and strings. They need
    // == and stream output.
    template <typename T>
    void value(const std::string& path, const T& a, const T& b)
    {
        if (difference_.empty() && !(a == b))
            note(path, a, b);
    }

    // Chosen over the template for doubles, since a non-template wins an equally good match. NaN
    // against a number is a difference, NaN against NaN is not, and 0.0 agrees with -0.0.
    void value(const std::string& path, double a, double b)
    {
        if (difference_.empty() && !(a == b) && !(std::isnan(a) && std::isnan(b)))
            note(path, a, b);
    }

    // Goes through the components so that the path ends in the one that differs and NaN is treated
    // as for single doubles.
    void value(const std::string& path, const ASE::Vec3& a, const ASE::Vec3& b)
    {
        value(path + ".x", a.x, b.x);
        value(path + ".y", a.y, b.y);
        value(path + ".z", a.z, b.z);
    }

    // Sizes come first: lists of 3 and 2 elements yield "size(): 3 vs 2" and no element is
    // compared, because the loop needs difference_ to be empty. That condition also ends the loop
    // after the first differing element, before more paths are built.
    template <typename List, typename Compare>
    void list(const std::string& path, const List& a, const List& b, Compare compare)
    {
        value(path + ".size()", a.size(), b.size());
        for (std::size_t i = 0; difference_.empty() && i < a.size() && i < b.size(); ++i)
            compare(path + "[" + std::to_string(i) + "]", a[i], b[i]);
    }

    // For elements that value() can compare directly. The overload is picked by element type, so a
    // list of Vec3 goes by component and a list of int by ==.
    template <typename T>
    void list(const std::string& path, const std::vector<T>& a, const std::vector<T>& b)
    {
        list(path, a, b, [this](const std::string& p, const T& x, const T& y) { value(p, x, y); });
    }

private:
    // Overwrites difference_, so callers check first that it is empty. The text contains at least
    // ": " and " vs ", so it cannot be empty and be mistaken for agreement.
    template <typename T>
    void note(const std::string& path, const T& a, const T& b)
    {
        std::ostringstream text;
        // 17 significant digits tell any two different finite doubles apart; with the default 6,
        // two close values could print alike.
        text.precision(17);
        text << path << ": " << a << " vs " << b;
        difference_ = text.str();
    }

    std::string difference_;
};

// The flags are compared first, so when they differ the message names them and not a value further
// down.
void material(Differ& d, const std::string& p, const ASE::Material& a, const ASE::Material& b)
{
    d.value(p + ".flags", a.flags, b.flags);
    d.value(p + ".name", a.name, b.name);
    d.value(p + ".ambient", a.ambient, b.ambient);
    d.value(p + ".diffuse", a.diffuse, b.diffuse);
    d.value(p + ".specular", a.specular, b.specular);
    d.value(p + ".shine", a.shine, b.shine);
    d.value(p + ".shineStrength", a.shineStrength, b.shineStrength);
    d.value(p + ".transparency", a.transparency, b.transparency);
    d.value(p + ".wireSize", a.wireSize, b.wireSize);
    d.value(p + ".shading", a.shading, b.shading);
    d.value(p + ".mapName", a.mapName, b.mapName);
    d.value(p + ".bitmap", a.bitmap, b.bitmap);
    d.value(p + ".mapAmount", a.mapAmount, b.mapAmount);
    d.value(p + ".uOffset", a.uOffset, b.uOffset);
    d.value(p + ".vOffset", a.vOffset, b.vOffset);
    d.value(p + ".uTiling", a.uTiling, b.uTiling);
    d.value(p + ".vTiling", a.vTiling, b.vTiling);
    d.value(p + ".uvwAngle", a.uvwAngle, b.uvwAngle);
    d.value(p + ".uvwBlur", a.uvwBlur, b.uvwBlur);
    d.value(p + ".uvwBlurOffset", a.uvwBlurOffset, b.uvwBlurOffset);
}

void nodeTM(Differ& d, const std::string& p, const ASE::NodeTM& a, const ASE::NodeTM& b)
{
    d.value(p + ".inheritPos", a.inheritPos, b.inheritPos);
    d.value(p + ".inheritRot", a.inheritRot, b.inheritRot);
    d.value(p + ".inheritScl", a.inheritScl, b.inheritScl);
    d.value(p + ".row0", a.row0, b.row0);
    d.value(p + ".row1", a.row1, b.row1);
    d.value(p + ".row2", a.row2, b.row2);
    d.value(p + ".pos", a.pos, b.pos);
    d.value(p + ".rotAxis", a.rotAxis, b.rotAxis);
    d.value(p + ".rotAngle", a.rotAngle, b.rotAngle);
    d.value(p + ".scale", a.scale, b.scale);
    d.value(p + ".scaleAxis", a.scaleAxis, b.scaleAxis);
    d.value(p + ".scaleAxisAngle", a.scaleAxisAngle, b.scaleAxisAngle);
}

// The announced counts come before the lists, so meshes with 3 and 8 vertices differ in
// numVertices, not in vertices.size().
void mesh(Differ& d, const std::string& p, const ASE::Mesh& a, const ASE::Mesh& b)
{
    d.value(p + ".flags", a.flags, b.flags);
    d.value(p + ".timeValue", a.timeValue, b.timeValue);
    d.value(p + ".numFaces", a.numFaces, b.numFaces);
    d.value(p + ".numVertices", a.numVertices, b.numVertices);
    d.list(p + ".vertices", a.vertices, b.vertices);
    d.list(p + ".faceVertices", a.faceVertices, b.faceVertices);
    d.list(p + ".faceEdges", a.faceEdges, b.faceEdges);
    d.list(p + ".faceMaterialIds", a.faceMaterialIds, b.faceMaterialIds);
    d.list(p + ".textureVertices", a.textureVertices, b.textureVertices);
    d.list(p + ".textureFaces", a.textureFaces, b.textureFaces);
    d.list(p + ".faceNormals", a.faceNormals, b.faceNormals);
    d.list(p + ".vertexNormals", a.vertexNormals, b.vertexNormals);
    d.value(p + ".motionBlur", a.motionBlur, b.motionBlur);
    d.value(p + ".castShadow", a.castShadow, b.castShadow);
    d.value(p + ".receiveShadow", a.receiveShadow, b.receiveShadow);
    d.value(p + ".materialRef", a.materialRef, b.materialRef);
}

void object(Differ& d, const std::string& p, const ASE::GeomObject& a, const ASE::GeomObject& b)
{
    d.value(p + ".name", a.name, b.name);
    nodeTM(d, p + ".tm", a.tm, b.tm);
    mesh(d, p + ".mesh", a.mesh, b.mesh);
}

}  // namespace

std::string firstDifference(const ASE::Scene& expected, const ASE::Scene& actual)
{
    Differ d;
    d.value("name", expected.name, actual.name);
    d.value("backgroundColor", expected.backgroundColor, actual.backgroundColor);
    d.value("ambientColor", expected.ambientColor, actual.ambientColor);
    d.value("skippedObjects", expected.skippedObjects, actual.skippedObjects);
    // The lambdas pass d along, because list() hands its callback just a path and two elements.
    d.list("materials", expected.materials, actual.materials,
           [&d](const std::string& p, const ASE::Material& a, const ASE::Material& b) { material(d, p, a, b); });
    d.list("objects", expected.objects, actual.objects,
           [&d](const std::string& p, const ASE::GeomObject& a, const ASE::GeomObject& b) { object(d, p, a, b); });
    return d.result();
}

}  // namespace Reference
