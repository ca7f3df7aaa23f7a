/*
 * Fills the start popup for one side mode and carries out its buttons. Open shows the popup and
 * hands the entry to SetData, which copies it and passes it through the description, ticket,
 * ad-claim and progress refreshers. They read the copied entry, so it must be stored before they
 * run. Awake has to keep the authored sprites and label texts before SetData overwrites them,
 * because they serve later as fallbacks and formats. The ticket amount picks the visible button
 * group and, with the open flag, decides when an ad offer is reported. An ad claim ends in a
 * callback that updates the amount again.
 */
#include "sidemodes/view/popup_start_side_mode.h"

#include <regex>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "foundation/localization/localization_manager.h"
#include "items/rewards/reward_data_factory.h"
#include "progression/afk/view/item_reward_afk_ui.h"
#include "sidemodes/farm_bp/farm_bp_config.h"
#include "sidemodes/run/side_mode_analytics.h"
#include "sidemodes/run/side_mode_play_flow.h"
#include "sidemodes/run/side_mode_run_state.h"
#include "sidemodes/system/side_mode_system.h"
#include "sidemodes/tickets/side_mode_ticket_system.h"
#include "sidemodes/view/side_mode_views.h"
#include "telemetry/analytics/firebase_manager.h"
#include "telemetry/trackers/tracking_params.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/kit/kit.h"
#include "ui/popups/popup_message.h"
#include "ui/popups/popup_reward_over_view.h"
#include "ui/sprites/sprite_store_config.h"
#include "ui/widgets/mw_module_bridge.h"
#include "ui/widgets/ui_click_scale.h"

namespace marlow {
namespace {

// A ref that is already set is kept, so authored links win over the name search and repeated calls
// change nothing. The ref stays empty when the node is absent or has no T on it, which is why
// users of these refs test them first.
template <class T>
void Bind(engine::Ref<T>& ref, const engine::Node* root, std::string_view name) {
    if (ref || !root) return;
    if (engine::Node* node = root->FindDeep(name))
        if (T* found = node->Get<T>()) ref = engine::Ref<T>(*found);
}

void BindNode(engine::Ref<engine::Node>& ref, const engine::Node* root, std::string_view name) {
    if (ref || !root) return;
    if (engine::Node* node = root->FindDeep(name)) ref = engine::Ref<engine::Node>(*node);
}

// Turns the two typed characters backslash and n into one real line break. The search goes on at +
// 1 because the replacement is one character long.
std::string UnescapeLineBreaks(std::string text) {
    for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1))
        text.replace(at, 2, "\n");
    return text;
}

// The search resumes behind the inserted text, so a replacement that itself contains the searched
// text is not replaced again. The searched text must not be empty.
std::string ReplaceAllOf(std::string text, std::string_view from, std::string_view to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Clears the button's listeners before adding the handler, so wiring twice still gives one call
// per click. Listeners added to the button earlier are lost.
void Wire(engine::ui::Button* button, PopupStartSideMode& popup, void (PopupStartSideMode::*handler)()) {
    if (!button) return;
    button->OnClick.RemoveAllListeners();
    button->OnClick.Add(popup, handler);
    UI_ClickScale::EnsureOn(button);
}

// An amount below 1 adds nothing, so a stage that pays 0 of a resource gets no cell for it. The
// reward also has to pass the factory's conversion; an empty result is left out.
void AddResourceReward(std::vector<RewardData>& rewards, std::string_view code, int amount) {
    if (amount < 1) return;
    RewardData reward;
    reward.RewardType = RewardType::Resource;
    reward.CodeReward = std::string(code);
    reward.RewardValue = static_cast<float>(amount);
    if (auto grant = RewardDataFactory::ToGrantReward(&reward, RewardType::None, RewardDataFactory::DefaultItemId))
        rewards.push_back(*grant);
}

} // namespace

