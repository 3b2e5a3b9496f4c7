#pragma once

#include <optional>
#include <string>

// A shared module opened while the program runs. The module stays mapped
// until the process ends, also after the object is gone: code it started
// (threads, handlers run at exit) may still need it.
class LoadableModule {
public:
    // Opens the module at path, resolving all its symbols at once. On failure
    // returns nothing and leaves the loader's reason in error; nothing stays
    // loaded. Precondition: path is absolute, so no search list is consulted.
    static std::optional<LoadableModule> open(const std::string& path, std::string& error);

    LoadableModule(LoadableModule&& other) noexcept : m_handle(other.m_handle) { other.m_handle = nullptr; }
    LoadableModule& operator=(LoadableModule&&) = delete;
    LoadableModule(const LoadableModule&) = delete;
    LoadableModule& operator=(const LoadableModule&) = delete;
    ~LoadableModule();

    // The address of the module's exported symbol name, or nullptr when it has
    // none.
    void* symbol(const char* name) const;

private:
    explicit LoadableModule(void* handle) : m_handle(handle) {}

    void* m_handle;
};
