// The quick idle popup: what one quick use pays, and its two channels, by rewarded ad and by energy, each with its
// uses left today.
#pragma once

#include <glm/glm.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/scene.h"
#include "items/reward_data.h"
#include "ui/hud/base_hud.h"

namespace engine::ui {
class Button;
class Label;
} // namespace engine::ui

namespace marlow {

class ItemRewardAFKUI;

class PopupQuickAFK : public BaseHUD {
public:
    static constexpr const char* HudName = "PopupQuickAFK";
    static constexpr std::string_view EnergyCostRichFormat = "<size=110%><sprite name=Energy></size> {0}";
    static constexpr float CellIntroSeconds = 0.2f;

    // ---- set by the template; found by child name when left unset
    engine::Ref<engine::ui::Label> textTitle;
    engine::Ref<engine::ui::Label> textDurationHint;
    engine::Ref<engine::Node> content;
    engine::TemplateBuilder rewardCellPrefab;
    engine::Ref<ItemRewardAFKUI> rewardCellTemplate;
    engine::Ref<engine::ui::Button> btnQuickAds;
    engine::Ref<engine::ui::Button> btnQuickEnergy;
    engine::Ref<engine::ui::Label> textQuickAdsUses;
    engine::Ref<engine::ui::Label> textQuickEnergyUses;
    engine::Ref<engine::ui::Label> textQuickEnergyCost;
    engine::Ref<engine::ui::Label> textQuickAdsLabel;
    engine::Ref<engine::ui::Button> closeButton;
    engine::Ref<engine::ui::Button> backdropButton;
    glm::vec4 quickAdsEnabledColor{22 / 255.0f, 59 / 255.0f, 140 / 255.0f, 1};
    glm::vec4 quickAdsDisabledColor{62 / 255.0f, 61 / 255.0f, 61 / 255.0f, 1};
    glm::vec4 quickEnergyEnoughColor{19 / 255.0f, 143 / 255.0f, 19 / 255.0f, 1};
    glm::vec4 quickEnergyNotEnoughColor{0.9f, 0.15f, 0.15f, 1};
    glm::vec4 quickEnergyDisabledColor{62 / 255.0f, 61 / 255.0f, 61 / 255.0f, 1};

    // Redraws the labels, buttons and preview from the idle manager.
    void RefreshFromManager();
    void OnClickQuickAds();
    void OnClickQuickEnergy();
    bool AdsActionInProgress() const { return _adsActionInProgress; }

    // "∞" for unlimited, else the count (never below 0).
    static std::string FormatCountText(int uses);
    // The captured label when it holds "{0}"; trailing digits become "{0}"; else the energy sprite and the number.
    static std::string ResolveEnergyCostFormat(const std::string& capturedTemplate);

    void OnShowComplete() override;
    void Hide(bool hideInstantly, HideCompleteCallback hideComplete = {}) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ResolveMissingReferences();
    void RefreshLabels();
    void RefreshButtons();
    void RefreshPreview();
    void OnEnergyChanged(int energy, int capacity);
    void SubscribeEnergy(bool on);
    void SpawnCell(const RewardData* reward, const struct AfkRollConfig* roll);

    bool _adsActionInProgress = false;
    // Ad results that arrive after the popup was closed and opened again belong to the old request.
    int _adsRequest = 0;
    std::string _energyCostTemplate;
    std::string _durationHintTemplate;
    bool _templatesCaptured = false;
    bool _energyUiSubscribed = false;
    std::vector<engine::Ref<engine::Node>> _spawnedItems;
};

} // namespace marlow
