// The level-up card pick: the game pauses, three power-up cards of one rarity drop in, and a tap on one applies
// it; a reroll deals new cards of the same rarity and "get all" takes every card, each paid by a free premium use
// or a rewarded ad. When it has closed it asks the player's roguelike state for the next pending pick.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "rooms/cards/view/card_deal.h"
#include "rooms/roguelike/roguelike_system.h"
#include "telemetry/trackers/ads_tracker.h"
#include "ui/hud/base_hud.h"

namespace engine {
class Node;
}
namespace engine::ui {
class Button;
class Label;
class RectTransform;
} // namespace engine::ui

namespace marlow {

class PanelItem_Layout;
struct PopupRoguelikeCardAnimConfig;
class PlayerInstance;
class UI_CardIntroFX;
class UI_CardRoguelike;

class PopupRoguelike : public BaseHUD {
public:
    static constexpr const char* HudName = "PopupRoguelike";
    static constexpr const char* TemplatePath = "HUD/PopupRoguelike";
    // Fallbacks of the card animation settings (the drop-in's are the deal's).
    static constexpr float DefaultOutroShrinkScale = 0.85f;
    static constexpr float DefaultOutroShrinkDuration = 0.12f;
    static constexpr float DefaultOutroExpandScale = 1.45f;
    static constexpr float DefaultOutroExpandDuration = 0.22f;
    // Share of a card's drop after which its intro effect starts.
    static constexpr float IntroFxAtDropProgress = 0.7f;

    // One of the two ad buttons.
    struct AdsButton {
        engine::Ref<engine::ui::Button> button;
        engine::Ref<engine::ui::RectTransform> badge;
        engine::Ref<engine::ui::Label> countText;
        engine::Ref<engine::ui::Label> captionText;
        engine::Ref<engine::Node> adIcon;
    };

    // ---- set by the template
    AdsButton rerollButton;
    AdsButton getAllButton;
    engine::Ref<engine::Node> adsButtonsRoot;
    engine::Ref<PanelItem_Layout> PanelItem;
    // Template paths of the card and of the intro effects by rarity band.
    std::string cardRoguelikePrefab;
    std::string cardIntroFxCommon;
    std::string cardIntroFxRare;
    std::string cardIntroFxEpic;
    std::string cardIntroFxLegendary;
    engine::Ref<engine::ui::RectTransform> cardFxLayer;
    // The card animation settings of this popup; when unset the shared settings asset is used.
    std::shared_ptr<const PopupRoguelikeCardAnimConfig> cardAnimConfig;

    PopupRoguelike();
    ~PopupRoguelike() override;

    void Show(bool showInstantly, ShowCompleteCallback showComplete = {}) override;
    void Hide(bool hideInstantly, HideCompleteCallback hideComplete = {}) override;
    void OnHideComplete() override;
    // A card's click.
    void SelectCard(UI_CardRoguelike* card);
    bool TryCaptureForCombatInterrupt(std::vector<RewardPowerUp>& options, PlayerInstance*& owner) const;
    void HideForCombatInterrupt();
    void ShowRestoredOptions(PlayerInstance* owner, const std::vector<RewardPowerUp>& options);
    static bool ShouldFreezeTime();
    static bool IsRoguelikeIaaUnlocked();
    std::string RerollAdsPlacement() const;
    std::string GetAllAdsPlacement() const;
    const std::vector<engine::Ref<UI_CardRoguelike>>& Cards() const { return _deal.Cards(); }
    const std::vector<RewardPowerUp>& CurrentOptions() const { return _currentRewardOptions; }

protected:
    void Awake() override;

private:
    std::shared_ptr<const PopupRoguelikeCardAnimConfig> AnimConfig() const;
    void SetData(const std::vector<RewardPowerUp>& offers);
    void StopCardAnimation();
    void RefreshAdsButtons();
    void TrySetupPickSkillTutorial();
    void OnRerollAdsClicked();
    void OnGetAllAdsClicked();
    // Rolls and deals the new offers, counting the free use or the ad use they cost.
    void ApplyReroll(bool useFree);
    void ApplyGetAll(bool useFree);
    void FinishPick(bool bagCellPick);
    void SetCardsInteractable(bool interactable);
    void TryConsumeRewardedForRoguelike(std::string placement, std::function<void()> onGranted,
                                        std::function<void()> onFailed);
    void OnCardDrop(size_t index, UI_CardRoguelike& card, float seconds);
    void OnCardsLanded();
    // A drop-in or a pick's outro under way.
    bool CardsAnimating() const { return _cardAnimRunning || _deal.Dropping(); }
    engine::Routine SelectOutroRoutine(engine::Ref<UI_CardRoguelike> card, bool bagCellPick);

    CardDeal _deal;
    // Same index as the cards; empty where no effect template exists.
    std::vector<engine::Ref<UI_CardIntroFX>> listCardIntroFx;
    engine::RoutineHandle _cardAnimRoutine;
    bool _cardAnimRunning = false;
    engine::Ref<PlayerInstance> _roguelikeOwner;
    std::vector<RewardPowerUp> _currentRewardOptions;
    bool _suppressHideSideEffects = false;
    bool _isSelectingCard = false;
    bool _adsActionInProgress = false;
    AdsShowSession _adsShow;
};

} // namespace marlow
