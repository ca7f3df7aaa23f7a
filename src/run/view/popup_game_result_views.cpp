// The result popup's template "HUD/PopupGameResult": a dimmed screen, the result's emblem and title over a panel
// with the coins, the campaign progress and the loot tiles, and the exits below (replay, home or back, and the
// doubled reward).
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
#include "progression/afk/view/item_reward_afk_ui.h"
#include "run/view/popup_game_result.h"
#include "run/view/popup_game_result_chest_views.h"
#include "ui/kit/kit.h"

namespace marlow {

namespace {

using engine::Node;
using engine::ui::Label;
using engine::ui::RectTransform;

constexpr glm::vec2 PanelSize{940, 900};
constexpr glm::vec2 LootWellSize{860, 430};
constexpr glm::vec2 LootCellSize{180, 180};
constexpr float LootCardSize = 132;
constexpr glm::vec2 LootCellGap{22, 22};
constexpr int LootColumns = 4;
constexpr glm::vec2 ExitButtonSize{400, 132};
constexpr glm::vec2 ClaimButtonSize{600, 132};
constexpr float EmblemSize = 300;
constexpr float EmblemGlowSize = 520;
// Down to the subtitle's foot and a little past it, over the panel's top edge.
constexpr float HeaderShadeHeight = 720;
constexpr glm::vec2 RibbonSize{560, 96};
constexpr glm::vec2 RibbonFaceSize{160, 128};

engine::Ref<Label> Keep(Label& label) { return engine::Ref<Label>(label); }

using kit::Unkeyed;

Node& Named(Node& node, std::string_view name) {
    node.SetName(std::string(name));
    return node;
}

// One result state: its emblem over the panel and, under the title, its subtitle (a direct child of the root).
Node& State(Node& root, std::string_view name, std::string_view emblem, bool glow = false) {
    Node& state = Named(root.AddChild(std::string(name)), name);
    RectTransform::Of(state).Stretch();
    // Every emblem, title and line stand on a dark band of their own, across the window, that reaches down past the
    // line: the run's top bar (its clock right under the emblem) and the building behind the dim (the helicopter
    // waiting on the roof after a win) no longer show through beside them. A win's emblem also shines.
    Node& shade = Named(state.AddChild("HeaderShade"), "HeaderShade");
    kit::Top(0).Apply(RectTransform::Of(shade), {kit::DesignSize.x, HeaderShadeHeight});
    shade.Add<engine::ui::ScreenWidthFill>();
    auto& picture = shade.Add<engine::ui::Image>();
    picture.Sprite = kit::Picture("ui/result_header_shade.svg", {16, 256});
    picture.RaycastTarget = false;
    if (glow)
        kit::Picture(state, "Glow", "ui/chests/chest_glow.svg", glm::vec2(EmblemGlowSize),
                     kit::Top(40 - (EmblemGlowSize - EmblemSize) / 2))
            .RaycastTarget = false;
    kit::Icon(state, emblem, EmblemSize, kit::Top(40));
    state.SetActive(false);
    return state;
}

Label& Subtitle(Node& root, std::string_view name, std::string_view key) {
    Label& label = kit::Body(root, {.at = kit::Top(520), .width = 820, .height = 90, .key = key, .color = kit::Muted});
    Named(label.GetNode(), name);
    label.GetNode().SetActive(false);
    return label;
}

Node& Ribbon(Node& tiles, std::string_view name, kit::Style style, std::string_view key) {
    Node& ribbon = Named(tiles.AddChild(std::string(name)), name);
    kit::Top(-48).Apply(RectTransform::Of(ribbon), RibbonSize);
    auto& face = ribbon.Add<engine::ui::Image>();
    face.Sprite = kit::Picture(kit::art::Button(style), RibbonFaceSize, glm::vec4(44));
    face.Type = engine::ui::ImageType::Sliced;
    face.RaycastTarget = false;
    kit::Title(ribbon, key, {.at = kit::Centre(0, 4), .width = RibbonSize.x - 60, .size = 44});
    ribbon.SetActive(false);
    return ribbon;
}

void BuildLootSlot(Node& root) {
    // The card carries its own frame; a well of its own would only draw a lip inside the loot well.
    RectTransform::Of(root).SetSizeDelta(LootCellSize);
    auto& cell = root.Add<ItemRewardAFKUI>();
    Node& card = Named(root.AddChild("GearCard"), "GearCard");
    kit::Top(4).Apply(RectTransform::Of(card), {LootCardSize, LootCardSize});
    cell.inventoryGearCard = engine::Ref<UI_InventoryGearCard>(BuildInventoryGearCard(card, LootCardSize));
    cell.textValue = Keep(
        Unkeyed(kit::Label(root, "", {.at = kit::Bottom(0), .width = 176, .height = 44, .size = 34, .heavy = true})));
}

void BuildPopupGameResult(Node& root) {
    RectTransform::Of(root).Stretch();
    root.Add<engine::ui::CanvasGroup>();
    auto& popup = root.Add<PopupGameResult>();
    kit::Dim(root);

    Node& legacy = Named(root.AddChild("LegacyResult"), "LegacyResult");
    RectTransform::Of(legacy).Stretch();
    legacy.SetActive(false);
    popup.legacyResultRoot = engine::Ref<Node>(legacy);

    Node& fresh = Named(root.AddChild("NewResult"), "NewResult");
    RectTransform::Of(fresh).Stretch();
    popup.newResultRoot = engine::Ref<Node>(fresh);

    popup.stateBossDefeated = engine::Ref<Node>(State(fresh, "StateBossDefeated", "trophy", true));
    popup.stateSafeRetreat = engine::Ref<Node>(State(fresh, "StateSafeRetreat", "room_exit"));
    popup.stateRunFailed = engine::Ref<Node>(State(fresh, "StateRunFailed", "result_defeat"));
    // The side modes' own emblems; every state comes before the title, which stands in front of their bands.
    popup.stateGoldMode = engine::Ref<Node>(State(fresh, "StateGoldMode", "coin"));
    popup.stateBPModeWin = engine::Ref<Node>(State(fresh, "StateBPModeWin", "features/blueprint", true));
    popup.stateBPModeLose = engine::Ref<Node>(State(fresh, "StateBPModeLose", "result_defeat"));
    popup.messageText =
        Keep(Unkeyed(kit::Label(fresh, "", {.at = kit::Top(370), .width = 900, .size = 96, .heavy = true})));
    Named(popup.messageText->GetNode(), "TextTitle");
    popup.stateBossDefeatedSubtitleText = Keep(Subtitle(fresh, "DefeatedSubtitleText", "result_subtitle_victory"));
    popup.stateSafeRetreatSubtitleText = Keep(Subtitle(fresh, "RetreatSubtitleText", "result_subtitle_retreat"));
    popup.stateRunFailedSubtitleText = Keep(Subtitle(fresh, "RunFailedSubtitleText", "result_subtitle_defeated"));
    // The side modes' own lines, under the title their mode writes.
    popup.stateGoldModeSubtitleText = Keep(Subtitle(fresh, "GoldSubtitleText", "result_subtitle_farm_gold"));
    popup.stateBPModeWinSubtitleText = Keep(Subtitle(fresh, "BPWinSubtitleText", "result_subtitle_farm_bp_win"));
    popup.stateBPModeLoseSubtitleText = Keep(Subtitle(fresh, "BPLoseSubtitleText", "result_subtitle_farm_bp_lose"));

    Node& panel = kit::Panel(fresh, {.at = kit::Centre(0, -200), .size = PanelSize});
    popup.detailsText =
        Keep(Unkeyed(kit::Label(panel, "", {.at = kit::Top(40), .width = 840, .size = 52, .heavy = true})));
    popup.textCampaignProgress =
        Keep(Unkeyed(kit::Label(panel, "", {.at = kit::Top(116), .width = 840, .size = 36, .color = kit::Muted})));

    Node& loot = Named(panel.AddChild("LootSection"), "LootSection");
    kit::Top(240).Apply(RectTransform::Of(loot), LootWellSize);
    Node& tiles = Named(kit::Well(loot, {.size = LootWellSize}), "LootTiles");
    popup.stateBossDefeatedRibbon = engine::Ref<Node>(Ribbon(tiles, "DefeatedRibbon", kit::Yellow, "result_loot"));
    popup.stateSafeRetreatRibbon = engine::Ref<Node>(Ribbon(tiles, "RetreatRibbon", kit::Blue, "result_loot"));
    popup.stateRunFailedRibbon = engine::Ref<Node>(Ribbon(tiles, "FailedRibbon", kit::Red, "result_loot"));
    Node& slots = Named(tiles.AddChild("Slots"), "Slots");
    const glm::vec2 slotsSize{LootColumns * LootCellSize.x + (LootColumns - 1) * LootCellGap.x,
                              2 * LootCellSize.y + LootCellGap.y};
    kit::Centre(0, -10).Apply(RectTransform::Of(slots), slotsSize);
    auto& grid = slots.Add<engine::ui::GridLayoutGroup>();
    grid.SetCellSize(LootCellSize);
    grid.SetSpacing(LootCellGap);
    grid.SetConstraint(engine::ui::GridLayoutGroup::Constraint::FixedColumnCount, LootColumns);
    // A short list stands in the middle of the well, not in its corner.
    grid.SetChildAlignment(engine::ui::Alignment::MiddleCenter);
    popup.lootSlotsRoot = engine::Ref<Node>(slots);
    popup.lootSlotPrefab = BuildLootSlot;
    Node& first = engine::World::Require().Instantiate(popup.lootSlotPrefab, &slots, "LootSlot");
    popup.lootSlotTemplate = engine::Ref<ItemRewardAFKUI>(*first.Get<ItemRewardAFKUI>());

    BuildGameResultChestContainer(legacy, popup);

    Node& exits = kit::Row(panel, {.at = kit::Bottom(60), .gap = 40});
    auto replay = kit::Button(exits, "result_replay", kit::Blue, {.size = ExitButtonSize, .icon = "arrow_right"});
    popup.replayButton = engine::Ref<engine::ui::Button>(replay.Get());
    Named(replay.GetNode(), "BtnReplay");
    auto home = kit::Button(exits, "result_home", kit::Yellow, {.size = ExitButtonSize, .icon = "back"});
    popup.homeButton = engine::Ref<engine::ui::Button>(home.Get());
    Named(home.GetNode(), "BtnHome");
    auto back = kit::Button(exits, "result_back", kit::Yellow, {.size = ExitButtonSize, .icon = "back"});
    popup.backButton = engine::Ref<engine::ui::Button>(back.Get());
    Named(back.GetNode(), "BtnBack");
    back.GetNode().SetActive(false);

    auto claim = kit::Button(fresh, "daily_reward_claim_x", kit::Green,
                             {.at = kit::Bottom(150), .size = ClaimButtonSize, .icon = "ad"});
    popup.runEndRewardAdsButton = engine::Ref<engine::ui::Button>(claim.Get());
    if (Label* text = claim.Text()) popup.runEndRewardAdsButtonText = Keep(Unkeyed(*text));
    Named(claim.GetNode(), "BtnClaimX2");
    claim.GetNode().SetActive(false);
}

} // namespace

void RegisterGameResultViews() {
    if (engine::World::HasTemplate("HUD/PopupGameResult")) return;
    engine::World::RegisterTemplate("HUD/PopupGameResult", BuildPopupGameResult);
}

} // namespace marlow
