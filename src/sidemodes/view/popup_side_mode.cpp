/*
 * Shows the side modes as a list of cards and opens the start popup for the card that is clicked.
 * Awake finds the nodes and hooks the clicks; Show subscribes to the ticket and progress events
 * and fills the cards, and Hide or OnDestroy unsubscribes. Cards are created on demand, one per
 * mode code, and kept for later shows, while the template serves as the coming-soon card at the
 * end. A card derives its state from the mode and ticket systems on each refresh, and a click acts
 * on the state stored then.
 */
#include "sidemodes/view/popup_side_mode.h"

#include <algorithm>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "items/rarity_set_up.h"
#include "items/rewards/module_reward_resolver.h"
#include "sidemodes/system/side_mode_system.h"
#include "sidemodes/tickets/side_mode_ticket_system.h"
#include "sidemodes/view/popup_start_side_mode.h"
#include "ui/effects/resource_bar.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/kit/kit.h"
#include "ui/sprites/sprite_store_config.h"
#include "ui/widgets/mw_module_bridge.h"
#include "ui/widgets/ui_click_scale.h"

namespace marlow {
namespace {

// Null when no node has the name, and also when the node found has no T.
template <class T>
T* Find(const engine::Node& root, std::string_view name, bool deep = true) {
    engine::Node* node = deep ? root.FindDeep(name) : root.Find(name);
    return node ? node->Get<T>() : nullptr;
}

// Keeps a reference that is already set and leaves it empty when nothing is found, so the code
// that uses these references tests them first.
template <class T>
void Bind(engine::Ref<T>& ref, const engine::Node& root, std::string_view name, bool deep = true) {
    if (ref) return;
    if (T* found = Find<T>(root, name, deep)) ref = engine::Ref<T>(*found);
}

void BindNode(engine::Ref<engine::Node>& ref, const engine::Node& root, std::string_view name, bool deep = true) {
    if (ref) return;
    if (engine::Node* node = deep ? root.FindDeep(name) : root.Find(name)) ref = engine::Ref<engine::Node>(*node);
}

} // namespace

// ---- entries

std::string SideModeEntryData::DisplayTitle() const { return SideModeSystem::GetDisplayName(CodeName, Title); }
std::string SideModeEntryData::Description() const { return SideModeSystem::GetDescription(CodeName); }
std::vector<RewardData> SideModeEntryData::RewardPreviews() const {
    return SideModeSystem::GetRewardPreviews(CodeName);
}
bool SideModeEntryData::TryGetTicketResourceCode(std::string& code) const {
    return SideModeTicketSystem::TryGetResourceCode(CodeName, code);
}

// The order decides: an entry without a code cannot be looked up, and a locked mode must not show
// as ready because its tickets are there. Unlock means open to click but with too few tickets, or
// with no ticket at all.
SideModeItemState GetEntryState(const SideModeEntryData& entry) {
    if (entry.IsComingSoon || entry.CodeName.empty()) return SideModeItemState::ComingSoon;
    if (!SideModeSystem::IsUnlocked(entry.CodeName)) return SideModeItemState::Locked;
    std::string resource;
    // A cost of 0 is tested as 1, because HasTicket accepts any amount of 0 or less and would mark
    // the card ready with no ticket left.
    if (entry.TryGetTicketResourceCode(resource))
        return SideModeTicketSystem::HasTicket(resource, std::max(SideModeSystem::GetTicketCost(entry.CodeName), 1))
                   ? SideModeItemState::ReadyToStart
                   : SideModeItemState::Unlock;
    return SideModeItemState::Unlock;
}

// ---- reward previews

void ItemRewardPreviewUI::Capture() {
    // Run from SetData, by which time a copy made in SetRewards has the image and the icon that
    // are added after its component.
    if (!image) {
        if (auto* own = GetNode().Get<engine::ui::Image>()) image = engine::Ref<engine::ui::Image>(*own);
    }
    if (!icon) Bind(icon, GetNode(), "Icon");
    // Taken once, before SetData puts a rarity frame on the image; a later capture would store the
    // previous reward's frame as the default.
    if (!_defaultFrameCaptured && image) {
        _defaultFrame = image->Sprite;
        _defaultFrameCaptured = true;
    }
}

void ItemRewardPreviewUI::SetData(const RewardData& reward) {
    Capture();
    const glm::vec2 size = engine::ui::RectTransform::Of(GetNode()).SizeDelta();
    if (image) {
        // Back to the default first, so a preview that is used again does not keep the frame of
        // its last reward when the new one has no rarity or no frame picture.
        image->Sprite = _defaultFrame;
        if (reward.Rarity != Rarity::None) {
            const std::string frame =
                RaritySetUp::GetRewardItemFrame(reward.Rarity, RaritySetUp::IsEquipmentItem(reward.GetDisplayCode()));
            if (!frame.empty()) image->Sprite = kit::Picture(frame, size, glm::vec4(24));
        }
    }
    if (icon) {
        const std::string picture = ModuleRewardResolver::GetIcon(reward.GetDisplayCode());
        // Without a picture the icon is hidden, since it would otherwise go on showing the
        // previous reward.
        icon->GetNode().SetActive(!picture.empty());
        // The same share of the size as the icons made in SetRewards: a preview of 100 by 100 asks
        // for a picture of 72 by 72.
        if (!picture.empty()) icon->Sprite = kit::Picture(picture, size * 0.72f);
    }
}

// ---- cards

void ItemSideModeUI::Awake() {
    FindRefs();
    if (button) {
        // Leaves Clicked as the one listener, so a click raises the card's event once.
        button->OnClick.RemoveAllListeners();
        button->OnClick.Add(*this, &ItemSideModeUI::Clicked);
        // Only a card that opens its mode clicks, and the list's handler plays it.
        kit::TakesOwnSound(*button);
        UI_ClickScale::EnsureOn(button.Get());
    }
}

void ItemSideModeUI::FindRefs() {
    // Both Awake and SetData call this, so it does not matter which comes first. The flag makes it
    // a single search: a node added to the card later is not picked up.
    if (_refsReady) return;
    _refsReady = true;
    engine::Node& root = GetNode();
    // The two views are not searched for deep, unlike the names below, so a node of the same name
    // further down is not taken for one of them.
    BindNode(view, root, "View", false);
    BindNode(viewComingSoon, root, "ViewComingSoon", false);
    Bind(textTitle, root, "TextTitle");
    Bind(textStage, root, "TextStage");
    Bind(textDes, root, "TextDes");
    BindNode(rewardContainer, root, "RewardContainer");
    Bind(textTicket, root, "TextTicket");
    Bind(iconTicket, root, "IconTicket");
    BindNode(notiIcon, root, "NotiIcon");
    BindNode(lockObject, root, "Lock");
    // The first preview found in the container becomes the first reward shown and the pattern for
    // the copies.
    if (!rewardTemplate && rewardContainer)
        if (auto* first = rewardContainer->GetInChildren<ItemRewardPreviewUI>(true))
            rewardTemplate = engine::Ref<ItemRewardPreviewUI>(*first);
    if (!button)
        if (auto* own = root.Get<engine::ui::Button>()) button = engine::Ref<engine::ui::Button>(*own);
    // Has to be read before SetData changes the sprite; it is the picture shown for a mode without
    // a ticket or a ticket without an icon.
    if (iconTicket) _defaultTicketIcon = iconTicket->Sprite;
}

void ItemSideModeUI::SetData(const SideModeEntryData* entry) {
    FindRefs();
    // A null entry leaves the card as it looks and only clears this flag, after which Refresh does
    // nothing until new data comes.
    _hasData = entry != nullptr;
    if (!entry) return;
    // A copy, so the card does not depend on how long the caller's entry lives.
    _data = *entry;
    const std::string& code = _data.CodeName;
    if (textTitle) {
        const std::string title = SideModeSystem::GetDisplayName(code, _data.Title);
        // An empty name leaves the title that the label already has.
        if (!title.empty()) textTitle->SetText(title);
    }
    if (textDes) textDes->SetText(SideModeSystem::GetDescription(code));
    SetRewards(SideModeSystem::GetRewardPreviews(code));
    if (iconTicket) {
        std::string resource;
        const std::string picture = SideModeTicketSystem::TryGetResourceCode(code, resource)
                                        ? SideModeTicketSystem::GetTicketIcon(resource)
                                        : std::string();
        iconTicket->Sprite =
            picture.empty() ? _defaultTicketIcon.Get()
                            : kit::Picture(picture, engine::ui::RectTransform::Of(iconTicket->GetNode()).SizeDelta());
    }
    // The stage, the ticket count and the state change during play, so they are left to Refresh,
    // which the popup also calls on events.
    Refresh();
}

void ItemSideModeUI::SetRewards(const std::vector<RewardData>& rewards) {
    if (!rewardTemplate) return;
    // The template itself is the first preview, so three rewards need only two copies.
    if (_rewards.empty()) _rewards.push_back(rewardTemplate);
    engine::Node* parent = rewardContainer ? rewardContainer.Get() : rewardTemplate->GetNode().Parent();
    while (_rewards.size() < rewards.size() && parent) {
        engine::Node& copy = GetWorld().Instantiate([](engine::Node& root) { root.Add<ItemRewardPreviewUI>(); }, parent,
                                                    "RewardPreview");
        // A copy takes the template's look: frame and icon.
        engine::ui::RectTransform::Of(copy).SetSizeDelta(
            engine::ui::RectTransform::Of(rewardTemplate->GetNode()).SizeDelta());
        auto& frame = copy.Add<engine::ui::Image>();
        frame.Sprite = rewardTemplate->image ? rewardTemplate->image->Sprite : engine::render::Region{};
        frame.Type = engine::ui::ImageType::Sliced;
        // Neither the frame nor the icon takes the pointer, so a press on a reward reaches the
        // card's button behind it.
        frame.RaycastTarget = false;
        auto& icon = kit::Icon(copy, "coin", engine::ui::RectTransform::Of(copy).SizeDelta().x * 0.72f);
        // ItemRewardPreviewUI::Capture looks the icon up by this name; under another name the copy
        // would not change its picture.
        icon.GetNode().SetName("Icon");
        icon.RaycastTarget = false;
        _rewards.push_back(engine::Ref<ItemRewardPreviewUI>(*copy.Get<ItemRewardPreviewUI>()));
    }
    // Previews are not removed when there are fewer rewards: going from three to one hides two,
    // which the next longer list uses again.
    for (size_t i = 0; i < _rewards.size(); ++i) {
        ItemRewardPreviewUI* preview = _rewards[i].Get();
        if (!preview) continue;
        const bool shown = i < rewards.size();
        preview->GetNode().SetActive(shown);
        if (shown) preview->SetData(rewards[i]);
    }
}

void ItemSideModeUI::Refresh() {
    if (!_hasData) return;
    const std::string& code = _data.CodeName;
    if (textStage && !_data.IsComingSoon && !code.empty()) {
        // A locked mode shows what it requires. The message is empty once the mode is open, and
        // then the stage takes its place, unless the mode hides it or has no stage to play.
        std::string text = SideModeSystem::GetUnlockRequirementMessage(code);
        if (text.empty() && SideModeSystem::ShowsStage(code) && SideModeSystem::GetCurrentStage(code) > 0)
            text = SideModeSystem::FormatStageLabel(SideModeSystem::GetCurrentStage(code));
        textStage->SetText(text);
        // The label's plate goes with an empty label.
        if (engine::Node* plate = textStage->GetNode().Parent(); plate && plate->Name() == "Stage")
            plate->SetActive(!text.empty());
    }
    if (textTicket) {
        std::string resource;
        // The count can exceed the cap, as in 7/5 after ad refills. GetTicket may apply the day's
        // refill and raise OnTicketChanged, which leads back into Refresh; that inner call finds
        // the day already refilled and ends.
        textTicket->SetText(SideModeTicketSystem::TryGetResourceCode(code, resource)
                                ? engine::Format("{0}/{1}", SideModeTicketSystem::GetTicket(resource),
                                                 SideModeTicketSystem::GetMaxCap(resource))
                                : std::string());
    }
    ApplyState(GetEntryState(_data));
}

void ItemSideModeUI::ApplyState(SideModeItemState state) {
    // The click handler reads this stored value and does not work it out again, so a change in
    // tickets or progress has to be followed by a Refresh.
    _state = state;
    if (viewComingSoon) viewComingSoon->SetActive(state == SideModeItemState::ComingSoon);
    // Locked, Unlock and ReadyToStart share one view and differ only in the notification mark and
    // the lock.
    if (view) view->SetActive(state != SideModeItemState::ComingSoon);
    if (notiIcon) notiIcon->SetActive(state == SideModeItemState::ReadyToStart);
    if (lockObject) lockObject->SetActive(state == SideModeItemState::Locked);
}

// ---- the popup

PopupSideMode* PopupSideMode::Show() {
    PopupManagerHUD* popups = PopupManagerHUD::Instance();
    return popups ? popups->ShowHUD<PopupSideMode>() : nullptr;
}

void PopupSideMode::Awake() {
    BaseHUD::Awake();
    // Its data for the template card; the flag alone makes GetEntryState give ComingSoon, whatever
    // the other fields hold.
    _comingSoon.IsComingSoon = true;
    engine::Node& root = GetNode();
    Bind(btnClose, root, "ButtonBack");
    if (!resourceBar)
        if (auto* bar = root.GetInChildren<ResourceBar>(true)) resourceBar = engine::Ref<ResourceBar>(*bar);
    if (!scrollRect)
        if (auto* scroll = root.GetInChildren<engine::ui::ScrollView>(true))
            scrollRect = engine::Ref<engine::ui::ScrollView>(*scroll);
    // Found here, before Show adds the mode cards, so the first card in the tree is the template
    // and not one of those.
    if (!itemTemplate)
        if (auto* card = root.GetInChildren<ItemSideModeUI>(true)) itemTemplate = engine::Ref<ItemSideModeUI>(*card);
    if (itemTemplate) HookClick(*itemTemplate);
    if (btnClose) {
        btnClose->OnClick.RemoveAllListeners();
        btnClose->OnClick.Add(*this, [this] { OnButtonBack(); });
        UI_ClickScale::EnsureOn(btnClose.Get());
    }
}

void PopupSideMode::Show(bool showInstantly, ShowCompleteCallback showComplete) {
    BaseHUD::Show(showInstantly, std::move(showComplete));
    // Done before the cards are filled, so a daily refill set off by reading the tickets is
    // already heard.
    Subscribe(true);
    ShowUnlockedItems();
    if (scrollRect) scrollRect->SetVerticalNormalizedPosition(1);
}

void PopupSideMode::Hide(bool hideInstantly, HideCompleteCallback hideComplete) {
    Subscribe(false);
    BaseHUD::Hide(hideInstantly, std::move(hideComplete));
}

void PopupSideMode::OnDestroy() {
    // The popup can be destroyed while still shown, without a Hide; the events are static and
    // outlive it.
    Subscribe(false);
    BaseHUD::OnDestroy();
}

void PopupSideMode::Subscribe(bool value) {
    // Showing twice without a Hide in between must not add the handlers twice, and the Hide before
    // OnDestroy makes the second removal do nothing.
    if (_subscribed == value) return;
    _subscribed = value;
    if (value) {
        SideModeTicketSystem::OnTicketChanged.Add(*this, &PopupSideMode::OnTicketChanged);
        SideModeSystem::OnProgressChanged.Add(*this, &PopupSideMode::OnProgressChanged);
    } else {
        SideModeTicketSystem::OnTicketChanged.Remove(*this, &PopupSideMode::OnTicketChanged);
        SideModeSystem::OnProgressChanged.Remove(*this, &PopupSideMode::OnProgressChanged);
    }
}

void PopupSideMode::ShowUnlockedItems() {
    // Counts only the cards that are shown, so they follow the order of sideModes without gaps:
    // with the first and third modes open and the second locked, they take places 0 and 1.
    size_t position = 0;
    for (const SideModeEntryData& entry : sideModes) {
        if (entry.IsComingSoon || entry.CodeName.empty()) continue;
        // A locked mode gets no new card. One made earlier is hidden and stays in the map, ready
        // if the mode opens again.
        if (SideModeSystem::IsUnlocked(entry.CodeName)) {
            ItemSideModeUI* item = GetOrCreateItem(entry.CodeName);
            if (!item) continue;
            item->GetNode().SetActive(true);
            item->GetNode().SetSiblingIndex(position++);
            item->SetData(&entry);
        } else if (ItemSideModeUI* item = FindItem(entry.CodeName)) {
            item->GetNode().SetActive(false);
        }
    }
    if (itemTemplate) {
        itemTemplate->GetNode().SetActive(true);
        // Moved on every fill, because new cards are added under the same parent and would
        // otherwise come after it.
        itemTemplate->GetNode().SetAsLastSibling();
        itemTemplate->SetData(&_comingSoon);
    }
}

ItemSideModeUI* PopupSideMode::FindItem(const std::string& code) const {
    auto found = _itemsByCode.find(code);
    return found == _itemsByCode.end() ? nullptr : found->second.Get();
}

ItemSideModeUI* PopupSideMode::GetOrCreateItem(const std::string& code) {
    if (ItemSideModeUI* existing = FindItem(code)) return existing;
    std::string prefab = SpriteStoreConfig::GetSideModeItemPrefab(code);
    // A mode's own prefab is preferred; the shared card stands in when none is named or it has no
    // template. If that cannot be used either, the result is null and the mode is left out of the
    // list.
    if (prefab.empty() || !engine::World::HasTemplate(prefab)) {
        engine::Log::Warning("{} SideMode '{}' has no ItemSideModeUI prefab in SpriteStoreConfig, using itemTemplate",
                             LogKey, code);
        prefab = std::string(BaseManagerHUD::TemplateFolder) + "SideMode/ItemSideModeUI";
        if (!itemTemplate || !engine::World::HasTemplate(prefab)) return nullptr;
    }
    // New cards go beside the template, so that the sibling order set in ShowUnlockedItems covers
    // them all; without a template they go straight into the scroll content.
    engine::Node* parent = itemTemplate
                               ? itemTemplate->GetNode().Parent()
                               : (scrollRect && scrollRect->Content ? &scrollRect->Content->GetNode() : nullptr);
    if (!parent) return nullptr;
    engine::Node* node = GetWorld().Instantiate(prefab, parent);
    ItemSideModeUI* item = node ? node->Get<ItemSideModeUI>() : nullptr;
    if (!item) return nullptr;
    node->SetName("ItemSideModeUI_" + code);
    HookClick(*item);
    // Stored only once the card is complete, so a failed attempt is made again on the next show.
    _itemsByCode[code] = engine::Ref<ItemSideModeUI>(*item);
    return item;
}

void PopupSideMode::HookClick(ItemSideModeUI& item) {
    // Removing first keeps a single handler however often a card is hooked; with two, one click
    // would open the start popup twice.
    item.OnClicked.Remove(*this, &PopupSideMode::OnItemClicked);
    item.OnClicked.Add(*this, &PopupSideMode::OnItemClicked);
}

// Hidden cards are skipped, as ShowUnlockedItems gives them their data again before they are seen.
void PopupSideMode::RefreshAll() {
    for (const auto& [code, item] : _itemsByCode)
        if (item && item->GetNode().ActiveSelf()) item->Refresh();
    if (itemTemplate && itemTemplate->GetNode().ActiveSelf()) itemTemplate->Refresh();
}

void PopupSideMode::OnTicketChanged(std::string resourceCode, int amount, int cap) {
    (void)amount;
    (void)cap;
    RefreshAll();
    PopupStartSideMode* start = _startPopup.Get();
    // The start popup may never have been opened, or may be closed or without data by the time a
    // ticket changes.
    if (!start || !start->IsShowing() || !start->Data()) return;
    std::string resource;
    // Another mode's ticket leaves the start popup alone. The amount is read anew, so a change
    // made by an earlier listener of the same event is included.
    if (start->Data()->TryGetTicketResourceCode(resource) && resource == resourceCode)
        start->SetTicketAmount(SideModeTicketSystem::GetTicket(resource));
}

void PopupSideMode::OnProgressChanged(std::string code) {
    RefreshAll();
    PopupStartSideMode* start = _startPopup.Get();
    // Progress in a mode other than the one on show does not touch the start popup.
    if (start && start->IsShowing() && start->Data() && start->Data()->CodeName == code) start->RefreshProgress();
}

void PopupSideMode::OnItemClicked(ItemSideModeUI* card) {
    const SideModeEntryData* entry = card ? card->Data() : nullptr;
    if (!entry) return;
    switch (card->State()) {
    case SideModeItemState::Locked: {
        const std::string message = SideModeSystem::GetUnlockRequirementMessage(entry->CodeName);
        // The message is empty if the mode was unlocked after the card's last refresh, and then
        // nothing is shown.
        if (!message.empty()) MWModuleBridge::ShowMessage(message);
        engine::Log::Info("{} Clicked locked SideMode '{}'", LogKey, entry->CodeName);
        return;
    }
    case SideModeItemState::ComingSoon:
        engine::Log::Info("{} Clicked Coming Soon item", LogKey);
        return;
    // Covers Unlock and ReadyToStart, so a mode opens its start popup even with no tickets left.
    // The 0 passed on stands for none left as well as for a mode without a ticket.
    default: {
        MWModuleBridge::PlayClickSound();
        std::string resource;
        const int tickets = entry->TryGetTicketResourceCode(resource) ? SideModeTicketSystem::GetTicket(resource) : 0;
        // Kept so that later ticket and progress events can update the open popup.
        if (PopupStartSideMode* start = PopupStartSideMode::Open(entry, tickets))
            _startPopup = engine::Ref<PopupStartSideMode>(*start);
    }
    }
}

// Cards are made only from sideModes, so a configured mode that is not listed there would not
// appear, with nothing else here to report it.
void PopupSideMode::WarnMissingItems() const {
    for (const std::string& code : SideModeSystem::GetOrderedCodes()) {
        const bool listed = std::any_of(sideModes.begin(), sideModes.end(),
                                        [&](const SideModeEntryData& entry) { return entry.CodeName == code; });
        if (!listed)
            engine::Log::Warning("{} SideMode '{}' has no entry in sideModes (CodeName = '{}')", LogKey, code, code);
    }
}

} // namespace marlow
