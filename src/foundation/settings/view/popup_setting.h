// The settings popup: music and effect volumes, vibration, the language, the privacy options and support mail,
// and the app version with the player's id and a button that copies it.
#pragma once

#include <glm/glm.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/atlas.h"
#include "engine/render/spare_region.h"
#include "engine/scene/component.h"
#include "ui/hud/base_hud.h"

namespace engine::ui {
class Button;
class Dropdown;
class Label;
class RectTransform;
class Slider;
} // namespace engine::ui

namespace marlow {

// A volume slider with the label that reads its value ("40%", or "Off" at 0).
class VolumeSliderView : public engine::Component {
public:
    engine::Ref<engine::ui::Slider> slider;
    engine::Ref<engine::ui::Label> valueLabel;

    void RefreshLabel();
};

// Two buttons, off and on; the one that matches the setting shows the selected picture.
class OnOffSwitchView : public engine::Component {
public:
    engine::Ref<engine::ui::Button> offButton;
    engine::Ref<engine::ui::Button> onButton;
    engine::render::SpareRegion selectedSprite;
    engine::render::SpareRegion normalSprite;
    engine::Ref<engine::ui::Label> offLabel;
    engine::Ref<engine::ui::Label> onLabel;

    void Show(bool isOn);
};

class PopupSetting : public BaseHUD {
public:
    static constexpr const char* HudName = "PopupSetting";

    // ---- set by the template
    engine::Ref<engine::ui::Button> btnClose;
    engine::Ref<engine::ui::RectTransform> panel;
    glm::vec2 maxScreenFill{0.92f, 0.9f};
    engine::Ref<VolumeSliderView> musicSlider;
    engine::Ref<VolumeSliderView> sfxSlider;
    engine::Ref<OnOffSwitchView> vibration;
    engine::Ref<engine::ui::Dropdown> languageDropdown;
    engine::Ref<engine::ui::Button> btnPrivacy;
    engine::Ref<engine::ui::Button> btnSupport;
    engine::Ref<engine::ui::Label> textVersion;
    engine::Ref<engine::ui::Label> textUserId;
    engine::Ref<engine::ui::Button> btnCopyUserId;
    engine::Ref<engine::ui::Label> textTitle;
    engine::Ref<engine::ui::Label> textMusic;
    engine::Ref<engine::ui::Label> textSfx;
    engine::Ref<engine::ui::Label> textVibration;
    engine::Ref<engine::ui::Label> textLanguageLabel;
    engine::Ref<engine::ui::Label> textPrivacy;
    engine::Ref<engine::ui::Label> textSupport;
    // The panel is only as tall as what it shows: the privacy and support row and the id row come and go.
    engine::Ref<engine::Node> linksRow;
    engine::Ref<engine::Node> idRow;
    float panelBaseHeight = 0; // units, with neither row
    float linksRowHeight = 0;
    float idRowHeight = 0;

    // Opens the popup through the popup manager; `source` names the caller in the log. Null without one.
    static PopupSetting* Show(std::string_view source);

    void Show(bool showInstantly, ShowCompleteCallback showComplete = {}) override;

    // ---- what the controls do
    void OnCloseClicked();
    void OnMusicChanged(float value);
    void OnSfxChanged(float value);
    void OnVibrationChanged(bool isOn);
    void OnLanguageChanged(int position);
    void OnPrivacyClicked();
    void OnSupportClicked();
    void OnCopyUserIdClicked();

    // The player's id as the support mail and the copy button give it; empty until it is known.
    static std::string UserId();
    const std::vector<std::string>& LanguageOptions() const { return _languageOptions; }

private:
    void SizePanel();
    void FitPanel();
    void AttachHandlers();
    void RefreshAll();
    void RefreshTexts();
    void RefreshLanguageDropdown();
    void PlayClick();

    bool _bound = false;
    double _nextSfxPreviewTime = 0; // real seconds
    std::vector<std::string> _languageOptions;
};

void RegisterPopupSetting();

} // namespace marlow
