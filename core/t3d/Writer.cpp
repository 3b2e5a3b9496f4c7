#include "core/t3d/Writer.h"

#include <cerrno>
#include <string_view>

#include "core/base/ErrorReason.h"
#include "core/base/FastPaths.h"
#include "core/base/ReplacingFile.h"
#include "core/t3d/BrushWriter.h"
#include "core/t3d/TextOut.h"
#include "core/t3d/WrittenName.h"

namespace T3D {
namespace {

// Copying the names needs memory that may be what ran out: then the failure
// keeps its code and place and loses its words rather than throwing.
void report(WriteResult& result, WriteCode code, std::string_view objectName, int face,
            std::string_view reason) noexcept
{
    WriteFailure& failure = result.failure.emplace();
    failure.code = code;
    failure.face = face;
    try {
        failure.objectName.assign(objectName);
        failure.reason.assign(reason);
    } catch (...) {
        failure.objectName.clear();
        failure.reason.clear();
    }
}

std::string systemReason(const char* what, int errorNumber)
{
    return std::string(what) + ": " + errorReason(errorNumber);
}

// What the user is told when a step of putting the text in place fails,
// naming the file replaced (the one the links lead to).
std::string commitReason(const ReplacingFile& file, int errorNumber)
{
    switch (file.failedStep()) {
    case ReplacingFile::Step::Replace:
        return systemReason(("cannot replace " + file.file()).c_str(), errorNumber);
    case ReplacingFile::Step::Overwrite:
        return systemReason((file.file() + " was overwritten and is incomplete").c_str(), errorNumber);
    case ReplacingFile::Step::Flush:
        return systemReason(("the new " + file.file() + " is in place but not known to be on the disk").c_str(),
                            errorNumber);
    case ReplacingFile::Step::None:
    case ReplacingFile::Step::Finish:
        break;
    }
    return systemReason("closing failed", errorNumber);
}

// The complete lines still buffered go out and the file takes its place;
// both must succeed for the file to be whole.
bool completeFile(TextOut& out, ReplacingFile& file, WriteResult& result)
{
    if (!out.flush()) {
        report(result, WRITE_UNEXPECTED, {}, -1, systemReason("write failed", out.errorNumber()));
        return false;
    }
    if (!file.commit()) {
        const int error = errno;
        report(result, WRITE_UNEXPECTED, {}, -1, commitReason(file, error));
        return false;
    }
    return true;
}

// The file is whole whatever becomes of the warning: without memory for
// its words it is lost, not turned into a failure.
void warnOfMode(const ReplacingFile& file, WriteResult& result) noexcept
{
    if (file.modeError() == 0)
        return;
    try {
        result.warnings.push_back(systemReason("cannot set the permission bits", file.modeError()));
    } catch (...) {
        result.warnings.clear();
    }
}

// The brush, alone or inside its map.
void writeForm(const ASE::Scene& scene, const std::vector<TextureSize>& textureSizes, PolyFlagSet customFlags,
               bool deriveFlags, FileForm form, TextOut& out)
{
    const Formatting formatting = FAST_PATHS ? Formatting::Any : Formatting::CallingThread;
    if (form == FileForm::Brush) {
        writeBrush(scene, textureSizes, customFlags, deriveFlags, out, formatting);
        return;
    }
    const MapNames names = mapNames(writtenName(scene.name));
    writeMapStart(out, names);
    writeBrush(scene, names.model, textureSizes, customFlags, deriveFlags, out, formatting);
    writeMapEnd(out, names);
}

// Runs write, which writes into out; on a failure the complete lines
// before it are flushed and result says where and why.
template <class Write>
bool writeCatching(TextOut& out, WriteResult& result, Write write) noexcept
{
    try {
        write();
        return true;
    } catch (const FaceLookupError& error) {
        out.flush();
        report(result, WRITE_UNEXPECTED, error.objectName, error.face, error.what());
    } catch (...) {
        out.flush();
        report(result, WRITE_UNEXPECTED, {}, -1, "unexpected failure while writing");
    }
    return false;
}

// The brush in its form into out, as writeCatching says.
bool writeBrushInto(TextOut& out, const ASE::Scene& scene, const std::vector<TextureSize>& textureSizes,
                    PolyFlagSet customFlags, bool deriveFlags, FileForm form, WriteResult& result)
{
    return writeCatching(out, result, [&] { writeForm(scene, textureSizes, customFlags, deriveFlags, form, out); });
}

}  // namespace

WriteResult writeFile(const ASE::Scene& scene, const std::string& path, const std::vector<TextureSize>& textureSizes,
                      PolyFlagSet customFlags, bool deriveFlags, FileHandling handling)
{
    WriteResult result;
    try {
        ReplacingFile file;
        if (!file.open(path, handling.pipes, handling.durably)) {
            report(result, WRITE_CANNOT_OPEN, {}, -1, systemReason("cannot open for writing", errno));
            return result;
        }
        TextOut out(file.descriptor());
        if (writeBrushInto(out, scene, textureSizes, customFlags, deriveFlags, handling.form, result) &&
            completeFile(out, file, result))
            warnOfMode(file, result);
    } catch (...) {
        report(result, WRITE_UNEXPECTED, {}, -1, "unexpected failure while writing");
    }
    return result;
}

WriteResult writeNowhere(const ASE::Scene& scene, const std::vector<TextureSize>& textureSizes, PolyFlagSet customFlags,
                         bool deriveFlags)
{
    WriteResult result;
    try {
        TextOut out = TextOut::discarding();
        writeBrushInto(out, scene, textureSizes, customFlags, deriveFlags, FileForm::Brush, result);
    } catch (...) {
        report(result, WRITE_UNEXPECTED, {}, -1, "unexpected failure while writing");
    }
    return result;
}

bool BrushFile::begin(const std::string& path, const ASE::Scene& scene, std::vector<TextureSize> textureSizes,
                      PolyFlagSet customFlags, bool deriveFlags, const FileHandling& handling) noexcept
{
    try {
        if (!m_file.openBeside(path, handling.durably))
            return false;
        m_out = std::make_unique<TextOut>(m_file.descriptor());
        std::string name = writtenName(scene.name);
        if (handling.form == FileForm::Map) {
            m_map = mapNames(name);
            writeMapStart(*m_out, *m_map);
            name = m_map->model;
        }
        m_textureSizes = std::move(textureSizes);
        m_brush = std::make_unique<BrushPieces>(scene, name, m_textureSizes, customFlags, deriveFlags, *m_out);
        return true;
    } catch (...) {
        return false;
    }
}

void BrushFile::write(const std::vector<const ASE::GeomObject*>& objects) noexcept
{
    if (!m_result.failure)
        writeCatching(*m_out, m_result, [&] { m_brush->write(objects); });
}

WriteResult BrushFile::finish() noexcept
{
    const auto end = [&] {
        m_brush->end();
        if (m_map)
            writeMapEnd(*m_out, *m_map);
    };
    if (!m_result.failure && writeCatching(*m_out, m_result, end) && completeFile(*m_out, m_file, m_result))
        warnOfMode(m_file, m_result);
    return std::move(m_result);
}

}  // namespace T3D
