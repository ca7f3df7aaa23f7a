// All sound of the game: effects by id on a pool of sources that grows when every source is busy, and one looping
// music track that changes with a fade. The player's switches and volumes live in the preferences.
//
//     if (auto* sound = SoundManager::Instance()) sound->PlaySoundFX(SoundFXID::SOUND_FX_ChestOpen);
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "foundation/core/singleton.h"
#include "foundation/sound/sound_data_asset.h"
#include "foundation/sound/sound_ids.h"

namespace marlow {

// Which defaults a new source gets.
enum class SoundType { SOUND_FX = 0, SOUND_MUSIC = 1 };
ENUM_NAMES(SoundType, SOUND_FX, SOUND_MUSIC)

class SoundManager : public Singleton<SoundManager> {
public:
    static constexpr const char* SoundVolumePrefKey = "SoundFXVolume";
    static constexpr const char* MusicVolumePrefKey = "MusicVolume";
    static constexpr const char* SoundEnablePrefKey = "SoundFXEnable";
    static constexpr const char* MusicEnablePrefKey = "MusicEnable";
    // Music switched back on comes in over this long.
    static constexpr float ResumeFadeInSeconds = 0.5f;

    // ---- set by the template that adds the manager, before it wakes
    // Null: the game's own sound data ("SoundDataAsset") is read when the manager wakes.
    std::shared_ptr<SoundDataAsset> soundResource;
    // The node that carries the effect sources; null: a child of the manager's node.
    engine::Ref<engine::Node> SoundSourceContainer;
    int SoundSourceAmount = 5;
    // Null: made on the manager's node.
    engine::Ref<engine::AudioSource> MusicFXSource;
    bool FadeInFadeOutBGM = true;
    float FadeOutTime = 0.25f; // seconds
    float FadeInTime = 0.5f;   // seconds

    // Raised for every effect asked for, heard or not.
    inline static engine::Event<SoundFXID> OnSoundFXRequested;

    // ---- effects
    // Plays once at the effect volume × volume, overlaid at the scale `volume` (so heard at about volume²).
    void PlaySoundFX(SoundFXID soundFX, float volume = 1.0f, float pitch = 1.0f);
    // A looping effect on a source of its own until StopSoundFXLoop; an empty handle when effects are off or the
    // effect has no clip.
    engine::Ref<engine::AudioSource> PlaySoundFXLoop(SoundFXID soundFX, float volume = 1.0f);
    void StopSoundFXLoop(const engine::Ref<engine::AudioSource>& source);

    // ---- music
    // Changes to the track (with a fade unless FadeInFadeOutBGM is off); the same track starts over.
    void PlayMusic(SoundMusicID soundMusic);
    void PauseMusic();
    // Brings the held track back with a short fade-in.
    void ResumeMusic();
    void StopMusic();

    // ---- switches and volumes, kept in the preferences (a switch is on only when stored as 1)
    bool IsSoundFXEnable();
    void SetIsSoundFXEnable(bool enable);
    bool IsMusicEnable();
    // Off pauses the music; on resumes the held track, or starts the main theme when none is held.
    void SetIsMusicEnable(bool enable);
    float SoundVolume() const { return soundVolume; }
    float MusicVolume() const { return musicVolume; }
    // Clamped to 0..1 and stored.
    void SetSoundVolume(float volume);
    void SetMusicVolume(float volume);

    // ---- for tests and tools
    const std::vector<engine::Ref<engine::AudioSource>>& EffectSources() const { return audioSources; }
    bool IsFading() const { return !fadeOut_.Done() || !fadeIn_.Done(); }

protected:
    void Awake() override;

private:
    static constexpr float timeStep = 0.01f; // game seconds of each fade step
    inline static const engine::GameSeconds waitTimeStep{timeStep};

    engine::AudioSource& CreateSource(engine::Node& node, SoundType type);
    engine::AudioSource& FreeEffectSource();
    void ChangeTrackWithFades(std::shared_ptr<const engine::AudioClip> clip);
    void StartFadeIn(float seconds, std::shared_ptr<const engine::AudioClip> clip);
    engine::Routine FadeOut(float seconds, std::shared_ptr<const engine::AudioClip> next);
    engine::Routine FadeIn(float seconds, std::shared_ptr<const engine::AudioClip> clip);
    bool ReadSwitch(const char* key);

    float soundVolume = 1.0f;
    float musicVolume = 1.0f;
    std::vector<engine::Ref<engine::AudioSource>> audioSources;
    engine::RoutineHandle fadeOut_;
    engine::RoutineHandle fadeIn_;
};

} // namespace marlow
