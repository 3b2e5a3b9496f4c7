#include "app/DialogsEntry.h"

#include <unistd.h>
#include <vector>

#include "platform/module/ExecutableFolder.h"
#include "platform/module/LoadableModule.h"

namespace {

// Where the dialogs module may lie, in the order they are tried: beside the
// program (the build tree), then where an installation puts it relative to
// the program's bin folder. Only the program's own location counts: no
// argument, no environment variable and not the current directory.
std::vector<std::string> dialogsModulePaths()
{
    const std::string programFolder = executableFolder();
    if (programFolder.empty())
        return {};
    return {programFolder + "/" KESTRANE_DIALOGS_MODULE, programFolder + "/" KESTRANE_INSTALLED_DIALOGS_MODULE};
}

std::optional<LoadableModule> openDialogsModule(std::string& error)
{
    error = "no " KESTRANE_DIALOGS_MODULE " beside the program nor at " KESTRANE_INSTALLED_DIALOGS_MODULE;
    for (const std::string& path : dialogsModulePaths()) {
        if (::access(path.c_str(), F_OK) != 0)
            continue;
        // A module that is there but cannot be loaded is not passed over:
        // the next place would hold a copy of another build.
        return LoadableModule::open(path, error);
    }
    return std::nullopt;
}

}  // namespace

std::optional<int> runDialogsEntry(dialogs_module::Mode mode, int argc, char** argv, std::string& error)
{
    const std::optional<LoadableModule> module = openDialogsModule(error);
    if (!module)
        return std::nullopt;
    const char* name = dialogs_module::entryName(mode);
    const auto run = reinterpret_cast<dialogs_module::Entry>(module->symbol(name));
    if (run == nullptr) {
        error = std::string("the dialogs module has no entry ") + name;
        return std::nullopt;
    }
    return run(argc, argv);
}
