// The read-only bag popup: one player's bag with its coin total, closed by its button. The run-end result flow
// opens it to present the bag at the end of a run, with two tooltip lines.
#pragma once

#include <memory>
#include <string>

#include "battlebag/bag_cell.h"
#include "battlebag/battle_bag_settings.h"
#include "engine/core/object.h"
#include "ui/hud/base_hud.h"

namespace engine::ui {
class Button;
class Label;
} // namespace engine::ui

namespace marlow {

class PlayerInstance;
class UI_BattleBagGridView;
class UI_BattleBagItemView;

class PopupBattleBag : public BaseHUD {
public:
    static constexpr const char* HudName = "PopupBattleBag";
    static constexpr const char* TemplatePath = "HUD/PopupBattleBag";

    // ---- set by the template
    engine::Ref<UI_BattleBagGridView> gridView;
    std::shared_ptr<const RunEndBagPresentationSO> runEndBagPresentation;
    engine::Ref<engine::ui::Label> textCoinValue;
    engine::Ref<engine::ui::Button> buttonClose;
    engine::Ref<engine::ui::Label> textDescriptionUp;
    engine::Ref<engine::ui::Label> textDescriptionDown;

    // The popup is presenting the run-end bag: worthless items show broken.
    bool IsRunEndBagPresentation = false;

    // The first argument, when it is a run player, becomes the view owner.
    void PreInit(const std::string& hudName, const HudArgs& args) override;
    void SetBagOwner(PlayerInstance* owner);
    // The view owner, else the run's main player.
    PlayerInstance* ViewOwner() const;
    UI_BattleBagGridView* GridView() const;
    void Show(bool showInstantly, ShowCompleteCallback showComplete = {}) override;
    void Hide(bool hideInstantly, HideCompleteCallback hideComplete = {}) override;
    void OnShowComplete() override;
    void OnHideComplete() override;
    void SetRunEndBagPresentation(bool active);
    // The popup's own settings, else the bag manager's (may be none).
    std::shared_ptr<const RunEndBagPresentationSO> RunEndPresentation() const;
    void SetTooltip(const std::string& upTooltip, const std::string& downTooltip);
    void RefreshCoins();
    void NotifyDragCoinPreview(UI_BattleBagItemView* dragged, BagCell hoverCell, bool hasGridPlacement);
    void NotifyDragCoinPreviewEnded() { RefreshCoins(); }
    void RefreshAfterMerchantBoost();

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void OnBagChangedForPlayer(engine::Component* who);
    void Unsubscribe();

    engine::Ref<PlayerInstance> _viewOwner;
    engine::Ref<PlayerInstance> _subscribedOwner;
    bool _subscribed = false;
};

} // namespace marlow
