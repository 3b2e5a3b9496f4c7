#pragma once

#include "core/ase/LoadCodes.h"
#include "core/ase/LoadWarning.h"
#include "core/ase/Scene.h"
#include "core/base/ReplacingFile.h"
#include "core/base/SideBySide.h"
#include "core/convert/TextureSizeList.h"
#include "core/t3d/PolyFlags.h"
#include "core/t3d/WriteCodes.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// One conversion of an ASE file into a T3D file, as both front ends run it.
struct ConversionRequest {
    std::string asePath;
    std::string t3dPath;
    TextureSizePolicy textureSizes;
    PolyFlagSet customFlags = 0;
    bool deriveFlags = true;  // false: every polygon gets customFlags
    bool lenient = false;     // read files of other exporters too
    // A window must not wait for a program to read a pipe at t3dPath.
    PipeOpening pipes = PipeOpening::WaitForReader;
    bool durably = false;  // report success only once the T3D file is on the disk
    bool map = false;      // write the brush inside a map
    // The most threads the objects of a large ASE file are read ahead on.
    unsigned workers = workerCount();
};

enum class ConversionStatus {
    Converted,
    SameFile,     // the T3D path names the ASE file: nothing was read or written
    LoadFailed,   // nothing was written
    WriteFailed,  // the T3D file stays as the writer left it
    Unexpected,   // an exception stopped the conversion
};

struct ConversionResult {
    ConversionStatus status = ConversionStatus::Unexpected;
    std::optional<ASE::LoadCode> loadResult;    // ASE::loadScene's result, once it has run
    std::optional<T3D::WriteCode> writeResult;  // T3D::writeFile's result, once it has run
    // "<file>:<line>: object "<name>": <reason> (code N)", leaving out what
    // is not known, escaped for a message (escapeForMessage): one line,
    // whatever the paths and names hold; empty after a success.
    std::string failureText;
    // After a conversion that succeeded, the objects left out and, for a
    // lenient one, what was substituted, one entry per kind; empty
    // otherwise.
    std::vector<ASE::LoadWarning> warnings;
    // After a success: "<t3d>: warning: <what>" for each thing of the old
    // T3D file the new one lacks, escaped for a message.
    std::vector<std::string> fileWarnings;
    // After a strict conversion that failed, at the load or at the brush:
    // whether the lenient reading converts the file.
    bool lenientWouldConvert = false;

    // What was converted, set once the load succeeded.
    std::string sceneName;
    std::int32_t polygonCount = 0;
    std::int32_t textureCount = 0;  // materials, textured or not
    std::int32_t skippedObjects = 0;
};

// Refuses a T3D path that names the ASE file under any spelling, then loads
// the scene, builds its texture-size list (asking through the policy's
// prompt, if any) and writes the brush. Without a prompt, a large file whose
// objects are read ahead (on more than one worker) is written while it is
// read, unless the T3D path is a stream; the T3D file changes only once the
// load and the writing have both succeeded, and the result is the same as
// for a write after the load.
// Otherwise the ASE file is closed before the T3D file is opened. Never
// throws: an exception, the prompt's included, ends the run as
// ConversionStatus::Unexpected.
ConversionResult runConversion(const ConversionRequest& request);

// What a conversion loads its scene with: ASE::loadScene, or in a test one
// that fails where no file can make it fail.
using SceneLoader = std::function<ASE::LoadResult(const std::string& path, ASE::Reading reading, ASE::ObjectSink* sink,
                                                  unsigned workers)>;

// runConversion, every load made by load.
ConversionResult runConversion(const ConversionRequest& request, const SceneLoader& load);

// The failure text of a conversion of asePath that an exception stopped,
// escaped for a message.
std::string unexpectedFailureText(const std::string& asePath);

// "<file>:<line>: object "<name>": warning: <what> (and N more objects)",
// leaving out what is not known, escaped for a message: one line. file is
// the ASE file as the user knows it.
std::string warningText(const std::string& file, const ASE::LoadWarning& warning);
