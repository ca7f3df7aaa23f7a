// The defaults of the player's settings and what the settings popup offers (the data asset "SettingConfig").
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/record.h"
#include "foundation/sound/sound_ids.h"

namespace marlow {

struct LanguageName {
    std::string code;
    std::string displayName;
    RECORD(code, displayName)
};

class SettingConfig {
public:
    static constexpr const char* ResourcePath = "SettingConfig";

    float defaultMusicVolume = 1.0f;
    float defaultSfxVolume = 1.0f;
    bool defaultVibration = true;
    SoundFXID clickSound = SoundFXID::SOUND_FX_UI_TabSwitch;
    SoundFXID sfxPreviewSound = SoundFXID::SOUND_FX_UI_TabSwitch;
    float sfxPreviewInterval = 0.15f; // seconds between samples while the effect slider moves
    std::vector<LanguageName> languageNames = {{"en", "English"}, {"br", "Português"}, {"ru", "Русский"}};
    bool showPrivacy = true;
    std::string privacyPolicyUrl;
    std::string supportEmail;
    // The web-mail compose page that takes a support mail on a desktop ("https://mail.example/?"); empty: a mailto
    // link.
    std::string supportWebMailUrl;
    bool showUserId = true;
    RECORD(defaultMusicVolume, defaultSfxVolume, defaultVibration, clickSound, sfxPreviewSound, sfxPreviewInterval,
           languageNames, showPrivacy, privacyPolicyUrl, supportEmail, supportWebMailUrl, showUserId)

    // The shipped asset, read on first use and kept; the built-in defaults (with a warning) when it is missing.
    static const SettingConfig& Load();
    // Tests and tools read the asset again on the next Load.
    static void ForgetLoaded();

    float DefaultMusicVolume() const { return defaultMusicVolume; }
    float DefaultSfxVolume() const { return defaultSfxVolume; }
    bool DefaultVibration() const { return defaultVibration; }
    SoundFXID ClickSound() const { return clickSound; }
    SoundFXID SfxPreviewSound() const { return sfxPreviewSound; }
    float SfxPreviewInterval() const { return sfxPreviewInterval; }
    bool ShowPrivacy() const { return showPrivacy; }
    bool ShowUserId() const { return showUserId; }
    // Trimmed; empty when unset.
    std::string PrivacyPolicyUrl() const;
    std::string SupportEmail() const;
    std::string SupportWebMailUrl() const;

    // The display name listed for the code (any case), else the code in capitals ("" for "").
    std::string GetLanguageName(std::string_view code) const;
};

} // namespace marlow
