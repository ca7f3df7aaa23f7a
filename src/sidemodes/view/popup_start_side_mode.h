// The start popup of one side mode: its title, background and description, the stage a start plays with its reward
// preview, and the player's tickets; the start and quick-raid buttons with their ticket cost, or without tickets a
// button that refills them by watching a rewarded ad, with the refills left today.
#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/atlas.h"
#include "engine/render/spare_region.h"
#include "items/reward_data.h"
#include "sidemodes/system/side_mode_config.h"
#include "sidemodes/tickets/side_mode_ticket_config.h"
#include "sidemodes/view/popup_side_mode.h"
#include "ui/hud/base_hud.h"

namespace engine::ui {
class Button;
class Image;
class Label;
class ScrollView;
} // namespace engine::ui

namespace marlow {

class ItemRewardAFKUI;

class PopupStartSideMode : public BaseHUD {
public:
    static constexpr const char* HudName = "PopupStartSideMode";
    static constexpr std::string_view LogKey = "[PopupStartSideMode]";
    static constexpr float TempWinChance = 0.5f;
    static constexpr std::string_view SpriteTagPattern = "<sprite[^>]*>";

    engine::Ref<engine::ui::Label> textTitle;
    engine::Ref<engine::ui::Label> textStage;
    engine::Ref<engine::ui::Image> background;
    engine::Ref<engine::Node> panelDescription;
    engine::Ref<engine::ui::Label> textDescription;
    engine::Ref<ItemRewardAFKUI> rewardTemplate;
    engine::Ref<engine::ui::ScrollView> rewardScroll;
    engine::Ref<engine::ui::Label> textAmountTicket;
    engine::Ref<engine::ui::Image> ticketIcon;
    engine::Ref<engine::Node> containerBtn;
    engine::Ref<engine::Node> containerBtnHaveTicket;
    engine::Ref<engine::ui::Button> btnStart;
    engine::Ref<engine::ui::Button> btnQuick;
    engine::Ref<engine::ui::Button> btnClaimByAds;
    engine::Ref<engine::ui::Button> btnClose;
    engine::Ref<engine::ui::Button> dimed;
    engine::Ref<engine::Node> amountChances;
    engine::Ref<engine::ui::Label> textChances;
    engine::Ref<engine::ui::Label> textClaim;
    engine::Ref<engine::ui::Label> textStart;
    engine::Ref<engine::ui::Label> textQuick;

    // Null (logged) for empty data or without the popup.
    static PopupStartSideMode* Open(const SideModeEntryData* data, int ticketAmount);

    void SetData(const SideModeEntryData* data, int ticketAmount);
    void SetTicketAmount(int ticketAmount);
    void RefreshProgress();
    const SideModeEntryData* Data() const { return _hasData ? &_data : nullptr; }
    int TicketAmount() const { return _ticketAmount; }
    bool ClaimInProgress() const { return _claimInProgress; }

    void Show(bool showInstantly, ShowCompleteCallback showComplete = {}) override;
    void Hide(bool hideInstantly, HideCompleteCallback hideComplete = {}) override;

    void OnStartClicked();
    void OnQuickClicked();
    void OnClaimTicketByAdsClicked();
    void OnClaimByAdsResult(const std::string& resourceCode, SideModeRefillResult result);

    // The label format with every sprite tag made the ticket's and "{0}" the count.
    static std::string FormatCount(std::string_view format, std::string_view spriteName, int count);
    static std::string ReplaceFirstSpriteTag(std::string_view format, std::string_view spriteName);
    // The blueprint farm's preview: a random blueprint (its amount hidden), then the stage's exit gems and hammers.
    static std::vector<RewardData> BuildFarmBPRewards(int stage);
    static Rarity GetFarmBPBlueprintRarity();

protected:
    void Awake() override;

private:
    void EnsureRefs();
    void CaptureFormats();
    void SetDescription();
    void RefreshTicketResources();
    void RefreshClaimByAds();
    void SetChances(int remaining);
    void TrackClaimByAdsOffer(const std::string& resource, bool visible);
    void SetRewards(const std::vector<RewardData>& rewards, int hiddenAmounts);
    void ShowStartFailMessage(SideModeStartResult result);

    std::vector<engine::Ref<ItemRewardAFKUI>> _cells;
    SideModeEntryData _data;
    bool _hasData = false;
    int _ticketAmount = 0;
    engine::render::SpareRegion _defaultBackground;
    engine::render::SpareRegion _defaultTicketIcon;
    std::string _claimFormat;
    std::string _startFormat;
    std::string _quickFormat;
    bool _claimInProgress = false;
    std::string _reportedResource;
    bool _isOpen = false;
};

} // namespace marlow
