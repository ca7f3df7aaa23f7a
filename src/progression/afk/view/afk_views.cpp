/*
 * Builds the node trees of the two idle popups and of the reward cell they share, and registers
 * the popup builders as HUD templates. Each builder creates nodes through the kit, names them, and
 * writes references to them into the popup or cell component on its root, so layout lives here and
 * behaviour lives in those components. Some names matter beyond this code, because PopupAfkReward
 * finds by name what a builder left unset. The popup builders finish by instantiating a template
 * cell, which must stay their last step, and they also hand over the cell builders so that cells
 * can be made later.
 */
#include "progression/afk/view/afk_views.h"

#include <string>

#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "items/view/ui_card_item.h"
#include "progression/afk/view/group_item_afk_ui.h"
#include "progression/afk/view/item_reward_afk_ui.h"
#include "progression/afk/view/popup_afk_reward.h"
#include "progression/afk/view/popup_quick_afk.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/kit/kit.h"

namespace marlow {

namespace {

using engine::Node;
using engine::ui::Image;
using engine::ui::Label;
using engine::ui::RectTransform;

// The height is made up of the 164 card, 48 for the amount label and 10 between them, so a change
// to one of these has to be carried into the others.
constexpr glm::vec2 CellSize{180, 222};
// The card size at which a reward cell has scale 1; other sizes are worked out relative to it.
constexpr float CellCard = 164;
constexpr glm::vec2 CellGap{22, 18};
constexpr int CellColumns = 4;
constexpr glm::vec2 RateRowSize{270, 84};
constexpr float RateIcon = 68;
constexpr glm::vec2 RewardPopupSize{960, 1500};
constexpr glm::vec2 RewardWellSize{880, 520};
constexpr glm::vec2 ActionButtonSize{380, 136};
constexpr glm::vec2 QuickPopupSize{960, 990};
constexpr glm::vec2 ChannelSize{400, 440};
constexpr glm::vec2 ChannelButtonSize{340, 132};
constexpr float PatrolPicture = 260;

using kit::Unkeyed;

using kit::Named;

// Turns the reference a kit call returns into the Ref a component field holds, with the type
// deduced.
template <class T>
engine::Ref<T> Keep(T& value) {
    return engine::Ref<T>(&value);
}

// The dim takes taps outside the dialog: they close it.
engine::ui::Button* BackdropOf(Node& root) {
    // Found by name, so kit::Dialog must already have run on this root. Null when there is no such
    // node, and the callers then leave backdropButton empty.
    Node* dim = root.Find("Dim");
    if (!dim) return nullptr;
    dim->SetName("Backdrop");
    // Only the button is added here; for the reward popup, PopupAfkReward::Awake attaches the
    // handler that closes it.
    return &dim->Add<engine::ui::Button>();
}

// Square box for art of any shape: PreserveAspect fits a wide or tall picture inside it instead of
// stretching it.
Image& Picture(Node& parent, std::string_view name, std::string_view path, float size, kit::At at) {
    Image& image = kit::Picture(parent, name, path, {size, size}, at);
    image.PreserveAspect = true;
    return image;
}

// A small red pill in a button's top-right corner holding a count.
Label& CountBadge(Node& button, std::string_view holderName) {
    // The holder sits on top of the button as its child, so hiding or moving the button takes the
    // badge along.
    Node& holder = button.AddChild(std::string(holderName));
    kit::TopRight(-14, -14).Apply(RectTransform::Of(holder), {92, 60});
    auto& face = holder.Add<Image>();
    face.Sprite = kit::Picture(kit::art::Button(kit::Red), {92, 60}, glm::vec4(26));
    face.Type = engine::ui::ImageType::Sliced;
    // Without this the pill would catch taps on the corner of the button it covers.
    face.RaycastTarget = false;
    // The reward popup's builder ignores this return value; ResolveMissingReferences finds the
    // label again as TextNumOfUse under PanelAmountUse, so both names must match there.
    return Named(Unkeyed(kit::Label(holder, "", {.at = kit::Centre(0, 3), .width = 84, .size = 32, .heavy = true})),
                 "TextNumOfUse");
}

// One rate row. The label gets 270 - 68 - 36 = 166 of width, where the 36 covers the icon's inset
// of 10, the label's inset of 14 and 12 between the two.
void BuildGroupCell(Node& root) {
    RectTransform::Of(root).SetSizeDelta(RateRowSize);
    // The row that holds these cells is a layout, so the size is also given as a preferred size
    // and not only on the rect.
    auto& element = root.Add<engine::ui::LayoutElement>();
    element.PreferredWidth = RateRowSize.x;
    element.PreferredHeight = RateRowSize.y;
    auto& group = root.Add<GroupItemAFKUI>();
    Node& pill = kit::Well(root, {.at = kit::Fill(), .size = RateRowSize});
    group.icon = Keep(Picture(pill, "Icon", "items/Coin.svg", RateIcon, kit::Left(10)));
    group.textValue = Keep(Named(Unkeyed(kit::Label(pill, "",
                                                    {.at = kit::Right(14),
                                                     .width = RateRowSize.x - RateIcon - 36,
                                                     .size = 38,
                                                     .align = kit::Align::Left,
                                                     .heavy = true})),
                                 "TextValue"));
}

// A centred grid of four columns. A full line is 4 * 180 + 3 * 22 = 786 wide and two lines are 2 *
// 222 + 18 = 462 high, so the 840 by 480 area of the reward popup holds eight cells. Nothing here
// scrolls or clips, so more cells run past the given size.
Node& RewardGrid(Node& parent, glm::vec2 size) {
    Node& grid = parent.AddChild("Content");
    kit::Centre().Apply(RectTransform::Of(grid), size);
    auto& layout = grid.Add<engine::ui::GridLayoutGroup>();
    layout.SetCellSize(CellSize);
    layout.SetSpacing(CellGap);
    layout.SetConstraint(engine::ui::GridLayoutGroup::Constraint::FixedColumnCount, CellColumns);
    layout.SetChildAlignment(engine::ui::Alignment::MiddleCenter);
    return grid;
}

// ---- the idle reward popup

void BuildPopupAfkReward(Node& root) {
    // Nearly every reference is set directly below. The quick button's use count is the one that
    // is left to the popup's search by name.
    RectTransform::Of(root).Stretch();
    root.Add<engine::ui::CanvasGroup>();
    auto& popup = root.Add<PopupAfkReward>();
    Node& panel = kit::Dialog(root, {.title = "afk_title", .size = RewardPopupSize});
    if (auto* backdrop = BackdropOf(root)) popup.backdropButton = Keep(*backdrop);
    if (auto* close = kit::CloseButtonOf(panel)) popup.closeButton = Keep(*close);

    // Offsets from the panel's top follow on from each other: the picture covers 70 to 330, the
    // two labels start at 345 and 415, the rates cover 480 to 564 and the well 600 to 1120. Making
    // one taller means moving those below it.
    Picture(panel, "Patrol", "ui/afk/patrol.svg", PatrolPicture, kit::Top(70));
    popup.textMiningTime =
        Keep(Named(Unkeyed(kit::Label(panel, "", {.at = kit::Top(345), .width = 860, .size = 50, .heavy = true})),
                   "TextMiningTime"));
    popup.textLimit =
        Keep(Named(Unkeyed(kit::Label(panel, "", {.at = kit::Top(415), .width = 860, .size = 34, .color = kit::Muted})),
                   "TextLimit"));

    // Three rate rows fit in the width of 880: 3 * 270 + 2 * 20 = 850.
    Node& rates = kit::Row(panel, {.at = kit::Top(480), .gap = 20, .size = {880, RateRowSize.y}});
    rates.SetName("ResourceRateContainer");
    popup.resourceRateContainer = engine::Ref<Node>(rates);
    // A builder function, not a node: the popup runs it once for each configured rate whenever it
    // rebuilds the row.
    popup.groupCellPrefab = BuildGroupCell;

    Node& well = kit::Well(panel, {.at = kit::Top(600), .size = RewardWellSize});
    well.SetName("RewardsWell");
    Node& scroll = well.AddChild("Scroll View");
    RectTransform::Of(scroll).Stretch();
    popup.rewardsScrollView = engine::Ref<Node>(scroll);
    Node& grid = RewardGrid(scroll, RewardWellSize - glm::vec2(40, 40));
    popup.content = engine::Ref<Node>(grid);
    popup.rewardCellPrefab = BuildAfkRewardCell;
    // Covers the same well as the scroll view. RefreshView turns on exactly one of the two,
    // depending on whether there is a reward to show.
    Node& none = well.AddChild("ContainerNoItemView");
    RectTransform::Of(none).Stretch();
    Picture(none, "Waiting", kit::art::Icon("cooldown"), 140, kit::Centre(0, 70));
    kit::Body(
        none,
        {.at = kit::Centre(0, -80), .width = 760, .height = 120, .key = "afk_no_rewards_yet", .color = kit::Muted});
    popup.containerNoItemView = engine::Ref<Node>(none);

    Node& actions = kit::Row(panel, {.at = kit::Bottom(150), .gap = 40});
    auto quick = kit::Button(actions, "afk_quick_button", kit::Blue, {.size = ActionButtonSize});
    quick.GetNode().SetName("BtnQuickMine");
    popup.quickMineButton = Keep(quick.Get());
    CountBadge(quick.GetNode(), "PanelAmountUse");
    // The claim button and its countdown take the same place, so they share a slot; as direct
    // children of the row they would be laid out side by side. The slot carries the preferred size
    // that the row needs to reserve room for it.
    Node& slot = actions.AddChild("ClaimSlot");
    RectTransform::Of(slot).SetSizeDelta(ActionButtonSize);
    auto& slotElement = slot.Add<engine::ui::LayoutElement>();
    slotElement.PreferredWidth = ActionButtonSize.x;
    slotElement.PreferredHeight = ActionButtonSize.y;
    auto claim = kit::Button(slot, "afk_claim_button", kit::Green, {.size = ActionButtonSize});
    claim.GetNode().SetName("BtnClaim");
    popup.claimButton = Keep(claim.Get());
    // RefreshStaticLabels writes this text from code, which is why the label goes through Unkeyed.
    if (Label* text = claim.Text()) popup.textClaim = Keep(Named(Unkeyed(*text), "TextClaim"));
    auto countdown = kit::Button(slot, "", kit::Grey, {.size = ActionButtonSize});
    countdown.GetNode().SetName("BtnClaimCountDown");
    popup.claimCountDownButton = Keep(countdown.Get());
    popup.textCountDownClaim = Keep(Named(
        Unkeyed(kit::Label(countdown.GetNode(), "",
                           {.at = kit::Centre(0, 6), .width = ActionButtonSize.x - 30, .size = 36, .heavy = true})),
        "TextCountDownClaim"));
    // Starts hidden so the two buttons don't overlap before RefreshView first picks one by the
    // time left.
    countdown.GetNode().SetActive(false);

    popup.tapToCloseText = Keep(
        Named(Unkeyed(kit::Label(panel, "", {.at = kit::Bottom(44), .width = 700, .size = 30, .color = kit::Muted})),
              "TapToClose"));

    // The hidden templates come last: instantiating them wakes the popup, which then finds everything in place.
    Node& group = engine::World::Require().Instantiate(BuildGroupCell, &rates, "GroupItemAFK");
    // The dereference holds because BuildGroupCell puts a GroupItemAFKUI on the root it is given.
    // The popup spares this node when it clears the other children of the container.
    popup.groupCellTemplate = Keep(*group.Get<GroupItemAFKUI>());
    Node& cell = engine::World::Require().Instantiate(BuildAfkRewardCell, &grid, "ItemRewardAFK");
    popup.rewardCellTemplate = Keep(*cell.Get<ItemRewardAFKUI>());
}

// ---- the quick idle popup

Node& Channel(Node& parent, std::string_view name, std::string_view titleKey, std::string_view icon) {
    // Fills only the upper part of the 440 high well: the icon ends at 84 + 110 = 194. The
    // caller's button, 132 high and 96 above the bottom, starts at 440 - 228 = 212, so 18 is left
    // between them.
    Node& channel = kit::Well(parent, {.size = ChannelSize});
    channel.SetName(std::string(name));
    kit::Title(channel, titleKey, {.at = kit::Top(26), .width = ChannelSize.x - 40, .size = 38});
    kit::Icon(channel, icon, 110, kit::Top(84));
    return channel;
}

// The quick popup: a reward preview above two channels, one paid by watching an ad and one by
// energy. From the top of the 990 high panel, the hint is at 90, the preview covers 160 to 430 and
// the channels 470 to 910.
void BuildPopupQuickAfk(Node& root) {
    RectTransform::Of(root).Stretch();
    root.Add<engine::ui::CanvasGroup>();
    auto& popup = root.Add<PopupQuickAFK>();
    // White outlined labels on the kit's coloured buttons; grey once a channel is spent, red when energy is short.
    popup.quickAdsEnabledColor = kit::White;
    popup.quickAdsDisabledColor = kit::Rgb(0xaab2c8);
    popup.quickEnergyEnoughColor = kit::White;
    popup.quickEnergyDisabledColor = kit::Rgb(0xaab2c8);
    popup.quickEnergyNotEnoughColor = kit::Rgb(0xff5a5f);
    Node& panel = kit::Dialog(root, {.title = "afk_quick_title", .size = QuickPopupSize});
    // Runs before this builder adds labels of its own, so the search for "Text" meets only what
    // the dialog created. If nothing matches, textTitle stays empty.
    if (Node* title = panel.FindDeep("Text"))
        if (auto* label = title->Get<Label>()) popup.textTitle = Keep(Named(Unkeyed(*label), "TextTitle"));
    if (auto* backdrop = BackdropOf(root)) popup.backdropButton = Keep(*backdrop);
    if (auto* close = kit::CloseButtonOf(panel)) popup.closeButton = Keep(*close);

    popup.textDurationHint =
        Keep(Named(Unkeyed(kit::Label(panel, "", {.at = kit::Top(90), .width = 860, .size = 36, .color = kit::Muted})),
                   "TextDurationHint"));
    Node& well = kit::Well(panel, {.at = kit::Top(160), .size = {880, 270}});
    // Room for one line of cells (222 of 240); a second line would need 462.
    Node& grid = RewardGrid(well, {840, 240});
    popup.content = engine::Ref<Node>(grid);
    popup.rewardCellPrefab = BuildAfkRewardCell;

    Node& channels = kit::Row(panel, {.at = kit::Top(470), .gap = 40});
    Node& ad = Channel(channels, "AdsChannel", "afk_quick_by_ad", "ad");
    auto watch = kit::Button(ad, "afk_quick_watch", kit::Yellow, {.at = kit::Bottom(96), .size = ChannelButtonSize});
    watch.GetNode().SetName("BtnQuickAds");
    popup.btnQuickAds = Keep(watch.Get());
    if (Label* text = watch.Text()) popup.textQuickAdsLabel = Keep(Named(*text, "TextQuickMine"));
    popup.textQuickAdsUses = Keep(
        Named(Unkeyed(kit::Label(
                  ad, "", {.at = kit::Bottom(30), .width = 360, .size = kit::CaptionTextSize, .color = kit::Muted})),
              "TextQuickAdsUses"));

    Node& energy = Channel(channels, "EnergyChannel", "afk_quick_by_energy", "energy");
    auto spend = kit::Button(energy, "", kit::Green, {.at = kit::Bottom(96), .size = ChannelButtonSize});
    spend.GetNode().SetName("BtnQuickEnergy");
    popup.btnQuickEnergy = Keep(spend.Get());
    // The energy icon is a sprite tag inside the text, so whatever rewrites this label has to
    // repeat the tag to keep the icon.
    popup.textQuickEnergyCost = Keep(Named(
        Unkeyed(kit::Label(
            spend.GetNode(), "<sprite name=\"Energy\">x5",
            {.at = kit::Centre(0, 6), .width = ChannelButtonSize.x - 30, .size = kit::ButtonTextSize, .heavy = true})),
        "TextEnergyCost"));
    popup.textQuickEnergyUses = Keep(Named(
        Unkeyed(kit::Label(energy, "",
                           {.at = kit::Bottom(30), .width = 360, .size = kit::CaptionTextSize, .color = kit::Muted})),
        "TextQuickEnergyUses"));

    // Last, as above: the popup wakes when the template is instantiated.
    Node& cell = engine::World::Require().Instantiate(BuildAfkRewardCell, &grid, "ItemRewardAFK");
    popup.rewardCellTemplate = Keep(*cell.Get<ItemRewardAFKUI>());
}

} // namespace

// Everything but the text size scales in proportion to the card. With cardSize 123 the scale is
// 0.75: the cell is 135 by 166.5 and the label 36 high, but the text stays at 30 instead of 27,
// the floor that keeps small cells readable.
void BuildAfkRewardCellSized(Node& root, float cardSize) {
    const float scale = cardSize / CellCard;
    const glm::vec2 size = CellSize * scale;
    RectTransform::Of(root).SetSizeDelta(size);
    auto& element = root.Add<engine::ui::LayoutElement>();
    element.PreferredWidth = size.x;
    element.PreferredHeight = size.y;
    auto& cell = root.Add<ItemRewardAFKUI>();
    Node& card = root.AddChild("GearCard");
    kit::Top(0).Apply(RectTransform::Of(card), {cardSize, cardSize});
    // Set here so that the cell's Awake has no need to search its children for the card.
    cell.inventoryGearCard = engine::Ref<UI_InventoryGearCard>(BuildInventoryGearCard(card, cardSize));
    cell.textValue = Keep(Named(Unkeyed(kit::Label(root, "",
                                                   {.at = kit::Bottom(0),
                                                    .width = size.x,
                                                    .height = 48 * scale,
                                                    .size = std::max(30.0f, 36 * scale),
                                                    .heavy = true})),
                                "TextValue"));
}

// Has the root as its only parameter, the form that Instantiate and the popups' rewardCellPrefab
// fields take.
void BuildAfkRewardCell(Node& root) { BuildAfkRewardCellSized(root, CellCard); }

// Can be called again: a name that already has a template keeps the one it has. The popups must be
// registered before anything asks for them by folder plus HudName.
void RegisterAfkViews() {
    const std::string folder(BaseManagerHUD::TemplateFolder);
    for (const auto& [name, builder] : {std::pair{PopupAfkReward::HudName, &BuildPopupAfkReward},
                                        std::pair{PopupQuickAFK::HudName, &BuildPopupQuickAfk}})
        if (!engine::World::HasTemplate(folder + name)) engine::World::RegisterTemplate(folder + name, builder);
}

} // namespace marlow
