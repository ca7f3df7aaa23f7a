// The player's settings (music and effect volumes with their switches, vibration, language), kept in the
// preferences so that they outlive a reset of the profile. Keeps the sound manager and the localization in step and
// announces each change.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/event.h"

namespace engine {
class World;
}

namespace marlow {

class GameSettings {
public:
    static constexpr const char* MusicPrefKey = "MusicEnable";
    static constexpr const char* SfxPrefKey = "SoundFXEnable";
    static constexpr const char* MusicVolumePrefKey = "MusicVolume";
    static constexpr const char* SfxVolumePrefKey = "SoundFXVolume";
    static constexpr const char* VibrationPrefKey = "VibrationEnable";
    // A volume at or below this counts as off.
    static constexpr float MuteThreshold = 0.001f;

    // Writes the defaults of SettingConfig for whatever is not stored yet; runs once as the app starts.
    static void SeedDefaults();
    // Volumes are stored in memory as they change (a slider moves through many); as a phone does with its settings,
    // they are written out when the app goes to the background or quits.
    static void WriteOutWhenTheAppLeaves(engine::World& world);

    // 0 while the sound is switched off.
    static float MusicVolume();
    // Clamped to 0..1; a volume above MuteThreshold switches the music on, one at or below it off.
    static void SetMusicVolume(float volume);
    static float SfxVolume();
    static void SetSfxVolume(float volume);
    static bool VibrationEnabled();
    static void SetVibrationEnabled(bool enabled);
    // The language on screen; setting it stores the choice.
    static std::string Language();
    static void SetLanguage(std::string_view code);

    // One buzz of the device, when vibration is on.
    static void Vibrate();

    // A stored switch (absent counts as on), and storing one at once.
    static bool GetBool(std::string_view key);
    static void SetBool(std::string_view key, bool value);

    // What changed: "music", "sfx", "vibration" or "language".
    inline static engine::Event<std::string> Changed;
};

} // namespace marlow
