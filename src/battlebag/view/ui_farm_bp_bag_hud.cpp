// The blueprint-fragment totals over the bag in the blueprint side mode, and the floating numbers when they change.
#include "battlebag/view/ui_farm_bp_bag_hud.h"

#include <string>

#include "engine/anim/tween.h"
#include "engine/scene/node.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "sidemodes/farm_bp_fragment_display.h"
#include "ui/kit/widgets.h"

namespace marlow {

using engine::Node;
using engine::ui::RectTransform;

// Between the bag's bottom row and the fragment plate under it.
constexpr float PlateGap = 16;

// ---- counters

void UI_FarmBPBagHud::TypeCounter::Set(int value, float zeroAlpha) {
    // The base alphas are read on the first call, before any dimming, and kept. Read again on each
    // call they would compound: with zeroAlpha 0.3 and a base of 1, a second zero would show at
    // 0.09.
    if (!_baseCached) {
        _baseCached = true;
        if (icon) _iconBaseAlpha = icon->Color.a;
        if (text) _textBaseAlpha = text->Style.Color.a;
    }
    // With a base alpha of 0.8 and zeroAlpha 0.3, a value of 0 shows at 0.24 and a value of 1 is
    // back at 0.8.
    const float factor = value < 1 ? zeroAlpha : 1.0f;
    if (text) {
        text->SetText(std::to_string(value));
        text->Style.Color.a = factor * _textBaseAlpha;
    }
    if (icon) icon->Color.a = factor * _iconBaseAlpha;
}

// Null when the counter has neither a text nor an icon; SpawnFloat then does nothing.
Node* UI_FarmBPBagHud::TypeCounter::FloatAnchor() const {
    if (text) return &text->GetNode();
    return icon ? &icon->GetNode() : nullptr;
}

// ---- the mode

void UI_FarmBPBagHud::SetModeActive(bool active) {
    _active = active;
    // Both snapshots are dropped at every switch, so the first Refresh afterwards sets the
    // baseline even when asked to animate, and the totals already in the bag do not float as
    // gains.
    _flushed.reset();
    _current.reset();
    _pendingFloat = false;
    // The nodes' own states are recorded on the first call only. Recorded again while the mode is
    // on, they would be stored as hidden, and leaving the mode would not bring them back.
    if (!_hiddenStatesRecorded) {
        _hiddenStatesRecorded = true;
        _hiddenOriginalStates.clear();
        for (const auto& node : hideWhenActive)
            _hiddenOriginalStates.push_back(node && node->ActiveSelf());
    }
    // The two lists are matched by index, so hideWhenActive has to keep its order after the first
    // call. A node appended later has no recorded state and stays inactive when the mode ends.
    for (size_t i = 0; i < hideWhenActive.size(); ++i)
        if (Node* node = hideWhenActive[i].Get())
            node->SetActive(active ? false : (i < _hiddenOriginalStates.size() && _hiddenOriginalStates[i]));
    if (totalRoot) totalRoot->SetActive(active);
    if (plateRoot) plateRoot->SetActive(active);
}

// A plate 150 high at an anchored y of 0 gives 75. The lift shrinks as the plate's anchored y
// grows and is held at 0 from there on.
float UI_FarmBPBagHud::BagHostLiftY() const {
    if (!_active || !plateRoot || !plateRoot->ActiveSelf()) return 0;
    auto* rect = plateRoot->Get<RectTransform>();
    if (!rect) return 0;
    return std::max(0.0f, (rect->Size().y - rect->AnchoredPosition().y) / 2);
}

// A plate 150 high at an anchored y of 0 gives 150 + 0 + 16 = 166.
float UI_FarmBPBagHud::PlateBandHeight() const {
    if (!_active || !plateRoot || !plateRoot->ActiveSelf()) return 0;
    auto* rect = plateRoot->Get<RectTransform>();
    return rect ? rect->Size().y + rect->AnchoredPosition().y + PlateGap : 0;
}

void UI_FarmBPBagHud::Refresh(const std::vector<BattleBagItemRef>& bagItems, const BattleBagItemRef& liftedBagItem,
                              bool animateDelta) {
    if (!_active) return;
    const FarmBPSettlementTotals totals = FarmBPFragmentDisplay::ComputeTotals(bagItems, liftedBagItem);
    if (textTotal) textTotal->SetText(std::to_string(totals.Total()));
    for (TypeCounter& counter : typeCounters)
        counter.Set(totals.Get(counter.type), zeroChipAlpha);
    _current = totals;
    // While floats are pending, _flushed stays at the last totals accounted for and only _current
    // moves on, so changes add up until LateUpdate. A refresh without animation moves the baseline
    // as well and cancels a float still due.
    if (animateDelta && _flushed) {
        _pendingFloat = true;
    } else {
        _flushed = totals;
        _pendingFloat = false;
    }
}

// Runs after every update of the frame, so several refreshes in one frame float their net change once.
void UI_FarmBPBagHud::LateUpdate() {
    if (!_pendingFloat) return;
    _pendingFloat = false;
    if (!_active || !_flushed || !_current) return;
    // From a flushed total of 5, refreshes to 7 and then 6 in one frame float a single +1. Total
    // and types are compared apart, so one type replacing another floats on both counters but not
    // on the total.
    if (_current->Total() != _flushed->Total() && textTotal)
        SpawnFloat(&textTotal->GetNode(), _current->Total() - _flushed->Total());
    for (const TypeCounter& counter : typeCounters) {
        const int diff = _current->Get(counter.type) - _flushed->Get(counter.type);
        if (diff != 0) SpawnFloat(counter.FloatAnchor(), diff);
    }
    _flushed = _current;
}

void UI_FarmBPBagHud::SpawnFloat(Node* anchor, int difference) {
    // Floats are made as siblings of the template, so a template without a parent cannot spawn
    // any.
    if (!floatTemplate || !anchor || !floatTemplate->GetNode().Parent()) return;
    Node& parent = *floatTemplate->GetNode().Parent();
    // The name has to begin with the template's name: OnDisable finds leftover floats by that
    // prefix.
    const std::string name = floatTemplate->GetNode().Name() + "_Float";
    Node& copy = parent.AddChild(name);
    auto& rect = RectTransform::Of(copy);
    const auto& source = RectTransform::Of(floatTemplate->GetNode());
    rect.Place({0.5f, 0.5f}, {0, 0}, source.SizeDelta());
    auto& label = copy.Add<engine::ui::Label>();
    label.Style = floatTemplate->Style;
    label.SetText(difference > 0 ? "+" + std::to_string(difference) : std::to_string(difference));
    // Set after the style is copied, which would otherwise put the template's colour back.
    label.Style.Color = difference > 0 ? gainColor : lossColor;
    copy.SetActive(true);
    // Has to come before the sequence is built: the rise is measured from the anchored position at
    // that moment, so it starts at the counter and not at the template's place.
    copy.SetWorldPosition(anchor->WorldPosition());
    auto* labelPtr = &label;
    // The fade works through a raw label pointer, valid only as long as the copy lives, so the
    // sequence is linked to the copy.
    engine::tween::Sequence()
        .Append(engine::tween::MoveAnchored(rect, rect.AnchoredPosition() + glm::vec2(0, floatRise), floatDuration)
                    .SetEase(engine::tween::Ease::OutCubic))
        .Join(engine::tween::To([labelPtr] { return labelPtr->Style.Color.a; },
                                [labelPtr](float a) { labelPtr->Style.Color.a = a; }, 0.0f, floatDuration)
                  .SetEase(engine::tween::Ease::InQuad))
        .AppendCallback([node = engine::Ref<Node>(&copy)] {
            if (node) node->Destroy();
        })
        .RealTime()
        .SetLink(copy);
}

void UI_FarmBPBagHud::OnDisable() {
    if (!floatTemplate || !floatTemplate->GetNode().Parent()) return;
    Node& parent = *floatTemplate->GetNode().Parent();
    const std::string& prefix = floatTemplate->GetNode().Name();
    // Runs backwards so that destroying a child cannot shift the ones still to be visited. The
    // template matches its own prefix and is spared by address.
    for (size_t i = parent.ChildCount(); i-- > 0;) {
        Node& child = parent.Child(i);
        if (&child != &floatTemplate->GetNode() && child.Name().starts_with(prefix)) child.Destroy();
    }
}

// ---- the template

namespace {

struct CounterArt {
    BlueprintFragmentType type;
    const char* icon;
};

// Counters are built left to right in this order, and a fragment type without an entry here gets
// no counter.
constexpr CounterArt Counters[] = {
    {BlueprintFragmentType::Weapon, "items/BlueprintWeapon.svg"},
    {BlueprintFragmentType::Armor, "items/BlueprintArmor.svg"},
    {BlueprintFragmentType::Helmet, "items/BlueprintHelmet.svg"},
    {BlueprintFragmentType::Gloves, "items/BlueprintGloves.svg"},
    {BlueprintFragmentType::Boots, "items/BlueprintBoots.svg"},
    {BlueprintFragmentType::Artifact, "items/BlueprintArtifact.svg"},
    {BlueprintFragmentType::Random, "items/BlueprintRandom.svg"},
};

constexpr float PlateHeight = 150;
constexpr float CounterIconSize = 64;
// Seven counters and the total share the plate's width.
constexpr float CounterWidth = 96;
constexpr float CounterGap = 14;
// Seven counters of 96 with six gaps of 14 take 756; with the total's 190 that is 946 of the
// plate's 1000, so a wider counter or gap soon runs into the total.
constexpr glm::vec2 TotalSize{190, 96};

} // namespace

UI_FarmBPBagHud& BuildFarmBpBagHud(Node& parent) {
    Node& root = parent.AddChild("FarmBPBagHud");
    RectTransform::Of(root).Stretch();
    auto& hud = root.Add<UI_FarmBPBagHud>();

    Node& plate = kit::Panel(root, {.at = kit::Bottom(0), .size = {1000, PlateHeight}});
    plate.SetName("Plate");
    hud.plateRoot = engine::Ref<Node>(&plate);
    // A counter for every fragment type, and the total at the plate's right end.
    auto& row = kit::Row(plate, {.at = kit::Centre(-TotalSize.x / 2 - 20, -10), .gap = CounterGap});
    for (const CounterArt& art : Counters) {
        Node& chip = kit::Column(row, {.gap = 2});
        chip.SetName("Counter");
        Node& iconNode = chip.AddChild("Icon");
        RectTransform::Of(iconNode).Place({0.5f, 0.5f}, {0, 0}, {CounterIconSize, CounterIconSize});
        auto& icon = iconNode.Add<engine::ui::Image>();
        icon.Sprite = kit::Picture(art.icon, {CounterIconSize, CounterIconSize});
        icon.PreserveAspect = true;
        icon.RaycastTarget = false;
        auto& text = kit::Label(chip, "0", {.width = CounterWidth, .size = kit::CaptionTextSize, .heavy = true});
        hud.typeCounters.push_back(
            {art.type, engine::Ref<engine::ui::Graphic>(&icon), engine::Ref<engine::ui::Label>(&text)});
    }

    Node& total = kit::Well(plate, {.at = kit::Right(24, 0), .size = TotalSize});
    total.SetName("Total");
    hud.totalRoot = engine::Ref<Node>(&total);
    auto& totalText = kit::Label(total, "0", {.width = TotalSize.x - 30, .size = kit::NumberTextSize, .heavy = true});
    hud.textTotal = engine::Ref<engine::ui::Label>(&totalText);

    auto& floatText =
        kit::Label(root, "", {.at = kit::Centre(), .width = 200, .size = kit::NumberTextSize, .heavy = true});
    floatText.GetNode().SetName("FloatText");
    floatText.GetNode().SetActive(false);
    hud.floatTemplate = engine::Ref<engine::ui::Label>(&floatText);

    // The total sits inside the plate, yet each has its own active flag; SetModeActive switches
    // both.
    plate.SetActive(false);
    total.SetActive(false);
    return hud;
}

} // namespace marlow
