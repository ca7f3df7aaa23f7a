/*
 * Builds the node trees of the daily mission popup and its home screen button, and leaves the
 * behaviour to the library's components. RegisterDailyMissionViews ties the popup's builder to the
 * library's path, so it has to run before the popup is opened by that path. The popup's builder
 * lays out two point tracks and a scrolling mission list, then hands over BuildMilestoneItem and
 * BuildMissionRow as templates for the repeated parts. Builders attach a component and fill its
 * references to labels, buttons and images; texts and progress are left blank for the library to
 * supply.
 */
#include "dailylibs/adapters/view/daily_mission_views.h"

#include <string>

#include "campaign/home/hud_main_game.h"
#include "campaign/home/view/home_views.h"
#include "dailylibs/adapters/daily_mission_game_config.h"
#include "dailylibs/dailymission/daily_mission.h"
#include "dailylibs/dailymission/view/popup_daily_mission.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "foundation/config/config_manager.h"
#include "items/view/ui_card_item.h"
#include "ui/kit/kit.h"
#include "ui/widgets/noti_icon_view.h"

namespace marlow {

namespace {

using engine::Node;
using engine::ui::Image;
using engine::ui::Label;
using engine::ui::RectTransform;
using namespace MW::DailyMissions;

constexpr glm::vec2 DialogSize{1000, 1720};
constexpr glm::vec2 TrackBlockSize{920, 310};
// The bar runs from 170 to 820 in a block 920 wide. The last milestone is centred on 820 and its
// content is 144 wide, so it ends at 892; a wider track or card has to keep that within the block.
constexpr float TrackWidth = 650;
constexpr float TrackLeft = 170;
// The track's name stands over the points bubble and ends before the first reward, which begins this far right of
// the track's start; a long name shrinks to fit.
constexpr float TrackNameInset = 28;
// Holds for up to five milestones: five shares of 650 are 130 each, so the first card starts 130 -
// 64 = 66 past the track's start. With six it would start at about 44, under the end of the name.
constexpr float TrackNameReach = 50;
constexpr float MilestoneCard = 128;
constexpr glm::vec2 RowSize{880, 170};
constexpr float RowButtonWidth = 220;
constexpr const char* PointIcon = "MW_DailyMission/Icons/point.svg";
constexpr const char* PointBadge = "MW_DailyMission/Icons/point_badge.svg";
constexpr const char* HomeIcon = "MW_DailyMission/Icons/daily_mission.svg";

using kit::Unkeyed;

// A label the library localizes by its own key.
Label& LibraryLabel(Node& parent, const char* key, const kit::TextOptions& options) {
    // The kit is given no text; the localizer on the same node carries the key instead. Labels
    // handed to the library's components pass through Unkeyed as well.
    Label& label = Unkeyed(kit::Label(parent, "", options));
    auto& localizer = label.GetNode().Add<DailyMissionTextLocalizer>();
    localizer.id = key;
    return label;
}

// A picture that keeps its shape inside its box.
Image& FittedPicture(Node& parent, std::string_view name, std::string_view path, glm::vec2 size, kit::At at) {
    Image& image = kit::Picture(parent, name, path, size, at);
    image.PreserveAspect = true;
    return image;
}

// A display-only bar: a track with an inner fill area that the slider stretches its fill over.
engine::ui::Slider& BuildBar(Node& parent, kit::At at, glm::vec2 size, kit::Style style) {
    Node& node = parent.AddChild("Slider");
    at.Apply(RectTransform::Of(node), size);
    auto& track = node.Add<Image>();
    track.Sprite = kit::Picture(kit::art::BarTrack, {64, 48}, {24, 22, 24, 22});
    track.Type = engine::ui::ImageType::Sliced;
    track.RaycastTarget = false;
    Node& area = node.AddChild("FillArea");
    // The inset keeps the fill inside the track's outline. The slider measures against this area,
    // not the whole track, so a full bar stops at the outline.
    RectTransform::Of(area).Stretch(glm::vec4(kit::OutlineWidth));
    Node& fill = area.AddChild("Fill");
    RectTransform::Of(fill).Stretch();
    auto& fillImage = fill.Add<Image>();
    fillImage.Sprite = kit::Picture(kit::art::BarFill(style), {64, 40}, {20, 18, 20, 18});
    fillImage.Type = engine::ui::ImageType::Sliced;
    fillImage.RaycastTarget = false;
    auto& slider = node.Add<engine::ui::Slider>();
    slider.FillRect = engine::Ref<RectTransform>(RectTransform::Of(fill));
    slider.Track = engine::Ref<RectTransform>(RectTransform::Of(area));
    // Players can't drag the value; it changes only from code.
    slider.SetInteractable(false);
    slider.SetRange(0, 1);
    return slider;
}

// One milestone: its reward card centred on the right edge of its share of the bar, the points under it, a
// transparent claim button over the card, a check once claimed and a red dot while claimable.
void BuildMilestoneItem(Node& root) {
    // The row shares its width among the items by this weight, equal for all of them. It doesn't
    // control height, so the 170 has to be set here.
    auto& element = root.Add<engine::ui::LayoutElement>();
    element.FlexibleWidth = 1;
    RectTransform::Of(root).SetSizeDelta({0, 170});
    auto& item = root.Add<MissionRewardItem>();
    Node& content = root.AddChild("Content");
    // Anchored to the item's right edge with a centred pivot, so half of the content hangs over
    // the next item. With five milestones the first item covers 0 to 130 of the track and its card
    // is centred on 130, where the first fifth of the bar ends.
    RectTransform::Of(content).Place({1, 0.5f}, {0, 0}, {MilestoneCard + 16, 170}, {0.5f, 0.5f});

    Node& view = content.AddChild("RewardView");
    kit::Top(0).Apply(RectTransform::Of(view), {MilestoneCard, MilestoneCard});
    BuildInventoryGearCard(view, MilestoneCard);
    item.rewardView = engine::Ref<Node>(view);

    // Added after the card so that it lies on top. The image has zero alpha: it shows nothing but
    // gives the button an area to be pressed.
    Node& claim = content.AddChild("Claim");
    kit::Top(0).Apply(RectTransform::Of(claim), {MilestoneCard, MilestoneCard});
    claim.Add<Image>().Color = glm::vec4(0);
    auto& button = claim.Add<engine::ui::Button>();
    item.buttonClaim = engine::Ref<engine::ui::Button>(button);

    // Comes after the claim button, so its shade dims the card; neither the shade nor the icon
    // takes pointer input. Check and dot both start hidden and are reached through the item's
    // references.
    Node& check = content.AddChild("ClaimedCheck");
    kit::Top(0).Apply(RectTransform::Of(check), {MilestoneCard, MilestoneCard});
    auto& shade = check.Add<Image>();
    shade.Color = kit::Rgb(0x1b1733, 0.6f);
    shade.RaycastTarget = false;
    kit::Icon(check, "check", 72, kit::Centre()).RaycastTarget = false;
    check.SetActive(false);
    item.claimedCheck = engine::Ref<Node>(check);

    Node& dot = content.AddChild("Noti");
    kit::TopRight(-4, -10).Apply(RectTransform::Of(dot), {48, 48});
    dot.Add<NotiIconView>();
    kit::AddBadge(dot).SetMark(true);
    dot.SetActive(false);
    item.notiIcon = engine::Ref<Node>(dot);

    // The card takes the top 128 of the 170, which leaves 42 for this line of size 34.
    auto& points = Unkeyed(kit::Label(content, "", {.at = kit::Bottom(0), .width = 140, .size = 34, .heavy = true}));
    item.pointRequired = engine::Ref<Label>(points);
}

// Equal shares for the milestones, so that the items sit at even distances whatever their points; nothing past
// the last one when it ends the bar. Linear when it does not (the items then only approximate their places).
std::vector<float> EvenShares(int maxPoint, const std::vector<std::shared_ptr<DailyMissionMilestoneConfig>>& list) {
    // Works on the converted milestones, so that the shares match the entries in the library's
    // form.
    const auto milestones = DailyMissionGameConfig::ToModuleMilestones(list);
    // Only the last milestone is compared with the maximum, so the list is expected in ascending
    // order of points. The empty check has to come first, because back() needs an element.
    if (milestones.empty() || milestones.back()->Point < maxPoint) return {};
    std::vector<float> shares(milestones.size(), 1.0f / float(milestones.size()));
    // The stretch after the last milestone, which has no width. Points 20, 40, 60, 80 and 100 with
    // a maximum of 100 give five shares of 0.2 and this 0: one entry more than there are
    // milestones, adding up to 1.
    shares.push_back(0);
    return shares;
}

// Heights are measured from the block's bottom: the slider fills 76 to 116 and the milestones 118
// to 288 of 310. The bubble ends at 144, short of the track's start at 170.
MissionRewardBar& BuildTrack(Node& frame, const char* name, float top, const char* titleKey, kit::Style style,
                             std::vector<float> shares) {
    Node& block = kit::Well(frame, {.at = kit::Top(top), .size = TrackBlockSize});
    block.SetName(name);
    auto& bar = block.Add<MissionRewardBar>();
    LibraryLabel(block, titleKey,
                 {.at = kit::TopLeft(TrackNameInset, 14),
                  .width = TrackLeft + TrackNameReach - TrackNameInset,
                  .size = 36,
                  .align = kit::Align::Left,
                  .wrap = false,
                  .heavy = true});

    Node& bubble = block.AddChild("PointBubble");
    kit::BottomLeft(24, 34).Apply(RectTransform::Of(bubble), {120, 120});
    auto& bubbleImage = bubble.Add<Image>();
    bubbleImage.Sprite = kit::Picture(PointBadge, {120, 120});
    bubbleImage.PreserveAspect = true;
    bubbleImage.RaycastTarget = false;
    auto& current =
        Unkeyed(kit::Label(bubble, "", {.at = kit::Centre(0, -4), .width = 110, .size = 40, .heavy = true}));
    bar.textCurrentPoint = engine::Ref<Label>(current);

    bar.slider =
        engine::Ref<engine::ui::Slider>(BuildBar(block, kit::BottomLeft(TrackLeft, 76), {TrackWidth, 40}, style));

    // Starts at the same left edge and has the same width as the slider; otherwise the cards would
    // not stand over the points they mark.
    Node& items = block.AddChild("Rewards");
    RectTransform::Of(items).Place({0, 0}, {TrackLeft, 118}, {TrackWidth, 170}, {0, 0});
    auto& row = items.Add<engine::ui::HorizontalLayoutGroup>();
    row.SetChildControl(true, false);
    row.SetChildForceExpand(true, false);
    // Any gap would push the items' right edges away from the even shares given to the bar.
    row.SetSpacing(0);
    bar.rewardContainer = engine::Ref<Node>(items);
    bar.rewardDailySlotPrefab = BuildMilestoneItem;
    bar.pointFlyTarget = engine::Ref<Node>(bubble);
    // Empty shares leave the bar linear.
    bar.chunkMutiple = std::move(shares);
    return bar;
}

// The list's column is set not to control its children's width or height, so the row brings its
// own size. Across its 880, the description spans 150 to 620 and the buttons begin at 880 - 24 -
// 220 = 636, so widening either one uses up a gap of 16.
void BuildMissionRow(Node& root) {
    RectTransform::Of(root).SetSizeDelta(RowSize);
    auto& element = root.Add<engine::ui::LayoutElement>();
    element.PreferredWidth = RowSize.x;
    element.PreferredHeight = RowSize.y;
    auto& face = root.Add<Image>();
    face.Sprite = kit::Picture(kit::art::Panel, {128, 128}, glm::vec4(44));
    face.Type = engine::ui::ImageType::Sliced; // takes the drags and wheel turns that scroll the list
    auto& slot = root.Add<DailyMissionSlot>();

    Node& points = root.AddChild("Points");
    kit::Left(20).Apply(RectTransform::Of(points), {110, 130});
    slot.pointIcon = engine::Ref<Image>(FittedPicture(points, "PointIcon", PointIcon, {84, 84}, kit::Top(0)));
    slot.rewardPointText = engine::Ref<Label>(
        Unkeyed(kit::Label(points, "", {.at = kit::Bottom(0), .width = 110, .size = 34, .heavy = true})));

    slot.descriptionText = engine::Ref<Label>(Unkeyed(kit::Label(
        root, "", {.at = kit::TopLeft(150, 20), .width = 470, .height = 80, .size = 32, .align = kit::Align::Left})));
    auto& progress = BuildBar(root, kit::BottomLeft(150, 26), {440, 44}, kit::Green);
    slot.slider = engine::Ref<engine::ui::Slider>(progress);
    // A child of the bar added after the fill area, so the numbers are drawn over the fill.
    slot.progressText = engine::Ref<Label>(Unkeyed(
        kit::Label(progress.GetNode(), "", {.at = kit::Centre(0, 2), .width = 400, .size = 30, .heavy = true})));

    // Go, Claim and the claimed mark share one place at the right edge. Only the mark is hidden
    // here; the slot holds references to all three to switch between them.
    auto go = kit::Button(root, "daily_mission_go", kit::Blue,
                          {.at = kit::Right(24), .size = {RowButtonWidth, 104}, .textSize = 40});
    go.GetNode().SetName("Go");
    slot.buttonGo = engine::Ref<engine::ui::Button>(go.Get());
    if (Label* text = go.Text()) slot.textButtonGo = engine::Ref<Label>(Unkeyed(*text));
    auto claim = kit::Button(root, "daily_mission_claim", kit::Green,
                             {.at = kit::Right(24), .size = {RowButtonWidth, 104}, .textSize = 40});
    claim.GetNode().SetName("Claim");
    slot.buttonClaim = engine::Ref<engine::ui::Button>(claim.Get());
    // The library plays Go's click and the claim's chime.
    kit::TakesOwnSound(go.Get());
    kit::TakesOwnSound(claim.Get());
    if (Label* text = claim.Text()) slot.textButtonClaim = engine::Ref<Label>(Unkeyed(*text));

    // The check of 64 and the text of 150 fit side by side in the width of 220.
    Node& done = root.AddChild("Claimed");
    kit::Right(24).Apply(RectTransform::Of(done), {RowButtonWidth, 104});
    kit::Icon(done, "check", 64, kit::Left(0)).RaycastTarget = false;
    LibraryLabel(done, DailyMissionSlot::KEY_DONE,
                 {.at = kit::Right(0), .width = 150, .size = 36, .color = kit::Muted, .heavy = true});
    done.SetActive(false);
    slot.claimed = engine::Ref<Node>(done);
}

void BuildPopupDailyMission(Node& root) {
    RectTransform::Of(root).Stretch();
    auto& popup = root.Add<PopupDailyMission>();
    Node& frame = kit::Dialog(root, {.title = "daily_mission_title", .size = DialogSize});
    // The title is found by its path inside the kit's dialog; if the dialog has no such label, the
    // popup's reference stays unset.
    if (Node* title = frame.Find("Title/Text"))
        if (auto* label = title->Get<Label>()) popup.textTitle = engine::Ref<Label>(Unkeyed(*label));
    if (auto* close = kit::CloseButtonOf(frame))
        close->OnClick.Bind(static_cast<DailyMissionPopupBase&>(popup), &DailyMissionPopupBase::OnBackBtnClick);

    popup.textCountDown = engine::Ref<Label>(
        Unkeyed(kit::Label(frame, "", {.at = kit::Top(96), .width = 800, .size = 34, .color = kit::Muted})));

    // Without a loaded config both share lists are empty and the popup is still built, with linear
    // bars. The shares are worked out once per popup, so a config that changes later shows only in
    // a popup built after it.
    const auto& config = ConfigManager::DailyMissionConfig();
    const auto dailyShares = config ? EvenShares(config->MaxPointDaily, config->RewardsDaily) : std::vector<float>();
    const auto weeklyShares = config ? EvenShares(config->MaxPointWeekly, config->RewardsWeekly) : std::vector<float>();
    // The dialog is stacked by fixed offsets: this track covers 150 to 460, the weekly one 480 to
    // 790, the heading starts at 812 and the list at 880. A taller track means moving everything
    // below it.
    popup.dailyBar = engine::Ref<MissionRewardBar>(
        BuildTrack(frame, "DailyBar", 150, "POPUP_DM_DAILY_TITLE", kit::Yellow, dailyShares));
    popup.weeklyBar = engine::Ref<MissionRewardBar>(
        BuildTrack(frame, "WeeklyBar", 480, "POPUP_DM_WEEKLY_TITLE", kit::Purple, weeklyShares));

    popup.textTitleDailyTask = engine::Ref<Label>(Unkeyed(kit::Title(
        frame, "", {.at = kit::Top(812), .width = 880, .size = 44, .align = kit::Align::Left, .heavy = true})));

    Node& well = kit::Well(frame, {.at = kit::Fill(glm::vec4(40, 44, 40, 880)), .size = {0, 0}});
    well.SetName("Missions");
    // The list doesn't catch drags itself, since the rows' faces do. The well is 1000 - 80 = 920
    // wide and the inset takes 24, leaving 896 for rows of 880.
    kit::ScrollColumnHandle missions = kit::ScrollColumn(well, {.inset = glm::vec4(12),
                                                                .width = RowSize.x,
                                                                .spacing = 14,
                                                                .padding = {0, 0, 12, 12},
                                                                .controlWidth = false,
                                                                .controlHeight = false,
                                                                .catchDrags = false});
    popup.dailyMissionContainer = engine::Ref<Node>(*missions.Content);
    popup.dailyMissionSlotPrefab = BuildMissionRow;
}

} // namespace

void RegisterDailyMissionViews() {
    // Makes repeated calls harmless: a template already registered under this path is kept.
    if (!engine::World::HasTemplate(DailyMission::PATH_POPUP))
        engine::World::RegisterTemplate(DailyMission::PATH_POPUP, BuildPopupDailyMission);
}

// Expects the home screen's root, with its HUDMainGame component and RightFeatures column already
// in place; if either is absent, nothing is built and the screen's references stay as they were.
void BuildDailyMissionHomeButton(Node& homeRoot) {
    auto* home = homeRoot.Get<HUDMainGame>();
    Node* column = homeRoot.Find("RightFeatures");
    if (!home || !column) return;
    HomeFeatureButton built = BuildHomeFeatureButton(*column, "DailyMission", HomeIcon, "daily_mission_title", false);
    home->dailyMissionButton = engine::Ref<engine::ui::Button>(built.Button);
    home->dailyMissionRoot = engine::Ref<Node>(built.Root);
    home->dailyMissionNotiIconView = engine::Ref<NotiIconView>(built.Dot);
}

} // namespace marlow
