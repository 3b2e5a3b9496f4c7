#pragma once

#include <string>
#include <vector>

#include "core/ase/Scene.h"
#include "core/base/ReplacingFile.h"
#include "core/t3d/MapForm.h"
#include "core/t3d/PolyFlags.h"
#include "core/t3d/ResultCodes.h"
#include "core/t3d/TextureSize.h"

namespace T3D {

// Where and why writing failed, for a message a user can act on. It travels
// beside the result code and never changes it.
struct WriteFailure {
    std::string objectName;  // the object whose face failed, when one did
    int face = -1;           // that face's number within its object; -1 when none
    std::string reason;      // e.g. "has texture coordinates but no material"
};

// How the file is put in place, and what a success could not keep.
struct FileHandling {
    bool durably = false;  // report success only once the file and its folder are on the disk
    // After a success: what of the old file the new one lacks, one entry
    // each (e.g. "cannot set the permission bits: Operation not permitted").
    std::vector<std::string> warnings;
};

// Writes the brush of scene as a T3D file at path; the file takes the place
// of what was there only once it is whole (see ReplacingFile, which also
// says which paths are written directly as a stream). An existing file
// without owner write permission is given it by a success. Returns
// WRITE_OK, WRITE_CANNOT_OPEN (nothing written; a name the folder cannot
// hold among these) or WRITE_UNEXPECTED (a failed lookup or a failed write:
// the file at path stays as it was, mode and attributes included, unless
// the reason says that it was overwritten and is incomplete; a stream has
// received the complete lines written before the failure). When failure is
// given and the write fails, it receives where and why; handling, when
// given, says how to write and receives the warnings. Never throws. See
// writeBrush for the arguments.
// pipes says whether a pipe at path is waited for until a program reads it.
// form decides whether the brush stands alone or inside a map; a failure
// behaves the same in both.
int writeFile(const ASE::Scene& scene, const std::string& path, const std::vector<TextureSize>& textureSizes,
              PolyFlagSet customFlags, bool deriveFlags, WriteFailure* failure = nullptr,
              PipeOpening pipes = PipeOpening::WaitForReader, FileHandling* handling = nullptr,
              FileForm form = FileForm::Brush);

// Makes the brush of scene as writeFile does and throws the text away,
// touching no file: WRITE_OK, or WRITE_UNEXPECTED where writeFile would fail
// whatever the file, with failure (when given) receiving where and why as
// from writeFile. Never throws.
int writeNowhere(const ASE::Scene& scene, const std::vector<TextureSize>& textureSizes, PolyFlagSet customFlags,
                 bool deriveFlags, WriteFailure* failure = nullptr);

}  // namespace T3D
