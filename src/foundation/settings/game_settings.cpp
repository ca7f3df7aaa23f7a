/*
 * Holds the settings in Preferences and goes through the SoundManager for volumes whenever one
 * exists; without one the same keys are read and written directly. SeedDefaults fills in keys that
 * are absent, so the getters later find a value. The setters raise Changed last, so a listener
 * that reads the setting back gets the new value. Vibration and the plain switches are saved at
 * once, while the volume setters leave saving to the pause and quit handlers.
 */
#include "foundation/settings/game_settings.h"

#include <algorithm>

#include "engine/scene/scene.h"
#include "foundation/localization/localization_manager.h"
#include "foundation/settings/setting_config.h"
#include "foundation/sound/sound_manager.h"
#include "platform/device.h"
#include "platform/preferences.h"

namespace marlow {
namespace {

using platform::Preferences;

// A volume with its switch, written only when the volume was never stored. True when something was written.
bool SeedVolume(const char* volumeKey, const char* switchKey, float volume) {
    // Presence decides, not the value: a stored volume of 0 is a choice of the player and stays.
    if (Preferences::HasKey(volumeKey)) return false;
    Preferences::SetFloat(volumeKey, volume);
    // A switch stored without a volume is kept. Otherwise it follows the default: 0.5 stores 1, 0
    // stores 0.
    if (!Preferences::HasKey(switchKey)) Preferences::SetInt(switchKey, volume > GameSettings::MuteThreshold ? 1 : 0);
    return true;
}

// An absent key counts as on; a stored value other than 1 counts as off.
bool StoredSwitchOn(const char* key) { return Preferences::GetInt(key, 1) == 1; }

} // namespace

void GameSettings::SeedDefaults() {
    const SettingConfig& config = SettingConfig::Load();
    bool wrote = SeedVolume(MusicVolumePrefKey, MusicPrefKey, config.DefaultMusicVolume());
    // The call stands left of ||, so it runs even when the music was just written; the other way
    // round, the effects would stay unseeded on a first start.
    wrote = SeedVolume(SfxVolumePrefKey, SfxPrefKey, config.DefaultSfxVolume()) || wrote;
    if (!Preferences::HasKey(VibrationPrefKey)) {
        Preferences::SetInt(VibrationPrefKey, config.DefaultVibration() ? 1 : 0);
        wrote = true;
    }
    if (wrote) Preferences::Save();
}

void GameSettings::WriteOutWhenTheAppLeaves(engine::World& world) {
    world.OnPause.Add([](bool paused) {
        if (paused) Preferences::Save();
    });
    world.OnQuit.Add([] { Preferences::Save(); });
}

float GameSettings::MusicVolume() {
    if (auto* sound = SoundManager::Instance()) return sound->IsMusicEnable() ? sound->MusicVolume() : 0.0f;
    return StoredSwitchOn(MusicPrefKey) ? Preferences::GetFloat(MusicVolumePrefKey, 1.0f) : 0.0f;
}

void GameSettings::SetMusicVolume(float volume) {
    // The switch is derived from the clamped value: -0.2 becomes 0 and off, 1.4 becomes 1 and on.
    volume = std::clamp(volume, 0.0f, 1.0f);
    const bool on = volume > MuteThreshold;
    if (auto* sound = SoundManager::Instance()) {
        sound->SetMusicVolume(volume);
        // Moving from 0.6 to 0.4 with the music on leaves the switch alone; crossing the threshold
        // flips it.
        if (on != sound->IsMusicEnable()) sound->SetIsMusicEnable(on);
    } else {
        Preferences::SetFloat(MusicVolumePrefKey, volume);
        Preferences::SetInt(MusicPrefKey, on ? 1 : 0);
    }
    Changed.Raise("music");
}

float GameSettings::SfxVolume() {
    if (auto* sound = SoundManager::Instance()) return sound->IsSoundFXEnable() ? sound->SoundVolume() : 0.0f;
    return StoredSwitchOn(SfxPrefKey) ? Preferences::GetFloat(SfxVolumePrefKey, 1.0f) : 0.0f;
}

void GameSettings::SetSfxVolume(float volume) {
    volume = std::clamp(volume, 0.0f, 1.0f);
    const bool on = volume > MuteThreshold;
    if (auto* sound = SoundManager::Instance()) {
        sound->SetSoundVolume(volume);
        sound->SetIsSoundFXEnable(on);
    } else {
        Preferences::SetFloat(SfxVolumePrefKey, volume);
        Preferences::SetInt(SfxPrefKey, on ? 1 : 0);
    }
    Changed.Raise("sfx");
}

bool GameSettings::VibrationEnabled() { return StoredSwitchOn(VibrationPrefKey); }

void GameSettings::SetVibrationEnabled(bool enabled) {
    Preferences::SetInt(VibrationPrefKey, enabled ? 1 : 0);
    Preferences::Save();
    Changed.Raise("vibration");
}

std::string GameSettings::Language() { return LocalizationManager::Instance().CurrentLanguage(); }

void GameSettings::SetLanguage(std::string_view code) {
    LocalizationManager::Instance().SetLanguage(code, true);
    Changed.Raise("language");
}

void GameSettings::Vibrate() {
    if (VibrationEnabled()) platform::Device::Vibrate();
}

bool GameSettings::GetBool(std::string_view key) { return Preferences::GetInt(key, 1) == 1; }

// Unlike the named settings, this raises no Changed event.
void GameSettings::SetBool(std::string_view key, bool value) {
    Preferences::SetInt(key, value ? 1 : 0);
    Preferences::Save();
}

} // namespace marlow
