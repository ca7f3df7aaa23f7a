#include "foundation/sound/sound_data_asset.h"

#include <algorithm>

#include "engine/audio/audio_clip.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/json/json.h"
#include "platform/resource_store.h"
#include "platform/sounds.h"

namespace marlow {

std::shared_ptr<SoundDataAsset> SoundDataAsset::Load(std::string_view path) {
    const auto text = platform::ResourceStore::Main().ReadText(path, {".json"});
    if (!text) {
        // The content test guards the shipped asset; a store without it (a test's own) simply stays silent.
        engine::Log::Warning("[Sound] No sound data at Resources/{}; nothing will sound", path);
        return nullptr;
    }
    auto asset = std::make_shared<SoundDataAsset>();
    if (auto status = engine::json::Populate(*asset, *text, std::string(path) + ".json"); !status) status.Log();
    return asset;
}

void SoundDataAsset::Init() { _soundFXSequenceTime.clear(); }

bool SoundDataAsset::HasSoundFX(marlow::SoundFXID soundId) const {
    return std::any_of(SoundFXItems.begin(), SoundFXItems.end(),
                       [&](const SoundFXItem& item) { return item.SoundFXID == soundId; });
}

std::shared_ptr<const engine::AudioClip> SoundDataAsset::Clip(const std::string& path) {
    if (auto found = clips_.find(path); found != clips_.end()) return found->second;
    std::shared_ptr<const engine::AudioClip> clip = platform::LoadSound(path);
    if (clip) clips_.emplace(path, clip); // a missing file is looked for again next time, and logged again
    return clip;
}

const std::string& SoundDataAsset::PickSequenceClip(marlow::SoundFXID soundId, const std::vector<std::string>& clips) {
    const double now = engine::Clock::Main().Time();
    auto [state, created] = _soundFXSequenceTime.try_emplace(soundId, SequenceState{.LastTime = now});
    if (!created) {
        if (now - state->second.LastTime <= SequenceResetSeconds)
            state->second.CurrentSequenceIndex =
                std::min(state->second.CurrentSequenceIndex + 1, static_cast<int>(clips.size()) - 1);
        else
            state->second.CurrentSequenceIndex = 0;
        state->second.LastTime = now;
    }
    // The list may have shrunk since the state was made.
    const int index = std::clamp(state->second.CurrentSequenceIndex, 0, static_cast<int>(clips.size()) - 1);
    return clips[static_cast<size_t>(index)];
}

std::shared_ptr<const engine::AudioClip> SoundDataAsset::GetSoundFXAudioClip(marlow::SoundFXID soundId) {
    const auto item = std::find_if(SoundFXItems.rbegin(), SoundFXItems.rend(),
                                   [&](const SoundFXItem& entry) { return entry.SoundFXID == soundId; });
    if (item == SoundFXItems.rend()) {
        engine::Log::Error("[Sound] The sound data has no entry for {}", engine::EnumName(soundId));
        return nullptr;
    }
    if (!item->IsMultipleSound) {
        auto clip = item->AudioClip.empty() ? nullptr : Clip(item->AudioClip);
        if (!clip) engine::Log::Error("[Sound] The clip of {} is not found", engine::EnumName(soundId));
        return clip;
    }
    if (item->AudioClips.empty()) return nullptr;
    if (!item->IsSequenceSound) {
        const int pick = engine::Random::Range(0, static_cast<int>(item->AudioClips.size()));
        return Clip(item->AudioClips[static_cast<size_t>(pick)]);
    }
    return Clip(PickSequenceClip(soundId, item->AudioClips));
}

std::shared_ptr<const engine::AudioClip> SoundDataAsset::GetSoundMusicAudioClip(marlow::SoundMusicID soundId) {
    const auto item = std::find_if(SoundMusicItems.rbegin(), SoundMusicItems.rend(),
                                   [&](const SoundMusicItem& entry) { return entry.SoundMusicID == soundId; });
    auto clip = (item == SoundMusicItems.rend() || item->AudioClip.empty()) ? nullptr : Clip(item->AudioClip);
    if (!clip) engine::Log::Error("[Sound] The music {} is not found", engine::EnumName(soundId));
    return clip;
}

} // namespace marlow
