/*
 * Builds in code the node trees of the side modes' list popup, its cards, the start popup and its
 * reward cell, and registers each builder as a template under a path. RegisterSideModeViews ties
 * paths to builders; a builder then fills the root node it is given and attaches the component
 * that runs it. Many parts get a fixed node name instead of a direct reference, so a name is part
 * of the contract with the code that looks it up. FitStartSideModeToRewards works later on a start
 * popup that is already built, finds its part by such a name and relies on the same size
 * constants.
 */
#include "sidemodes/view/side_mode_views.h"

#include <string>

#include "campaign/home/hud_main_game.h"
#include "campaign/home/view/home_views.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "foundation/localization/localization_manager.h"
#include "items/view/ui_card_item.h"
#include "progression/afk/view/item_reward_afk_ui.h"
#include "sidemodes/run/side_mode_play_flow.h"
#include "sidemodes/view/popup_side_mode.h"
#include "sidemodes/view/popup_start_side_mode.h"
#include "ui/effects/view/resource_bar_view.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/kit/home_warm.h"
#include "ui/kit/kit.h"
#include "ui/kit/text_key.h"
#include "ui/widgets/noti_icon_view.h"

namespace marlow {
namespace {

using engine::Node;
using engine::ui::Image;
using engine::ui::Label;
using engine::ui::RectTransform;

constexpr const char* CardTemplate = "HUD/SideMode/ItemSideModeUI";
constexpr const char* RewardCellTemplate = "HUD/SideMode/StartRewardCell";
constexpr glm::vec2 ListDialogSize{980, 1560};
constexpr glm::vec2 CardSize{860, 400};
constexpr float PreviewSize = 104;
constexpr glm::vec2 StartDialogSize{980, 1500};
constexpr glm::vec2 BannerSize{880, 440};
constexpr float RewardCellSize = 180;
// Distances of the reward list and the ticket count from the dialog's top. Their difference, 1100
// - 810 = 290, is also what FitStartSideModeToRewards takes off the dialog's height, so moving
// either one changes the closed-up popup too.
constexpr float StartRewardsTop = 810;
constexpr float StartTicketsTop = 1100;
constexpr glm::vec2 StartTicketsSize{300, 96};
constexpr glm::vec2 ActionButtonSize{400, 150};
// 836 x 376: centred on the card, the picture leaves a rim of 12 units of the panel on every side.
constexpr glm::vec2 CardArtSize = CardSize - glm::vec2(24);
constexpr const char* FarmBPCardArt = "ui/sidemodes/card_farm_bp.svg";
constexpr const char* FarmGoldCardArt = "ui/sidemodes/card_farm_gold.svg";
constexpr const char* ComingSoonCardArt = "ui/sidemodes/card_coming_soon.svg";
constexpr const char* StartBanner = "ui/sidemodes/bg_farm_bp.svg";
// The largest pictures of the list and of the start popup, made while the home screen shows.
constexpr kit::PictureAsk WarmPictures[] = {
    {FarmBPCardArt, CardArtSize},
    {FarmGoldCardArt, CardArtSize},
    {ComingSoonCardArt, CardArtSize},
    {StartBanner, BannerSize},
};

using kit::Named;

// Words the code sets: without its text key a change of language leaves them alone.
using kit::Unkeyed;

using kit::Picture;

// One square item preview: a sliced frame with an icon of 104 * 0.72, about 75 units, on it. The
// coin is just the picture it starts with; the component gets references to both images so that
// they can be changed. Neither image is a raycast target, so they don't catch touches meant for
// the card.
void RewardPreview(Node& parent) {
    Node& node = parent.AddChild("RewardPreview");
    RectTransform::Of(node).SetSizeDelta({PreviewSize, PreviewSize});
    auto& element = node.Add<engine::ui::LayoutElement>();
    element.PreferredWidth = PreviewSize;
    element.PreferredHeight = PreviewSize;
    auto& frame = node.Add<Image>();
    frame.Sprite = kit::Picture(kit::art::Frame(kit::Grey), {PreviewSize, PreviewSize}, glm::vec4(24));
    frame.Type = engine::ui::ImageType::Sliced;
    frame.RaycastTarget = false;
    auto& icon = kit::Icon(node, "coin", PreviewSize * 0.72f);
    icon.GetNode().SetName("Icon");
    icon.RaycastTarget = false;
    auto& preview = node.Add<ItemRewardPreviewUI>();
    preview.image = engine::Ref<Image>(frame);
    preview.icon = engine::Ref<Image>(icon);
}

// A card of the list; `art` is the mode's picture behind it (none for the plain card).
void BuildCard(Node& root, std::string_view art) {
    // The size is set on the rectangle and again as the preferred layout size. The list's column
    // has controlWidth and controlHeight off, so there the rectangle's own size counts.
    RectTransform::Of(root).SetSizeDelta(CardSize);
    auto& element = root.Add<engine::ui::LayoutElement>();
    element.PreferredWidth = CardSize.x;
    element.PreferredHeight = CardSize.y;
    auto& face = root.Add<Image>();
    face.Sprite = kit::Picture(kit::art::Panel, CardSize, glm::vec4(44));
    face.Type = engine::ui::ImageType::Sliced;
    root.Add<engine::ui::Button>();

    // All parts of a normal card hang under "View" and the coming-soon face under a sibling, so
    // one face can replace the other by switching two nodes. A new card starts with "View" on and
    // the other off.
    Node& view = root.AddChild("View");
    RectTransform::Of(view).Stretch();
    if (!art.empty()) Picture(view, "Art", art, CardArtSize, kit::Centre(), glm::vec4(36));
    Named(Unkeyed(kit::Label(
              view, "",
              {.at = kit::TopLeft(40, 34), .width = 560, .size = 52, .align = kit::Align::Left, .heavy = true})),
          "TextTitle");
    Named(Unkeyed(kit::Label(view, "",
                             {.at = kit::TopLeft(40, 104),
                              .width = 520,
                              .height = 96,
                              .size = 32,
                              .color = kit::White,
                              .align = kit::Align::Left})),
          "TextDes");
    // Room for three previews and the two gaps of 14 between them: 3 * 104 + 28 = 340 units wide.
    // Only one preview is built here.
    Node& rewards =
        kit::Row(view, {.at = kit::BottomLeft(40, 40), .gap = 14, .size = {3 * PreviewSize + 28, PreviewSize}});
    rewards.SetName("RewardContainer");
    // With the pivot in the lower left corner, a wider row grows to the right and the corner stays
    // where it is.
    RectTransform::Of(rewards).SetPivot({0, 0});
    RewardPreview(rewards);
    Node& stage = kit::Well(view, {.at = kit::TopRight(36, 36), .size = {240, 80}});
    stage.SetName("Stage");
    Named(Unkeyed(kit::Label(stage, "", {.at = kit::Centre(), .width = 220, .size = 36, .heavy = true})), "TextStage");
    Node& ticket = kit::Well(view, {.at = kit::BottomRight(36, 36), .size = {240, 96}});
    ticket.SetName("Ticket");
    Image& icon = kit::Icon(ticket, "coin", 84, kit::Left(10));
    icon.GetNode().SetName("IconTicket");
    Named(Unkeyed(kit::Label(
              ticket, "", {.at = kit::Right(20), .width = 130, .size = 40, .align = kit::Align::Right, .heavy = true})),
          "TextTicket");
    // The negative insets let the badge stick out 14 units past the card's corner. Its mark is
    // already set, so activating the node is enough to show it.
    Node& dot = view.AddChild("NotiIcon");
    kit::TopRight(-14, -14).Apply(RectTransform::Of(dot), {60, 60});
    kit::AddBadge(dot).SetMark(true);
    dot.SetActive(false);
    // Comes after the other children of "View" and so covers them. The inset of 12 is the rim
    // around the card's picture, which makes the shade as large as the picture.
    Node& lock = view.AddChild("Lock");
    RectTransform::Of(lock).Stretch(glm::vec4(12));
    auto& shade = lock.Add<Image>();
    shade.Color = kit::Rgb(0x1b1733, 0.6f);
    kit::Icon(lock, "lock", 120, kit::Centre()).RaycastTarget = false;
    lock.SetActive(false);

    Node& soon = root.AddChild("ViewComingSoon");
    RectTransform::Of(soon).Stretch();
    Picture(soon, "Art", ComingSoonCardArt, CardArtSize, kit::Centre(), glm::vec4(36));
    kit::Title(soon, "side_mode_coming_soon", {.at = kit::Centre(120, 0), .width = 520, .size = 56});
    soon.SetActive(false);
    // Attached last, when all the named children above already exist.
    root.Add<ItemSideModeUI>();
}

// The template table holds plain functions that take only the root node, so each card picture
// needs a small function of its own.
void BuildPlainCard(Node& root) { BuildCard(root, ""); }
void BuildFarmBPCard(Node& root) { BuildCard(root, FarmBPCardArt); }
void BuildFarmGoldCard(Node& root) { BuildCard(root, FarmGoldCardArt); }

// Title receives the translated text, not the key: it is in the language that is active when the
// entry is made. Fields not set here keep their defaults.
SideModeEntryData Entry(std::string_view code, std::string_view titleKey, std::string_view background,
                        std::string_view ticket) {
    SideModeEntryData entry;
    entry.CodeName = std::string(code);
    entry.Title = Loc::Get(titleKey);
    entry.Background = std::string(background);
    entry.TicketIcon = std::string(ticket);
    return entry;
}

void BuildPopupSideMode(Node& root) {
    RectTransform::Of(root).Stretch();
    root.Add<engine::ui::CanvasGroup>();
    auto& popup = root.Add<PopupSideMode>();
    Node& panel = kit::Dialog(root, {.title = "side_mode_title", .size = ListDialogSize});
    // The player's energy, coins and gems stay in sight over the dimmed home screen.
    BuildResourceBar(root, {.at = kit::Top(28), .bindOnEnable = true, .pillWidth = 300});
    // Renames the kit's close button if the dialog has one; a dialog without it is left as it is.
    if (auto* close = kit::CloseButtonOf(panel)) close->GetNode().SetName("ButtonBack");

    Node& well = kit::Well(panel, {.at = kit::Fill(glm::vec4(36, 40, 36, 120)), .size = {0, 0}});
    // The column is as wide as a card and leaves the size of its children alone, so cards keep
    // their 860 x 400.
    Node& content = *kit::ScrollColumn(well, {.inset = glm::vec4(12),
                                              .width = CardSize.x,
                                              .spacing = 28,
                                              .padding = {0, 0, 24, 24},
                                              .controlWidth = false,
                                              .controlHeight = false,
                                              .catchDrags = false})
                         .Content;
    // The card inside the list is the plain one. Cards with a mode's picture are separate
    // templates, registered in RegisterSideModeViews.
    Node& templateCard = content.AddChild("ItemSideModeUI");
    BuildPlainCard(templateCard);

    // The codes are the same constants that end the card template paths in RegisterSideModeViews.
    // A mode added here also needs a template there to have a card with its own picture.
    popup.sideModes = {
        Entry(SideModePlayFlow::FarmBPCode, "side_mode_vedidazuvuvuvi_name", StartBanner,
              "items/SideModeTicket_VedidazuvUvuvi.svg"),
        Entry(SideModePlayFlow::FarmGoldCode, "side_mode_divuravi_name", "ui/sidemodes/bg_farm_gold.svg",
              "items/SideModeTicket_DivuRavi.svg"),
    };
}

// The cell is 180 wide and 230 high: the square gear card sits at the top, and the amount, 48
// high, uses the extra 50 below it. Serves both as a template of its own and as the first cell in
// the start popup.
void BuildStartRewardCell(Node& root) {
    RectTransform::Of(root).SetSizeDelta({RewardCellSize, RewardCellSize + 50});
    auto& element = root.Add<engine::ui::LayoutElement>();
    element.PreferredWidth = RewardCellSize;
    element.PreferredHeight = RewardCellSize + 50;
    auto& cell = root.Add<ItemRewardAFKUI>();
    Node& card = root.AddChild("GearCard");
    kit::Top(0).Apply(RectTransform::Of(card), {RewardCellSize, RewardCellSize});
    cell.inventoryGearCard = engine::Ref<UI_InventoryGearCard>(BuildInventoryGearCard(card, RewardCellSize));
    cell.textValue = engine::Ref<Label>(Unkeyed(kit::Label(
        root, "", {.at = kit::Bottom(0), .width = RewardCellSize, .height = 48, .size = 38, .heavy = true})));
}

// A button whose label is a format the popup fills ("{0}" and the ticket's sprite tag).
kit::ButtonHandle FormatButton(Node& parent, std::string_view name, std::string_view labelName,
                               std::string_view formatKey, kit::Style style) {
    // The button's own text stays empty; the label added below, under the name the caller gives,
    // carries the words. It is 360 wide, which leaves 20 units free on each side of the button.
    auto button = kit::Button(parent, "", style, {.size = ActionButtonSize});
    button.GetNode().SetName(std::string(name));
    Named(Unkeyed(kit::Label(button.GetNode(), Loc::Get(formatKey),
                             {.at = kit::Centre(0, 6),
                              .width = ActionButtonSize.x - 40,
                              .height = 110,
                              .size = kit::ButtonTextSize,
                              .heavy = true})),
          labelName);
    return button;
}

// The parts stand at fixed distances from the dialog's top: banner 96 to 536, description 560 to
// 730, rewards 810 to 1070, tickets 1100 to 1196. The buttons hang from the bottom edge instead,
// and in the full height of 1500 they begin at 1290. A part that grows has to be checked against
// the next one, as nothing moves by itself.
void BuildPopupStartSideMode(Node& root) {
    RectTransform::Of(root).Stretch();
    root.Add<engine::ui::CanvasGroup>();
    auto& popup = root.Add<PopupStartSideMode>();
    // The ribbon's words are the mode's name, set when the popup opens.
    Node& panel = kit::Dialog(root, {.title = "side_mode_title", .size = StartDialogSize});
    // The dialog was made with a text key for its title. Taking the key off keeps a change of
    // language from putting that general title back over the mode's name.
    if (Node* title = panel.Find("Title/Text"))
        if (auto* label = title->Get<Label>()) Named(Unkeyed(*label), "TextTitle");
    // Adding a button to the dimmed backdrop makes the area around the dialog pressable.
    if (Node* dim = root.Find("Dim")) {
        dim->SetName("Dimed");
        dim->Add<engine::ui::Button>();
    }
    if (auto* close = kit::CloseButtonOf(panel)) close->GetNode().SetName("BtnClose");

    Image& banner = Picture(panel, "PanelBackGround", StartBanner, BannerSize, kit::Top(96), glm::vec4(40));
    Named(Unkeyed(kit::Label(banner.GetNode(), "", {.at = kit::Bottom(24), .width = 500, .size = 44, .heavy = true})),
          "TextStage");

    Node& description = kit::Well(panel, {.at = kit::Top(560), .size = {880, 170}});
    description.SetName("PanelDescription");
    Named(Unkeyed(kit::Label(description, "", {.at = kit::Fill(20), .width = 840, .height = 140, .size = 32})),
          "TextDescription");

    Node& rewards = kit::Well(panel, {.at = kit::Top(StartRewardsTop), .size = {880, 260}});
    rewards.SetName("ScrollReward");
    // The heading goes with its list: a stage without rewards shows neither.
    kit::Title(rewards, "side_mode_rewards", {.at = kit::Top(-60), .width = 600, .size = 40});
    Node& scrollNode = rewards.AddChild("Scroll");
    RectTransform::Of(scrollNode).Stretch(glm::vec4(10));
    scrollNode.Add<engine::ui::RectMask>();
    auto& scroll = scrollNode.Add<engine::ui::ScrollView>();
    scroll.Vertical = false;
    Node& content = scrollNode.AddChild("Content");
    // The content starts without width; the size fitter below widens it to fit its cells and
    // leaves the height at 230, which fits the 240 left inside the well. As the pivot is in the
    // middle, it grows to both sides and a short row stays centred.
    RectTransform::Of(content).Place({0.5f, 0.5f}, {0, 0}, {0, RewardCellSize + 50}, {0.5f, 0.5f});
    auto& row = content.Add<engine::ui::HorizontalLayoutGroup>();
    row.SetSpacing(24);
    // Neither controlled nor stretched, the cells keep the size that BuildStartRewardCell gives
    // them.
    row.SetChildControl(false, false);
    row.SetChildForceExpand(false, false);
    row.SetChildAlignment(engine::ui::Alignment::MiddleCenter);
    content.Add<engine::ui::ContentSizeFitter>().SetFit(engine::ui::ContentSizeFitter::Fit::PreferredSize,
                                                        engine::ui::ContentSizeFitter::Fit::Unconstrained);
    scroll.Content = engine::Ref<RectTransform>(&RectTransform::Of(content));
    BuildStartRewardCell(content.AddChild("RewardCell"));

    Node& tickets = kit::Well(panel, {.at = kit::Top(StartTicketsTop), .size = StartTicketsSize});
    // FitStartSideModeToRewards searches for exactly this spelling; a rename in one place only
    // would make it return without doing anything.
    tickets.SetName("PanelTIcketCurrent");
    Picture(tickets, "Icon", "items/SideModeTicket_VedidazuvUvuvi.svg", {84, 84}, kit::Left(12));
    Named(
        Unkeyed(kit::Label(
            tickets, "0", {.at = kit::Right(28), .width = 160, .size = 44, .align = kit::Align::Right, .heavy = true})),
        "TextAmountTicket");

    // This row and "ContainerBtnHaveTicket" take the same place at the bottom of the dialog, and
    // both are left active here. The popup has to show one and hide the other, or the buttons
    // overlap.
    Node& noTicket = kit::Row(panel, {.at = kit::Bottom(60), .gap = 40});
    noTicket.SetName("ContainerBtn");
    auto ads = FormatButton(noTicket, "BtnClaimTicketByAds", "TextClaim", "side_mode_claim_by_ads", kit::Green);
    // The count's label has no name of its own, so it is reached through this node.
    Node& chances = ads.GetNode().AddChild("AmountChances");
    kit::TopRight(-20, -20).Apply(RectTransform::Of(chances), {72, 72});
    auto& chanceFace = chances.Add<Image>();
    chanceFace.Sprite = kit::Picture(kit::art::Badge, {72, 72});
    Unkeyed(kit::Label(chances, "3", {.at = kit::Centre(), .width = 60, .size = 34, .heavy = true}));

    Node& haveTicket = kit::Row(panel, {.at = kit::Bottom(60), .gap = 40});
    haveTicket.SetName("ContainerBtnHaveTicket");
    FormatButton(haveTicket, "BtnQuickTicket", "TextQuickTicket", "side_mode_quick_raid_cost", kit::Blue);
    FormatButton(haveTicket, "BtnStartSideModeTicket", "TextStart", "side_mode_start_cost", kit::Yellow);
    (void)popup;
}

} // namespace

// Both values come from the constants and not from the present size, so repeated calls don't add
// up and a call with rewards restores the full popup. It doesn't hide the reward list itself; that
// is left to the caller.
void FitStartSideModeToRewards(Node& popup, bool hasRewards) {
    Node* tickets = popup.FindDeep("PanelTIcketCurrent");
    // The ticket panel is a direct child of the dialog's panel, so its parent is the node to
    // resize. Without the ticket panel nothing is changed.
    Node* panel = tickets ? tickets->Parent() : nullptr;
    if (!panel) return;
    // Without rewards the dialog shrinks by 290, from 1500 to 1210, and the tickets move up from
    // 1100 to 810, where the list stood. The buttons are placed from the bottom edge and follow
    // it.
    const float saved = hasRewards ? 0 : StartTicketsTop - StartRewardsTop;
    RectTransform::Of(*panel).SetSizeDelta({StartDialogSize.x, StartDialogSize.y - saved});
    kit::Top(StartTicketsTop - saved).Apply(RectTransform::Of(*tickets), StartTicketsSize);
}

void RegisterSideModeViews() {
    const std::string folder(BaseManagerHUD::TemplateFolder);
    // A mode's card path is the plain card's path, an underscore and the mode's code.
    const std::pair<std::string, void (*)(Node&)> templates[] = {
        {folder + PopupSideMode::HudName, BuildPopupSideMode},
        {folder + PopupStartSideMode::HudName, BuildPopupStartSideMode},
        {CardTemplate, BuildPlainCard},
        {std::string(CardTemplate) + "_" + std::string(SideModePlayFlow::FarmBPCode), BuildFarmBPCard},
        {std::string(CardTemplate) + "_" + std::string(SideModePlayFlow::FarmGoldCode), BuildFarmGoldCard},
        {RewardCellTemplate, BuildStartRewardCell},
    };
    // A path that already has a template is skipped, so a second call is harmless here and a
    // template registered earlier under the same path stays in force.
    for (const auto& [path, builder] : templates)
        if (!engine::World::HasTemplate(path)) engine::World::RegisterTemplate(path, builder);
    // The sizes asked for are the constants the builders draw with. A size changed in only one of
    // the two places would prepare a picture the popups don't ask for.
    kit::WarmWithHome(WarmPictures);
}

// The home screen gets references to the button and to its notification dot. Both are dereferenced
// at once, so the helper has to deliver both.
void BuildSideModeHomeButton(Node& column, HUDMainGame& home) {
    HomeFeatureButton built = BuildHomeFeatureButton(column, "SideModeButton", "ui/sidemodes/home_button.svg",
                                                     "home_side_mode", false, FeatureButtonOn::Whole);
    home.sideModeButton = engine::Ref<engine::ui::Button>(*built.Button);
    home.sideModeNotiIconView = engine::Ref<NotiIconView>(*built.Dot);
}

} // namespace marlow