// Returns null when the entry is null or has no code, when there is no popup manager, or when the
// popup can't be shown. Filling comes after ShowHUD because an ad offer counts only once Show has
// set _isOpen.
PopupStartSideMode* PopupStartSideMode::Open(const SideModeEntryData* data, int ticketAmount) {
    if (!data || data->CodeName.empty()) {
        engine::Log::Warning("{} Open skipped: SideMode data is empty", LogKey);
        return nullptr;
    }
    PopupManagerHUD* popups = PopupManagerHUD::Instance();
    PopupStartSideMode* popup = popups ? popups->ShowHUD<PopupStartSideMode>() : nullptr;
    if (!popup) {
        engine::Log::Warning("{} HUD/PopupStartSideMode template is missing", LogKey);
        return nullptr;
    }
    popup->SetData(data, ticketAmount);
    return popup;
}

void PopupStartSideMode::Awake() {
    BaseHUD::Awake();
    EnsureRefs();
    // Kept so that a mode without a picture of its own gets the authored one back, not the picture
    // of the mode shown before.
    if (background) _defaultBackground = background->Sprite;
    if (ticketIcon) _defaultTicketIcon = ticketIcon->Sprite;
    CaptureFormats();
    Wire(btnClose.Get(), *this, &PopupStartSideMode::OnButtonBack);
    Wire(dimed.Get(), *this, &PopupStartSideMode::OnButtonBack);
    Wire(btnStart.Get(), *this, &PopupStartSideMode::OnStartClicked);
    Wire(btnQuick.Get(), *this, &PopupStartSideMode::OnQuickClicked);
    Wire(btnClaimByAds.Get(), *this, &PopupStartSideMode::OnClaimTicketByAdsClicked);
    // These three play their click in their handlers.
    for (engine::ui::Button* own : {btnStart.Get(), btnQuick.Get(), btnClaimByAds.Get()})
        if (own) kit::TakesOwnSound(*own);
}

// Runs from Awake and again from SetData; refs found earlier are left alone, so the second run
// only fills gaps.
void PopupStartSideMode::EnsureRefs() {
    const engine::Node* root = &GetNode();
    Bind(textTitle, root, "TextTitle");
    Bind(textStage, root, "TextStage");
    Bind(background, root, "PanelBackGround");
    BindNode(panelDescription, root, "PanelDescription");
    Bind(textDescription, root, "TextDescription");
    if (!rewardTemplate)
        if (auto* cell = root->GetInChildren<ItemRewardAFKUI>(true))
            rewardTemplate = engine::Ref<ItemRewardAFKUI>(*cell);
    if (!rewardScroll)
        if (engine::Node* holder = root->FindDeep("ScrollReward"))
            if (auto* scroll = holder->GetInChildren<engine::ui::ScrollView>(true))
                rewardScroll = engine::Ref<engine::ui::ScrollView>(*scroll);
    Bind(textAmountTicket, root, "TextAmountTicket");
    // Icon is looked up inside its panel, not across the whole popup, so another node with that
    // name can't be taken by mistake.
    if (!ticketIcon)
        if (engine::Node* panel = root->FindDeep("PanelTIcketCurrent"))
            if (engine::Node* icon = panel->Find("Icon"))
                if (auto* image = icon->Get<engine::ui::Image>()) ticketIcon = engine::Ref<engine::ui::Image>(*image);
    BindNode(containerBtn, root, "ContainerBtn");
    BindNode(containerBtnHaveTicket, root, "ContainerBtnHaveTicket");
    Bind(btnStart, root, "BtnStartSideModeTicket");
    Bind(btnQuick, root, "BtnQuickTicket");
    Bind(btnClaimByAds, root, "BtnClaimTicketByAds");
    Bind(btnClose, root, "BtnClose");
    Bind(dimed, root, "Dimed");
    // The labels of a button are searched under that button, so the buttons have to be bound
    // before this point.
    if (btnClaimByAds) {
        const engine::Node* ads = &btnClaimByAds->GetNode();
        BindNode(amountChances, ads, "AmountChances");
        if (amountChances && !textChances)
            if (auto* label = amountChances->GetInChildren<engine::ui::Label>(true))
                textChances = engine::Ref<engine::ui::Label>(*label);
        Bind(textClaim, ads, "TextClaim");
    }
    if (btnStart) Bind(textStart, &btnStart->GetNode(), "TextStart");
    if (btnQuick) Bind(textQuick, &btnQuick->GetNode(), "TextQuickTicket");
}

