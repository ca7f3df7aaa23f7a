/*
 * Shows one talent entry beside its slot and handles buying it. The selection is a column, a level
 * and a milestone group, from which the entry, its price and its buy state are looked up when
 * needed; a level below 1 means nothing is selected. ShowSelection fills the panel, AttachToRow
 * moves it into the slot's row, and ReturnToHome puts it back under the parent recorded at set-up.
 * Initialize has to supply the talent data first, or ShowSelection finds no entry and clears
 * itself. On a purchase the list is told before the upgrade is tried, and told again if it fails.
 */
#include "progression/talents/view/talent_detail_panel.h"

#include <algorithm>

#include "engine/core/format.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "items/game_resource_type_display.h"
#include "progression/talents/extension_stat_type.h"
#include "progression/talents/talent_buff_stat_catalog.h"
#include "progression/talents/talent_unlock_evaluator.h"
#include "progression/talents/talents_stat.h"
#include "progression/talents/talents_stat_wrapper.h"
#include "progression/talents/view/talent_slot_icon_view.h"
#include "progression/talents/view/talents_scroller.h"
#include "tutorial/tutorial_anchor.h"
#include "ui/kit/widgets.h"
#include "ui/popups/popup_message.h"
#include "ui/widgets/panel_item_layout.h"

