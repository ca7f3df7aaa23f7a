/*
 * Runs the collection's two popups: the list, where found tiers are claimed for gems, and the
 * detail of one item. Selecting a tab raises OnTabChanged, the list then fills its pooled rows
 * from CollectionManager, and each row hands its cells an item, a state, a common icon scale and a
 * claim handler. A click on a claimable cell goes back through its row to
 * CollectionManager::TryClaim, and a click on a claimed one opens the detail. The list listens to
 * CollectionManager while it is shown, so states and tab badges follow changes. The detail popup
 * must be given its item through Open, since its texts, pills and bag preview are all derived from
 * that item and its category.
 */
#include "progression/collection/view/popup_collection_list.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>

#include <fmt/format.h>

#include "battlebag/bag_cell.h"
#include "battlebag/battle_bag_item_so.h"
#include "campaign/ui/chapter_unlock_item_preview.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/render/svg_root.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "foundation/core/number_format.h"
#include "foundation/sound/sound_manager.h"
#include "platform/resource_store.h"
#include "progression/collection/collection_manager.h"
#include "ui/effects/collect_fly_fx_system.h"
#include "ui/effects/resource_bar.h"
#include "ui/effects/reward_fly_hold.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/kit/kit.h"
#include "ui/widgets/mw_module_bridge.h"