// Reads the authored label texts as formats. This has to happen before the first refresh:
// afterwards the labels hold finished text, where {0} is already replaced by a number.
void PopupStartSideMode::CaptureFormats() {
    if (textClaim) _claimFormat = UnescapeLineBreaks(textClaim->Text());
    if (textStart) _startFormat = UnescapeLineBreaks(textStart->Text());
    if (textQuick) _quickFormat = UnescapeLineBreaks(textQuick->Text());
}

void PopupStartSideMode::Show(bool showInstantly, ShowCompleteCallback showComplete) {
    _isOpen = true;
    BaseHUD::Show(showInstantly, std::move(showComplete));
}

// Forgetting the reported resource lets the next opening report its ad offer again.
void PopupStartSideMode::Hide(bool hideInstantly, HideCompleteCallback hideComplete) {
    _isOpen = false;
    _reportedResource.clear();
    BaseHUD::Hide(hideInstantly, std::move(hideComplete));
}

// Replaces every sprite tag and every {0}: "Play {0}" with count 2 gives "Play 2". An empty sprite
// name leaves the authored tags in place.
std::string PopupStartSideMode::FormatCount(std::string_view format, std::string_view spriteName, int count) {
    std::string text(format);
    if (!spriteName.empty())
        text = std::regex_replace(text, std::regex(std::string(SpriteTagPattern)),
                                  "<sprite name=" + std::string(spriteName) + ">");
    if (text.find("{0}") != std::string::npos) text = ReplaceAllOf(text, "{0}", std::to_string(count));
    return text;
}

// Changes the first tag only; later tags in the format stay as authored. RefreshClaimByAds uses it
// for the claim label, while the start and quick labels go through FormatCount.
std::string PopupStartSideMode::ReplaceFirstSpriteTag(std::string_view format, std::string_view spriteName) {
    std::string text(format);
    if (spriteName.empty()) return text;
    return std::regex_replace(text, std::regex(std::string(SpriteTagPattern)),
                              "<sprite name=" + std::string(spriteName) + ">", std::regex_constants::format_first_only);
}

// Null only clears _hasData: the old texts stay on screen, but the start, quick and claim handlers
// then do nothing beyond the click sound. Otherwise the entry is copied, so the popup does not
// depend on the caller's object later.
void PopupStartSideMode::SetData(const SideModeEntryData* data, int ticketAmount) {
    EnsureRefs();
    _hasData = data != nullptr;
    if (!data) return;
    _data = *data;
    const std::string& code = _data.CodeName;
    if (textTitle) textTitle->SetText(SideModeSystem::GetDisplayName(code, _data.Title));
    if (background) {
        // The picture comes from the sprite store, then from the entry, and last from the sprite
        // kept in Awake.
        std::string picture = SpriteStoreConfig::GetSideModeBackground(code);
        if (picture.empty()) picture = _data.Background;
        const glm::vec2 size = engine::ui::RectTransform::Of(background->GetNode()).SizeDelta();
        background->Sprite = picture.empty() ? _defaultBackground.Get() : kit::Picture(picture, size, glm::vec4(40));
    }
    SetDescription();
    RefreshTicketResources();
    SetTicketAmount(ticketAmount);
    RefreshProgress();
    // The popup can be filled again for another mode, so the row must not keep the previous scroll
    // position.
    if (rewardScroll) rewardScroll->SetHorizontalNormalizedPosition(0);
}

void PopupStartSideMode::SetDescription() {
    const std::string text = SideModeSystem::GetStartDescription(_data.CodeName);
    if (textDescription) textDescription->SetText(text);
    if (panelDescription) panelDescription->SetActive(!text.empty());
}

