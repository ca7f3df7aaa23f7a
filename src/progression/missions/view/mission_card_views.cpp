/*
 * Builds the node tree of a mission card and hands back pointers into it, so a card component can
 * refresh the widgets without searching for them. Build lays the pieces out by fixed offsets and
 * leaves the texts empty, and SetPicture later swaps the pictures. The nodes belong to the scene
 * under the root; the returned parts only point at them.
 */
#include "progression/missions/view/mission_card_views.h"

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "ui/kit/kit.h"

namespace marlow::mission_card_views {

namespace {

using engine::Node;
using engine::ui::Image;
using engine::ui::RectTransform;

constexpr float AvatarSize = 132;
constexpr float RewardSize = 84;
// The card is 940 wide, so a button 24 from its right edge spans 696 to 916, which bounds what the
// reward and the bar may use.
constexpr glm::vec2 ClaimSize{220, 104};
constexpr glm::vec2 BarSize{440, 44};
// The name ends clear of the reward icon on its right; a long one shrinks or takes a second line.
constexpr float NameWidth = 396;

using kit::Unkeyed;

} // namespace

// The picture is requested at the node's present size, so the node must be sized before this call.
// An empty path only hides the node and leaves the old sprite in place; the next real path shows
// it again.
void SetPicture(Image* image, const std::string& path) {
    if (!image) return;
    if (path.empty()) {
        image->GetNode().SetActive(false);
        return;
    }
    image->Sprite = kit::Picture(path, RectTransform::Of(image->GetNode()).SizeDelta());
    image->GetNode().SetActive(true);
}

MissionCardParts Build(Node& root) {
    MissionCardParts parts;
    RectTransform::Of(root).SetSizeDelta(CardSize);
    parts.SpriteBGIncompleteMissionCard = kit::Picture(kit::art::Panel, {128, 128}, glm::vec4(44));
    parts.SpriteBGCompleteMissionCard = kit::Picture(kit::art::Well, {96, 96}, glm::vec4(32));
    parts.DefaultMissionIcon = "icons/features/missions.svg";
    auto& background = root.Add<Image>();
    background.Sprite = parts.SpriteBGIncompleteMissionCard;
    background.Type = engine::ui::ImageType::Sliced;
    parts.BGMissionCard = &background;

    // Negative insets let the glow stand 6 out past the card on each side. It takes no raycasts,
    // so it can't swallow a press meant for the card, and it starts hidden.
    Node& glow = root.AddChild("GlowReadyToClaim");
    RectTransform::Of(glow).Stretch({-6, -6, -6, -6});
    auto& glowImage = glow.Add<Image>();
    glowImage.Sprite = kit::Picture(kit::art::Panel, {128, 128}, glm::vec4(44));
    glowImage.Type = engine::ui::ImageType::Sliced;
    glowImage.Color = kit::Rgb(0x5fd35f, 0.55f);
    glowImage.RaycastTarget = false;
    glow.SetActive(false);
    parts.GlowReadyToClaim = &glow;

    // The well is 132 + 16 = 148 wide and starts at 24, so it ends at 172; the name and the bar
    // start at 196, a gap of 24.
    Node& well = kit::Well(root, {.at = kit::Left(24), .size = {AvatarSize + 16, AvatarSize + 16}});
    Node& avatar = well.AddChild("Avatar");
    kit::Centre().Apply(RectTransform::Of(avatar), {AvatarSize, AvatarSize});
    auto& avatarImage = avatar.Add<Image>();
    avatarImage.PreserveAspect = true;
    avatarImage.RaycastTarget = false;
    parts.Avatar = &avatarImage;

    parts.MissionName = &Unkeyed(kit::Label(root, "",
                                            {.at = kit::TopLeft(196, 26),
                                             .width = NameWidth,
                                             .height = 70,
                                             .size = 38,
                                             .align = kit::Align::Left,
                                             .heavy = true}));
    parts.MissionName->GetNode().SetName("MissionName");
    auto& bar = kit::Bar(root, {.at = kit::BottomLeft(196, 38), .size = BarSize, .style = kit::Green});
    parts.ProgressBar = &bar;
    parts.TextProgress = &Unkeyed(kit::Label(bar.GetNode(), "", {.width = BarSize.x, .size = 30, .heavy = true}));
    parts.TextProgress->GetNode().SetName("TextProgress");
    // This row has the same place and size as the progress bar, so only one of the two may be
    // active at a time. It starts hidden, matching a card that is still incomplete.
    Node& complete = root.AddChild("SliderCompleteMissionCard");
    kit::BottomLeft(196, 38).Apply(RectTransform::Of(complete), BarSize);
    Node& completeRow = kit::Row(complete, {.gap = 10});
    kit::Icon(completeRow, "check", 44).RaycastTarget = false;
    kit::Title(completeRow, "mission_complete", {.width = 300, .size = 34, .align = kit::Align::Left});
    complete.SetActive(false);
    parts.SliderCompleteMissionCard = &complete;

    Node& reward = root.AddChild("Reward");
    kit::TopRight(254, 30).Apply(RectTransform::Of(reward), {RewardSize, RewardSize});
    auto& rewardImage = reward.Add<Image>();
    rewardImage.PreserveAspect = true;
    rewardImage.RaycastTarget = false;
    parts.RewardIcon = &rewardImage;

    auto claim = kit::Button(root, "mission_claim", kit::Green, {.at = kit::Right(24), .size = ClaimSize});
    claim.GetNode().SetName("ButtonClaim");
    parts.ButtonClaim = &claim.Get();
    parts.TextBtn = claim.Text();
    // The negative offsets push the badge 10 past the button's top right corner. Its mark is set
    // once here, so showing or hiding the node is enough afterwards.
    Node& dot = claim.GetNode().AddChild("Noti");
    kit::TopRight(-10, -10).Apply(RectTransform::Of(dot), {48, 48});
    kit::AddBadge(dot).SetMark(true);
    dot.SetActive(false);
    parts.notiIcon = &dot;
    return parts;
}

} // namespace marlow::mission_card_views