namespace marlow {

namespace {

constexpr const char* ListTag = "[PopupCollectionList]";
constexpr const char* DetailTag = "[PopupCollectionDetail]";

// The lengths are compared first, so std::equal cannot run past the end of b. The casts matter
// because std::tolower is undefined for negative char values.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The middle of two opposite corners is the centre of the rectangle even when it is rotated, and
// it does not depend on the pivot.
glm::vec3 WorldCentre(engine::Node& node) {
    const auto corners = engine::ui::RectTransform::Of(node).WorldCorners();
    return (corners[0] + corners[2]) * 0.5f;
}

// With two decimals 1.5 goes from "1.50" to "1.5", and 2 goes from "2.00" to "2".
std::string FormatFixed(float value, int decimals) {
    // "0.##" and "0.#": at most that many decimals, trailing zeros dropped.
    std::string text = fmt::format("{:.{}f}", value, decimals);
    // Zeros are dropped only behind a decimal point. Without this check a text such as "10", made
    // with no decimals, would shrink to "1".
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    return text;
}

} // namespace

// ---- tabs

void CollectionTabButton::SetSelected(bool on) {
    selected = on;
    if (!background) return;
    const engine::render::Region& sprite = on ? selectedSprite : unSelectedSprite;
    // An empty sprite leaves the current picture in place rather than blanking the tab.
    if (static_cast<bool>(sprite)) background->Sprite = sprite;
}

void CollectionTabButton::SetNoti(bool on) {
    if (notiIcon) notiIcon->SetActive(on);
}

// Show calls this again each time the popup reopens, because Hide clears the popup's own
// subscription. The flag keeps each button from being bound a second time.
void CollectionTabMenu::Wire() {
    if (_wired) return;
    _wired = true;
    // Each handler holds references to the menu and its tab and tests both when the click arrives,
    // not just when it is bound.
    for (const auto& tab : tabButtons)
        if (tab && tab->button)
            tab->button->OnClick.Bind([self = engine::Ref<CollectionTabMenu>(this), tab] {
                if (self && tab) self->OnTabClicked(tab.Get());
            });
}

void CollectionTabMenu::OnTabClicked(CollectionTabButton* tab) {
    // A click on the open tab is dropped before the sound, and it neither refills the list nor
    // scrolls it back to the top.
    if (!tab || tab == _current.Get()) return;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundFX(SoundFXID::SOUND_FX_UI_TabSwitch);
    Select(tab);
}

// Records the tab, updates the look of every tab and only then raises the event, so listeners see
// the new selection. It does not skip the current tab: callers that want that, such as
// OnTabClicked and SelectTab, test for it themselves.
void CollectionTabMenu::Select(CollectionTabButton* tab) {
    if (!tab) return;
    _current = engine::Ref<CollectionTabButton>(tab);
    for (const auto& each : tabButtons)
        if (each) each->SetSelected(each.Get() == tab);
    OnTabChanged.Raise(tab->category);
}

// Raises OnTabChanged even if the default tab is already current. Show relies on this to fill the
// list each time it opens. With no tabs at all, Select receives null and nothing happens.
void CollectionTabMenu::SelectDefault() {
    CollectionTabButton* tab = Find(defaultCategory);
    if (!tab && !tabButtons.empty()) tab = tabButtons.front().Get();
    Select(tab);
}

void CollectionTabMenu::SelectTab(CollectionItemCategory category) {
    CollectionTabButton* tab = Find(category);
    if (tab && tab != _current.Get()) Select(tab);
}

// Returns the first tab of the category, or null when there is none, so every caller has to test
// the result.
CollectionTabButton* CollectionTabMenu::Find(CollectionItemCategory category) const {
    for (const auto& tab : tabButtons)
        if (tab && tab->category == category) return tab.Get();
    return nullptr;
}

// ---- a tier cell

void CollectionTierUI::SetData(const BattleBagItemSO* item, CollectionTierState state, std::function<void()> onClaim,
                               float rotation, float scale, int gems) {
    // The item is stored first because ApplyIcon reads its picture and size from _item rather than
    // from a parameter.
    _item = item;
    _onClaim = std::move(onClaim);
    if (rewardText) rewardText->SetText(std::to_string(gems));
    ApplyIcon(rotation, scale);
    SetState(state);
}

// Claimable shows the gem reward and the dot in place of the icon. Locked and claimed both show
// the icon, told apart by its colour, and only locked also tints the frame.
void CollectionTierUI::SetState(CollectionTierState state) {
    _state = state;
    const bool claimable = state == CollectionTierState::Claimable;
    if (notiIcon) notiIcon->SetActive(claimable);
    if (reward) reward->SetActive(claimable);
    if (frame) frame->Color = state == CollectionTierState::Locked ? lockedFrameColor : glm::vec4(1);
    if (icon) {
        icon->GetNode().SetActive(!claimable);
        icon->Color = state == CollectionTierState::Claimed ? claimedIconColor : lockedIconColor;
    }
}

// Uses the assigned image, or else looks once for an image under the reward node and remembers it.
// The search includes inactive nodes, because the reward is switched off unless the tier is
// claimable.
engine::ui::Image* CollectionTierUI::RewardImage() {
    if (!rewardImage && reward)
        if (engine::ui::Image* found = reward->GetInChildren<engine::ui::Image>(true))
            rewardImage = engine::Ref<engine::ui::Image>(*found);
    return rewardImage.Get();
}

// The cell does not change its own state here. A claim goes through the row's handler, which sets
// the cell to claimed only if the manager accepts it.
void CollectionTierUI::OnClick() {
    switch (_state) {
    case CollectionTierState::Claimed:
        MWModuleBridge::PlayClickSound();
        PopupCollectionDetail::Open(_item);
        break;
    case CollectionTierState::Claimable:
        MWModuleBridge::PlaySoundFXIfRegistered(SoundFXID::SOUND_FX_ChapterRewardClaim);
        if (_onClaim) _onClaim();
        break;
    case CollectionTierState::Locked:
        break;
    }
}

// The picture's own width and height, read from its SVG text. The text is read and parsed again on
// each call, and a row asks several times per cell, so this is not meant for per-frame use. No
// item, no picture, no file or no stated size all give nullopt.
std::optional<glm::vec2> CollectionTierUI::IconOwnSize() const {
    if (!_item || _item->Icon().empty()) return std::nullopt;
    const std::optional<std::string> svg = platform::ResourceStore::Main().ReadText(_item->Icon());
    const auto own = svg ? engine::render::OwnSize(*svg) : std::nullopt;
    if (!own) return std::nullopt;
    return glm::vec2(static_cast<float>(own->first), static_cast<float>(own->second));
}

// Gives the centre and half size of the upright box around the rotated picture, before any icon
// scale. A 200 × 100 picture in a 118 × 118 rectangle is fitted by 0.59 to 118 × 59; turned by 90
// degrees its half size is 29.5 by 59. On false, centre and half are left unset and must not be
// read.
bool CollectionTierUI::TryGetIconShape(glm::vec2 rectSize, float rotation, glm::vec2& centre, glm::vec2& half) const {
    const std::optional<glm::vec2> own = IconOwnSize();
    if (!own || own->x <= 0 || own->y <= 0 || rectSize.x <= 0 || rectSize.y <= 0) return false;
    // The picture fitted into the rectangle keeping its aspect; a picture has no mesh, so its outline is its corners.
    const float fit = std::min(rectSize.x / own->x, rectSize.y / own->y);
    const float radians = glm::radians(rotation);
    const float c = std::cos(radians), s = std::sin(radians);
    // The bounds start inside out, so the first corner replaces both. It has to be lowest()
    // because min() of a float is the smallest positive value, not the most negative.
    glm::vec2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    for (const glm::vec2 corner :
         {glm::vec2(-0.5f, -0.5f), glm::vec2(0.5f, -0.5f), glm::vec2(0.5f, 0.5f), glm::vec2(-0.5f, 0.5f)}) {
        const glm::vec2 point = corner * *own * fit;
        const glm::vec2 turned{point.x * c - point.y * s, point.x * s + point.y * c};
        low = glm::min(low, turned);
        high = glm::max(high, turned);
    }
    centre = (low + high) * 0.5f;
    half = (high - low) * 0.5f;
    return true;
}

// The largest scale at which the rotated icon still fits its holder, adjusted by the item's
// multiplier. Take a 200 × 100 picture at no rotation, a 118 rectangle, a holder of 144 and
// iconFitPadding as 1: the root of the aspect is 1.41, the fit is 72 / 59 = 1.22, and a multiplier
// of 1 gives 1.22.
float CollectionTierUI::GetMaxIconScale(float rotation, float multiplier) const {
    if (!icon) return 1;
    const std::optional<glm::vec2> own = IconOwnSize();
    if (!own || std::min(own->x, own->y) <= 0) return 1;
    // A long, thin picture fitted into a square looks small: it may grow by the root of its aspect.
    const float aspect = std::sqrt(std::max(own->x, own->y) / std::min(own->x, own->y));
    const engine::Node* parent = icon->GetNode().Parent();
    glm::vec2 centre, half;
    if (!parent ||
        !TryGetIconShape(engine::ui::RectTransform::Of(icon->GetNode()).SizeDelta(), rotation, centre, half) ||
        half.x <= 0 || half.y <= 0)
        return aspect * multiplier;
    // RectTransform::Of needs a node that is not const; the cast serves only to read the size, and
    // nothing is changed through it.
    const glm::vec2 room = engine::ui::RectTransform::Of(const_cast<engine::Node&>(*parent)).SizeDelta() * 0.5f;
    const float fit = std::min(iconFitPadding * room.x / half.x, iconFitPadding * room.y / half.y);
    // The cap is applied again after the multiplier, so an item can be made smaller freely but
    // never larger than its room. With a fit of 1.22, a multiplier of 0.5 gives 0.61, while 1.5
    // would give 1.83 and is cut back to 1.22.
    return std::min(std::min(aspect, fit) * multiplier, fit);
}

void CollectionTierUI::ApplyIcon(float rotation, float scale) {
    if (!icon) return;
    engine::Node& node = icon->GetNode();
    auto& rect = engine::ui::RectTransform::Of(node);
    // Rows are reused for other items, so without a picture the former sprite, rotation, scale and
    // offset are all cleared.
    if (!_item || _item->Icon().empty()) {
        node.SetActive(false);
        icon->Sprite = {};
        node.SetLocalRotation(glm::quat(1, 0, 0, 0));
        node.SetLocalScale(glm::vec3(1));
        rect.SetAnchoredPosition({0, 0});
        return;
    }
    // Drawn at the size it is shown: its rectangle times the scale that fits it in the cell.
    icon->Sprite = kit::Picture(_item->Icon(), rect.SizeDelta() * scale);
    node.SetLocalRotation(glm::angleAxis(glm::radians(rotation), glm::vec3(0, 0, 1)));
    node.SetLocalScale(glm::vec3(scale, scale, 1));
    // The rotated outline's centre goes to the cell's middle.
    glm::vec2 centre, half;
    // The centre was measured at scale 1, so it is multiplied by the scale before it is
    // subtracted. If the picture's size is unknown, the icon simply stays centred.
    rect.SetAnchoredPosition(TryGetIconShape(rect.SizeDelta(), rotation, centre, half) ? -centre * scale
                                                                                       : glm::vec2(0));
}

// ---- a row

void ItemCollection::EnsureTiers() {
    // Rows from the builder already have their cells. Otherwise they are collected from the
    // children, inactive ones included, and their order there decides which tier each one stands
    // for.
    if (!tiers.empty()) return;
    std::vector<CollectionTierUI*> cells;
    GetNode().GetAllInChildren(cells, true);
    for (CollectionTierUI* cell : cells)
        tiers.emplace_back(*cell);
}

// Works in three passes over the tiers: look up the items and rotations, measure the scale each
// icon could take, then fill the cells with the smallest of those scales. Calling it again with
// another code turns the row into that item's row.
void ItemCollection::SetData(const std::string& code) {
    EnsureTiers();
    _code = code;
    const CollectionConfig* config = CollectionManager::Config();
    const CollectionConfig::ItemEntry* entry = nullptr;
    CollectionItemCategory category = CollectionItemCategory::None;
    // Without a config the entry stays null, and the row falls back on a multiplier of 1, the
    // items' own rotations and no gems.
    if (config) config->TryGetItem(code, entry, category);
    const float multiplier = entry ? entry->GetIconScale() : 1;
    std::vector<const BattleBagItemSO*> items;
    std::vector<float> rotations;
    for (size_t i = 0; i < tiers.size(); ++i) {
        const BattleBagItemSO* item = BattleBagItemSO::GetFromID(code + "_" + std::to_string(i + 1));
        items.push_back(item);
        // A rotation in the collection's entry, even one of 0, wins over the item's own; a tier
        // with neither entry nor item gets 0.
        rotations.push_back(entry && entry->IconRotation ? *entry->IconRotation
                                                         : (item ? item->IconRotationZ() : 0.0f));
    }
    // One scale for all five, so the tiers of an item line up.
    float scale = 0;
    // A scale of 0 means that nothing has been measured yet. Scales of 1.2, 1.4 and 1.1 leave 1.1
    // for the whole row; tiers without an item or a picture do not take part.
    for (size_t i = 0; i < tiers.size(); ++i) {
        if (!tiers[i] || !items[i] || items[i]->Icon().empty()) continue;
        // GetMaxIconScale reads the picture through the cell's stored item, so the cell needs the
        // item before it is measured. The locked state, the empty handler, the scale of 1 and the
        // 0 gems only last until the next loop.
        tiers[i]->SetData(items[i], CollectionTierState::Locked, {}, rotations[i], 1, 0);
        const float fit = tiers[i]->GetMaxIconScale(rotations[i], multiplier);
        scale = scale == 0 ? fit : std::min(scale, fit);
    }
    if (scale <= 0) scale = 1;
    for (size_t i = 0; i < tiers.size(); ++i) {
        if (!tiers[i]) continue;
        const int tier = static_cast<int>(i) + 1;
        // The state and the gems are asked for by tier number from 1, while the handler keeps the
        // index from 0; ClaimTier adds the 1 back.
        tiers[i]->SetData(
            items[i], CollectionManager::GetTierState(code, tier),
            [self = engine::Ref<ItemCollection>(this), i] {
                if (self) self->ClaimTier(static_cast<int>(i));
            },
            rotations[i], scale, entry ? entry->GetGemReward(tier) : 0);
    }
    if (textTitle) {
        // The name comes from the lowest tier that has an item, and the bare code stands in when
        // no tier has one.
        const auto lowest = std::ranges::find_if(items, [](const BattleBagItemSO* item) { return item != nullptr; });
        textTitle->SetText(lowest != items.end() ? (*lowest)->LocalizedName() : code);
    }
}

// Updates only the states, leaving icons, scale and handlers as SetData made them. SetData must
// have run first, as it stores the code used here.
void ItemCollection::RefreshStates() {
    EnsureTiers();
    for (size_t i = 0; i < tiers.size(); ++i)
        if (tiers[i]) tiers[i]->SetState(CollectionManager::GetTierState(_code, static_cast<int>(i) + 1));
}

void ItemCollection::ClaimTier(int tierIndex) {
    EnsureTiers();
    if (tierIndex < 0 || tierIndex >= static_cast<int>(tiers.size()) || !tiers[static_cast<size_t>(tierIndex)]) return;
    CollectionTierUI& cell = *tiers[static_cast<size_t>(tierIndex)];
    engine::ui::Image* rewardImage = cell.RewardImage();
    // The start point and the sprite are taken before the claim, while the cell still shows its
    // reward; afterwards SetState hides it. A cell without a reward image starts from its own
    // centre.
    const glm::vec3 start = WorldCentre(rewardImage ? rewardImage->GetNode() : cell.GetNode());
    const engine::render::Region sprite = rewardImage ? rewardImage->Sprite : engine::render::Region{};
    int gem = 0;
    // A refused claim leaves the cell as it was and starts no flight.
    if (!CollectionManager::TryClaim(_code, tierIndex + 1, gem)) return;
    cell.SetState(CollectionTierState::Claimed);
    // The claim has already gone through at this point; no gems or no picture only means that
    // there is nothing to fly.
    if (gem < 1 || !static_cast<bool>(sprite)) return;
    const std::map<GameResourceType, float> deltas{{GameResourceType::Gem, static_cast<float>(gem)}};
    // The hold is made before the flight because the flight takes it as an argument, and both are
    // given the same gem amount and the same target.
    auto hold = RewardFlyHold::HoldGrantedDeltas(&deltas, flyTarget.get());
    UI_CollectFlyFXSystem::FlyResourceWithLabel(sprite, start, nullptr, GameResourceType::Gem, static_cast<float>(gem),
                                                hold, textTitle.Get(), flyTarget.get(), flyLayer.Get());
}

// ---- the list popup

PopupCollectionList* PopupCollectionList::Open() {
    PopupManagerHUD* popups = PopupManagerHUD::Instance();
    const std::string path = std::string(BaseManagerHUD::TemplateFolder) + HudName;
    if (!popups || !engine::World::HasTemplate(path)) {
        engine::Log::Warning("{} The popup cannot be loaded", ListTag);
        return nullptr;
    }
    // Null also comes back if the HUD shown under this name is of another type, so callers have to
    // test the result.
    return dynamic_cast<PopupCollectionList*>(popups->ShowHUD(HudName, false, false, {}, {}));
}

void PopupCollectionList::Awake() {
    BaseHUD::Awake();
    if (btnBack) btnBack->OnClick.Bind(static_cast<BaseHUD&>(*this), &BaseHUD::OnButtonBack);
    // The row made by the builder becomes the first of the pool, so it shows the first item like
    // any other row.
    if (itemCollectionTemplate) _rows.push_back(itemCollectionTemplate);
}

void PopupCollectionList::Show(bool showInstantly, ShowCompleteCallback showComplete) {
    BaseHUD::Show(showInstantly, std::move(showComplete));
    if (resourceBar) resourceBar->Show();
    // Made once and kept through later openings. It must exist before SelectDefault, since that
    // call leads to ShowCategory, which hands it to the rows.
    if (!_flyTarget)
        _flyTarget = std::make_shared<RewardFlyTarget>(resourceBar.Get(),
                                                       std::vector{GameResourceType::Coin, GameResourceType::Gem});
    // The flag keeps a second Show without a Hide between from adding the listeners twice. They
    // must be in place before SelectDefault, because the event it raises is what fills the list.
    if (!_subscribed && tabMenu) {
        _subscribed = true;
        tabMenu->Wire();
        tabMenu->OnTabChanged.Add(*this, &PopupCollectionList::OnTabChanged);
        CollectionManager::OnChanged().Add(*this, &PopupCollectionList::OnCollectionChanged);
    }
    if (tabMenu) tabMenu->SelectDefault();
}

// Both Hide and OnDestroy come through here, in either order or alone, and the flag makes the
// second call do nothing.
void PopupCollectionList::Unsubscribe() {
    if (!_subscribed) return;
    _subscribed = false;
    if (tabMenu) tabMenu->OnTabChanged.Remove(*this, &PopupCollectionList::OnTabChanged);
    CollectionManager::OnChanged().Remove(*this, &PopupCollectionList::OnCollectionChanged);
}

void PopupCollectionList::Hide(bool hideInstantly, HideCompleteCallback hideComplete) {
    // Listening stops before the hide begins, so a change in the collection no longer refreshes
    // rows that are on their way out.
    Unsubscribe();
    BaseHUD::Hide(hideInstantly, std::move(hideComplete));
}

void PopupCollectionList::OnDestroy() {
    Unsubscribe();
    BaseHUD::OnDestroy();
}

void PopupCollectionList::OnTabChanged(CollectionItemCategory category) {
    ShowCategory(category);
    RefreshTabBadges();
    if (scrollRect) {
        // Any leftover scroll speed is stopped first, or it could carry the new list away from the
        // top, which is position 1.
        scrollRect->StopMovement();
        scrollRect->SetVerticalNormalizedPosition(1);
    }
}

// Rows are pooled: the pool grows to the longest category shown so far and is not shrunk. After
// twelve items a category of eight reuses the first eight rows and switches off the other four.
void PopupCollectionList::ShowCategory(CollectionItemCategory category) {
    const std::vector<CollectionConfig::ItemEntry>& items = CollectionManager::GetItems(category);
    if (!itemCollectionTemplate) return;
    engine::Node* parent = itemCollectionTemplate->GetNode().Parent();
    while (_rows.size() < items.size() && parent) {
        engine::Node* copy = GetWorld().Instantiate(ItemCollection::TemplatePath, parent);
        ItemCollection* row = copy ? copy->Get<ItemCollection>() : nullptr;
        // If a row cannot be made, the loop ends and the items beyond the pool are left out;
        // trying on would never reach the needed count.
        if (!row) break;
        _rows.emplace_back(row);
    }
    for (size_t i = 0; i < _rows.size(); ++i) {
        ItemCollection* row = _rows[i].Get();
        if (!row) continue;
        // Set on all rows on each pass, since rows just added to the pool have neither the layer
        // nor the target yet.
        row->flyLayer = flyLayer;
        row->flyTarget = _flyTarget;
        // Row i always stands for item i, so an entry without a code name hides its row rather
        // than moving the later items up.
        const bool active = i < items.size() && !items[i].CodeName.empty();
        row->GetNode().SetActive(active);
        if (active) row->SetData(items[i].CodeName);
    }
}

// Hidden rows are skipped, because ShowCategory runs SetData, with fresh states, before they are
// seen again.
void PopupCollectionList::OnCollectionChanged() {
    for (const auto& row : _rows)
        if (row && row->GetNode().ActiveSelf()) row->RefreshStates();
    RefreshTabBadges();
}

void PopupCollectionList::RefreshTabBadges() {
    if (!tabMenu) return;
    // All three tabs are checked, not just the open one, as a change may concern an item in a
    // category that is not on screen.
    for (const CollectionItemCategory category :
         {CollectionItemCategory::Weapon, CollectionItemCategory::Valuable, CollectionItemCategory::PassiveGear})
        if (CollectionTabButton* tab = tabMenu->Find(category)) tab->SetNoti(CollectionManager::HasClaimable(category));
}

// ---- the detail popup

void PopupCollectionDetail::AttributeFrame::Set(bool shown, const std::string& text) {
    if (!root) return;
    root->SetActive(shown);
    // A hidden pill keeps its old text, which is replaced when it is next shown.
    if (shown && valueText) valueText->SetText(text);
}

void PopupCollectionDetail::Awake() {
    BaseHUD::Awake();
    if (backdropButton) backdropButton->OnClick.Bind(*this, &PopupCollectionDetail::OnButtonBack);
    if (closeButton) closeButton->OnClick.Bind(*this, &PopupCollectionDetail::OnButtonBack);
    // The builder leaves the footprint pictures active, so all are switched off here until
    // SetBagPreview picks the one for the item.
    for (auto* list : {&weaponFootprintImages, &valuableFootprintImages, &passiveGearFootprintImages})
        for (const CodeNameImageEntry& entry : *list)
            if (entry.image) entry.image->GetNode().SetActive(false);
}

// Shows the popup first and fills it afterwards, because the component exists only once ShowHUD
// has returned it. A null item is refused before anything appears.
PopupCollectionDetail* PopupCollectionDetail::Open(const BattleBagItemSO* item, CollectionItemCategory category,
                                                   std::function<void()> onClosed) {
    if (!item) {
        engine::Log::Warning("{} Open called with null item.", DetailTag);
        return nullptr;
    }
    PopupManagerHUD* popups = PopupManagerHUD::Instance();
    auto* popup =
        popups ? dynamic_cast<PopupCollectionDetail*>(popups->ShowHUD(HudName, false, false, {}, {})) : nullptr;
    if (!popup) {
        engine::Log::Warning("{} The popup cannot be loaded", DetailTag);
        return nullptr;
    }
    popup->SetOnClosed(std::move(onClosed));
    popup->SetItem(item, category);
    return popup;
}

PopupCollectionDetail* PopupCollectionDetail::Open(const BattleBagItemSO* item, std::function<void()> onClosed) {
    return Open(item, ResolveCategory(item), std::move(onClosed));
}

PopupCollectionDetail* PopupCollectionDetail::Open(const std::string& itemId, std::function<void()> onClosed) {
    const BattleBagItemSO* item = BattleBagItemSO::GetFromID(itemId);
    // Accepts an id with or without its tier: "Bat_3" is found at once if it exists, while a bare
    // "Bat" is tried again as "Bat_1".
    if (!item) item = BattleBagItemSO::GetFromID(itemId + "_1");
    if (!item) {
        engine::Log::Warning("{} Unknown item id: {}", DetailTag, itemId);
        return nullptr;
    }
    return Open(item, std::move(onClosed));
}

// The order of the tests settles items that fit more than one category. One with both attack and a
// coin value is a weapon, and one with defence and a coin value is gear; only what is left can be
// a valuable.
CollectionItemCategory PopupCollectionDetail::ResolveCategory(const BattleBagItemSO* item) {
    if (!item) return CollectionItemCategory::None;
    if (item->Attack() > 0) return CollectionItemCategory::Weapon;
    if (item->IsRoomMoveHealSource() || item->Defence() > 0 || item->IsCoinValueBoostSource() ||
        item->DamageResistance() > 0)
        return CollectionItemCategory::PassiveGear;
    if (item->CoinValue() >= 1) return CollectionItemCategory::Valuable;
    return CollectionItemCategory::None;
}

std::string PopupCollectionDetail::HealText(const BattleBagItemSO* item) {
    if (!item || !item->IsRoomMoveHealSource()) return {};
    const float flat = item->RoomMoveHealFlat();
    const float percent = item->RoomMoveHealPercent();
    if (flat > 0 && percent > 0) return FormatFixed(flat, 2) + " + " + FormatFixed(percent * 100, 1) + "%";
    if (flat > 0) return FormatFixed(flat, 2);
    if (percent > 0) return FormatFixed(percent * 100, 1) + "%";
    return {};
}

int PopupCollectionDetail::FootprintGridSize(CollectionItemCategory category) const {
    if (!_item) return 2;
    const std::string code = BattleBagItemSO::StripTierSuffix(_item->ConfigId());
    const bool listedWeapon =
        category == CollectionItemCategory::Weapon &&
        std::ranges::any_of(footprint3x3WeaponIds, [&](const std::string& id) { return EqualsIgnoringCase(id, code); });
    // An item of a single cell gets the 3 × 3 grid because that has a middle cell to lie on, which
    // 2 × 2 does not. Other items get 2 × 2 unless they are listed weapons, whatever their length.
    return listedWeapon || _item->GetShapeCopy().size() < 2 ? 3 : 2;
}

void PopupCollectionDetail::SetItem(const BattleBagItemSO* item, CollectionItemCategory category) {
    // Stored before anything else, as SetAttributes and SetBagPreview read _item. A null item
    // clears the texts and hides the icon.
    _item = item;
    if (itemNameText) itemNameText->SetText(item ? item->LocalizedName() : "");
    if (descriptionText) {
        std::string description = item ? item->LocalizedDescription() : "";
        // Every "{#}" is replaced by the boost in percent, so "{#}% more" with a boost of 15 reads
        // "15% more". The search resumes at the inserted number, which cannot contain the mark, so
        // the loop ends.
        if (item && item->IsCoinValueBoostSource())
            for (size_t at = description.find("{#}"); at != std::string::npos; at = description.find("{#}", at))
                description.replace(at, 3, std::to_string(item->CoinBoostPercent()));
        descriptionText->SetText(description);
    }
    if (itemIcon) {
        const bool hasIcon = item && !item->Icon().empty();
        itemIcon->GetNode().SetActive(hasIcon);
        if (hasIcon) {
            // At the size it is shown: its rectangle times the item's own presentation scale.
            itemIcon->Sprite =
                kit::Picture(item->Icon(), engine::ui::RectTransform::Of(itemIcon->GetNode()).SizeDelta() *
                                               item->IconPresentationScale());
            item->ApplyIconPresentation(&engine::ui::RectTransform::Of(itemIcon->GetNode()));
        }
    }
    SetAttributes(category);
    SetBagPreview(category);
}

// Every pill is set on each call, shown or hidden, so nothing remains from the item before. The
// category None hides them all.
void PopupCollectionDetail::SetAttributes(CollectionItemCategory category) {
    const BattleBagItemSO* item = _item;
    const bool weapon = category == CollectionItemCategory::Weapon;
    const bool gear = category == CollectionItemCategory::PassiveGear;
    // The text is worked out even when the pill stays hidden, which is why it tests the item for
    // null separately.
    attackFrame.Set(weapon && item && item->Attack() > 0,
                    item ? Extensions_Number::FormatShortNumber(item->Attack()) : "");
    speedFrame.Set((weapon || gear) && item && item->AttackSpeed() > 0,
                   item ? FormatFixed(item->AttackSpeed(), 2) : "");
    if (category == CollectionItemCategory::Valuable && item)
        coinFrame.Set(item->CoinValue() > 0,
                      Extensions_Number::FormatShortNumber(static_cast<float>(item->CoinValue())));
    else if (gear && item && item->IsCoinValueBoostSource())
        coinFrame.Set(item->CoinBoostPercent() > 0, engine::Format("+{0}%", item->CoinBoostPercent()));
    else
        coinFrame.Set(false, "");
    const std::string heal = gear ? HealText(item) : "";
    // The text itself decides: a heal source with neither a flat nor a percent part shows no pill.
    healthFrame.Set(!heal.empty(), heal);
    // Rounded to a whole number; in the default rounding mode halves go to the even neighbour, so
    // 2.5 shows as 2 and 3.5 as 4.
    defFrame.Set(gear && item && item->Defence() > 0,
                 item ? std::to_string(static_cast<int>(std::nearbyint(item->Defence()))) : "");
    shieldFrame.Set(gear && item && item->DamageResistance() > 0,
                    item ? FormatFixed(item->DamageResistance() * 100, 1) + "%" : "");
}

void PopupCollectionDetail::SetBagPreview(CollectionItemCategory category) {
    const std::pair<CollectionItemCategory, engine::Node*> roots[] = {
        {CollectionItemCategory::Weapon, weaponLootRoot.Get()},
        {CollectionItemCategory::Valuable, valuableLootRoot.Get()},
        {CollectionItemCategory::PassiveGear, passiveGearLootRoot.Get()}};
    // At most one root is active, and none for a category outside the table.
    for (const auto& [each, root] : roots)
        if (root) root->SetActive(each == category);
    const int size = FootprintGridSize(category);
    if (footprintCellGrid) {
        // The column count and the number of active cells must change together: 2 columns with 4
        // cells or 3 columns with 9.
        footprintCellGrid->SetConstraint(engine::ui::GridLayoutGroup::Constraint::FixedColumnCount, size);
        engine::Node& grid = footprintCellGrid->GetNode();
        for (size_t i = 0; i < grid.ChildCount(); ++i)
            grid.Child(i).SetActive(static_cast<int>(i) < size * size);
        engine::ui::LayoutRebuilder::MarkDirty(grid);
    }
    const std::string code = _item ? BattleBagItemSO::StripTierSuffix(_item->ConfigId()) : "";
    bool matched = false;
    const std::pair<CollectionItemCategory, std::vector<CodeNameImageEntry>*> lists[] = {
        {CollectionItemCategory::Weapon, &weaponFootprintImages},
        {CollectionItemCategory::Valuable, &valuableFootprintImages},
        {CollectionItemCategory::PassiveGear, &passiveGearFootprintImages}};
    // All three lists are walked, not just the current category's, so the picture shown for the
    // previous item is switched off too.
    for (const auto& [each, list] : lists)
        for (const CodeNameImageEntry& entry : *list) {
            const bool show = each == category && EqualsIgnoringCase(entry.codeName, code);
            // An entry counts as matched even when its image is gone, so the warning below speaks
            // only of code names without an entry.
            matched = matched || show;
            if (!entry.image) continue;
            entry.image->GetNode().SetActive(show);
            if (show && footprintCellGrid) FitFootprint(*entry.image, _item, *footprintCellGrid, size);
        }
    if (!code.empty() && !matched) engine::Log::Warning("{} No bag preview image for code name '{}'.", DetailTag, code);
}

namespace {

// The first and last column and row that an item's cells take.
struct ShapeBounds {
    glm::ivec2 Min{0}, Max{0};
    // Both ends are included, hence the added 1: columns 0 to 2 are three cells. The default
    // bounds therefore count as one cell.
    glm::vec2 Cells() const { return glm::vec2(Max - Min + glm::ivec2(1)); }
};

ShapeBounds BoundsOf(const BattleBagItemSO* item) {
    ShapeBounds bounds;
    bool first = true;
    if (item)
        for (const BagCell& cell : item->GetShapeCopy()) {
            const glm::ivec2 at{cell.x, cell.y};
            // The first cell replaces the default 0 instead of being compared with it. Otherwise a
            // shape starting at column 1 would be stretched back to column 0.
            bounds.Min = first ? at : glm::min(bounds.Min, at);
            bounds.Max = first ? at : glm::max(bounds.Max, at);
            first = false;
        }
    return bounds;
}

} // namespace

// The gaps inside the item count as part of it: three cells by one, with cells of 76 and gaps of
// 6, give 240 by 76. The builder and FitFootprint both use this, so a picture is drawn and laid
// out by the same rule.
glm::vec2 PopupCollectionDetail::FootprintExtent(const BattleBagItemSO* item, glm::vec2 cell, glm::vec2 gap) {
    const glm::vec2 cells = BoundsOf(item).Cells();
    return cells * cell + (cells - glm::vec2(1)) * gap;
}

void PopupCollectionDetail::FitFootprint(engine::ui::Image& image, const BattleBagItemSO* item,
                                         const engine::ui::GridLayoutGroup& grid, int gridSize) {
    // The picture covers exactly the cells the item takes in the grid behind it, as far from the grid's edges as the
    // grid allows on each side: an item one row short of the grid lies on whole rows rather than between two.
    if (!item) return;
    const glm::vec2 cell = grid.CellSize();
    const glm::vec2 gap = grid.Spacing();
    const glm::vec2 cells = BoundsOf(item).Cells();
    const glm::vec2 size = FootprintExtent(item, cell, gap);
    const glm::vec2 extent =
        glm::vec2(static_cast<float>(gridSize)) * cell + glm::vec2(static_cast<float>(gridSize - 1)) * gap;
    // The whole cells left free before the item, rounded down. One cell in a grid of 3 leaves 1
    // and lies in the middle; two cells in 3 leave 0 and start at the edge. An item larger than
    // the grid also starts at the edge instead of at a negative cell.
    const glm::vec2 lead = glm::max(glm::floor((glm::vec2(static_cast<float>(gridSize)) - cells) * 0.5f), glm::vec2(0));
    // Measured from the grid's centre with y pointing up, so moving down a row is negative. A 3 ×
    // 1 item in a grid of 3 has a top left of (−120, 120 − 82) = (−120, 38), and with a size of
    // 240 by 76 its centre is (0, 0), the middle row.
    const glm::vec2 topLeft = glm::vec2(-extent.x, extent.y) * 0.5f + glm::vec2(lead.x, -lead.y) * (cell + gap);
    auto& rect = engine::ui::RectTransform::Of(image.GetNode());
    rect.SetSizeDelta(size);
    // The position is that of the picture's centre, so this relies on the centred placement the
    // builder gave it.
    rect.SetAnchoredPosition(topLeft + glm::vec2(size.x, -size.y) * 0.5f);
}

void PopupCollectionDetail::Show(bool showInstantly, ShowCompleteCallback showComplete) {
    BaseHUD::Show(showInstantly, std::move(showComplete));
    unlock_cells::PlayScaleIn(content.Get(), contentScaleInDuration, contentScaleInEase);
}

void PopupCollectionDetail::Hide(bool hideInstantly, HideCompleteCallback hideComplete) {
    // The scale-in may still be running when the popup is closed early, and it is stopped so that
    // it does not go on changing the content during the hide.
    if (content) engine::tween::Kill(content.Get());
    BaseHUD::Hide(hideInstantly, std::move(hideComplete));
}

void PopupCollectionDetail::OnButtonBack() {
    // The callback is taken out of the popup before hiding, so a second press during the hide
    // finds none and it runs only once. The member is then cleared by hand because a moved-from
    // std::function is left in an unspecified state.
    std::function<void()> closed = std::move(_onClosed);
    _onClosed = {};
    // The handler holds its own copy of the callback and does not use the popup, which may no
    // longer exist when the hide completes. Only this path runs the callback; a direct call to
    // Hide does not.
    Hide(false, [closed](bool) {
        if (closed) closed();
    });
}

} // namespace marlow
