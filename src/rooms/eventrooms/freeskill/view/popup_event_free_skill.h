// The free-skill room's popup: three power-up cards drop in while the game is frozen and a tap takes one for free.
// It has no close control; taking a card closes it, and the room counts as used once it has hidden.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "rooms/cards/view/card_deal.h"
#include "rooms/roguelike/roguelike_system.h"
#include "ui/hud/base_hud.h"

namespace engine::ui {
class Label;
}

namespace marlow {

class PanelItem_Layout;
class PlayerInstance;
struct PopupRoguelikeCardAnimConfig;
class UI_CardRoguelike;

class PopupEventFreeSkill : public BaseHUD {
public:
    static constexpr const char* HudName = "PopupEventFreeSkill";
    static constexpr const char* TemplatePath = "HUD/PopupEventFreeSkill";
    static constexpr int PicksRequired = 1;
    static constexpr float DismissPopScale = 1.15f;
    static constexpr float DismissPopDuration = 0.1f;
    static constexpr float DismissVanishDuration = 0.4f;

    // ---- set by the template
    engine::Ref<PanelItem_Layout> PanelItem;
    std::string cardRoguelikePrefab;
    // The drop-in timing; the shared settings asset when unset.
    std::shared_ptr<const PopupRoguelikeCardAnimConfig> cardAnimConfig;
    engine::Ref<engine::ui::Label> selectionCountText;

    PopupEventFreeSkill();
    ~PopupEventFreeSkill() override;

    void SetData(PlayerInstance* owner, const std::vector<RewardPowerUp>& rewardPowerUps,
                 std::function<void()> onComplete);
    // A card's click.
    void SelectCard(UI_CardRoguelike* card);
    void Show(bool showInstantly, ShowCompleteCallback showComplete = {}) override;
    void Hide(bool hideInstantly, HideCompleteCallback hideComplete = {}) override;
    void OnHideComplete() override;
    void StopCardRevealAnimation();

    const std::vector<engine::Ref<UI_CardRoguelike>>& Cards() const { return _deal.Cards(); }
    const std::vector<RewardPowerUp>& CurrentOptions() const { return _currentRewardOptions; }
    bool IsRevealing() const { return _deal.Dropping(); }

protected:
    void Awake() override;

private:
    void SetOffers(const std::vector<RewardPowerUp>& offers);
    void DismissCard(UI_CardRoguelike* card, std::function<void()> onDismissComplete);
    void CloseAfterFinalDismiss();

    CardDeal _deal;
    std::set<const UI_CardRoguelike*> selectedCards;
    engine::Ref<PlayerInstance> _owner;
    std::vector<RewardPowerUp> _currentRewardOptions;
    std::function<void()> _onComplete;
    bool _isFinishing = false;
    bool _completedSuccessfully = false;
    bool _bagCellPickThisSession = false;
};

} // namespace marlow
