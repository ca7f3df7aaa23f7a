/*
 * Shows the battle chest slots and turns taps into calls on BattleChestSlotManager, which holds
 * the slot data; the views keep only an index and read the slot afresh each time. The row builds
 * its views once, from a template or in code, and gives each its index through Initialize, which
 * also binds the button. After that a view repaints through Refresh when the manager reports a
 * change, when it is enabled again, and on each frame of a countdown.
 */
#include "offers/chests/view/ui_battle_chest_slots.h"

#include "battlebag/battle_bag_item_so.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "offers/chests/battle_chest_slot_manager.h"
#include "tutorial/controllers/tut_controller_open_chest.h"
#include "tutorial/tut_manager.h"
#include "tutorial/tutorial_anchor.h"
#include "ui/kit/kit.h"

namespace marlow {

namespace {

using engine::ui::RectTransform;

constexpr glm::vec2 ProceduralSlotSize{92, 76};
constexpr glm::vec4 WhiteColour{1, 1, 1, 1};
constexpr glm::vec4 NoChestTint{0.4f, 0.4f, 0.45f, 1};
// About 0.51, so the background of an empty slot is roughly half transparent.
constexpr float EmptyBackgroundAlpha = 130.0f / 255.0f;
constexpr glm::vec2 ChestIconPixels{192, 192};

// The phase's numeric value is the index. A list that is too short or an unset entry gives null,
// which the callers take as nothing to show: with two entries, phase value 2 has no picture.
const engine::render::Region* ByPhase(const std::vector<engine::render::SpareRegion>& sprites,
                                      BattleChestSlotPhase phase) {
    const size_t index = static_cast<size_t>(phase);
    return index < sprites.size() && sprites[index] ? &sprites[index].Get() : nullptr;
}

// Hides the image's whole object when there is no sprite, unlike ShowBackground, so it suits only
// images that have an object to themselves.
void ShowSprite(const engine::Ref<engine::ui::Image>& image, const engine::render::Region* sprite) {
    if (!image) return;
    image->GetNode().SetActive(sprite != nullptr);
    if (sprite) image->Sprite = *sprite;
}

// The background usually sits on the slot's own object, beside its button and label: only the picture goes.
void ShowBackground(const engine::Ref<engine::ui::Image>& image, const engine::render::Region* sprite) {
    if (!image) return;
    image->SetEnabled(sprite != nullptr);
    if (sprite) image->Sprite = *sprite;
}

TutController_OpenChest* OpenChestLesson() {
    TutManager* tut = TutManager::Instance();
    return tut ? tut->GetOpenChestTutController() : nullptr;
}

} // namespace

// ---- one slot

void UI_BattleChestSlotView::Initialize(int slotIndex) {
    // The index must be in place before Refresh, which looks the slot up by it.
    SlotIndex = slotIndex;
    _initialized = true;
    if (clickButton) {
        // Clearing first keeps a second Initialize from binding the handler twice, which would
        // make one tap act twice. It also drops listeners added to this button earlier.
        clickButton->OnClick.RemoveAllListeners();
        clickButton->OnClick.Add(*this, &UI_BattleChestSlotView::OnClicked);
    }
    Refresh();
}

// Must run before Initialize, which binds the button set here. The background, status icon and tap
// hint stay unset, so a slot built in code keeps the background colour it was given and Refresh
// passes over those parts.
void UI_BattleChestSlotView::SetupProcedural(engine::ui::Button& btn, engine::ui::Image& iconImage,
                                             engine::ui::Label& labelText) {
    clickButton = engine::Ref<engine::ui::Button>(btn);
    icon = engine::Ref<engine::ui::Image>(iconImage);
    label = engine::Ref<engine::ui::Label>(labelText);
}

// Changes made while the view was disabled were not heard, hence the repaint. Before Initialize
// the index is still the default 0, so painting then could show another slot's chest.
void UI_BattleChestSlotView::OnEnable() {
    BattleChestSlotManager::SlotsChanged().Add(*this, &UI_BattleChestSlotView::Refresh);
    if (_initialized) Refresh();
}

void UI_BattleChestSlotView::OnDisable() {
    BattleChestSlotManager::SlotsChanged().Remove(*this, &UI_BattleChestSlotView::Refresh);
}

void UI_BattleChestSlotView::Update() {
    // The countdown ticks; the slot manager's tick turns the slot Ready when it ends.
    if (!_initialized) return;
    // Only a countdown changes without a SlotsChanged call, so slots in other phases are not
    // repainted every frame.
    if (const BattleChestSlotData* slot = BattleChestSlotManager::GetSlot(SlotIndex);
        slot && slot->Phase == BattleChestSlotPhase::Unlocking)
        Refresh();
}

// Without slot data the view keeps what it last showed. A chest whose type or picture cannot be
// found still counts as shown: its icon stays active with no sprite and the grey tint, while an
// empty slot's icon is hidden.
void UI_BattleChestSlotView::Refresh() {
    const BattleChestSlotData* slot = BattleChestSlotManager::GetSlot(SlotIndex);
    if (!slot) return;
    const BattleBagItemSO* chest = ResolveIconForChestTypeId(slot->ChestType);
    if (icon) {
        const bool shown = slot->Phase != BattleChestSlotPhase::Empty;
        icon->GetNode().SetActive(shown);
        if (shown && chest && !chest->Icon().empty()) {
            icon->Sprite = kit::Picture(chest->Icon(), ChestIconPixels);
            icon->Color = WhiteColour;
        } else {
            icon->Sprite = {};
            icon->Color = NoChestTint;
        }
    }
    // BuildLabel does more than return text: it also switches the background, the status icon and
    // the tap hint for the phase.
    if (label) label->SetText(BuildLabel(*slot));
    // Only the alpha changes, so the colour set on the background is kept.
    if (imageBackground)
        imageBackground->Color.a = slot->Phase == BattleChestSlotPhase::Empty ? EmptyBackgroundAlpha : 1.0f;
}

std::string UI_BattleChestSlotView::BuildLabel(const BattleChestSlotData& slot) {
    ShowBackground(imageBackground, ByPhase(backgroundSprites, slot.Phase));
    ShowSprite(statusIcon, ByPhase(statusIcons, slot.Phase));
    // Switched off for every phase first, so that only the Stored case can bring it back. A stored
    // chest shows the hint only while no slot is unlocking.
    if (TaptoUnlockObj) TaptoUnlockObj->SetActive(false);
    switch (slot.Phase) {
    case BattleChestSlotPhase::Stored:
        if (TaptoUnlockObj) TaptoUnlockObj->SetActive(!BattleChestSlotManager::IsAnySlotUnlocking(-1));
        return {};
    case BattleChestSlotPhase::Unlocking: {
        const auto left = BattleChestSlotManager::GetRemainingUnlock(SlotIndex);
        // With 0.4 seconds left the label still reads "0s". The dots fill the gap between the end
        // of the time and the manager's change of the phase to Ready.
        return left <= left.zero() ? "..." : FormatShortTime(left);
    }
    case BattleChestSlotPhase::Ready:
        return std::string(ReadyText);
    default:
        return {};
    }
}

// Without a button the view's own node is the target, so a tutorial anchor always has a node to
// sit on.
engine::Node& UI_BattleChestSlotView::GetClickTarget() { return clickButton ? clickButton->GetNode() : GetNode(); }

void UI_BattleChestSlotView::EnsureTutorialAnchor(const std::string& anchorId) {
    if (!anchorId.empty()) TutorialAnchor::Ensure(GetClickTarget(), anchorId);
}

// The phase is read once and picks one branch, so a tap that opens a ready chest cannot also start
// an unlock. Taps on an empty or unlocking slot do nothing.
void UI_BattleChestSlotView::OnClicked() {
    const BattleChestSlotData* slot = BattleChestSlotManager::GetSlot(SlotIndex);
    if (!slot) return;
    if (slot->Phase == BattleChestSlotPhase::Ready) {
        BattleChestSlotManager::OpenSlot(SlotIndex);
        if (TutController_OpenChest* lesson = OpenChestLesson()) lesson->OpenChest_OnChestOpened(SlotIndex);
    } else if (slot->Phase == BattleChestSlotPhase::Stored) {
        // The lesson hears of an unlock only when the manager accepted it; a refused attempt
        // leaves the lesson where it was.
        if (BattleChestSlotManager::TryStartUnlock(SlotIndex))
            if (TutController_OpenChest* lesson = OpenChestLesson()) lesson->OpenChest_OnUnlockStarted(SlotIndex);
    }
}

std::string UI_BattleChestSlotView::FormatShortTime(std::chrono::system_clock::duration left) {
    // Whole seconds, cut off: 59.4 seconds left read "59s".
    const long long total = std::chrono::duration_cast<std::chrono::seconds>(left).count();
    // 3725 seconds give 1, 2 and 5 and read "1:02:05"; 125 seconds read "2:05". Hours do not roll
    // over into days, so 90000 seconds read "25:00:00". A negative time fails both tests below and
    // ends as "0s".
    const long long hours = total / 3600, minutes = total % 3600 / 60, seconds = total % 60;
    if (hours >= 1) return engine::Format("{0}:{1:D2}:{2:D2}", hours, minutes, seconds);
    if (total / 60 >= 1) return engine::Format("{0}:{1:D2}", minutes, seconds);
    return engine::Format("{0}s", std::max(0LL, seconds));
}

// Null means that there is no icon for the id, which Refresh handles. An empty id is not parsed at
// all, and one made only of digits and plus signs, such as "2", is refused even if the parser
// accepts it.
const BattleBagItemSO* UI_BattleChestSlotView::ResolveIconForChestTypeId(std::string_view chestTypeId) {
    const std::optional<ChestType> type =
        chestTypeId.empty() ? std::nullopt : engine::ParseEnum<ChestType>(chestTypeId);
    // A number is no chest type name.
    if (!type || chestTypeId.find_first_not_of("0123456789+") == std::string_view::npos) return nullptr;
    return ResolveIconForChestType(*type);
}

// Looks the item up by the enum's own name, so the text that was parsed does not reach the lookup.
const BattleBagItemSO* UI_BattleChestSlotView::ResolveIconForChestType(ChestType type) {
    return BattleBagItemSO::GetPresentationForChestTypeId(engine::EnumName(type));
}

// ---- the row

void UI_BattleChestSlots::EnsureBuilt() {
    // Awake and both lookups call this, so a lookup made before Awake builds the row itself and
    // Awake then adds no second set of slots.
    if (_built) return;
    engine::Node& strip = stripRootOverride ? *stripRootOverride : GetNode();
    _slotViews.clear();
    for (int index = 0; index < BattleChestSlotManager::SlotCount; ++index) {
        UI_BattleChestSlotView* view =
            chestSlotPrefab.empty() ? BuildProcedural(strip, index) : BuildFromTemplate(strip, index);
        // A slot without a view is left out and the loop goes on. The row still counts as built
        // afterwards, so it is not tried again.
        if (!view) continue;
        _slotViews.emplace_back(*view);
        view->Initialize(index);
    }
    _built = true;
}

UI_BattleChestSlotView* UI_BattleChestSlots::BuildFromTemplate(engine::Node& strip, int index) {
    engine::Node* slot = GetWorld().Instantiate(chestSlotPrefab, &strip);
    // Copied before the rename below, so that the error can name the template instead of the new
    // slot name.
    if (!slot) return nullptr;
    // The instance comes out under the template's own name.
    const std::string templateName = slot->Name();
    slot->SetName(engine::Format("ChestSlot_{0}", index));
    auto* view = slot->Get<UI_BattleChestSlotView>();
    if (!view)
        engine::Log::Error("[UI_BattleChestSlots] Prefab '{}' is missing UI_BattleChestSlotView on the root. Assign "
                           "Button, Icon, and Label in the inspector.",
                           templateName);
    return view;
}

UI_BattleChestSlotView* UI_BattleChestSlots::BuildProcedural(engine::Node& strip, int index) {
    engine::Node& slot = strip.AddChild(engine::Format("ChestSlot_{0}", index));
    RectTransform::Of(slot).SetSizeDelta(ProceduralSlotSize);
    auto& background = slot.Add<engine::ui::Image>();
    background.Color = slotBackgroundColor;
    auto& button = slot.Add<engine::ui::Button>();
    auto& view = slot.Add<UI_BattleChestSlotView>();

    engine::Node& iconNode = slot.AddChild("Icon");
    RectTransform& iconRect = RectTransform::Of(iconNode);
    // In a slot of 92 by 76 the icon area is about 73.6 wide and 54.7 high. The zero offsets pin
    // it to the anchors, so it grows with the slot.
    iconRect.SetAnchors({0.1f, 0.28f}, {0.9f, 1.0f});
    iconRect.SetOffsetMin({0, 0});
    iconRect.SetOffsetMax({0, 0});
    auto& iconImage = iconNode.Add<engine::ui::Image>();
    iconImage.PreserveAspect = true;
    iconImage.Color = WhiteColour;

    engine::Node& labelNode = slot.AddChild("Label");
    RectTransform& labelRect = RectTransform::Of(labelNode);
    // The label takes the bottom 32 percent less a margin of 2 on each side, about 88 by 20.3 in a
    // slot of 92 by 76. Its area overlaps the icon's by 4 percent of the height.
    labelRect.SetAnchors({0, 0}, {1, 0.32f});
    labelRect.SetOffsetMin({2, 2});
    labelRect.SetOffsetMax({-2, -2});
    auto& text = labelNode.Add<engine::ui::Label>();
    text.Style.Size = 14;
    text.Style.AutoSize = true;
    text.Style.Color = WhiteColour;

    view.SetupProcedural(button, iconImage, text);
    return &view;
}

// Null for an index outside the list and also for a view that has since been destroyed.
UI_BattleChestSlotView* UI_BattleChestSlots::TryGetSlotView(int index) {
    EnsureBuilt();
    if (index < 0 || index >= static_cast<int>(_slotViews.size())) return nullptr;
    return _slotViews[static_cast<size_t>(index)].Get();
}

// Returns the view's own SlotIndex, not its place in the list, because the two differ after a slot
// that was left out. Returns -1 when no slot is in the phase.
int UI_BattleChestSlots::TryGetFirstSlotIndex(BattleChestSlotPhase phase) {
    EnsureBuilt();
    for (const auto& view : _slotViews) {
        if (!view) continue;
        const BattleChestSlotData* slot = BattleChestSlotManager::GetSlot(view->SlotIndex);
        if (slot && slot->Phase == phase) return view->SlotIndex;
    }
    return -1;
}

} // namespace marlow
