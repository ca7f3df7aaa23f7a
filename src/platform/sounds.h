// Sounds from the resource store: the WAV files that the build synthesises from the recipes in data/sounds.
#pragma once

#include <memory>
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace platform {

class ResourceStore;

// The clip at a resource path such as "sounds/button_tap"; nothing, with an error logged, when it is missing.
std::shared_ptr<engine::AudioClip> LoadSound(std::string_view path);
std::shared_ptr<engine::AudioClip> LoadSound(const ResourceStore& store, std::string_view path);

} // namespace platform
