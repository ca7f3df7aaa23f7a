/*
 * Drives the settings popup in a HUD fixture and checks what its controls do to stored settings,
 * sound, language and platform services. A test opens the popup through one helper, acts on a
 * slider, the dropdown or a button, and then reads labels, preferences, log lines and the sound
 * ids a listener collected. Language, preferences and device counters are reached through static
 * access, so they outlive a single popup and tests set or reset them just before the step they
 * measure. Popups are given 0.3 of run time after opening or closing before their state is read.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/atlas.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "foundation/localization/localization_manager.h"
#include "foundation/settings/game_settings.h"
#include "foundation/settings/setting_texts.h"
#include "foundation/settings/view/popup_setting.h"
#include "foundation/sound/sound_manager.h"
#include "platform/clipboard.h"
#include "platform/device.h"
#include "platform/links.h"
#include "platform/preferences.h"
#include "platform/resource_store.h"
#include "platform/vendors/consent/consent_platform.h"
#include "support/expect_log.h"
#include "telemetry/ads/admob_manager.h"
#include "ui/hud/hud_fixture.h"
#include "ui/popups/popup_message.h"

namespace marlow {
namespace {

using engine::LogLevel;
using testsupport::Logged;

class SettingsPopup : public hudtest::HudFixture {
protected:
    // The sound manager is created here because the tests call SoundManager::Instance() without a
    // null check. Defaults are seeded last, and a test that wants another starting value sets it
    // before opening the popup.
    SettingsPopup() {
        RegisterPopupSetting();
        engine::render::PictureStore::Main().SetReader(
            [](const std::string& path) { return platform::ResourceStore::Main().ReadText(path); });
        LocalizationManager::Instance().SetLanguage("en", false);
        world.ActiveScene().CreateNode("Sound").Add<SoundManager>();
        // The callback captures this, so the token has to be kept and given back in the
        // destructor. Otherwise a later request would write into a destroyed vector.
        token_ = SoundManager::OnSoundFXRequested.Add([this](SoundFXID id) { sounds.push_back(id); });
        GameSettings::SeedDefaults();
    }
    ~SettingsPopup() override {
        SoundManager::OnSoundFXRequested.Remove(token_);
        // The localization manager is shared by the whole process. A test that ends in Russian or
        // in an unlisted language would otherwise pass it on to the next one.
        LocalizationManager::Instance().SetLanguage("en", false);
    }

    // The name given to Show comes back in the log line that the first test expects.
    PopupSetting& Open() {
        PopupSetting* popup = PopupSetting::Show("HUDMainGame_SettingButton");
        EXPECT_NE(popup, nullptr);
        Run(0.3);
        return *popup;
    }
    // Position of a code in the manager's list, which is also the dropdown's order: with en, br,
    // ru the code "ru" gives 2. An unlisted code gives the list's size, not -1.
    int LanguageIndex(std::string_view code) const {
        const auto& languages = LocalizationManager::Instance().Languages();
        return int(std::find(languages.begin(), languages.end(), code) - languages.begin());
    }
    // Counts from the last clear of the record, so tests clear it right before the action they
    // measure.
    int Count(SoundFXID id) const { return int(std::count(sounds.begin(), sounds.end(), id)); }

    std::vector<SoundFXID> sounds;
    engine::ListenerToken token_ = 0;
};

TEST_F(SettingsPopup, OpensWithTheSettingsInPlace) {
    // Stored before the popup opens, so the 40% below has to come from the setting. Music is left
    // at its seeded value and reads 100%.
    GameSettings::SetSfxVolume(0.4f);
    auto& popup = Open();
    EXPECT_TRUE(Logged(LogLevel::Info, "[Setting] ShowPopup (HUDMainGame_SettingButton): opened=True"));
    EXPECT_TRUE(popup.IsShowing());
    EXPECT_EQ(popup.textTitle->Text(), "Settings");
    EXPECT_EQ(popup.textMusic->Text(), "Music");
    EXPECT_EQ(popup.musicSlider->valueLabel->Text(), "100%");
    EXPECT_EQ(popup.sfxSlider->valueLabel->Text(), "40%");
    EXPECT_FLOAT_EQ(popup.sfxSlider->slider->Value(), 0.4f);
    EXPECT_EQ(popup.textVersion->Text(), "v" + platform::Device::AppVersion());
    EXPECT_EQ(popup.LanguageOptions(), (std::vector<std::string>{"English", "Português", "Русский"}));
    EXPECT_TRUE(popup.languageDropdown->Interactable());
    // No privacy page or support address in this build: their rows stay away. The player's id is shown, short.
    EXPECT_FALSE(popup.btnPrivacy->GetNode().ActiveInHierarchy());
    EXPECT_FALSE(popup.btnSupport->GetNode().ActiveInHierarchy());
    // A fatal check, since the copy row and the shortened id below only mean something for a
    // player who has an id.
    ASSERT_FALSE(PopupSetting::UserId().empty());
    EXPECT_TRUE(popup.btnCopyUserId->GetNode().ActiveInHierarchy());
    EXPECT_EQ(popup.textUserId->Text(), "ID: " + SettingTexts::ShortUserId(PopupSetting::UserId()));
    EXPECT_TRUE(popup.btnClose);

    // Pressing the button also proves that it is bound to closing; other tests call OnCloseClicked
    // directly.
    popup.btnClose->Press();
    Run(0.3);
    EXPECT_FALSE(popup.IsShowing());
}

// The music slider is volume and switch in one: zero turns the music off, and a value above zero
// turns it on again.
TEST_F(SettingsPopup, MusicAtZeroReadsOffAndSwitchesTheMusicOff) {
    auto& popup = Open();
    // No frame runs between the move and the checks, so label, stored volume and switch must all
    // be updated inside SetValue.
    popup.musicSlider->slider->SetValue(0);
    EXPECT_EQ(popup.musicSlider->valueLabel->Text(), "Off");
    EXPECT_EQ(GameSettings::MusicVolume(), 0.0f);
    EXPECT_FALSE(SoundManager::Instance()->IsMusicEnable());
    // 0.125 is 12.5 percent, and the half goes to the even neighbour, hence 12% and not 13%.
    popup.musicSlider->slider->SetValue(0.125f);
    EXPECT_EQ(popup.musicSlider->valueLabel->Text(), "12%");
    EXPECT_TRUE(SoundManager::Instance()->IsMusicEnable());

    popup.musicSlider->slider->SetValue(0);
    popup.OnCloseClicked();
    Run(0.3);
    // The second opening has to rebuild the label from what was stored, not from the slider's last
    // position.
    auto& again = Open();
    EXPECT_EQ(again.musicSlider->valueLabel->Text(), "Off");
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(platform::Preferences::GetInt("MusicEnable", -1), 0);
}

TEST_F(SettingsPopup, RussianChangesTheLabelsAtOnce) {
    auto& popup = Open();
    // At zero the label is a word, which has to be translated. A percentage would read the same in
    // both languages and prove nothing.
    popup.sfxSlider->slider->SetValue(0);
    // Drops what opening and the slider requested, so the count below belongs to the language
    // change.
    sounds.clear();
    popup.languageDropdown->SetValue(LanguageIndex("ru"));
    EXPECT_TRUE(Logged(LogLevel::Info, "[Setting] Language -> ru"));
    EXPECT_EQ(GameSettings::Language(), "ru");
    EXPECT_EQ(platform::Preferences::GetString("LanguageCode"), "ru");
    EXPECT_EQ(popup.textTitle->Text(), "Настройки");
    EXPECT_EQ(popup.textMusic->Text(), "Музыка");
    EXPECT_EQ(popup.sfxSlider->valueLabel->Text(), "Выкл");
    EXPECT_EQ(popup.vibration->onLabel->Text(), "Вкл");
    EXPECT_EQ(popup.languageDropdown->CaptionLabel->Text(), "Русский");
    EXPECT_EQ(Count(SoundFXID::SOUND_FX_UI_TabSwitch), 1);

    // The language that is already on only clicks.
    int changes = 0;
    const auto listener = LocalizationManager::Instance().LanguageChanged.Add([&](const std::string&) { ++changes; });
    // The handler is called directly with the current language and then with an index outside the
    // list. The first adds one click and 99 adds none, so the count goes from 1 to 2 while no
    // change is announced.
    popup.OnLanguageChanged(LanguageIndex("ru"));
    popup.OnLanguageChanged(99);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(Count(SoundFXID::SOUND_FX_UI_TabSwitch), 2);
    // The listener refers to a local counter and must go before the test returns, as the manager
    // lives on.
    LocalizationManager::Instance().LanguageChanged.Remove(listener);
}

TEST_F(SettingsPopup, MusicOffAndRussianSurviveARestart) {
    // Has to be hooked to the world before Shutdown, which is the moment the preferences are
    // written.
    GameSettings::WriteOutWhenTheAppLeaves(world);
    auto& popup = Open();
    popup.musicSlider->slider->SetValue(0);
    popup.languageDropdown->SetValue(LanguageIndex("ru"));
    world.Shutdown(); // quitting writes the preferences out

    // A second store over the same file sees only what reached the disk, not the values the live
    // preferences hold in memory.
    const platform::PreferenceStore disk(platform::Preferences::Store().File());
    EXPECT_EQ(disk.GetFloat("MusicVolume", -1), 0.0f);
    EXPECT_EQ(disk.GetInt("MusicEnable", -1), 0);
    EXPECT_EQ(disk.GetString("LanguageCode"), "ru");
    auto& loc = LocalizationManager::Instance();
    // Puts English back in memory without touching the stored code, so the Russian after Load can
    // only come from the preferences.
    loc.SetLanguage("en", false);
    loc.Load();
    EXPECT_EQ(loc.CurrentLanguage(), "ru");
}

TEST_F(SettingsPopup, TheListSelectsTheCurrentLanguageWhateverItsCase) {
    // The upper-case code must still select the entry listed as "ru".
    LocalizationManager::Instance().SetLanguage("RU", false);
    auto& popup = Open();
    EXPECT_EQ(popup.languageDropdown->Value(), LanguageIndex("ru"));
    // German is not in the list, so the reopened dropdown falls back to index 0, the first entry.
    LocalizationManager::Instance().SetLanguage("de", false);
    popup.OnCloseClicked();
    Run(0.3);
    EXPECT_EQ(Open().languageDropdown->Value(), 0);
}

// Samples are spaced out in time, while the volume itself follows every move.
TEST_F(SettingsPopup, MovingTheEffectsSliderPlaysASampleNowAndThen) {
    auto& popup = Open();
    auto& slider = *popup.sfxSlider->slider;
    sounds.clear();
    slider.SetValue(0.5f);
    Frame(0.05);
    // Only 0.05 s after the first sample, so this move stays silent, yet the volume already stands
    // at 0.9.
    slider.SetValue(0.9f);
    EXPECT_EQ(Count(SoundFXID::SOUND_FX_UI_TabSwitch), 1);
    EXPECT_FLOAT_EQ(SoundManager::Instance()->SoundVolume(), 0.9f);
    Frame(0.2);
    // By now 0.25 s have passed since the first sample, enough for a second one.
    slider.SetValue(0.7f);
    EXPECT_EQ(Count(SoundFXID::SOUND_FX_UI_TabSwitch), 2);
    Frame(0.2);
    slider.SetValue(0);
    // The listener also hears requests made while effects are off, so an unchanged count means
    // that moving to zero requested no sample at all.
    EXPECT_EQ(Count(SoundFXID::SOUND_FX_UI_TabSwitch), 2);
    EXPECT_FALSE(SoundManager::Instance()->IsSoundFXEnable());
    EXPECT_EQ(popup.sfxSlider->valueLabel->Text(), "Off");
}

TEST_F(SettingsPopup, SwitchingVibrationOnBuzzesOnce) {
    // Starts from off, because the buzz belongs to the change from off to on.
    GameSettings::SetVibrationEnabled(false);
    auto& popup = Open();
    // Reset after opening, so only the presses below are counted.
    platform::Device::ResetVibrationCount();
    sounds.clear();
    popup.vibration->onButton->Press();
    EXPECT_TRUE(GameSettings::VibrationEnabled());
    EXPECT_EQ(platform::Device::VibrationCount(), 1);
    popup.vibration->onButton->Press(); // already on: a click and nothing else
    EXPECT_EQ(platform::Device::VibrationCount(), 1);
    popup.vibration->offButton->Press();
    EXPECT_FALSE(GameSettings::VibrationEnabled());
    EXPECT_EQ(platform::Device::VibrationCount(), 1);
    // Each of the three presses clicks, whether or not it changed the setting; the buzz came with
    // just one of them.
    EXPECT_EQ(Count(SoundFXID::SOUND_FX_UI_TabSwitch), 3);
    auto* face = dynamic_cast<engine::ui::Image*>(popup.vibration->offButton->TargetGraphic.Get());
    ASSERT_NE(face, nullptr);
    // Sprites cut from one atlas can share a texture, so the UV corner is compared as well to tell
    // which picture the button shows.
    EXPECT_EQ(face->Sprite.Texture, popup.vibration->selectedSprite.Get().Texture);
    EXPECT_EQ(face->Sprite.UvMin, popup.vibration->selectedSprite.Get().UvMin);
}

TEST_F(SettingsPopup, CopyingTheIdShowsAToast) {
    auto& popup = Open();
    // Known other text first, so the final comparison fails if nothing was copied.
    platform::Clipboard::SetText("something else");
    popup.OnCopyUserIdClicked();
    auto* toast = Popups().GetHUD<PopupMessage>();
    ASSERT_NE(toast, nullptr);
    EXPECT_TRUE(toast->IsShowing());
    EXPECT_EQ(toast->messageText->Text(), "ID copied!");
    // The clipboard gets the full id, although the label shows a shortened one.
    EXPECT_EQ(platform::Clipboard::Text(), PopupSetting::UserId());
    // The toast goes away by itself; nothing here hides it.
    Run(2.5);
    EXPECT_FALSE(toast->IsShowing());
}

TEST_F(SettingsPopup, LinksWithoutAnAddressOnlyWarn) {
    auto& popup = Open();
    std::vector<std::string> opened;
    // Records each address handed over, so the empty list at the end shows that neither handler
    // tried to open a link.
    platform::Links::SetOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    popup.OnPrivacyClicked();
    popup.OnSupportClicked();
    EXPECT_TRUE(
        Logged(LogLevel::Warning, "[Setting] Privacy: no UMP form and SettingConfig.privacyPolicyUrl is empty."));
    EXPECT_TRUE(Logged(LogLevel::Warning, "[Setting] Support: SettingConfig.supportEmail is empty."));
    EXPECT_TRUE(opened.empty());
}

// The privacy row depends on the consent state as well as on the configured page. Without a page,
// a form that can be shown again is enough to bring the row up.
TEST_F(SettingsPopup, AConsentFormToRevisitShowsPrivacyAndOpensThatFormElseThePage) {
    using platform::vendors::ConsentStandIn;
    ConsentStandIn& consent = *ConsentStandIn::Main();
    consent.Script(ConsentStandIn::Behaviour::Required);
    consent.RequestConsentInfoUpdate({}, nullptr); // the player's region asks for the form
    engine::Node& ads = world.ActiveScene().CreateNode("Ads");
    ads.Add<GoogleAdsConsentManager>();
    ads.Add<AdmobManager>().Init(); // started by the loader, as in the game
    // Opened after the consent state and the ads managers are in place, since the row is expected
    // to be visible right after opening.
    auto& popup = Open();
    EXPECT_TRUE(popup.btnPrivacy->GetNode().ActiveInHierarchy());

    popup.OnPrivacyClicked();
    EXPECT_TRUE(Logged(LogLevel::Info, "[Setting] Privacy -> UMP privacy options form"));
    EXPECT_TRUE(consent.FormShowing());
    // Answers the first form before the second press, so the later FormShowing check is about that
    // press alone.
    consent.AnswerForm(true);

    // The platform forgot its state: the form cannot show, so the privacy page is tried instead.
    consent.Script(ConsentStandIn::Behaviour::Required);
    // No new consent update follows the scripting this time, which is what leaves the form
    // unavailable.
    popup.OnPrivacyClicked();
    EXPECT_FALSE(consent.FormShowing());
    EXPECT_TRUE(
        Logged(LogLevel::Warning, "[Setting] Privacy: no UMP form and SettingConfig.privacyPolicyUrl is empty."));
}

} // namespace
} // namespace marlow