namespace marlow {

namespace tween = engine::tween;
using engine::ui::RectTransform;

void ModifierBar_Stat::SetData(StatType statType, const std::string& value) {
    if (nameStat) nameStat->SetText(ExtensionStatType::GetStatName(statType) + ":");
    if (Value) Value->SetText(value);
}

// ---- set-up

void TalentDetailPanel::Awake() {
    Component::Awake();
    // Keeps a home that was set earlier. The home must be recorded before the first AttachToRow,
    // when the parent is still the original one and not a row.
    if (root && !_homeParent) SetHomeParent(root->Parent(), root->SiblingIndex());
}

void TalentDetailPanel::Initialize(TalentsStat* statTalents) {
    _statTalents = statTalents;
    if (buttonBuy) {
        // Lets Initialize run again with other data without one press buying twice.
        buttonBuy->OnClick.RemoveAllListeners();
        // The listener tests its reference, so a press that arrives after the panel is gone does
        // nothing.
        buttonBuy->OnClick.Add([self = engine::Ref<TalentDetailPanel>(this)] {
            if (self) self->OnBuyClicked();
        });
    }
}

void TalentDetailPanel::BindScroller(TalentsScroller* scroller) {
    _scroller = scroller ? engine::Ref<TalentsScroller>(*scroller) : engine::Ref<TalentsScroller>();
}

void TalentDetailPanel::SetHomeParent(engine::Node* homeParent, size_t siblingIndex) {
    _homeParent = homeParent ? engine::Ref<engine::Node>(*homeParent) : engine::Ref<engine::Node>();
    _homeSiblingIndex = siblingIndex;
}

// ---- placement

void TalentDetailPanel::AttachToRow(RectTransform& rowRect, TalentSlotIconView& slot, TalentColumn column) {
    if (!statInfoRect) return;
    engine::Node& panel = statInfoRect->GetNode();
    // The new parent comes first, since the anchors and position set next are relative to it.
    panel.SetParent(&rowRect.GetNode(), false);
    ApplyRowSlotOffset(slot.AttachRect(), column);
    // Last among the row's children, so the panel lies over the slots.
    panel.SetAsLastSibling();
    // A panel put away by RestAtHome still has its level and shows again here; after
    // ClearSelection the level is −1 and it stays hidden.
    if (root && _level > 0) root->SetActive(true);
}

void TalentDetailPanel::ApplyRowSlotOffset(const RectTransform& slotRect, TalentColumn column) {
    if (!statInfoRect) return;
    RectTransform& panel = *statInfoRect;
    const bool primary = column == TalentColumn::Primary;
    // With the slot's own anchors, both positions are measured from the same point, and half a
    // slot's width is the only offset needed.
    panel.SetAnchors(slotRect.AnchorMin(), slotRect.AnchorMax());
    // The pivot is the edge that touches the slot, so the panel extends to the right of a primary
    // slot and to the left of a secondary one. With a half width of 100, say, a primary slot at x
    // 50 puts the panel's left edge at 150.
    panel.SetPivot(primary ? glm::vec2(0, 0.5f) : glm::vec2(1, 0.5f));
    panel.SetAnchoredPosition(slotRect.AnchoredPosition() + glm::vec2(primary ? SlotHalfWidth : -SlotHalfWidth, 0));
    // Clears whatever scale and rotation the panel brought along, such as a bounce cut short.
    panel.GetNode().SetLocalScale(glm::vec3(1));
    panel.GetNode().SetLocalRotation(glm::quat(1, 0, 0, 0));
}

void TalentDetailPanel::ReturnToHome() {
    if (!statInfoRect || !_homeParent) return;
    engine::Node& panel = statInfoRect->GetNode();
    panel.SetParent(_homeParent.Get(), false);
    // The parent may have fewer children than when the index was stored: index 5 among 3 children
    // becomes 2. The panel has just become a child, so the count is at least 1 and the unsigned
    // subtraction cannot wrap.
    panel.SetSiblingIndex(std::min(_homeSiblingIndex, _homeParent->ChildCount() - 1));
}

// ---- what it shows

const StatIncreasePerLevel* TalentDetailPanel::SelectedEntry() const {
    if (!_statTalents || _level < 1) return nullptr;
    // Looked up on each call and not kept, so a changed talent document shows with the next
    // refresh.
    return TalentsStatWrapper::Instance().GetLevelConfig(_statTalents->talentTreeId, _column, _level, _milestoneGroup);
}

// Unlike ClearSelection, this keeps the selected level and group, so AttachToRow can bring the
// panel back.
void TalentDetailPanel::RestAtHome() {
    ReturnToHome();
    if (root) root->SetActive(false);
}

void TalentDetailPanel::ClearSelection() {
    _level = -1;
    _milestoneGroup = 0;
    ReturnToHome();
    if (root) root->SetActive(false);
}

void TalentDetailPanel::ShowSelection(TalentColumn column, int level, int milestoneGroup) {
    _column = column;
    _level = level;
    // The group matters only in the secondary column, where one level can occur in several groups;
    // elsewhere 0 makes the lookup go by level alone.
    _milestoneGroup = column == TalentColumn::Secondary ? milestoneGroup : 0;
    // Activated before it is filled, so the layout passes below work on an active panel. A missing
    // entry hides it again.
    if (root) root->SetActive(true);
    const StatIncreasePerLevel* entry = SelectedEntry();
    if (!entry) {
        ClearSelection();
        return;
    }
    if (iconImage) {
        const std::string icon = TalentUpgradeIconCatalog::GetIcon(entry);
        if (!icon.empty()) iconImage->Sprite = kit::Picture(icon, RectTransform::Of(iconImage->GetNode()).Size());
        // An entry with no icon hides the image, so the sprite of the previous selection does not
        // show.
        iconImage->SetEnabled(!icon.empty());
    }
    if (titleText) {
        // An entry with no main stat is titled by column and level instead, in the form "Primary
        // Lv3".
        const StatType stat = TalentUpgradeIconCatalog::ResolvePrimaryStatType(entry);
        titleText->SetText(stat == StatType::NONE ? engine::Format("{0} Lv{1}", engine::EnumName(column), level)
                                                  : ExtensionStatType::GetStatName(stat));
    }
    PopulateStats(entry);
    RefreshBuyState();
    RefreshStatsLayout();
    // Quick changes of selection leave only one rebuild pending. The second pass, a frame later,
    // picks up sizes that had not settled in the first.
    _layoutRoutine.Stop();
    _layoutRoutine = StartRoutine(CoRefreshStatsLayoutNextFrame());
}

void TalentDetailPanel::PopulateStats(const StatIncreasePerLevel* config) {
    if (!config || !panelItemLayout) return;
    panelItemLayout->ResolveContentContainer().SetActive(true);
    panelItemLayout->InitPanel(nullptr);
    // Player buffs come before weapon buffs, and the target goes along because it takes part in
    // formatting the value.
    AddBuffRows(&config->statIncreases, TalentBuffTarget::Player);
    AddBuffRows(&config->weaponStatIncreases, TalentBuffTarget::WeaponInPlayerInventory);
    RefreshStatsLayout();
}

void TalentDetailPanel::AddBuffRows(const tsl::ordered_map<StatType, float>* increases, TalentBuffTarget target) {
    if (!increases || !panelItemLayout || modifierBarTemplate.empty()) return;
    engine::Node& container = panelItemLayout->ResolveContentContainer();
    for (const auto& [stat, value] : *increases) {
        engine::Node* row = GetWorld().Instantiate(modifierBarTemplate, &container);
        // Ends the whole list, not just this row: the same template would be used for the rest.
        if (!row) return;
        row->SetActive(true);
        if (auto* bar = row->Get<ModifierBar_Stat>())
            bar->SetData(stat, TalentBuffStatCatalog::FormatTalentBuffRowValue(stat, value, target));
    }
}

// Sorts the entry into one of three states. If level 3 is the next upgrade, level 2 shows the done
// mark, level 3 has a live button, and level 4 shows the lock with its price still visible.
void TalentDetailPanel::RefreshBuyState() {
    if (_level < 1 || !_statTalents) return;
    const bool bought = TalentUnlockEvaluator::IsPurchased(_statTalents, _column, _level, _milestoneGroup);
    const bool next = TalentUnlockEvaluator::IsNextUpgradeLevel(_statTalents, _column, _level, _milestoneGroup);
    const bool locked = !bought && !next;
    // Affordability does not disable the button: a press while short says what is missing.
    if (buttonBuy) buttonBuy->SetInteractable(next);
    if (panelBuy) panelBuy->SetActive(!bought);
    if (panelDone) panelDone->SetActive(bought);
    if (lockVisual) lockVisual->SetActive(locked);
    UpdatePriceDisplay(next, locked);
    RefreshStatsLayout();
}

void TalentDetailPanel::UpdatePriceDisplay(bool isNextLevel, bool isLocked) {
    if (!textPrice) return;
    // Neither next nor locked leaves only a bought entry, which has no price to show.
    if (!isNextLevel && !isLocked) {
        textPrice->SetText("");
        return;
    }
    const std::vector<TalentResourceCost> costs = TalentsStatWrapper::ResolveValueRequiredCosts(SelectedEntry());
    // Only the next level's price takes account of what the player can afford; a locked level
    // shows the plain price.
    textPrice->SetText(isNextLevel ? GameResourceTypeDisplay::FormatAffordablePriceText(costs)
                                   : GameResourceTypeDisplay::FormatPriceText(costs));
}

void TalentDetailPanel::RefreshStatsLayout() {
    // The inner list goes first, so the outer pass measures the panel with the rows' new size.
    if (panelItemLayout) engine::ui::LayoutRebuilder::ForceRebuild(panelItemLayout->GetNode());
    if (root) engine::ui::LayoutRebuilder::ForceRebuild(*root);
}

engine::Routine TalentDetailPanel::CoRefreshStatsLayoutNextFrame() {
    co_await engine::NextFrame();
    RefreshStatsLayout();
}

// ---- buying

void TalentDetailPanel::OnBuyClicked() {
    if (!_statTalents || _level < 1) return;
    // Tested again at the press, because the button's state dates from the last refresh.
    if (!TalentUnlockEvaluator::IsNextUpgradeLevel(_statTalents, _column, _level, _milestoneGroup)) return;
    PlayStatInfoBounce();
    // Must come before TryUpgrade, which may refresh the list at once; by then the list has to
    // know which slot to animate.
    if (_scroller) _scroller->PrepareUpgradeAnimation(_column, _level, _milestoneGroup);
    if (_statTalents->TryUpgrade(_column, _level, _milestoneGroup)) {
        if (_scroller) _scroller->NotifyTutorialTalentPurchased();
        return;
    }
    // Without this the animation prepared above would stay pending although nothing was bought.
    if (_scroller) _scroller->CancelPendingUpgradeAnimation();
    PopupMessage::Show(GameResourceTypeDisplay::FormatInsufficientResourceMessage(
                           TalentsStatWrapper::ResolveValueRequiredCosts(SelectedEntry())),
                       -1);
}

void TalentDetailPanel::PlayStatInfoBounce() {
    if (!statInfoRect) return;
    engine::Node& panel = statInfoRect->GetNode();
    // Stops a bounce still running and starts from scale 1, so quick presses do not build on a
    // half-grown panel.
    tween::Kill(&panel);
    panel.SetLocalScale(glm::vec3(1));
    auto bounce = tween::Sequence();
    bounce.Append(tween::Scale(panel, StatInfoBounceScale, StatInfoBounceUpDuration).SetEase(tween::Ease::OutQuad))
        .Append(tween::Scale(panel, 1.0f, StatInfoBounceDownDuration).SetEase(tween::Ease::OutBack));
    // The target is what the Kill above finds on the next press; the link ties the sequence to the
    // life of the panel's node.
    bounce.SetTarget(&panel).SetLink(panel);
}

// ---- the tutorial

bool TalentDetailPanel::IsVisibleForTutorial() const { return _level > 0 && root && root->ActiveInHierarchy(); }

void TalentDetailPanel::EnsureTutorialBuyAnchor(const std::string& anchorId) {
    if (!tutorialBuyAnchor || anchorId.empty()) return;
    TutorialAnchor::Ensure(tutorialBuyAnchor->GetNode(), anchorId);
}

void TalentDetailPanel::TryInvokeBuyFromTutorial() {
    // Takes the same path as a real press, so OnBuyClicked makes its own checks. A button disabled
    // for a bought or locked level is left alone.
    if (buttonBuy && buttonBuy->IsInteractable()) buttonBuy->OnClick.Invoke();
}

// ---- wiring an authored panel by names

const std::string& TalentDetailPanelWire::ResolveModifierBarTemplate(engine::Node& statInfoRoot) {
    // The path is read from a sample row once and shared by later calls. If no row is found it
    // stays empty, the next call searches again, and AddBuffRows adds nothing meanwhile.
    if (_modifierBarTemplate.empty())
        if (auto* row = statInfoRoot.GetInChildren<ModifierBar_Stat>(true))
            _modifierBarTemplate = row->GetNode().TemplatePath();
    return _modifierBarTemplate;
}

void TalentDetailPanelWire::WireFromStatInfo(TalentDetailPanel* panel, engine::Node* statInfoRoot) {
    if (!panel || !statInfoRoot) return;
    // Searches direct children only and takes the first with that name; a part nested deeper
    // counts as missing.
    auto child = [&](const char* name) -> engine::Node* {
        for (size_t i = 0; i < statInfoRoot->ChildCount(); ++i)
            if (statInfoRoot->Child(i).Name() == name) return &statInfoRoot->Child(i);
        return nullptr;
    };
    auto ref = [](engine::Node* node) { return node ? engine::Ref<engine::Node>(*node) : engine::Ref<engine::Node>(); };
    engine::Node* price = child("Price");
    engine::Node* done = child("IconDone");
    engine::Node* lock = child("LockVisual");
    engine::Node* anchor = child("TUT_Archors");
    engine::Node* container = child("StatsModifierContainer");
    PanelItem_Layout* layout = statInfoRoot->Get<PanelItem_Layout>();
    if (layout && container) layout->contentContainer = engine::Ref<engine::Node>(*container);

    panel->root = engine::Ref<engine::Node>(*statInfoRoot);
    // A missing part overwrites the old reference with an empty one, which the panel's methods
    // test for before use.
    panel->panelItemLayout = layout ? engine::Ref<PanelItem_Layout>(*layout) : engine::Ref<PanelItem_Layout>();
    panel->modifierBarTemplate = ResolveModifierBarTemplate(*statInfoRoot);
    engine::Node* priceText = price ? price->Find("textPrice") : nullptr;
    auto* priceLabel = priceText ? priceText->Get<engine::ui::Label>() : nullptr;
    panel->textPrice = priceLabel ? engine::Ref<engine::ui::Label>(*priceLabel) : engine::Ref<engine::ui::Label>();
    // The whole panel is the buy button.
    auto* buy = statInfoRoot->Get<engine::ui::Button>();
    panel->buttonBuy = buy ? engine::Ref<engine::ui::Button>(*buy) : engine::Ref<engine::ui::Button>();
    panel->panelBuy = ref(price);
    panel->panelDone = ref(done);
    panel->lockVisual = ref(lock);
    // The same node as root, so moving the panel to a row and hiding it act on one object.
    panel->statInfoRect = engine::Ref<RectTransform>(RectTransform::Of(*statInfoRoot));
    // Without a separate anchor node the whole panel serves, which is also where the buy button is
    // looked up.
    panel->tutorialBuyAnchor = engine::Ref<RectTransform>(RectTransform::Of(anchor ? *anchor : *statInfoRoot));
    // Awake may have run before root was set and recorded no home, so it is set here, while the
    // panel is still in its original place.
    panel->SetHomeParent(statInfoRoot->Parent(), statInfoRoot->SiblingIndex());
}

} // namespace marlow
