/*
 * Named values live in one process-wide list, where floats are stored as the x of a vector, so
 * both kinds share the same names, lookup and version count.
 */
#include "engine/render/shader_globals.h"

#include <vector>

namespace engine::render {

namespace {

struct Store {
    std::vector<std::pair<std::string, glm::vec4>> Values;
    uint64_t Version = 0;
};

// Built on first call, so a setter run during another file's static initialization still finds a
// live store.
Store& Globals() {
    static Store store;
    return store;
}

// The pointer holds only until a new name is appended, which may move the list's storage.
glm::vec4* Find(std::string_view name) {
    for (auto& [key, value] : Globals().Values)
        if (key == name) return &value;
    return nullptr;
}

} // namespace

void ShaderGlobals::SetVector(std::string_view name, glm::vec4 value) {
    Store& store = Globals();
    if (glm::vec4* found = Find(name)) {
        *found = value;
    } else {
        store.Values.emplace_back(std::string(name), value);
    }
    // Counts writes, not changes: an equal value still raises it, and each SetFrameTime adds two.
    ++store.Version;
}

void ShaderGlobals::SetFloat(std::string_view name, float value) { SetVector(name, glm::vec4(value, 0, 0, 0)); }

float ShaderGlobals::GetFloat(std::string_view name) { return GetVector(name).x; }

glm::vec4 ShaderGlobals::GetVector(std::string_view name) {
    const glm::vec4* found = Find(name);
    // A name never set reads as zero, just like one set to zero.
    return found ? *found : glm::vec4(0);
}

void ShaderGlobals::SetFrameTime(float unscaledTime, float unscaledDeltaTime) {
    SetFloat(UnscaledTimeName, unscaledTime);
    SetFloat(UnscaledDeltaTimeName, unscaledDeltaTime);
}

// The view is invalidated once a new name is added; overwriting a known name leaves it valid.
std::span<const std::pair<std::string, glm::vec4>> ShaderGlobals::All() { return Globals().Values; }

uint64_t ShaderGlobals::Version() { return Globals().Version; }

} // namespace engine::render
