/*
 * Builds a working talent row purely from code, with no template asset. CreateDualRowTemplate
 * makes the row, has CreateSlot fill each half and lays a bar over the seam; both place their
 * images through CreateImage. Sizes come from anchors, which are fractions of the parent, plus
 * offsets in units, so the parts follow the size of the row. Each part is then handed to the slot
 * or row component as a reference, and those references are empty until the end of the build.
 */
#include "progression/talents/view/talent_tree_ui_assembler.h"

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "progression/talents/view/talent_dual_row_item.h"
#include "progression/talents/view/talent_slot_icon_view.h"
#include "progression/talents/view/talents_scroller.h"

namespace marlow {

using engine::ui::RectTransform;

namespace {

// Left free on each side of a slot's button, so the two buttons of a row stand 16 units apart,
// with the 4 unit bar in that gap.
constexpr float SlotInset = 8;
constexpr float PlainRowHeight = 100;
constexpr float BarWidth = 4;
constexpr glm::vec4 BarColor{0.33f, 0.19f, 0.15f, 1};
constexpr glm::vec4 SelectionColor{0.35f, 0.75f, 1, 0.9f};
constexpr glm::vec4 ReadyColor{1, 0.85f, 0.2f, 1};

// Anchors on the parent's corners make the offsets insets: a positive minimum and a negative
// maximum shrink the node.
void StretchOver(engine::Node& node, glm::vec2 offsetMin = {0, 0}, glm::vec2 offsetMax = {0, 0}) {
    RectTransform& rect = RectTransform::Of(node);
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetOffsetMin(offsetMin);
    rect.SetOffsetMax(offsetMax);
}

} // namespace

// With the two anchors on one point, the offsets alone give the size; with anchors apart, they are
// margins.
engine::ui::Image& TalentTreeUIAssembler::CreateImage(engine::Node& parent, const std::string& name,
                                                      glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 offsetMin,
                                                      glm::vec2 offsetMax) {
    engine::Node& node = parent.AddChild(name);
    RectTransform& rect = RectTransform::Of(node);
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetOffsetMin(offsetMin);
    rect.SetOffsetMax(offsetMax);
    return node.Add<engine::ui::Image>();
}

TalentSlotIconView& TalentTreeUIAssembler::CreateSlot(engine::Node& parent, const std::string& name,
                                                      glm::vec2 anchorMin, glm::vec2 anchorMax) {
    engine::Node& node = parent.AddChild(name);
    RectTransform& rect = RectTransform::Of(node);
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetOffsetMin({0, 0});
    rect.SetOffsetMax({0, 0});
    auto& slot = node.Add<TalentSlotIconView>();

    engine::Node& buttonNode = node.AddChild("Button");
    StretchOver(buttonNode, {SlotInset, SlotInset}, {-SlotInset, -SlotInset});
    // Fully transparent, but it takes the taps for the whole button; the images above it are not
    // raycast targets.
    buttonNode.Add<engine::ui::Image>().Color = {1, 1, 1, 0};
    auto& button = buttonNode.Add<engine::ui::Button>();

    auto& frame = CreateImage(buttonNode, "Frame", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    frame.RaycastTarget = false;
    auto& icon = CreateImage(buttonNode, "Icon", {0.12f, 0.12f}, {0.88f, 0.88f}, {0, 0}, {0, 0});
    icon.PreserveAspect = true;
    icon.RaycastTarget = false;
    auto& selection = CreateImage(buttonNode, "SelectionFrame", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    selection.Color = SelectionColor;
    selection.RaycastTarget = false;
    selection.GetNode().SetActive(false);
    // Both anchors are the button's top right corner, so this is a 28 unit square that sticks out
    // 6 units, still inside the slot's inset of 8.
    auto& ready = CreateImage(buttonNode, "ReadyIndicator", {1, 1}, {1, 1}, {-22, -22}, {6, 6});
    ready.Color = ReadyColor;
    ready.RaycastTarget = false;
    ready.GetNode().SetActive(false);
    engine::Node& anchor = buttonNode.AddChild("TutAnchor");
    StretchOver(anchor);

    slot.button = engine::Ref<engine::ui::Button>(button);
    slot.iconImage = engine::Ref<engine::ui::Image>(icon);
    slot.frameImage = engine::Ref<engine::ui::Image>(frame);
    slot.readyIndicatorImage = engine::Ref<engine::Node>(ready.GetNode());
    slot.selectionFrameImage = engine::Ref<engine::Node>(selection.GetNode());
    slot.tutorialAnchor = engine::Ref<RectTransform>(RectTransform::Of(anchor));
    return slot;
}

engine::Node& TalentTreeUIAssembler::CreateDualRowTemplate(engine::Node& parent) {
    engine::Node& node = parent.AddChild("TalentDualRow_Template");
    RectTransform::Of(node).Place({0.5f, 1}, {0, 0}, {0, PlainRowHeight}, {0.5f, 1});
    // Place pins the row to a single point, so the anchors are widened to the full top edge after
    // it.
    RectTransform::Of(node).SetAnchors({0, 1}, {1, 1});
    auto& row = node.Add<TalentDualRow_Item>();
    row.leftSlot = engine::Ref<TalentSlotIconView>(CreateSlot(node, "LeftSlot", {0, 0}, {0.5f, 1}));
    row.rightSlot = engine::Ref<TalentSlotIconView>(CreateSlot(node, "RightSlot", {0.5f, 0}, {1, 1}));
    auto& bar = CreateImage(node, "ProgressBar", {0.5f, 0}, {0.5f, 1}, {-BarWidth / 2, 0}, {BarWidth / 2, 0});
    bar.Color = BarColor;
    bar.RaycastTarget = false;
    row.progressBar = engine::Ref<engine::Node>(bar.GetNode());
    return node;
}

} // namespace marlow
