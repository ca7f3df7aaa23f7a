// The leaderboard tab over the dusk sky: the title ribbon and the close button on top, a well with the recycled list
// of the top hundred, and the player's own frame between the list and the tab bar.
#include <string>

#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/list_view.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "progression/leaderboard/view/hud_leader_board.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/kit/home_sky.h"
#include "ui/kit/kit.h"

namespace marlow {

namespace {

using engine::Node;
using engine::ui::Image;
using engine::ui::Label;
using engine::ui::RectTransform;

// These heights stack up from the bottom of the screen, and both the list well and the player's
// frame are placed from them. A change to TabBarHeight or FrameHeight therefore moves the lower
// edge of the list too.
constexpr float TabBarHeight = 196;
constexpr float ListTop = 300;
constexpr float Margin = 28;
constexpr float FrameHeight = 230;
constexpr float RowWidth = 980;
// Derived from the cell height so that the two change together: 190 - 14 = 176. The row body is
// centred in its cell, so the 14 units become the gap between neighbouring rows.
constexpr float RowHeight = LeaderBoardScroller::CellHeight - 14;
constexpr float BadgeSize = 112;
constexpr float AvatarSize = 118;
constexpr glm::vec2 PointsPill{230, 76};

using kit::Unkeyed;

using kit::Picture;

// Shared by the list rows and the player's frame, so both show points in the same shape. The
// caller adds the label to the returned image's node.
Image& Pill(Node& parent, kit::At at) {
    Image& pill = Picture(parent, "WinAmountFrame", "", PointsPill, at);
    // The border sizes keep the rounded ends unstretched. Of the 96 by 64 picture, 32 units at the
    // left and right and 30 at the top and bottom are fixed, which leaves a middle of 32 by 4 to
    // stretch.
    pill.Sprite = kit::Picture(kit::art::Pill, {96, 64}, {32, 30, 32, 30});
    pill.Type = engine::ui::ImageType::Sliced;
    return pill;
}

// Returns the inner picture, not the frame around it, because the callers keep it as the reference
// through which the avatar is shown. The well is 118 + 12 = 130 units wide, which leaves a rim of
// 6 on each side.
Image& Avatar(Node& parent, kit::At at) {
    Node& frame = kit::Well(parent, {.at = at, .size = {AvatarSize + 12, AvatarSize + 12}});
    frame.SetName("UserAvatarFrame");
    Image& avatar = Picture(frame, "AvatarUser", "ui/avatars/avatar_01.svg", {AvatarSize, AvatarSize}, kit::Centre());
    // A picture that is not square is fitted inside the square rather than stretched to fill it.
    avatar.PreserveAspect = true;
    return avatar;
}

// The list calls this to make a row, so nothing here may depend on a particular entry: texts start
// empty and ItemUserUI::SetData fills them later. The references are bound directly, but empty
// ones are looked up by part name, so treat the node names as part of the contract when renaming.
void BuildRow(Node& row) {
    auto& item = row.Add<ItemUserUI>();
    Node& body = row.AddChild("Item");
    kit::Centre().Apply(RectTransform::Of(body), {RowWidth, RowHeight});
    Image& background = body.Add<Image>();
    background.Sprite = kit::Picture("ui/leaderboard/row.svg", {160, 160}, glm::vec4(40));
    background.Type = engine::ui::ImageType::Sliced;
    // The background takes no touches, so a drag that starts on a row is left to the list behind
    // it.
    background.RaycastTarget = false;
    item.background = engine::Ref<Image>(background);

    Node& badgeFrame = body.AddChild("RankNumberFrame");
    kit::Left(24).Apply(RectTransform::Of(badgeFrame), {BadgeSize, BadgeSize});
    Image& badge = Picture(badgeFrame, "RankNumber", "ui/leaderboard/badge.svg", {BadgeSize, BadgeSize}, kit::Centre());
    // This grey is more than a placeholder: ItemUserUI remembers the built colour and returns to
    // it for positions that have no configured style. Changing it recolours all of those badges.
    badge.Color = kit::Rgb(0xbab6b2);
    item.rankBadge = engine::Ref<Image>(badge);
    auto& number = Unkeyed(
        kit::Label(badgeFrame, "", {.at = kit::Centre(0, 6), .width = BadgeSize - 24, .size = 42, .heavy = true}));
    number.GetNode().SetName("TextRankNumber");
    item.rankNumberText = engine::Ref<Label>(number);

    item.avatar = engine::Ref<Image>(Avatar(body, kit::Left(160)));
    // Name and tier share the column to the right of the avatar, which ends at 160 + 130 = 290. In
    // the 176-unit row the name takes 30 to 90 from the top, and the tier, placed from the bottom,
    // takes 92 to 142.
    auto& name = Unkeyed(kit::Label(body, "",
                                    {.at = kit::TopLeft(310, 30),
                                     .width = 420,
                                     .height = 60,
                                     .size = 42,
                                     .align = kit::Align::Left,
                                     .heavy = true}));
    name.GetNode().SetName("TextName");
    item.nameText = engine::Ref<Label>(name);
    auto& tier = Unkeyed(kit::Label(body, "",
                                    {.at = kit::BottomLeft(310, 34),
                                     .width = 420,
                                     .height = 50,
                                     .size = 32,
                                     .color = kit::Muted,
                                     .align = kit::Align::Left}));
    tier.GetNode().SetName("TextRank");
    item.rankText = engine::Ref<Label>(tier);

    Image& pill = Pill(body, kit::Right(28));
    item.pointsPanel = engine::Ref<Image>(pill);
    auto& points = Unkeyed(kit::Label(pill.GetNode(), "", {.width = PointsPill.x - 20, .size = 40, .heavy = true}));
    points.GetNode().SetName("x520");
    item.pointsText = engine::Ref<Label>(points);

    // At 988 by 184 the highlight reaches 4 units past the row body on each side and still fits
    // within the 190-unit cell.
    Image& highlight = Picture(body, "Highlight", "", {RowWidth + 8, RowHeight + 8}, kit::Centre());
    highlight.Sprite = kit::Picture("ui/leaderboard/highlight.svg", {160, 160}, glm::vec4(40));
    highlight.Type = engine::ui::ImageType::Sliced;
    // Off until an entry turns out to be the player's own. Rows are recycled, so the state has to
    // be set both ways for each entry, or the highlight would travel to another player.
    highlight.GetNode().SetActive(false);
    item.highlight = engine::Ref<Node>(highlight.GetNode());
}

// The scroller component sits on the HUD's root, not on the well, and reaches the list through its
// reference. The row builder is assigned before the scroller exists, so the scroller never meets a
// list that cannot make rows.
void BuildList(Node& root, HUD_LeaderBoard& hud) {
    // The lower inset is 196 + 230 + 24 = 450, which clears the tab bar and the player's frame.
    Node& well = kit::Well(
        root, {.at = kit::Fill(glm::vec4(Margin, TabBarHeight + FrameHeight + 24, Margin, ListTop)), .size = {0, 0}});
    well.SetName("LeaderBoardList");
    kit::ScrollListHandle rows = kit::ScrollList(well, glm::vec4(6, 10, 6, 10));
    auto& list = *rows.List;
    list.PaddingTop = 10;
    list.PaddingBottom = 10;
    list.BuildRow = BuildRow;
    auto& scroller = root.Add<LeaderBoardScroller>();
    scroller.list = engine::Ref<engine::ui::ListView>(list);
    hud.leaderBoardScroller = engine::Ref<LeaderBoardScroller>(scroller);
}

void BuildPlayerFrame(Node& root, HUD_LeaderBoard& hud) {
    // The frame spans 208 to 438 from the bottom, 12 units above the tab bar and 12 below the
    // list's edge at 450.
    Node& panel =
        kit::Panel(root, {.at = kit::Bottom(TabBarHeight + 12), .size = {kit::DesignSize.x - 2 * Margin, FrameHeight}});
    panel.SetName("UserInfoFrame");
    auto& frame = panel.Add<UserInfoFrameUI>();
    frame.avatar = engine::Ref<Image>(Avatar(panel, kit::Left(30)));
    auto& position = Unkeyed(kit::Label(panel, "",
                                        {.at = kit::TopLeft(190, 26),
                                         .width = 500,
                                         .height = 64,
                                         .size = 46,
                                         .color = kit::Rgb(0xffc533),
                                         .align = kit::Align::Left,
                                         .heavy = true}));
    position.GetNode().SetName("TextRankUser");
    frame.positionText = engine::Ref<Label>(position);
    auto& name = Unkeyed(kit::Label(
        panel, "",
        {.at = kit::Left(190, -6), .width = 460, .height = 56, .size = 40, .align = kit::Align::Left, .heavy = true}));
    name.GetNode().SetName("TextNameUser");
    frame.nameText = engine::Ref<Label>(name);
    auto& tier = Unkeyed(kit::Label(panel, "",
                                    {.at = kit::BottomLeft(190, 26),
                                     .width = 460,
                                     .height = 48,
                                     .size = 32,
                                     .color = kit::Muted,
                                     .align = kit::Align::Left}));
    tier.GetNode().SetName("TextRankUser");
    frame.rankText = engine::Ref<Label>(tier);
    Image& pill = Pill(panel, kit::Right(30));
    auto& points = Unkeyed(kit::Label(pill.GetNode(), "", {.width = PointsPill.x - 20, .size = 40, .heavy = true}));
    points.GetNode().SetName("TextRankPointPlayer");
    frame.pointsText = engine::Ref<Label>(points);
    hud.userInfoFrame = engine::Ref<UserInfoFrameUI>(frame);
}

// Builds one instance of the screen from an empty root. The HUD component is added before the
// close button, the list and the player's frame, because each of those binds itself to it.
void BuildHUDLeaderBoard(Node& root) {
    RectTransform::Of(root).Stretch();
    root.Add<engine::ui::CanvasGroup>();
    Image& sky = kit::HomeSky(root);
    // The sky catches touches that hit no control, so they do not reach whatever lies behind this
    // screen.
    sky.RaycastTarget = true;
    Node& shade = root.AddChild("Shade");
    RectTransform::Of(shade).Stretch();
    shade.Add<engine::ui::ScreenWidthFill>();
    auto& shadeImage = shade.Add<Image>();
    shadeImage.Color = kit::Rgb(0x322e63, 0.72f);
    // The shade covers the whole sky, so it must let touches pass for the sky to catch them.
    shadeImage.RaycastTarget = false;
    auto& hud = root.Add<HUD_LeaderBoard>();

    Node& top = root.AddChild("TopBar");
    RectTransform::Of(top).Stretch();
    // Only the title and the close button are children of this node. The list and the player's
    // frame hang from the root and are placed without regard to the safe area.
    top.Add<engine::ui::SafeArea>();
    Node& ribbon = top.AddChild("Title");
    kit::Top(100).Apply(RectTransform::Of(ribbon), {600, 140});
    auto& band = ribbon.Add<Image>();
    band.Sprite = kit::Picture(kit::art::Ribbon, {320, 140}, {104, 48, 104, 48});
    band.Type = engine::ui::ImageType::Sliced;
    band.RaycastTarget = false;
    kit::Title(ribbon, "leaderboard_title", {.at = kit::Fill(glm::vec4(96, 40, 96, 14)), .size = 56});
    auto close = kit::IconButton(top, "close", kit::Red, 112, kit::TopRight(Margin + 8, 110));
    close.GetNode().SetName("ButtonClose");
    hud.buttonClose = engine::Ref<engine::ui::Button>(close.Get());

    BuildList(root, hud);
    BuildPlayerFrame(root, hud);
}

} // namespace

// Registers the builder without running it. The check makes repeated calls harmless: a template
// already under this path stays in place.
void RegisterLeaderBoardViews() {
    const std::string path = std::string(BaseManagerHUD::TemplateFolder) + HUD_LeaderBoard::HudName;
    if (!engine::World::HasTemplate(path)) engine::World::RegisterTemplate(path, BuildHUDLeaderBoard);
}

} // namespace marlow
