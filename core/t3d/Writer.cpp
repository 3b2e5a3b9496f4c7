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
// keeps its place and loses its words rather than throwing.
void report(WriteFailure* failure, std::string_view objectName, int face, std::string_view reason) noexcept
{
    if (failure == nullptr)
        return;
    failure->face = face;
    try {
        failure->objectName.assign(objectName);
        failure->reason.assign(reason);
    } catch (...) {
        failure->objectName.clear();
        failure->reason.clear();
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
    case ReplacingFile::Step::replace:
        return systemReason(("cannot replace " + file.file()).c_str(), errorNumber);
    case ReplacingFile::Step::overwrite:
        return systemReason((file.file() + " was overwritten and is incomplete").c_str(), errorNumber);
    case ReplacingFile::Step::flush:
        return systemReason(("the new " + file.file() + " is in place but not known to be on the disk").c_str(),
                            errorNumber);
    case ReplacingFile::Step::none:
    case ReplacingFile::Step::finish:
        break;
    }
    return systemReason("closing failed", errorNumber);
}

// The complete lines still buffered go out and the file takes its place;
// both must succeed for the file to be whole.
bool finish(TextOut& out, ReplacingFile& file, WriteFailure* failure)
{
    if (!out.flush()) {
        report(failure, {}, -1, systemReason("write failed", out.errorNumber()));
        return false;
    }
    if (!file.commit()) {
        const int error = errno;
        report(failure, {}, -1, commitReason(file, error));
        return false;
    }
    return true;
}

// The file is whole whatever becomes of the warning: without memory for
// its words it is lost, not turned into a failure.
void warnOfMode(const ReplacingFile& file, FileHandling* handling) noexcept
{
    if (handling == nullptr || file.modeError() == 0)
        return;
    try {
        handling->warnings.push_back(systemReason("cannot set the permission bits", file.modeError()));
    } catch (...) {
        handling->warnings.clear();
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
    writeBrush(scene, textureSizes, customFlags, deriveFlags, out, formatting);
    writeMapEnd(out, names);
}

// The brush in its form into out; on a failure the complete lines before it
// are flushed and failure says where and why.
bool writeBrushInto(TextOut& out, const ASE::Scene& scene, const std::vector<TextureSize>& textureSizes,
                    PolyFlagSet customFlags, bool deriveFlags, FileForm form, WriteFailure* failure)
{
    try {
        writeForm(scene, textureSizes, customFlags, deriveFlags, form, out);
        return true;
    } catch (const FaceLookupError& error) {
        out.flush();
        report(failure, error.objectName, error.face, error.what());
    } catch (...) {
        out.flush();
        report(failure, {}, -1, "unexpected failure while writing");
    }
    return false;
}

}  // namespace

int writeFile(const ASE::Scene& scene, const std::string& path, const std::vector<TextureSize>& textureSizes,
              PolyFlagSet customFlags, bool deriveFlags, WriteFailure* failure, PipeOpening pipes,
              FileHandling* handling, FileForm form)
{
    try {
        ReplacingFile file;
        if (!file.open(path, pipes, handling != nullptr && handling->durably)) {
            report(failure, {}, -1, systemReason("cannot open for writing", errno));
            return WRITE_CANNOT_OPEN;
        }
        TextOut out(file.descriptor());
        if (!writeBrushInto(out, scene, textureSizes, customFlags, deriveFlags, form, failure))
            return WRITE_UNEXPECTED;
        if (!finish(out, file, failure))
            return WRITE_UNEXPECTED;
        warnOfMode(file, handling);
        return WRITE_OK;
    } catch (...) {
        report(failure, {}, -1, "unexpected failure while writing");
        return WRITE_UNEXPECTED;
    }
}

int writeNowhere(const ASE::Scene& scene, const std::vector<TextureSize>& textureSizes, PolyFlagSet customFlags,
                 bool deriveFlags, WriteFailure* failure)
{
    try {
        TextOut out = TextOut::discarding();
        return writeBrushInto(out, scene, textureSizes, customFlags, deriveFlags, FileForm::Brush, failure)
                   ? WRITE_OK
                   : WRITE_UNEXPECTED;
    } catch (...) {
        report(failure, {}, -1, "unexpected failure while writing");
        return WRITE_UNEXPECTED;
    }
}

}  // namespace T3D
