// The buy-energy popup: refill energy with gems or by watching a rewarded ad, each limited per UTC day. Opened by
// the home screen's energy icon, or before a run when the player is short of energy.
//
//     if (PopupBuyEnergy::TryShowWhenInsufficientEnergy(cost, "home_play")) return;
#pragma once

#include <glm/glm.hpp>

#include <string>
#include <string_view>

#include "engine/core/clock.h"
#include "engine/core/object.h"
#include "engine/render/atlas.h"
#include "engine/render/spare_region.h"
#include "ui/hud/base_hud.h"

namespace engine::ui {
class Button;
class Label;
} // namespace engine::ui

namespace marlow {

class PopupBuyEnergy : public BaseHUD {
public:
    static constexpr const char* HudName = "PopupBuyEnergy";
    static constexpr glm::vec4 BtnAdsDisabledTextColor{82 / 255.0f, 82 / 255.0f, 82 / 255.0f, 1};

    // ---- set by the template; found by child name when left unset
    engine::Ref<engine::ui::Label> textUsesLeftToday;
    engine::Ref<engine::ui::Button> btnGem;
    engine::Ref<engine::ui::Label> textBtnGem;
    engine::Ref<engine::ui::Label> textInfo;
    engine::Ref<engine::ui::Label> textRewardEnergy;
    engine::Ref<engine::ui::Button> btnAds;
    engine::Ref<engine::ui::Label> textBtnAds;
    engine::Ref<engine::ui::Label> textUsesLeftAds;
    engine::Ref<engine::ui::Label> textRewardEnergyAds;
    // The ad button's face once no refill is left today (a picture path); none keeps the face.
    std::string btnAdsDisabledSprite;
    engine::Ref<engine::ui::Button> closeButton;
    engine::Ref<engine::ui::Button> backdropButton;

    // Opens the popup and refreshes it; "Manual" when nobody says where from.
    static void Show(const std::string& source = "Manual");
    // Opens the popup when the player holds less than the amount; whether it opened.
    static bool TryShowWhenInsufficientEnergy(int requiredAmount, const std::string& source = "Manual");

    void OnClickBuyWithGems();
    void OnClickWatchAds();
    void RefreshUi();
    bool AdsInProgress() const { return _adsInProgress; }

    // ---- label texts
    static std::string FormatUsesLeftLabel(int remaining);
    // "∞" for unlimited, else the number (never below 0).
    static std::string FormatUsesCount(int remaining);
    static std::string FormatBtnGemLabel(std::string_view templateText, int cost);
    static std::string FormatEnergyAmountLabel(std::string_view templateText, int amount);
    static std::string FormatRewardEnergyLabel(std::string_view templateText, int amount) {
        return FormatEnergyAmountLabel(templateText, amount);
    }

    void OnShowComplete() override;

protected:
    void Awake() override;
    void Update() override;

private:
    void ResolveMissingReferences();
    void CacheTextTemplates();
    void EnsureButtonClickFeedback();
    void WireButtons();
    void BindButton(engine::ui::Button* button, void (PopupBuyEnergy::*handler)());
    void RefreshAdsCard();
    void SetAdsInProgress(bool inProgress);
    void OnAdsWatched();
    void ShowPurchaseRewardAndClose(int energyGranted);
    static void CaptureTemplate(const engine::ui::Label* label, std::string& templateText);

    std::string _btnGemTemplate;
    std::string _rewardEnergyTemplate;
    std::string _rewardEnergyAdsTemplate;
    glm::vec4 _btnGemDefaultColor{1, 1, 1, 1};
    bool _btnGemDefaultColorCaptured = false;
    engine::render::SpareRegion _btnAdsDefaultSprite;
    glm::vec4 _btnAdsTextDefaultColor{1, 1, 1, 1};
    bool _adsInProgress = false;
    engine::Clock::UtcTime _lastRefreshUtcDate{};
    bool _hasRefreshed = false;
};

} // namespace marlow