// A mode without a ticket resource still gets an icon, from the entry or the authored sprite, and
// its cost in the labels. Its sprite name is empty, so FormatCount leaves the authored tag.
void PopupStartSideMode::RefreshTicketResources() {
    std::string resource;
    const bool hasResource = SideModeTicketSystem::TryGetResourceCode(_data.CodeName, resource);
    if (ticketIcon) {
        std::string picture = hasResource ? SideModeTicketSystem::GetTicketIcon(resource) : std::string();
        if (picture.empty()) picture = _data.TicketIcon;
        const glm::vec2 size = engine::ui::RectTransform::Of(ticketIcon->GetNode()).SizeDelta();
        ticketIcon->Sprite = picture.empty() ? _defaultTicketIcon.Get() : kit::Picture(picture, size);
    }
    const std::string sprite = hasResource ? SideModeTicketSystem::GetTicketSpriteName(resource) : std::string();
    const int cost = SideModeSystem::GetTicketCost(_data.CodeName);
    if (textStart && !_startFormat.empty()) textStart->SetText(FormatCount(_startFormat, sprite, cost));
    if (textQuick && !_quickFormat.empty()) textQuick->SetText(FormatCount(_quickFormat, sprite, cost));
}

// Negative amounts count as 0. The two button groups exclude each other: 0 shows containerBtn, 1
// or more shows containerBtnHaveTicket. The ad claim is refreshed last because its offer depends
// on the stored amount.
void PopupStartSideMode::SetTicketAmount(int ticketAmount) {
    _ticketAmount = std::max(ticketAmount, 0);
    if (textAmountTicket) textAmountTicket->SetText(std::to_string(_ticketAmount));
    if (containerBtn) containerBtn->SetActive(_ticketAmount < 1);
    if (containerBtnHaveTicket) containerBtnHaveTicket->SetActive(_ticketAmount > 0);
    RefreshClaimByAds();
}

// The remaining count has three cases: above 0 it is shown and the button works, at 0 it is shown
// and the button is off, and below 0, such as -1, the count is hidden and the button still works.
// A running claim turns the button off in every case.
void PopupStartSideMode::RefreshClaimByAds() {
    std::string resource;
    if (!_hasData || !SideModeTicketSystem::TryGetResourceCode(_data.CodeName, resource)) return;
    const int remaining = SideModeTicketSystem::GetRemainingAdsRefills(resource);
    TrackClaimByAdsOffer(resource, _ticketAmount < 1 && remaining != 0);
    SetChances(remaining);
    if (btnClaimByAds) btnClaimByAds->SetInteractable(remaining != 0 && !_claimInProgress);
    if (textClaim && !_claimFormat.empty()) {
        std::string text = ReplaceFirstSpriteTag(_claimFormat, SideModeTicketSystem::GetTicketSpriteName(resource));
        text = ReplaceAllOf(text, "{0}", std::to_string(SideModeTicketSystem::GetRefillAdsAmount(resource)));
        textClaim->SetText(text);
    }
}

void PopupStartSideMode::SetChances(int remaining) {
    if (amountChances) amountChances->SetActive(remaining >= 0);
    if (textChances && remaining >= 0) textChances->SetText(std::to_string(remaining));
}

// Reports an offer once per appearance, not per refresh. At 0 tickets the first call sends the
// event and later calls match _reportedResource and stop. Gaining a ticket, running out of refills
// or closing the popup clears it, so the next appearance is reported anew.
void PopupStartSideMode::TrackClaimByAdsOffer(const std::string& resource, bool visible) {
    if (!visible || !_isOpen) {
        _reportedResource.clear();
        return;
    }
    if (_reportedResource == resource) return;
    _reportedResource = resource;
    FirebaseManager::AdsShowEvent(SideModeAnalytics::GetRefillPlacement(resource), TrackingParams::GetCurrentLevel(),
                                  FirebaseManager::GetTotalPlaytimeSeconds());
}

// The first random-blueprint preview with a rarity set decides; without one the result is Rare.
Rarity PopupStartSideMode::GetFarmBPBlueprintRarity() {
    for (const RewardData& reward : SideModeSystem::GetRewardPreviews(SideModePlayFlow::FarmBPCode))
        if (reward.RewardType == RewardType::BlueprintRandom && reward.Rarity != Rarity::None) return reward.Rarity;
    return Rarity::Rare;
}

