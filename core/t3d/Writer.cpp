#include "core/t3d/Writer.h"

#include <cerrno>
#include <cstring>
#include <string_view>

#include "core/base/FastPaths.h"
#include "core/base/ReplacingFile.h"
#include "core/t3d/BrushWriter.h"
#include "core/t3d/TextOut.h"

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
    return std::string(what) + ": " + std::strerror(errorNumber);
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
        report(failure, {}, -1, systemReason("closing failed", errno));
        return false;
    }
    return true;
}

}  // namespace

int writeFile(const ASE::Scene& scene, const std::string& path, const std::vector<TextureSize>& textureSizes,
              PolyFlagSet customFlags, bool deriveFlags, WriteFailure* failure)
{
    try {
        ReplacingFile file;
        if (!file.open(path)) {
            report(failure, {}, -1, systemReason("cannot open for writing", errno));
            return WRITE_CANNOT_OPEN;
        }
        TextOut out(file.descriptor());
        try {
            writeBrush(scene, textureSizes, customFlags, deriveFlags, out,
                       FAST_PATHS ? Formatting::Any : Formatting::CallingThread);
        } catch (const FaceLookupError& error) {
            out.flush();
            report(failure, error.objectName, error.face, error.what());
            return WRITE_UNEXPECTED;
        } catch (...) {
            out.flush();
            report(failure, {}, -1, "unexpected failure while writing");
            return WRITE_UNEXPECTED;
        }
        return finish(out, file, failure) ? WRITE_OK : WRITE_UNEXPECTED;
    } catch (...) {
        report(failure, {}, -1, "unexpected failure while writing");
        return WRITE_UNEXPECTED;
    }
}

}  // namespace T3D
