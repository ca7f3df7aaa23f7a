/*
 * Checks how game settings are seeded, limited, announced and written out. Tests change them
 * through GameSettings and look at the result through its getters, through the Preferences held in
 * memory and through a new store read from disk. The last two differ on purpose: volumes wait in
 * memory until the app pauses or shuts down, while vibration, language and custom switches reach
 * the disk at once. The loaded configuration and the change listeners are shared by the whole
 * process, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/scene/scene.h"
#include "foundation/localization/localization_manager.h"
#include "foundation/settings/game_settings.h"
#include "foundation/settings/setting_config.h"
#include "foundation/sound/sound_manager.h"
#include "platform/device.h"
#include "platform/preferences.h"
#include "support/expect_log.h"
#include "support/temp_resources.h"

namespace marlow {
namespace {

using platform::Preferences;

class Settings : public testing::Test {
protected:
    // SettingConfig keeps what it loaded first, so a test with its own resources would otherwise
    // see an earlier test's configuration.
    void SetUp() override { SettingConfig::ForgetLoaded(); }
    void TearDown() override {
        SettingConfig::ForgetLoaded();
        // The listener from ListenToChanges holds this fixture and its token is not kept; left in
        // place, it would later write into a destroyed object.
        GameSettings::Changed.Clear();
    }
    // What the preference file on disk holds (what a restart would read).
    static platform::PreferenceStore OnDisk() { return platform::PreferenceStore(Preferences::Store().File()); }

    std::vector<std::string> ListenToChanges() {
        GameSettings::Changed.Add([this](const std::string& what) { changes_.push_back(what); });
        return {};
    }

    std::vector<std::string> changes_;
};

TEST_F(Settings, FirstStartSeedsTheDefaultsOnce) {
    GameSettings::SeedDefaults();
    const auto disk = OnDisk();
    // The fallback of -1 is never a seeded value, so a missing key cannot pass for a default.
    EXPECT_EQ(disk.GetFloat("MusicVolume", -1), 1.0f);
    EXPECT_EQ(disk.GetInt("MusicEnable", -1), 1);
    EXPECT_EQ(disk.GetFloat("SoundFXVolume", -1), 1.0f);
    EXPECT_EQ(disk.GetInt("SoundFXEnable", -1), 1);
    EXPECT_EQ(disk.GetInt("VibrationEnable", -1), 1);

    // A second start finds everything and writes nothing, not even a switch that went missing.
    Preferences::DeleteKey("MusicEnable");
    Preferences::Save();
    // With the file gone, a write by the second seeding would bring it back, and that is what the
    // next check looks for.
    std::filesystem::remove(Preferences::Store().File());
    GameSettings::SeedDefaults();
    EXPECT_FALSE(std::filesystem::exists(Preferences::Store().File()));
    EXPECT_FALSE(Preferences::HasKey("MusicEnable"));
    EXPECT_EQ(GameSettings::MusicVolume(), 1.0f); // an absent switch reads as on
}

TEST_F(Settings, SeedsFromTheConfiguredDefaults) {
    testsupport::TempResources resources;
    resources.Write("SettingConfig.json", R"({"defaultMusicVolume": 0, "defaultSfxVolume": 0.5,
                                             "defaultVibration": false})");
    GameSettings::SeedDefaults();
    // A default music volume of 0 also seeds the switch as off.
    EXPECT_EQ(Preferences::GetInt("MusicEnable", -1), 0);
    EXPECT_EQ(GameSettings::MusicVolume(), 0.0f);
    EXPECT_EQ(GameSettings::SfxVolume(), 0.5f);
    EXPECT_FALSE(GameSettings::VibrationEnabled());
}

TEST_F(Settings, AMissingConfigGivesTheBuiltInDefaults) {
    // Nothing is written into these resources, so the configuration is missing.
    testsupport::TempResources resources;
    const auto& config = SettingConfig::Load();
    EXPECT_TRUE(
        testsupport::Logged(engine::LogLevel::Warning, "[Setting] Resources/SettingConfig missing, using defaults."));
    // The same address twice means the built-in defaults are kept as well, not built anew on each
    // call.
    EXPECT_EQ(&config, &SettingConfig::Load()); // kept
    EXPECT_EQ(config.ClickSound(), SoundFXID::SOUND_FX_UI_TabSwitch);
    EXPECT_FLOAT_EQ(config.SfxPreviewInterval(), 0.15f);
    // Codes match in either case. One without a known name comes back in capitals, as de does
    // below, and an empty one stays empty.
    EXPECT_EQ(config.GetLanguageName("RU"), "Русский");
    EXPECT_EQ(config.GetLanguageName("br"), "Português");
    EXPECT_EQ(config.GetLanguageName("de"), "DE");
    EXPECT_EQ(config.GetLanguageName(""), "");
    EXPECT_EQ(config.SupportEmail(), "");
}

TEST_F(Settings, VolumesWithoutASoundManager) {
    ListenToChanges();
    // So small a volume counts as silence: the exact number is stored, but the switch goes off and
    // the getter gives 0.
    GameSettings::SetMusicVolume(0.0005f);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("MusicVolume"), 0.0005f);
    EXPECT_EQ(Preferences::GetInt("MusicEnable", -1), 0);
    EXPECT_EQ(GameSettings::MusicVolume(), 0.0f);

    // Values above the range are cut to 1.
    GameSettings::SetSfxVolume(1.4f);
    EXPECT_EQ(GameSettings::SfxVolume(), 1.0f);
    EXPECT_EQ(changes_, (std::vector<std::string>{"music", "sfx"}));
}

TEST_F(Settings, VolumesThroughTheSoundManager) {
    engine::World world;
    testsupport::TempResources resources; // no sound data: the manager plays nothing
    resources.Write("SoundDataAsset.json", R"({"SoundFXItems": [], "SoundMusicItems": []})");
    auto& sound = world.ActiveScene().CreateNode("Sound").Add<SoundManager>();
    ListenToChanges();

    // The home screen's sound button switched effects off; a volume from the settings switches them on again.
    sound.SetIsSoundFXEnable(false);
    // While effects are off, the volume reads as 0 whatever level is stored.
    EXPECT_EQ(GameSettings::SfxVolume(), 0.0f);
    GameSettings::SetSfxVolume(0.3f);
    EXPECT_TRUE(sound.IsSoundFXEnable());
    EXPECT_FLOAT_EQ(sound.SoundVolume(), 0.3f);
    EXPECT_FLOAT_EQ(GameSettings::SfxVolume(), 0.3f);

    GameSettings::SetMusicVolume(0);
    EXPECT_FALSE(sound.IsMusicEnable());
    EXPECT_EQ(GameSettings::MusicVolume(), 0.0f);
    GameSettings::SetMusicVolume(0.6f);
    EXPECT_TRUE(sound.IsMusicEnable());
    EXPECT_FLOAT_EQ(GameSettings::MusicVolume(), 0.6f);
    // Three calls through GameSettings give three entries; switching effects off directly on the
    // manager announced nothing.
    EXPECT_EQ(changes_, (std::vector<std::string>{"sfx", "music", "music"}));
    // Turning music on looks for a track, and the empty sound data has none, so this error is
    // expected.
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "[Sound] The music BGM_MainPlay is not found"));
}

TEST_F(Settings, VolumesSurviveTheAppLeaving) {
    engine::World world;
    // Must come before the pause: this hook is what writes the volumes out.
    GameSettings::WriteOutWhenTheAppLeaves(world);
    GameSettings::SetMusicVolume(0.25f);
    EXPECT_FALSE(OnDisk().HasKey("MusicVolume")); // not yet written
    world.SetPaused(true);
    EXPECT_FLOAT_EQ(OnDisk().GetFloat("MusicVolume"), 0.25f);
    // Resumes first, so that the next write is owed to the shutdown and not to the earlier pause.
    world.SetPaused(false);
    GameSettings::SetSfxVolume(0);
    world.Shutdown();
    EXPECT_EQ(OnDisk().GetInt("SoundFXEnable", -1), 0);
}

TEST_F(Settings, VibrationIsStoredAtOnceAndBuzzesOnlyWhenOn) {
    ListenToChanges();
    // The count belongs to the device and not to this test, so it has to start from zero.
    platform::Device::ResetVibrationCount();
    GameSettings::Vibrate();
    EXPECT_EQ(platform::Device::VibrationCount(), 1);
    GameSettings::SetVibrationEnabled(false);
    EXPECT_EQ(OnDisk().GetInt("VibrationEnable", -1), 0);
    GameSettings::Vibrate();
    EXPECT_EQ(platform::Device::VibrationCount(), 1);
    // A stored 7 reads as off, so being nonzero is not enough to count as on.
    Preferences::SetInt("VibrationEnable", 7);
    EXPECT_FALSE(GameSettings::VibrationEnabled());
    // Neither buzzing nor the direct write to Preferences is announced, which leaves the one entry
    // from SetVibrationEnabled.
    EXPECT_EQ(changes_, std::vector<std::string>{"vibration"});

    GameSettings::SetBool("Custom", false);
    EXPECT_FALSE(GameSettings::GetBool("Custom"));
    // A switch that was never stored reads as on.
    EXPECT_TRUE(GameSettings::GetBool("Absent"));
    EXPECT_EQ(OnDisk().GetInt("Custom", -1), 0);
}

TEST_F(Settings, LanguageChangesAreAnnouncedEvenWhenNothingChanged) {
    auto& loc = LocalizationManager::Instance();
    // Starts from a known language, so that the move to ru is a real change.
    loc.SetLanguage("en", false);
    int languageEvents = 0;
    const auto token = loc.LanguageChanged.Add([&](const std::string&) { ++languageEvents; });
    ListenToChanges();

    GameSettings::SetLanguage("ru");
    EXPECT_EQ(GameSettings::Language(), "ru");
    EXPECT_EQ(OnDisk().GetString("LanguageCode"), "ru");
    GameSettings::SetLanguage("ru");
    GameSettings::SetLanguage(" ");
    // The localization manager reports the one real change, while the settings event comes for all
    // three calls, including the repeat and the blank code.
    EXPECT_EQ(languageEvents, 1);
    EXPECT_EQ(changes_, (std::vector<std::string>{"language", "language", "language"}));
    // The manager outlives this test and the listener refers to a local counter, so it must go
    // before the language is put back for later tests.
    loc.LanguageChanged.Remove(token);
    loc.SetLanguage("en", false);
}

} // namespace
} // namespace marlow
