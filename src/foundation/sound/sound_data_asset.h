// Which clip each sound effect and music track plays (the data asset "SoundDataAsset"). An effect may pick among
// several takes at random, or climb through them while it is played in quick succession (a sequence).
// Clips are read from their files when first played and let go again: the asset keeps only the effects played
// lately (up to RecentEffectBytes, those that repeat before those heard once) and the music track; a clip that still
// sounds is kept by what plays it.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/record.h"
#include "foundation/sound/sound_ids.h"

namespace engine {
class AudioClip;
}

namespace marlow {

// One effect: a single clip, or several (at random, or in sequence). Clips are resource paths ("sounds/fx/win").
struct SoundFXItem {
    marlow::SoundFXID SoundFXID = marlow::SoundFXID::NONE;
    bool IsMultipleSound = false;
    std::string AudioClip;
    std::vector<std::string> AudioClips;
    bool IsSequenceSound = false;
    RECORD(SoundFXID, IsMultipleSound, AudioClip, AudioClips, IsSequenceSound)
};

struct SoundMusicItem {
    marlow::SoundMusicID SoundMusicID = marlow::SoundMusicID::NONE;
    std::string AudioClip;
    RECORD(SoundMusicID, AudioClip)
};

class SoundDataAsset {
public:
    static constexpr const char* DefaultPath = "SoundDataAsset";
    // Plays within this many game seconds of the last one climb a sequence; a longer pause starts it over.
    static constexpr double SequenceResetSeconds = 1.0;
    // Samples of the effects played lately that stay read, so that one played again in a fight is not read anew.
    static constexpr std::size_t RecentEffectBytes = std::size_t{2} << 20;

    // The asset in the resource store, or null (logged) when it is missing or unreadable.
    static std::shared_ptr<SoundDataAsset> Load(std::string_view path = DefaultPath);

    std::vector<SoundFXItem> SoundFXItems;
    std::vector<SoundMusicItem> SoundMusicItems;
    RECORD(SoundFXItems, SoundMusicItems)

    // Forgets where every sequence stood.
    void Init();
    // The clip to play for the effect now, or null (logged) when the asset has none for it.
    std::shared_ptr<const engine::AudioClip> GetSoundFXAudioClip(marlow::SoundFXID soundId);
    std::shared_ptr<const engine::AudioClip> GetSoundMusicAudioClip(marlow::SoundMusicID soundId);
    // Whether some entry names the effect (its clip may still be missing).
    bool HasSoundFX(marlow::SoundFXID soundId) const;

private:
    struct SequenceState {
        double LastTime = 0; // game seconds
        int CurrentSequenceIndex = 0;
    };
    std::shared_ptr<const engine::AudioClip> Clip(const std::string& path);
    std::shared_ptr<const engine::AudioClip> Effect(const std::string& path);
    const std::string& PickSequenceClip(marlow::SoundFXID soundId, const std::vector<std::string>& clips);

    std::map<marlow::SoundFXID, SequenceState> _soundFXSequenceTime;
    // Every clip read, found again for as long as anything holds it (a voice holds the clip it plays).
    std::map<std::string, std::weak_ptr<const engine::AudioClip>, std::less<>> clips_;
    struct HeldEffect {
        std::shared_ptr<const engine::AudioClip> Clip;
        bool Repeated = false; // played again while held
    };
    std::vector<HeldEffect> recentEffects_; // the latest played last
    std::size_t recentEffectBytes_ = 0;
    std::shared_ptr<const engine::AudioClip> music_;
};

} // namespace marlow
