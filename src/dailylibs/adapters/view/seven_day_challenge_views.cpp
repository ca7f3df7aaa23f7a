// The seven-day challenge popup as the game draws it: the title and countdown, the score with its segmented bar
// and one chest per milestone, seven day tabs with their locks and badges, the quest list and the hint.
#include "dailylibs/adapters/seven_day_challenge_game_manager.h"
#include "dailylibs/adapters/view/daily_lib_views.h"
#include "dailylibs/adapters/view/daily_view_parts.h"
#include "dailylibs/adapters/view/popup_seven_day_challenge.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/list_view.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "foundation/config/config_manager.h"
#include "items/view/ui_card_item.h"
#include "ui/kit/kit.h"

namespace marlow {

namespace {

using engine::Node;
using engine::ui::Image;
using engine::ui::Label;
using engine::ui::RectTransform;

// The parts are stacked from the top in fixed numbers: the score starts at 226 and ends at 226 +
// 230 = 456, the tabs run from 470 to 590 and the list starts at 600. A change to one height means
// moving those below it.
constexpr glm::vec2 ContentSize{1080, 1440};
constexpr glm::vec2 BarSize{760, 40};
constexpr float ScoreHeight = 230;
constexpr glm::vec2 ChestSize{96, 96};
constexpr glm::vec2 TabSize{144, 120};
constexpr float TabsTop = 470;
constexpr float ListTop = 600;
// Height of a whole list row. The card inside leaves 8 free above and below, so it is 174 high
// with 16 between neighbours.
constexpr float RowHeight = 190;
constexpr float TooltipCard = 120;
// Without a document the bar still has room for this many segments.
constexpr int DefaultSegments = 5;

using daily_views::Box;
using daily_views::Picture;

// The label starts empty, since its text is set later through the returned reference. The name
// goes on the label's node.
engine::Ref<Label> Words(Node& parent, std::string name, kit::TextOptions options) {
    Label& label = kit::Label(parent, "", options);
    label.GetNode().SetName(std::move(name));
    return engine::Ref<Label>(label);
}

// A bar that shows a value: the kit's bar draws it, the slider holds its range and value.
engine::ui::Slider& Bar(Node& parent, std::string name, kit::At at, glm::vec2 size, kit::Style style) {
    kit::ProgressBar& look = kit::Bar(parent, {.at = at, .size = size, .style = style});
    look.GetNode().SetName(std::move(name));
    auto& slider = look.GetNode().Add<engine::ui::Slider>();
    // The slider only displays a value here; left interactive, it could be dragged by the player.
    slider.SetInteractable(false);
    return slider;
}

void BuildQuestCard(Node& row) {
    // The row node belongs to the list, so the card is a panel inside it and its insets make the
    // gap between rows.
    Node& panel = kit::Panel(row, {.at = kit::Fill(glm::vec4(0, 8, 0, 8)), .size = {0, 0}});
    panel.SetName("Card");
    auto& card = panel.Add<UI_SevenDayQuestCard>();
    card.textDescription = Words(
        panel, "TextDescription",
        {.at = kit::TopLeft(32, 22), .width = 600, .height = 80, .size = 36, .align = kit::Align::Left, .heavy = true});
    auto& progress = Bar(panel, "Progress", kit::BottomLeft(32, 30), {440, 40}, kit::Green);
    card.progressSlider = engine::Ref<engine::ui::Slider>(progress);
    // A child of the bar's node and not of the panel, so the text stays centred on the bar
    // wherever the bar is moved.
    card.textProgress =
        Words(progress.GetNode(), "TextProgress", {.at = kit::Fill(), .width = 440, .size = 30, .heavy = true});
    Node& reward = Box(panel, "Points", kit::Left(520, -30), {140, 80});
    Image& star = Picture(reward, "PointIcon", "ui/dailylibs/quest_point.svg", kit::Left(0), {64, 64});
    card.pointIcon = engine::Ref<Image>(star);
    card.textPoints = Words(reward, "TextPoints",
                            {.at = kit::Right(0), .width = 76, .size = 36, .align = kit::Align::Left, .heavy = true});
    // The four state nodes share this one area and overlap, which works because only one of them
    // is active at a time.
    Node& states = Box(panel, "States", kit::Right(24), {260, 120});
    // Empty on purpose: it takes index 0 in stateObjects, so that the other three land on the
    // values of their states.
    Node& none = Box(states, "StateNone", kit::Fill(), {0, 0});
    auto go = kit::Button(states, "sdc_go", kit::Blue, {.at = kit::Centre(), .size = {240, 104}});
    go.GetNode().SetName("BtnGo");
    card.btnGo = engine::Ref<engine::ui::Button>(go.Get());
    card.textGo = engine::Ref<Label>(go.Text());
    auto claim = kit::Button(states, "sdc_claim", kit::Green, {.at = kit::Centre(), .size = {240, 104}});
    claim.GetNode().SetName("BtnClaim");
    card.btnClaim = engine::Ref<engine::ui::Button>(claim.Get());
    card.textClaim = engine::Ref<Label>(claim.Text());
    Node& done = Box(states, "Done", kit::Centre(), {240, 104});
    Picture(done, "Check", "ui/dailylibs/claimed_stamp.svg", kit::Left(10), {84, 84});
    card.textDone = Words(done, "TextDone",
                          {.at = kit::Right(0), .width = 140, .size = 36, .color = kit::Rgb(0x7ee07e), .heavy = true});
    // The order is a contract with QuestState, whose value is the index: none 0, go 1, claim 2,
    // done 3. Swapping two entries would show the wrong button for a state.
    card.stateObjects = {engine::Ref<Node>(none), engine::Ref<Node>(go.GetNode()), engine::Ref<Node>(claim.GetNode()),
                         engine::Ref<Node>(done)};
}

void BuildTooltip(Node& root) {
    // The root is a mere point to be put at the anchor; the panel below it carries the visible
    // size.
    RectTransform::Of(root).SetSizeDelta({0, 0});
    auto& tooltip = root.Add<UI_SevenDayRewardTooltip>();
    // The 16 is the gap of the content row below. Both have to change together, or the panel's
    // width no longer fits its cards.
    tooltip.itemWidth = TooltipCard + 16;
    tooltip.panelPadding = 40;
    Node& panel = kit::Panel(root, {.at = kit::Bottom(-20), .size = {tooltip.panelPadding + tooltip.itemWidth, 180}});
    panel.SetName("Panel");
    // It hangs under its chest, over the bar and the day tabs, leaving the title and the countdown in sight.
    RectTransform::Of(panel).SetPivot({0.5f, 1});
    // These anchors and the position replace the placement given to kit::Panel above, so they must
    // come after it. With the pivot at the middle of the top edge, a wider panel grows equally to
    // both sides and a taller one only downwards.
    RectTransform::Of(panel).SetAnchorMin({0.5f, 0.5f});
    RectTransform::Of(panel).SetAnchorMax({0.5f, 0.5f});
    RectTransform::Of(panel).SetAnchoredPosition({0, -10});
    tooltip.panel = engine::Ref<RectTransform>(RectTransform::Of(panel));
    Node& content = kit::Row(panel, {.at = kit::Centre(), .gap = 16});
    content.SetName("Content");
    tooltip.content = engine::Ref<RectTransform>(RectTransform::Of(content));
    // The lambda captures nothing, so the copy kept in rewardCardBuilder stays valid after this
    // function has returned.
    auto buildCard = [](Node& card) {
        RectTransform::Of(card).SetSizeDelta({TooltipCard, TooltipCard});
        // The row places its children by their preferred size, so each card states its own, equal
        // to its rectangle.
        auto& element = card.Add<engine::ui::LayoutElement>();
        element.PreferredWidth = TooltipCard;
        element.PreferredHeight = TooltipCard;
        BuildInventoryGearCard(card.AddChild("Card"), TooltipCard);
    };
    // The first card is a real child of the content as well as the template, so the content
    // already holds one card before any reward is shown.
    Node& first = content.AddChild("RewardCard");
    buildCard(first);
    tooltip.rewardCardTemplate = engine::Ref<Node>(first);
    tooltip.rewardCardBuilder = buildCard;
    // Starts hidden; it has no rewards to display until Show is called.
    root.SetActive(false);
}

// The ribbon is 220 high and the score well starts at 226, which leaves a gap of 6 between them.
void BuildHeader(Node& content, PopupSevenDayChallenge& popup) {
    Node& ribbon = Box(content, "Header", kit::Top(0), {ContentSize.x, 220});
    kit::Panel(ribbon, {.at = kit::Fill(), .size = {0, 0}}).SetName("Back");
    Picture(ribbon, "Badge", "icons/features/seven_day.svg", kit::Left(30), {160, 160});
    popup.textTitle =
        Words(ribbon, "TextTitle",
              {.at = kit::TopLeft(210, 30), .width = 640, .size = 56, .align = kit::Align::Left, .heavy = true});
    popup.textTimer =
        Words(ribbon, "TextTimer", {.at = kit::TopLeft(210, 110), .width = 640, .size = 38, .align = kit::Align::Left});
    auto back = kit::IconButton(ribbon, "close", kit::Red, 112, kit::TopRight(24, 24));
    back.GetNode().SetName("BtnBack");
    popup.btnBack = engine::Ref<engine::ui::Button>(back.Get());
}

void BuildScore(Node& content, PopupSevenDayChallenge& popup) {
    Node& well = kit::Well(content, {.at = kit::Top(226), .size = {ContentSize.x - 40, ScoreHeight}});
    well.SetName("Score");
    Node& points = Box(well, "PointsPill", kit::Left(20, 0), {150, 120});
    Picture(points, "PointIcon", "ui/dailylibs/quest_point.svg", kit::Top(0), {80, 80});
    popup.textPoints = Words(points, "TextPoints", {.at = kit::Bottom(0), .width = 150, .size = 40, .heavy = true});
    // The whole pill is handed over as a fly target beside the tip of the bar, not just the icon
    // inside it.
    popup.pointFlyTarget = engine::Ref<RectTransform>(RectTransform::Of(points));
    auto& bar = Bar(well, "ProgressBar", kit::BottomLeft(190, 30), BarSize, kit::Blue);
    popup.progressSlider = engine::Ref<engine::ui::Slider>(bar);
    // An empty rectangle that the slider stretches as far as the bar is filled: its tip is where the points land.
    Node& fillArea = Box(bar.GetNode(), "FillArea", kit::Fill(kit::OutlineWidth), {0, 0});
    Node& fillTip = Box(fillArea, "FillTip", kit::Fill(), {0, 0});
    bar.FillRect = engine::Ref<RectTransform>(RectTransform::Of(fillTip));
    bar.Track = engine::Ref<RectTransform>(RectTransform::Of(fillArea));
    const auto& config = ConfigManager::SevenDayChallengeConfig();
    // Falls back when the config is absent, has no progress list or has an empty one. The count is
    // therefore at least 1, which the division for the chests relies on.
    const int segments = config && config->progressScroll && !config->progressScroll->empty()
                             ? static_cast<int>(config->progressScroll->size())
                             : DefaultSegments;
    // One unit per segment, so segments look equally wide however many points each one stands for.
    bar.SetRange(0, static_cast<float>(segments));
    // There is no fallback for milestones: without them the bar is built with no chests. The count
    // is fixed when the popup is built.
    const int chests = config && config->milestones ? static_cast<int>(config->milestones->size()) : 0;
    for (int i = 0; i < chests; ++i) {
        // Each chest stands over the end of its milestone's segment.
        const float fraction = static_cast<float>(std::min(i + 1, segments)) / static_cast<float>(segments);
        const float x = 190 + BarSize.x * fraction - ChestSize.x / 2;
        Node& chestNode = Box(well, "Milestone" + std::to_string(i + 1), kit::TopLeft(x, 8), ChestSize);
        auto& chest = chestNode.Add<UI_SevenDayMilestoneChest>();
        chestNode.Add<engine::ui::Image>().Color = glm::vec4(0); // takes the tap
        // Half as large again as the chest, 144 against 96, so that it shows around the picture's
        // edges.
        Image& glow = Picture(chestNode, "Glow", "ui/dailylibs/claimable_glow.svg", kit::Centre(), ChestSize * 1.5f);
        glow.GetNode().SetActive(false);
        chest.claimableGlow = engine::Ref<Node>(glow.GetNode());
        Image& picture = Picture(chestNode, "Chest", "ui/dailylibs/milestone_chest.svg", kit::Centre(), ChestSize);
        // The pulse gets the picture alone, not the chest node, so the tap area, the score and the
        // check mark keep their size while it beats.
        chest.claimablePulse = engine::Ref<Node>(picture.GetNode());
        Node& check = Box(chestNode, "Claimed", kit::BottomRight(-6, -6), {56, 56});
        Picture(check, "Check", "ui/dailylibs/claimed_stamp.svg", kit::Fill(), {56, 56});
        check.SetActive(false);
        chest.claimedCheck = engine::Ref<Node>(check);
        // The score hangs in the 56 units between the chest's lower edge, at 8 + 96 = 104 in the
        // well, and the top of the bar, at 230 - 30 - 40 = 160.
        chest.textScore =
            Words(chestNode, "TextScore", {.at = kit::Bottom(-52), .width = 120, .size = 32, .heavy = true});
        // A point without size, below the chest and its score, that serves as the anchor for the
        // reward tooltip.
        chest.tooltipPoint = engine::Ref<Node>(Box(chestNode, "TooltipPoint", kit::Bottom(-84), {0, 0}));
        chest.button = engine::Ref<engine::ui::Button>(chestNode.Add<engine::ui::Button>());
        popup.milestoneChests.emplace_back(chest);
    }
}

void BuildTabs(Node& content, PopupSevenDayChallenge& popup) {
    Node& row = kit::Row(content, {.at = kit::Top(TabsTop), .gap = 4});
    row.SetName("DayTabs");
    popup.tabSelectedSprite = std::string(kit::art::TabOn);
    popup.tabNormalSprite = std::string(kit::art::TabOff);
    // White on the raised blue tab, muted on the others, as the kit's tab bar shows them.
    popup.tabLabelSelectedColor = kit::White;
    popup.tabLabelNormalColor = kit::Muted;
    // Days count from 0 in the code and from 1 in node names, so day 0 is Tab1. Seven tabs of 144
    // with gaps of 4 take 1032 of the 1080 available.
    for (int day = 0; day < SevenDayChallenge::SevenDayChallengeManager::DayCount; ++day) {
        Node& tab = row.AddChild("Tab" + std::to_string(day + 1));
        RectTransform::Of(tab).SetSizeDelta(TabSize);
        auto& element = tab.Add<engine::ui::LayoutElement>();
        element.PreferredWidth = TabSize.x;
        element.PreferredHeight = TabSize.y;
        auto& face = tab.Add<Image>();
        // Each tab starts with the unselected face; the popup has both sprite names and swaps them
        // on selection. The border of 30 keeps the rounded corners from being stretched.
        face.Sprite = kit::Picture(kit::art::TabOff, TabSize, glm::vec4(30));
        face.Type = engine::ui::ImageType::Sliced;
        popup.dayTabs.emplace_back(tab.Add<engine::ui::Button>());
        Node& mark = Box(tab, "Selected", kit::Bottom(6), {TabSize.x - 40, 10});
        mark.Add<Image>().Color = kit::Rgb(0xffc533);
        popup.dayTabSelectedMarks.emplace_back(mark);
        popup.dayTabLabels.push_back(
            Words(tab, "Label", {.at = kit::Centre(0, 14), .width = TabSize.x - 16, .size = 34, .heavy = true}));
        Node& lock = Box(tab, "Lock", kit::Fill(), {0, 0});
        // The tab's own rounded shape, darkened.
        auto& shade = lock.Add<Image>();
        shade.Sprite = kit::Picture(kit::art::TabOff, TabSize, glm::vec4(30));
        shade.Type = engine::ui::ImageType::Sliced;
        shade.Color = kit::Rgb(0x1b1733, 0.6f);
        // The cover lies over the whole tab, so it must let taps through to the tab's button;
        // otherwise the shade would swallow a tap on a locked day.
        shade.RaycastTarget = false;
        // Under the day's name, where the selected mark sits on an open day, so that both stay readable.
        Picture(lock, "LockIcon", "ui/dailylibs/day_lock.svg", kit::Bottom(2), {40, 40});
        popup.dayLocks.emplace_back(lock);
    }
    // Hung from the tab's top-right corner; the popup gives it its size and its place there.
    popup.dayTabNotiIconPrefab = [](Node& badge) {
        RectTransform& rect = RectTransform::Of(badge);
        // Anchor and pivot are both the top-right corner, so a badge grows to the left and down
        // from it, and the position of 6, 6 set below pushes it slightly past the corner.
        rect.SetAnchors({1, 1}, {1, 1});
        rect.SetPivot({1, 1});
        kit::AddBadge(badge).SetMark(true);
    };
    popup.dayTabNotiIconSize = {48, 48};
    popup.dayTabNotiIconPosition = {6, 6};
}

void BuildQuests(Node& content, PopupSevenDayChallenge& popup) {
    // The insets run left, bottom, right, top. The 110 at the bottom leaves room for the hint,
    // which takes 24 to 94, and the list is 1440 - 600 - 110 = 730 high.
    Node& well = kit::Well(content, {.at = kit::Fill(glm::vec4(20, 110, 20, ListTop)), .size = {0, 0}});
    well.SetName("Quests");
    kit::ScrollListHandle rows = kit::ScrollList(well, glm::vec4(10));
    Node& view = *rows.Viewport;
    auto& listView = *rows.List;
    // The list's row height and the template's height below come from the same constant and must
    // agree, or rows would be spaced for a card of another size.
    listView.RowHeight = RowHeight;
    auto& scroller = view.Add<SevenDayQuestScroller>();
    scroller.scroller = engine::Ref(&listView);
    // BuildQuestCard is only stored here; the list's rows are built from it later, when there are
    // quests to show.
    scroller.cellViewPrefab = {.Build = BuildQuestCard, .Height = RowHeight};
    popup.questScroller = engine::Ref(&scroller);
    popup.textHint = Words(content, "TextHint",
                           {.at = kit::Bottom(24), .width = 980, .height = 70, .size = 32, .color = kit::Muted});
}

void BuildPopupSevenDayChallenge(Node& root) {
    RectTransform::Of(root).Stretch();
    root.Add<engine::ui::CanvasGroup>();
    kit::Dim(root);
    Node& content = Box(root, "Content", kit::Centre(), ContentSize);
    // The component has to exist before the four builders run, since they store their references
    // in it.
    auto& popup = root.Add<PopupSevenDayChallenge>();
    popup.content = engine::Ref<RectTransform>(RectTransform::Of(content));
    // The same constant that sizes the content box, so the size the popup fits to the screen is
    // the one the layout was made for.
    popup.contentDesignSize = ContentSize;
    // Added before the header, score, tabs and quests, so that the frame lies behind them.
    kit::Panel(content, {.at = kit::Fill(), .size = {0, 0}}).SetName("Frame");
    BuildHeader(content, popup);
    BuildScore(content, popup);
    BuildTabs(content, popup);
    BuildQuests(content, popup);
    // Only the builder is kept, so opening the popup creates no tooltip by itself.
    popup.rewardTooltipPrefab = BuildTooltip;
}

} // namespace

void RegisterSevenDayChallengeViews() {
    const std::string path = std::string("HUD/") + PopupSevenDayChallenge::HudName;
    // Makes a repeated call harmless: the path is HUD/PopupSevenDayChallenge, and a template
    // already registered under it stays in place.
    if (engine::World::HasTemplate(path)) return;
    engine::World::RegisterTemplate(path, BuildPopupSevenDayChallenge);
}

} // namespace marlow
