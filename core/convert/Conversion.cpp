#include "core/convert/Conversion.h"

#include "core/ase/LoadCodes.h"
#include "core/ase/Scene.h"
#include "core/base/MessageEscape.h"
#include "core/convert/SameFile.h"
#include "core/t3d/Writer.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

// Built by appending: GCC 12 warns falsely (-Wrestrict) on a literal
// plus a temporary string.
std::string codeSuffix(int code)
{
    std::string suffix = " (code ";
    suffix += std::to_string(code);
    suffix += ')';
    return suffix;
}

// "<file>:<line>: object "<name>": ", leaving out what is not known.
std::string aseLocation(const std::string& asePath, std::int64_t line, const std::string& objectName)
{
    std::string text = asePath;
    if (line > 0) {
        text += ':';
        text += std::to_string(line);
    }
    text += ": ";
    if (!objectName.empty())
        text += "object \"" + objectName + "\": ";
    return text;
}

std::string loadFailureText(const std::string& asePath, const ASE::LoadFailure& failure)
{
    std::string text = aseLocation(asePath, failure.line, failure.objectName);
    text += failure.reason.empty() ? std::string("cannot be converted") : failure.reason;
    return text + codeSuffix(ASE::codeNumber(failure.code));
}

std::string writeFailureText(const std::string& t3dPath, const T3D::WriteFailure& failure)
{
    std::string text = t3dPath + ": ";
    if (failure.face >= 0)
        text += "object \"" + failure.objectName + "\" face " + std::to_string(failure.face) + " ";
    return text + failure.reason + codeSuffix(T3D::codeNumber(failure.code));
}

// Whether the lenient reading converts the file: read leniently, the brush
// made and thrown away. Every texture is taken as the default size, since
// no size decides whether a brush can be made, and no question is asked
// twice. Run only after a strict conversion failed, so one that succeeds
// pays nothing for it.
bool convertsLeniently(const ConversionRequest& request, const SceneLoader& load)
{
    const ASE::LoadResult loaded = load(request.asePath, ASE::Reading::Lenient, nullptr, request.workers);
    if (loaded.failure)
        return false;
    const ASE::Scene& scene = loaded.scene;
    const std::vector<TextureSize> sizes = buildTextureSizeList(scene.materials, TextureSizePolicy::assumeDefault());
    return !T3D::writeNowhere(scene, sizes, request.customFlags, request.deriveFlags).failure;
}

T3D::FileHandling handlingOf(const ConversionRequest& request)
{
    T3D::FileHandling handling;
    handling.pipes = request.pipes;
    handling.durably = request.durably;
    handling.form = request.map ? T3D::FileForm::Map : T3D::FileForm::Brush;
    return handling;
}

// Writes the T3D file from the objects the load hands over while it reads
// the later ones, where that gives what writing after the load gives: no
// texture size is to be asked, and the path is no stream. Otherwise, and
// once the load drops what it handed over, it writes nothing, and the scene
// is written after the load.
class WritingWhileReading : public ASE::ObjectSink {
public:
    explicit WritingWhileReading(const ConversionRequest& request) : m_request(request) {}

    void take(const ASE::Scene& scene, const std::vector<const ASE::GeomObject*>& objects) noexcept override
    {
        if (m_dropped)
            return;
        if (!m_file && !begin(scene)) {
            drop();
            return;
        }
        m_file->write(objects);
        m_taken += objects.size();
    }

    void drop() noexcept override
    {
        m_dropped = true;
        m_file.reset();
    }

    // Whether the file holds the brush of every object of scene, which has
    // loaded; then finish writes the rest.
    bool holdsAll(const ASE::Scene& scene) const { return m_file && m_taken == scene.objects.size(); }

