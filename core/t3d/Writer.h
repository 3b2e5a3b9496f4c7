#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ase/Scene.h"
#include "core/base/ReplacingFile.h"
#include "core/t3d/BrushWriter.h"
#include "core/t3d/MapForm.h"
#include "core/t3d/PolyFlags.h"
#include "core/t3d/TextureSize.h"
#include "core/t3d/WriteCodes.h"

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

// The T3D file of a scene written while the scene is still being read, a
// few objects at a time as they become known: the text goes where
// ReplacingFile puts it (see ReplacingFile::openBeside) and takes the place
// of the file at the path at finish only. Destroying it before, as for a
// scene that failed to load, removes what it wrote, and the path holds what
// it held before.
class BrushFile {
public:
    BrushFile() = default;
    BrushFile(const BrushFile&) = delete;
    BrushFile& operator=(const BrushFile&) = delete;

    // Opens the new file and writes the first lines. False where the path
    // is a stream or cannot be written, or on any failure: then nothing was
    // created or changed, and writeFile is what writes the scene.
    // Precondition: scene (its name and materials) outlives this and does
    // not change meanwhile. See writeFile for the other arguments; a pipe is
    // never opened.
    bool begin(const std::string& path, const ASE::Scene& scene, std::vector<TextureSize> textureSizes,
               PolyFlagSet customFlags, bool deriveFlags, const FileHandling& handling) noexcept;

    // Writes the polygons of objects after those written before; once a
    // write has failed, does nothing. Precondition: begin gave true.
    void write(const std::vector<const ASE::GeomObject*>& objects) noexcept;

    // Writes the last lines and puts the file in place: what writeFile
    // gives for a scene of the objects written, in order. Precondition:
    // begin gave true; called once.
    WriteResult finish() noexcept;

private:
    ReplacingFile m_file;
    std::unique_ptr<TextOut> m_out;
    std::vector<TextureSize> m_textureSizes;
    std::unique_ptr<BrushPieces> m_brush;
    std::optional<MapNames> m_map;  // in the map form
    WriteResult m_result;           // the failure, once one came
};

}  // namespace T3D
