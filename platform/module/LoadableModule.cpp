/*
 * Wraps a dynamic loader handle, which one object at a time owns and closes.
 */
#include "platform/module/LoadableModule.h"

#include <dlfcn.h>

std::optional<LoadableModule> LoadableModule::open(const std::string& path, std::string& error)
{
    // RTLD_NODELETE keeps the module mapped after dlclose; RTLD_LOCAL hides its symbols from
    // modules loaded later.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (handle == nullptr) {
        const char* reason = ::dlerror();
        error = reason != nullptr ? reason : path + ": cannot be loaded";
        return std::nullopt;
    }
    return LoadableModule(handle);
}

LoadableModule::~LoadableModule()
{
    if (m_handle != nullptr)
        ::dlclose(m_handle);
}

void* LoadableModule::symbol(const char* name) const
{
    return ::dlsym(m_handle, name);
}