// The blueprint must stay first, because RefreshProgress hides the amount of exactly one leading
// cell. If the stage can't be resolved, a warning is logged and the blueprint is the only reward.
std::vector<RewardData> PopupStartSideMode::BuildFarmBPRewards(int stage) {
    std::vector<RewardData> rewards;
    RewardData blueprint;
    blueprint.RewardType = RewardType::BlueprintRandom;
    blueprint.CodeReward = std::string(RewardDataFactory::BlueprintRandomCode);
    blueprint.RewardValue = 1;
    blueprint.Rarity = GetFarmBPBlueprintRarity();
    rewards.push_back(blueprint);
    FarmBPResolvedStage resolved;
    std::string error;
    if (FarmBPStageResolver::TryResolve(SideModeRunState::FarmBPConfig().get(), stage, resolved, error)) {
        AddResourceReward(rewards, "Gem", resolved.Source->GemAtExit);
        AddResourceReward(rewards, "Hammer", resolved.Source->HammerAtExit);
    } else {
        engine::Log::Warning("{} FarmBP stage {} rewards: {}", LogKey, stage, error);
    }
    return rewards;
}

void PopupStartSideMode::RefreshProgress() {
    if (!_hasData) return;
    const std::string& code = _data.CodeName;
    const int stage = SideModeSystem::GetCurrentStage(code);
    // The label is emptied as well as hidden, and a stage of 0 or less gives an empty label even
    // when the mode shows stages.
    if (textStage) {
        const bool shown = SideModeSystem::ShowsStage(code);
        textStage->GetNode().SetActive(shown);
        textStage->SetText(shown && stage > 0 ? SideModeSystem::FormatStageLabel(stage) : std::string());
    }
    if (code == SideModePlayFlow::FarmBPCode)
        SetRewards(BuildFarmBPRewards(stage), 1);
    else
        SetRewards(SideModeSystem::BuildDisplayRewards(SideModeSystem::GetCurrentStageConfig(code)), 0);
    if (btnQuick) btnQuick->GetNode().SetActive(SideModeSystem::HasQuickRaid(code));
}

// The first hiddenAmounts cells show "x?" in place of their amount. Without a template nothing is
// changed.
void PopupStartSideMode::SetRewards(const std::vector<RewardData>& rewards, int hiddenAmounts) {
    if (!rewardTemplate) return;
    if (engine::Node* holder = GetNode().FindDeep("ScrollReward")) holder->SetActive(!rewards.empty());
    FitStartSideModeToRewards(GetNode(), !rewards.empty());
    // The template itself serves as cell 0, so copies are needed only from the second reward on.
    if (_cells.empty()) _cells.push_back(rewardTemplate);
    engine::Node* parent = rewardTemplate->GetNode().Parent();
    // Cells are reused and never removed. After 3 rewards, a list of 2 makes no copies and the
    // loop below switches off cell 2. If a copy can't be made, the rewards beyond the existing
    // cells are not shown.
    while (_cells.size() < rewards.size() && parent) {
        engine::Node* copy =
            GetWorld().Instantiate(std::string(BaseManagerHUD::TemplateFolder) + "SideMode/StartRewardCell", parent);
        ItemRewardAFKUI* cell = copy ? copy->Get<ItemRewardAFKUI>() : nullptr;
        if (!cell) break;
        _cells.push_back(engine::Ref<ItemRewardAFKUI>(*cell));
    }
    for (size_t i = 0; i < _cells.size(); ++i) {
        ItemRewardAFKUI* cell = _cells[i].Get();
        if (!cell) continue;
        if (i >= rewards.size()) {
            cell->GetNode().SetActive(false);
            continue;
        }
        cell->SetData(rewards[i], false);
        cell->SetClickEnabled(false);
        // Has to follow SetData, which is given the reward with its real amount.
        if (static_cast<int>(i) < hiddenAmounts) cell->SetValueText("x?");
    }
}

