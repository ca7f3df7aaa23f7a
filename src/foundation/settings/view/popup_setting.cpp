/*
 * Runs the settings popup: each Show sizes the panel to the rows in use, scales it to the screen,
 * binds the controls once and fills them from GameSettings. From then on a control's change goes
 * through its handler into GameSettings, which stores and announces it. Refreshes set sliders and
 * dropdown without notifying, so values flow back to the screen without being stored again. A
 * control that is absent is skipped.
 */
#include "foundation/settings/view/popup_setting.h"

#include <algorithm>

#include "engine/core/clock.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "foundation/localization/localization_manager.h"
#include "foundation/settings/game_settings.h"
#include "foundation/settings/setting_config.h"
#include "foundation/settings/setting_texts.h"
#include "platform/clipboard.h"
#include "platform/device.h"
#include "platform/links.h"
#include "telemetry/ads/admob_manager.h"
#include "telemetry/analytics/firebase_manager.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/kit/widgets.h"
#include "ui/popups/popup_message.h"
#include "ui/widgets/mw_module_bridge.h"

namespace marlow {
namespace {

// The game runs on a desktop here: a support mail opens the configured web-mail page (or a mailto link).
constexpr bool MobilePlatform = false;

// Whether the ad network's consent platform asks for its privacy options form.
bool ConsentFormRequired() {
    // Without an ads manager the answer is no, so a yes also means that Instance() gave an object.
    const AdmobManager* ads = AdmobManager::Instance();
    return ads && ads->IsShowButtonPrivacyRequirement();
}

// The privacy page in the system's browser, when the deployment names one.
void OpenPrivacyPage() {
    const std::string address = SettingConfig::Load().PrivacyPolicyUrl();
    if (address.empty()) {
        engine::Log::Warning("[Setting] Privacy: no UMP form and SettingConfig.privacyPolicyUrl is empty.");
        return;
    }
    engine::Log::Info("[Setting] Privacy -> {}", address);
    platform::Links::Open(address);
}

void SetShown(const engine::Ref<engine::ui::Button>& button, bool shown) {
    if (button) button->GetNode().SetActive(shown);
}

void SetText(const engine::Ref<engine::ui::Label>& label, const char* key) {
    if (label) label->SetText(Loc::Get(key));
}

// Equal under the ordering of language codes: neither sorts before the other.
bool SameCode(std::string_view a, std::string_view b) {
    const LanguageCodeLess less;
    return !less(a, b) && !less(b, a);
}

} // namespace

// ---- views

void VolumeSliderView::RefreshLabel() {
    // The text comes from the slider, not from the settings, so the slider must have its value
    // first.
    if (valueLabel && slider) valueLabel->SetText(SettingTexts::SliderLabel(slider->Value()));
}

void OnOffSwitchView::Show(bool isOn) {
    auto face = [](const engine::Ref<engine::ui::Button>& button) -> engine::ui::Image* {
        // A button whose target graphic is not an Image yields null, and its sprite is then left
        // alone.
        return button ? dynamic_cast<engine::ui::Image*>(button->TargetGraphic.Get()) : nullptr;
    };
    // Exactly one side gets the selected sprite: for true the "on" button, for false the "off"
    // button.
    if (auto* on = face(onButton)) on->Sprite = isOn ? selectedSprite : normalSprite;
    if (auto* off = face(offButton)) off->Sprite = isOn ? normalSprite : selectedSprite;
    if (onLabel) onLabel->SetText(Loc::Get("setting_on"));
    if (offLabel) offLabel->SetText(Loc::Get("setting_off"));
}

// ---- the popup

PopupSetting* PopupSetting::Show(std::string_view source) {
    auto* manager = PopupManagerHUD::Instance();
    // Null without a manager or when the manager opens nothing, so callers must check the result;
    // the log line is written either way.
    auto* popup = manager ? manager->ShowHUD<PopupSetting>() : nullptr;
    engine::Log::Info(engine::Format("[Setting] ShowPopup ({0}): opened={1}", source, popup != nullptr));
    return popup;
}

void PopupSetting::Show(bool showInstantly, ShowCompleteCallback showComplete) {
    BaseHUD::Show(showInstantly, std::move(showComplete));
    // The order matters: the fit measures the height that SizePanel sets, and the sliders get
    // their 0..1 range in AttachHandlers before RefreshAll gives them values.
    SizePanel();
    FitPanel();
    AttachHandlers();
    RefreshAll();
}

std::string PopupSetting::UserId() { return FirebaseManager::UserID(); }

void PopupSetting::SizePanel() {
    // Without a base height the panel keeps its size, and the rows keep their visibility too.
    if (!panel || panelBaseHeight <= 0) return;
    const SettingConfig& config = SettingConfig::Load();
    // Privacy needs the config switch and also something to open, either the consent form or a
    // page address.
    const bool privacy = config.ShowPrivacy() && (ConsentFormRequired() || !config.PrivacyPolicyUrl().empty());
    const bool support = !config.SupportEmail().empty();
    const bool id = config.ShowUserId();
    if (linksRow) linksRow->SetActive(privacy || support);
    if (idRow) idRow->SetActive(id);
    // Each row adds its height only when shown. With a base of 600, links of 80 and an id row of
    // 50, all rows give 730 and the id row alone 650.
    const float height = panelBaseHeight + (privacy || support ? linksRowHeight : 0.0f) + (id ? idRowHeight : 0.0f);
    panel->SetSizeDelta({panel->SizeDelta().x, height});
}

void PopupSetting::FitPanel() {
    if (!panel) return;
    // The canvas lays out once a frame; on the first show it has not yet, so it is asked to now.
    if (auto* canvas = engine::ui::Canvas::Of(panel->GetNode())) canvas->Refresh();
    engine::Node* parent = panel->GetNode().Parent();
    auto* parentRect = parent ? parent->Get<engine::ui::RectTransform>() : nullptr;
    if (!parentRect) return;
    // The scale is set outright, not multiplied onto the old one; when FitScale gives none, the
    // present scale stays.
    if (const std::optional<float> scale = SettingTexts::FitScale(parentRect->Size(), panel->Size(), maxScreenFill))
        panel->GetNode().SetLocalScale({*scale, *scale, 1});
}

void PopupSetting::AttachHandlers() {
    // Handlers are bound on the first Show only, so a control assigned after that gets none.
    if (_bound) return;
    _bound = true;
    auto rebind = [this](const engine::Ref<engine::ui::Button>& button, void (PopupSetting::*handler)()) {
        if (!button) return;
        // Removing first keeps a handler that is already on the button from running twice per
        // click.
        button->OnClick.Remove(*this, handler);
        button->OnClick.Add(*this, handler);
    };
    rebind(btnClose, &PopupSetting::OnCloseClicked);
    auto bindSlider = [this](const engine::Ref<VolumeSliderView>& view, void (PopupSetting::*handler)(float)) {
        if (!view || !view->slider) return;
        auto& slider = *view->slider;
        slider.SetRange(0, 1);
        // With whole numbers a range of 0 to 1 would leave only silent and full.
        slider.SetWholeNumbers(false);
        // Clears every listener of the slider, not just the popup's: the lambda added below has no
        // name by which it could be removed alone.
        slider.OnValueChanged.RemoveAllListeners();
        engine::Ref<VolumeSliderView> target = view;
        slider.OnValueChanged.Add(*this, [this, handler, target](float value) {
            (this->*handler)(value);
            if (target) target->RefreshLabel();
        });
    };
    bindSlider(musicSlider, &PopupSetting::OnMusicChanged);
    bindSlider(sfxSlider, &PopupSetting::OnSfxChanged);
    if (vibration) {
        for (const auto& [button, isOn] :
             {std::pair{vibration->offButton, false}, std::pair{vibration->onButton, true}}) {
            if (!button) continue;
            button->OnClick.RemoveAllListeners();
            // isOn is copied into each lambda, because the loop's binding ends with its step.
            button->OnClick.Add(*this, [this, isOn = isOn] { OnVibrationChanged(isOn); });
            kit::TakesOwnSound(*button);
        }
    }
    if (languageDropdown) {
        // A member function can be removed by name, so other listeners of the dropdown stay.
        languageDropdown->OnValueChanged.Remove(*this, &PopupSetting::OnLanguageChanged);
        languageDropdown->OnValueChanged.Add(*this, &PopupSetting::OnLanguageChanged);
    }
    rebind(btnPrivacy, &PopupSetting::OnPrivacyClicked);
    rebind(btnSupport, &PopupSetting::OnSupportClicked);
    rebind(btnCopyUserId, &PopupSetting::OnCopyUserIdClicked);
    // The popup's controls sound the popup's own click, played by their handlers.
    for (const auto* own : {&btnPrivacy, &btnSupport, &btnCopyUserId})
        if (*own) kit::TakesOwnSound(**own);
}

void PopupSetting::RefreshAll() {
    const SettingConfig& config = SettingConfig::Load();
    // These conditions must match those in SizePanel, or the panel would reserve a row for hidden
    // buttons or show buttons without room.
    SetShown(btnPrivacy, config.ShowPrivacy() && (ConsentFormRequired() || !config.PrivacyPolicyUrl().empty()));
    SetShown(btnSupport, !config.SupportEmail().empty());
    if (textVersion) textVersion->SetText("v" + platform::Device::AppVersion());
    const bool showId = config.ShowUserId();
    if (textUserId) {
        textUserId->GetNode().SetActive(showId);
        // Only the label is shortened; the copy button takes the whole id.
        textUserId->SetText("ID: " + SettingTexts::ShortUserId(UserId()));
    }
    SetShown(btnCopyUserId, showId);
    RefreshTexts();
}

void PopupSetting::RefreshTexts() {
    SetText(textTitle, "setting_title");
    SetText(textMusic, "setting_music");
    SetText(textSfx, "setting_sfx");
    SetText(textVibration, "setting_vibration");
    SetText(textLanguageLabel, "setting_language");
    SetText(textPrivacy, "setting_privacy");
    SetText(textSupport, "setting_support");
    for (const auto& [view, value] :
         {std::pair{musicSlider, GameSettings::MusicVolume()}, std::pair{sfxSlider, GameSettings::SfxVolume()}}) {
        if (!view || !view->slider) continue;
        // Notifying would store the value shown. With the music switched off that is 0, which
        // would overwrite the volume kept behind the switch. The silent set skips the listener, so
        // the label is refreshed by hand.
        view->slider->SetValueWithoutNotify(value);
        view->RefreshLabel();
    }
    if (vibration) vibration->Show(GameSettings::VibrationEnabled());
    RefreshLanguageDropdown();
}

void PopupSetting::RefreshLanguageDropdown() {
    if (!languageDropdown) return;
    const auto& languages = LocalizationManager::Instance().Languages();
    const SettingConfig& config = SettingConfig::Load();
    _languageOptions.clear();
    // Stays -1 when the current language is not in the list; the dropdown then shows row 0.
    int selected = -1;
    for (size_t i = 0; i < languages.size(); ++i) {
        // One option per language in the same order, since OnLanguageChanged uses the row as an
        // index into Languages().
        _languageOptions.push_back(config.GetLanguageName(languages[i]));
        if (SameCode(languages[i], GameSettings::Language())) selected = static_cast<int>(i);
    }
    // Options go in before the value, so the selected row refers to the new list.
    languageDropdown->SetOptions(_languageOptions);
    languageDropdown->SetInteractable(languages.size() > 1);
    languageDropdown->SetValueWithoutNotify(std::max(selected, 0));
}

void PopupSetting::PlayClick() { MWModuleBridge::PlaySoundFXIfRegistered(SettingConfig::Load().ClickSound()); }

void PopupSetting::OnCloseClicked() { OnButtonBack(); }

void PopupSetting::OnMusicChanged(float value) { GameSettings::SetMusicVolume(value); }

void PopupSetting::OnSfxChanged(float value) {
    // Stored before the sample plays, so the sample is heard at the new volume.
    GameSettings::SetSfxVolume(value);
    const SettingConfig& config = SettingConfig::Load();
    const double now = engine::Clock::Main().RealTime();
    // A sample at the new volume while the slider moves, at most once an interval.
    if (value > 0 && now >= _nextSfxPreviewTime) {
        // With an interval of 0.15, a sample at 10.00 keeps a change at 10.10 silent, and one at
        // 10.20 sounds again. A move to 0 plays nothing and leaves the time as it was.
        _nextSfxPreviewTime = now + config.SfxPreviewInterval();
        MWModuleBridge::PlaySoundFXIfRegistered(config.SfxPreviewSound());
    }
}

void PopupSetting::OnVibrationChanged(bool isOn) {
    PlayClick();
    // Pressing the side already chosen clicks but stores and announces nothing.
    if (isOn == GameSettings::VibrationEnabled()) return;
    GameSettings::SetVibrationEnabled(isOn);
    if (vibration) vibration->Show(isOn);
    // Must follow the store: Vibrate asks the setting itself, so switching off stays still.
    GameSettings::Vibrate(); // switching on buzzes once
}

void PopupSetting::OnLanguageChanged(int position) {
    const auto& languages = LocalizationManager::Instance().Languages();
    // A row outside the list is dropped before the click sounds.
    if (position < 0 || static_cast<size_t>(position) >= languages.size()) return;
    PlayClick();
    // A copy, so the code stays valid for the log line whatever SetLanguage does to the list.
    const std::string code = languages[static_cast<size_t>(position)];
    if (SameCode(code, GameSettings::Language())) return;
    GameSettings::SetLanguage(code);
    engine::Log::Info("[Setting] Language -> {}", code);
    // Rewrites the titles, volume labels, on/off labels and dropdown in the new language; the
    // version and user id do not depend on it.
    RefreshTexts();
}

void PopupSetting::OnPrivacyClicked() {
    PlayClick();
    if (ConsentFormRequired()) {
        // Instance() can be used unchecked below, as ConsentFormRequired is true only when it
        // exists.
        engine::Log::Info("[Setting] Privacy -> UMP privacy options form");
        // A form that cannot show falls back to the page; the popup may be gone by then.
        AdmobManager::Instance()->OpenPrivacy([](const std::string&) { OpenPrivacyPage(); });
        return;
    }
    OpenPrivacyPage();
}

void PopupSetting::OnSupportClicked() {
    PlayClick();
    const SettingConfig& config = SettingConfig::Load();
    const std::string address = config.SupportEmail();
    // The address comes trimmed, so one of blanks alone counts as empty too.
    if (address.empty()) {
        engine::Log::Warning("[Setting] Support: SettingConfig.supportEmail is empty.");
        return;
    }
    // With MobilePlatform false, the config decides: a web-mail address opens that page, an empty
    // one gives a mailto link.
    const std::string link = SettingTexts::SupportLink(address, config.SupportWebMailUrl(), MobilePlatform,
                                                       {.ProductName = platform::Device::ProductName(),
                                                        .AppVersion = platform::Device::AppVersion(),
                                                        .UserId = UserId(),
                                                        .DeviceModel = platform::Device::Model(),
                                                        .OperatingSystem = platform::Device::OperatingSystem()});
    engine::Log::Info("[Setting] Support -> {}", link);
    platform::Links::Open(link);
}

void PopupSetting::OnCopyUserIdClicked() {
    PlayClick();
    // The full id is copied, not the shortened form on the label.
    platform::Clipboard::SetText(UserId());
    PopupMessage::Show(Loc::Get("setting_copied"));
}

} // namespace marlow
