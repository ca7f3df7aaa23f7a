// The side-mode list: one card per unlocked mode (title, description, reward previews, stage, tickets) and a last
// card for modes to come. Tapping a playable card opens that mode's start popup; the list refreshes itself while
// tickets or progress change.
#pragma once

#include <tsl/ordered_map.h>

#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/json/record.h"
#include "engine/render/atlas.h"
#include "engine/render/spare_region.h"
#include "engine/scene/component.h"
#include "items/reward_data.h"
#include "ui/hud/base_hud.h"

namespace engine {
class Node;
}
namespace engine::ui {
class Button;
class Image;
class Label;
class ScrollView;
} // namespace engine::ui

namespace marlow {

class NotiIconView;
class PopupStartSideMode;
class ResourceBar;

// One entry of the list, authored on the popup.
struct SideModeEntryData {
    std::string CodeName;
    std::string Title;
    // Picture paths: what the start popup shows when the sprite store and the ticket have none.
    std::string Background;
    std::string TicketIcon;
    bool IsComingSoon = false;

    std::string DisplayTitle() const;
    std::string Description() const;
    std::vector<RewardData> RewardPreviews() const;
    bool TryGetTicketResourceCode(std::string& code) const;
};

// Unlock: unlocked, but without tickets to start (or without a ticket kind).
enum class SideModeItemState : int32_t { ComingSoon = 0, Locked = 1, ReadyToStart = 2, Unlock = 3 };
ENUM_NAMES(SideModeItemState, ComingSoon, Locked, ReadyToStart, Unlock)

SideModeItemState GetEntryState(const SideModeEntryData& entry);

// One reward preview on a card: a frame by rarity and the reward's icon.
class ItemRewardPreviewUI : public engine::Component {
public:
    engine::Ref<engine::ui::Image> image;
    engine::Ref<engine::ui::Image> icon;
    void SetData(const RewardData& reward);

private:
    void Capture();
    engine::render::SpareRegion _defaultFrame;
    bool _defaultFrameCaptured = false;
};

class ItemSideModeUI : public engine::Component {
public:
    engine::Ref<engine::Node> view;
    engine::Ref<engine::Node> viewComingSoon;
    engine::Ref<engine::ui::Label> textTitle;
    engine::Ref<engine::ui::Label> textStage;
    engine::Ref<engine::ui::Label> textDes;
    engine::Ref<engine::Node> rewardContainer;
    engine::Ref<ItemRewardPreviewUI> rewardTemplate;
    engine::Ref<engine::ui::Label> textTicket;
    engine::Ref<engine::ui::Image> iconTicket;
    engine::Ref<engine::Node> notiIcon;
    engine::Ref<engine::Node> lockObject;
    engine::Ref<engine::ui::Button> button;

    void SetData(const SideModeEntryData* entry);
    void Refresh();
    void ApplyState(SideModeItemState state);
    const SideModeEntryData* Data() const { return _hasData ? &_data : nullptr; }
    SideModeItemState State() const { return _state; }

    engine::Event<ItemSideModeUI*> OnClicked;

protected:
    void Awake() override;

private:
    void FindRefs();
    void SetRewards(const std::vector<RewardData>& rewards);
    void Clicked() { OnClicked.Raise(this); }

    std::vector<engine::Ref<ItemRewardPreviewUI>> _rewards;
    SideModeEntryData _data;
    bool _hasData = false;
    engine::render::SpareRegion _defaultTicketIcon;
    bool _refsReady = false;
    SideModeItemState _state = SideModeItemState::ComingSoon;
};

class PopupSideMode : public BaseHUD {
public:
    static constexpr const char* HudName = "PopupSideMode";
    static constexpr std::string_view LogKey = "[PopupSideMode]";

    engine::Ref<engine::ui::Button> btnClose;
    engine::Ref<ResourceBar> resourceBar;
    engine::Ref<engine::ui::ScrollView> scrollRect;
    engine::Ref<ItemSideModeUI> itemTemplate;
    // The display order.
    std::vector<SideModeEntryData> sideModes;

    // Nothing without the popup manager.
    static PopupSideMode* Show();

    void Show(bool showInstantly, ShowCompleteCallback showComplete = {}) override;
    void Hide(bool hideInstantly, HideCompleteCallback hideComplete = {}) override;
    ItemSideModeUI* FindItem(const std::string& code) const;
    // A diagnostic: catalogue codes without an entry here.
    void WarnMissingItems() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Subscribe(bool value);
    void ShowUnlockedItems();
    ItemSideModeUI* GetOrCreateItem(const std::string& code);
    void HookClick(ItemSideModeUI& item);
    void OnItemClicked(ItemSideModeUI* card);
    void OnTicketChanged(std::string resourceCode, int amount, int cap);
    void OnProgressChanged(std::string code);
    void RefreshAll();

    tsl::ordered_map<std::string, engine::Ref<ItemSideModeUI>> _itemsByCode;
    SideModeEntryData _comingSoon;
    engine::Ref<PopupStartSideMode> _startPopup;
    bool _subscribed = false;
    engine::ListenerToken _ticketToken{};
    engine::ListenerToken _progressToken{};
};

} // namespace marlow