    T3D::WriteResult finish() { return m_file->finish(); }

private:
    bool begin(const ASE::Scene& scene) noexcept
    {
        if (m_request.textureSizes.prompt)
            return false;
        try {
            m_file.emplace();
            return m_file->begin(m_request.t3dPath, scene,
                                 buildTextureSizeList(scene.materials, m_request.textureSizes), m_request.customFlags,
                                 m_request.deriveFlags, handlingOf(m_request));
        } catch (...) {
            return false;
        }
    }

    const ConversionRequest& m_request;
    std::optional<T3D::BrushFile> m_file;
    std::size_t m_taken = 0;
    bool m_dropped = false;
};

void convert(const ConversionRequest& request, const SceneLoader& load, ConversionResult& result)
{
    if (namesSameFile(request.t3dPath, request.asePath)) {
        result.status = ConversionStatus::SameFile;
        result.failureText = request.t3dPath + ": the T3D file is the ASE file itself; nothing was read or written";
        return;
    }
    WritingWhileReading early(request);
    ASE::LoadResult loaded =
        load(request.asePath, request.lenient ? ASE::Reading::Lenient : ASE::Reading::Strict, &early, request.workers);
    ASE::Scene& scene = loaded.scene;
    result.loadResult = loaded.code();
    if (loaded.failure) {
        early.drop();
        result.status = ConversionStatus::LoadFailed;
        result.failureText = loadFailureText(request.asePath, *loaded.failure);
        scene = ASE::Scene();
        result.lenientWouldConvert = !request.lenient && *result.loadResult != ASE::LoadCode::LOAD_CANNOT_OPEN &&
                                     convertsLeniently(request, load);
        return;
    }
    result.sceneName = scene.name;
    result.polygonCount = scene.totalFaceCount();
    result.textureCount = static_cast<std::int32_t>(scene.materials.size());
    result.skippedObjects = scene.skippedObjects;

    T3D::WriteResult written;
    if (early.holdsAll(scene)) {
        written = early.finish();
    } else {
        early.drop();
        const std::vector<TextureSize> sizes = buildTextureSizeList(scene.materials, request.textureSizes);
        written = T3D::writeFile(scene, request.t3dPath, sizes, request.customFlags, request.deriveFlags,
                                 handlingOf(request));
    }
    result.writeResult = written.code();
    if (written.failure) {
        early.drop();
        result.status = ConversionStatus::WriteFailed;
        result.failureText = writeFailureText(request.t3dPath, *written.failure);
        // A failure at a face is the brush's own, whatever the file; any
        // other is the file's, which the lenient reading would meet too.
        const bool brushFailed = written.failure->face >= 0;
        scene = ASE::Scene();
        result.lenientWouldConvert = !request.lenient && brushFailed && convertsLeniently(request, load);
        return;
    }
    result.warnings = std::move(loaded.warnings);
    for (const std::string& warning : written.warnings)
        result.fileWarnings.push_back(escapeForMessage(request.t3dPath + ": warning: " + warning));
    result.status = ConversionStatus::Converted;
}

}  // namespace

ConversionResult runConversion(const ConversionRequest& request)
{
    return runConversion(request, ASE::loadScene);
}

ConversionResult runConversion(const ConversionRequest& request, const SceneLoader& load)
{
    ConversionResult result;
    try {
        convert(request, load, result);
        // Every failure text above holds the paths, and perhaps an object's
        // name, as they came.
        result.failureText = escapeForMessage(result.failureText);
    } catch (...) {
        result.status = ConversionStatus::Unexpected;
        result.failureText = unexpectedFailureText(request.asePath);
    }
    return result;
}

std::string unexpectedFailureText(const std::string& asePath)
{
    return escapeForMessage(asePath + ": unexpected failure during the conversion");
}

std::string warningText(const std::string& file, const ASE::LoadWarning& warning)
{
    // Escaping comes after the joining, so one call covers the file, the object's name and the
    // description alike.
    return escapeForMessage(aseLocation(file, warning.line, warning.objectName) + "warning: " + ASE::describe(warning));
}
