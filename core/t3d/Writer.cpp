#include "core/t3d/Writer.h"

#include <cerrno>
#include <cstring>
#include <string_view>

#include "core/base/FileAccess.h"
#include "core/base/FileDescriptor.h"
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

// The complete lines still buffered go out, the file is cut off after them,
// whatever became of the writes, so that nothing of what it held before
// follows, and it is closed; all must succeed for the file to be whole.
bool finish(TextOut& out, FileDescriptor& file, WriteFailure* failure)
{
    const bool flushed = out.flush();
    const int flushErrno = out.errorNumber();
    const bool cut = FileAccess::endHere(file.get());
    const int cutErrno = errno;
    const bool closed = file.close();
    if (!flushed || !cut) {
        report(failure, {}, -1, systemReason("write failed", flushed ? cutErrno : flushErrno));
        return false;
    }
    if (!closed) {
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
        FileAccess::makeWritable(path);
        FileDescriptor file(FileAccess::openForWriting(path));
        if (file.get() < 0) {
            report(failure, {}, -1, systemReason("cannot open for writing", errno));
            return WRITE_CANNOT_OPEN;
        }
        TextOut out(file.get());
        try {
            writeBrush(scene, textureSizes, customFlags, deriveFlags, out);
        } catch (const FaceLookupError& error) {
            finish(out, file, nullptr);
            report(failure, error.objectName, error.face, error.what());
            return WRITE_UNEXPECTED;
        } catch (ASE::ERRORCODE code) {
            finish(out, file, nullptr);
            report(failure, {}, -1, "failed while writing");
            return code;
        } catch (...) {
            finish(out, file, nullptr);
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
