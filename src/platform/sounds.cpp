/*
 * Reads a sound's bytes from a resource store, the main one unless another is given, and decodes
 * them as WAV.
 */
#include "platform/sounds.h"

#include "engine/core/log.h"
#include "platform/resource_store.h"

namespace platform {

std::shared_ptr<engine::AudioClip> LoadSound(std::string_view path) { return LoadSound(ResourceStore::Main(), path); }

std::shared_ptr<engine::AudioClip> LoadSound(const ResourceStore& store, std::string_view path) {
    // With ".wav" listed, "sounds/button_tap" finds button_tap.wav without naming the extension.
    const auto bytes = store.ReadBytes(path, {".wav"});
    if (!bytes) {
        engine::Log::Error("[Audio] No sound at '{}'", path);
        return nullptr;
    }
    return engine::AudioClip::FromWav(*bytes, std::string(path));
}

} // namespace platform
