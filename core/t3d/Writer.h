#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/ase/Scene.h"
#include "core/base/ReplacingFile.h"
#include "core/t3d/MapForm.h"
#include "core/t3d/PolyFlags.h"
#include "core/t3d/ResultCodes.h"
#include "core/t3d/TextureSize.h"

namespace T3D {

// Why writing failed and where, for a message a user can act on.
struct WriteFailure {
    WriteCode code = WRITE_UNEXPECTED;
    std::string objectName;  // the object whose face failed, when one did
    int face = -1;           // that face's number within its object; -1 when none
    std::string reason;      // e.g. "has texture coordinates but no material"
};

// How the file is put in place.
struct FileHandling {
    PipeOpening pipes = PipeOpening::WaitForReader;  // whether a pipe at path waits for a program to read it
    bool durably = false;                            // report success only once the file and its folder are on the disk
    // Whether the brush stands alone or inside a map; a failure behaves the
    // same in both.
    FileForm form = FileForm::Brush;
};

// What writing gives its caller: the failure, if any, and what a success
// could not keep.
struct WriteResult {
    std::optional<WriteFailure> failure;
    // After a success: what of the old file the new one lacks, one entry
    // each (e.g. "cannot set the permission bits: Operation not permitted").
    std::vector<std::string> warnings;

    WriteCode code() const { return failure ? failure->code : WRITE_OK; }
};

// Writes the brush of scene as a T3D file at path; the file takes the place
// of what was there only once it is whole (see ReplacingFile, which also
// says which paths are written directly as a stream). An existing file
// without owner write permission is given it by a success. Fails with
// WRITE_CANNOT_OPEN (nothing written; a name the folder cannot hold among
// these) or WRITE_UNEXPECTED (a failed lookup or a failed write: the file
// at path stays as it was, mode and attributes included, unless the reason
// says that it was overwritten and is incomplete; a stream has received the
// complete lines written before the failure), saying where and why. Never
// throws. See writeBrush for the arguments.
WriteResult writeFile(const ASE::Scene& scene, const std::string& path, const std::vector<TextureSize>& textureSizes,
                      PolyFlagSet customFlags, bool deriveFlags, FileHandling handling = {});

// Makes the brush of scene as writeFile does and throws the text away,
// touching no file: fails with WRITE_UNEXPECTED only where writeFile would
// fail whatever the file, saying where and why as writeFile does. Never
// throws.
WriteResult writeNowhere(const ASE::Scene& scene, const std::vector<TextureSize>& textureSizes, PolyFlagSet customFlags,
                         bool deriveFlags);

}  // namespace T3D