// Modes with gameplay are started through SideModePlayFlow. For the others the stage is started
// and completed right here, and the method returns after showing the rewards or the failure
// message. Every other outcome reaches ShowStartFailMessage, which is silent unless the mode is
// locked.
void PopupStartSideMode::OnStartClicked() {
    MWModuleBridge::PlayClickSound();
    if (!_hasData) return;
    const std::string code = _data.CodeName;
    SideModeStartResult result;
    if (SideModePlayFlow::HasGameplay(code)) {
        result = SideModePlayFlow::TryStart(code);
    } else {
        int stage = 0;
        result = SideModeSystem::TryStartStage(code, stage);
        if (result == SideModeStartResult::Success) {
            const bool won = engine::Random::Range(0.0f, 1.0f) < TempWinChance;
            engine::Log::Info("{} Started '{}' stage {}, temp result: {}", LogKey, code, stage, won ? "win" : "lose");
            const std::vector<RewardData> granted = SideModeSystem::CompleteStage(code, won, true);
            if (won && !granted.empty())
                PopupRewardOverView::ShowAlreadyGrantedRewards(granted);
            else if (!won)
                MWModuleBridge::ShowMessage(Loc::F("msg_stage_failed", stage));
            return;
        }
    }
    ShowStartFailMessage(result);
}

// Speaks only for Locked, and only when the system has a requirement text; other results pass
// without a message.
void PopupStartSideMode::ShowStartFailMessage(SideModeStartResult result) {
    if (result != SideModeStartResult::Locked) return;
    const std::string message = SideModeSystem::GetUnlockRequirementMessage(_data.CodeName);
    if (!message.empty()) MWModuleBridge::ShowMessage(message);
}

// Rewards are shown as already granted, so this method adds nothing to the player's stock itself.
// A success without rewards, or a failure other than Locked, shows nothing.
void PopupStartSideMode::OnQuickClicked() {
    MWModuleBridge::PlayClickSound();
    if (!_hasData) return;
    std::vector<RewardData> rewards;
    const SideModeStartResult result = SideModeSystem::TryQuickRaid(_data.CodeName, rewards);
    if (result == SideModeStartResult::Success && !rewards.empty())
        PopupRewardOverView::ShowAlreadyGrantedRewards(rewards);
    else if (result == SideModeStartResult::Locked)
        ShowStartFailMessage(result);
}

void PopupStartSideMode::OnClaimTicketByAdsClicked() {
    MWModuleBridge::PlayClickSound();
    std::string resource;
    if (_claimInProgress || !_hasData || !SideModeTicketSystem::TryGetResourceCode(_data.CodeName, resource)) return;
    // Set before the refresh, so the button goes off at once, and before the request, so that even
    // a callback that runs immediately leaves the flag cleared.
    _claimInProgress = true;
    RefreshClaimByAds();
    // The answer may come after the popup is gone, so the callback holds a Ref and tests it before
    // touching the popup. The resource code is captured by value because the local ends with this
    // method.
    engine::Ref<PopupStartSideMode> self(*this);
    SideModeTicketSystem::RefillByAds(resource, [self, resource](SideModeRefillResult result) {
        if (!self) return;
        // Cleared before the result is handled, since SetTicketAmount refreshes the claim button
        // and would otherwise keep it off.
        self->_claimInProgress = false;
        self->OnClaimByAdsResult(resource, result);
    });
}

// Two results bring a message; the others are only logged.
void PopupStartSideMode::OnClaimByAdsResult(const std::string& resourceCode, SideModeRefillResult result) {
    if (result == SideModeRefillResult::NoChanceLeft)
        MWModuleBridge::ShowMessage(Loc::Get("msg_no_claims_left_today"));
    else if (result == SideModeRefillResult::AdsNotReady)
        PopupMessage::ShowAdsNotReady();
    engine::Log::Info("{} Claim ticket by ads '{}': {}", LogKey, resourceCode, engine::EnumName(result));
    // The balance is read anew from the ticket system whatever the result was. A gained ticket
    // thus switches the button group, and a failed claim turns the button on again if refills
    // remain.
    if (IsShowing()) SetTicketAmount(SideModeTicketSystem::GetTicket(resourceCode));
}

} // namespace marlow
