// The peek view of a player's bag that the bag hold button shows while it is held: no popup fades of its own, it
// fades toward a target opacity on real time instead.
#pragma once

#include <string>

#include "battlebag/bag_cell.h"
#include "engine/core/object.h"
#include "ui/hud/base_hud.h"

namespace engine::ui {
class Label;
}

namespace marlow {

class PlayerInstance;
class UI_BattleBagGridView;
class UI_BattleBagItemView;

class PopupBattleBagView : public BaseHUD {
public:
    static constexpr const char* HudName = "PopupBattleBagView";
    static constexpr const char* TemplatePath = "HUD/PopupBattleBagView";

    // ---- set by the template
    engine::Ref<UI_BattleBagGridView> gridView;
    engine::Ref<engine::ui::Label> textCoinValue;
    // Opacity per second of the hold fade.
    float holdFadeSpeed = 5;

    // The view owner becomes the first argument when it is a run player, else none.
    void PreInit(const std::string& hudName, const HudArgs& args) override;
    void SetBagOwner(PlayerInstance* owner);
    PlayerInstance* ViewOwner() const;
    UI_BattleBagGridView* GridView() const;
    // Activates at opacity 0; nothing shows until a fade target above 0 is set.
    void Show(bool showInstantly, ShowCompleteCallback showComplete = {}) override;
    // Opacity 0 at once; the popup stays active.
    void Hide(bool hideInstantly, HideCompleteCallback hideComplete = {}) override;
    void OnShowComplete() override;
    void OnHideComplete() override;
    // Clamped to 0..1; above 0 brings the popup to the front.
    void SetHoldFadeTarget(float target);
    float HoldFadeTarget() const { return _fadeTarget; }
    void BringToFront();
    void BindToCurrentOwner();
    void RefreshView();
    void RefreshCoins();
    void NotifyDragCoinPreview(UI_BattleBagItemView* dragged, BagCell hoverCell, bool hasGridPlacement);
    void NotifyDragCoinPreviewEnded() { RefreshCoins(); }

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    void OnBagChangedForPlayer(engine::Component* who);
    void Unsubscribe();
    // The panel takes the bag's height, so a small bag leaves no empty space under it.
    void FitPanelToBag();

    engine::Ref<PlayerInstance> _viewOwner;
    engine::Ref<PlayerInstance> _subscribedOwner;
    bool _subscribed = false;
    float _fadeTarget = 0;
};

} // namespace marlow
