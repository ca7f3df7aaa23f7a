/*
 * Turns a sound id into a clip ready to play, using entries filled from JSON. An effect's entry
 * yields one path, which is fixed, drawn at random or the next step of a sequence, and the path is
 * then loaded through a cache of weak references. That cache keeps nothing alive by itself: recent
 * effects are held by a list with a byte budget, and music by a single reference. The sequence
 * positions depend on the game clock and last until Init clears them.
 */
#include "foundation/sound/sound_data_asset.h"

#include <algorithm>
#include <cstdint>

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
    // A populate error is logged but does not turn the result into null; the caller still gets an
    // asset.
    if (auto status = engine::json::Populate(*asset, *text, std::string(path) + ".json"); !status) status.Log();
    return asset;
}

// Clears only the sequence positions; clips already held stay loaded.
void SoundDataAsset::Init() { _soundFXSequenceTime.clear(); }

bool SoundDataAsset::HasSoundFX(marlow::SoundFXID soundId) const {
    return std::any_of(SoundFXItems.begin(), SoundFXItems.end(),
                       [&](const SoundFXItem& item) { return item.SoundFXID == soundId; });
}

// Returns the same object for a path as long as anyone still holds it. Effect relies on this when
// it compares clips by pointer.
std::shared_ptr<const engine::AudioClip> SoundDataAsset::Clip(const std::string& path) {
    if (auto found = clips_.find(path); found != clips_.end())
        if (auto clip = found->second.lock()) return clip;
    std::shared_ptr<const engine::AudioClip> clip = platform::LoadSound(path);
    if (!clip) return nullptr; // a missing file is looked for again next time, and logged again
    // Dead entries are swept only when a file has just been read, so the map does not keep growing
    // with paths whose clips are gone.
    std::erase_if(clips_, [](const auto& entry) { return entry.second.expired(); });
    clips_.insert_or_assign(path, clip);
    return clip;
}

// Loads an effect and keeps it for quick replay. Say A (900 KB, repeated), B (700 KB, heard once)
// and then C (800 KB) are played: 2400 KB is over the 2048 KB budget, so B goes although A is
// older, and 1700 KB remain.
std::shared_ptr<const engine::AudioClip> SoundDataAsset::Effect(const std::string& path) {
    auto clip = Clip(path);
    if (!clip) return nullptr;
    auto bytes = [](const HeldEffect& held) { return held.Clip->Pcm().Samples.size() * sizeof(std::int16_t); };
    const auto held = std::find_if(recentEffects_.begin(), recentEffects_.end(),
                                   [&](const HeldEffect& effect) { return effect.Clip == clip; });
    if (held != recentEffects_.end()) {
        // Moves the clip to the back as the latest while the others keep their order. The total is
        // unchanged, so no eviction is needed.
        std::rotate(held, held + 1, recentEffects_.end());
        recentEffects_.back().Repeated = true;
        return clip;
    }
    recentEffects_.push_back({.Clip = clip});
    recentEffectBytes_ += bytes(recentEffects_.back());
    // Over the budget, the oldest effect heard once goes first, so that the shots and hits of a fight outlast the
    // fanfares between fights; then the oldest of all. The one just played stays, even alone over the budget.
    while (recentEffectBytes_ > RecentEffectBytes && recentEffects_.size() > 1) {
        // The search stops short of the last element, the clip just played. Reaching it means
        // every older clip has repeated, and the front one goes instead.
        const auto latest = recentEffects_.end() - 1;
        auto gone =
            std::find_if(recentEffects_.begin(), latest, [](const HeldEffect& effect) { return !effect.Repeated; });
        if (gone == latest) gone = recentEffects_.begin();
        // The size has to be subtracted before the erase, which invalidates `gone`.
        recentEffectBytes_ -= bytes(*gone);
        recentEffects_.erase(gone);
    }
    return clip;
}

// Needs at least one clip, because the index is clamped to size - 1. With three takes played at 0,
// 0.5, 1.2 and 3.0 seconds the indices are 0, 1, 2 and 0; further quick plays stay on the last
// take instead of wrapping.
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

// Searches from the back, so when an id is listed twice the later entry wins.
std::shared_ptr<const engine::AudioClip> SoundDataAsset::GetSoundFXAudioClip(marlow::SoundFXID soundId) {
    const auto item = std::find_if(SoundFXItems.rbegin(), SoundFXItems.rend(),
                                   [&](const SoundFXItem& entry) { return entry.SoundFXID == soundId; });
    if (item == SoundFXItems.rend()) {
        engine::Log::Error("[Sound] The sound data has no entry for {}", engine::EnumName(soundId));
        return nullptr;
    }
    if (!item->IsMultipleSound) {
        auto clip = item->AudioClip.empty() ? nullptr : Effect(item->AudioClip);
        if (!clip) engine::Log::Error("[Sound] The clip of {} is not found", engine::EnumName(soundId));
        return clip;
    }
    // An empty list gives null without a log line, and it must be caught here because both picks
    // below index into the list.
    if (item->AudioClips.empty()) return nullptr;
    if (!item->IsSequenceSound) {
        const int pick = engine::Random::Range(0, static_cast<int>(item->AudioClips.size()));
        return Effect(item->AudioClips[static_cast<size_t>(pick)]);
    }
    return Effect(PickSequenceClip(soundId, item->AudioClips));
}

// Goes to Clip directly, so a music track neither counts towards the effects' budget nor pushes
// effects out. On failure music_ still holds the earlier track.
std::shared_ptr<const engine::AudioClip> SoundDataAsset::GetSoundMusicAudioClip(marlow::SoundMusicID soundId) {
    const auto item = std::find_if(SoundMusicItems.rbegin(), SoundMusicItems.rend(),
                                   [&](const SoundMusicItem& entry) { return entry.SoundMusicID == soundId; });
    auto clip = (item == SoundMusicItems.rend() || item->AudioClip.empty()) ? nullptr : Clip(item->AudioClip);
    if (!clip) {
        engine::Log::Error("[Sound] The music {} is not found", engine::EnumName(soundId));
        return nullptr;
    }
    music_ = clip; // the track being played; the one it replaces goes once its source lets it go
    return clip;
}

} // namespace marlow
