// The dangerous-time notice: a red glow pulsing at the screen's edges over the dimmed map, a card with the alarm
// clock, what the monsters gained, and the tap prompt under it.
#include "run/view/hud_battle_milestone_views.h"

#include "engine/scene/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "run/view/hud_battle.h"
#include "run/view/hud_room_offscreen_indicators.h"
#include "ui/kit/kit.h"

namespace marlow {

namespace {

using engine::Node;
using engine::ui::Image;
using engine::ui::RectTransform;

constexpr glm::vec2 CardSize{880, 820};
constexpr float CardCentreY = 40;
constexpr float PictureSize = 300;
constexpr float TextWidth = 760;
constexpr glm::vec4 DangerYellow = kit::Rgb(0xffc533);

Image& Picture(Node& node, const char* path, glm::vec2 size) {
    auto& image = node.Add<Image>();
    image.Sprite = kit::Picture(path, size);
    image.PreserveAspect = true;
    image.RaycastTarget = false;
    return image;
}

// The alarm picture with the respawn line under it; the line's text depends on its parent's name.
void AlarmPicture(Node& notice, const char* name, const char* picture) {
    Node& holder = notice.AddChild(name);
    kit::Centre(0, CardCentreY + CardSize.y / 2 - 70 - PictureSize / 2)
        .Apply(RectTransform::Of(holder), {PictureSize, PictureSize});
    Picture(holder, picture, {PictureSize, PictureSize});
    auto& respawn =
        kit::Label(holder, "", {.at = kit::Bottom(-400), .width = TextWidth, .height = 90, .size = 36, .heavy = false});
    respawn.GetNode().SetName("TextMonsterRespawn");
}

// Below the card's top edge.
kit::At FromCardTop(float depth) { return kit::Centre(0, CardCentreY + CardSize.y / 2 - depth); }

void Description(Node& notice, const char* name) {
    auto& text =
        kit::Label(notice, "", {.at = FromCardTop(450), .width = TextWidth, .height = 110, .size = 44, .heavy = true});
    text.GetNode().SetName(name);
}

void BuildRoomIndicators(Node& root, HUDBattle& hud) {
    Node& node = root.AddChild("RoomIndicators");
    RectTransform::Of(node).Stretch();
    auto& indicators = node.Add<HUDRoomOffscreenIndicators>();
    indicators.arrowSprite = "ui/indicator_arrow.svg";
    hud.roomOffscreenIndicators = engine::Ref<HUDRoomOffscreenIndicators>(indicators);
}

} // namespace

namespace {

void BuildDangerousTimeMilestoneNoti(Node& root, HUDBattle& hud) {
    Node& notice = root.AddChild("NotiDangerousTimeMilestone");
    RectTransform::Of(notice).Stretch();
    // The dim takes every tap while the notice shows: the map behind never sees them.
    kit::Dim(notice);
    Node& effect = notice.AddChild("Effect");
    RectTransform::Of(effect).Stretch();
    // Red to the window's edges, the sides of a wide one included, as the dim under it.
    effect.Add<engine::ui::ScreenWidthFill>();
    auto& glow = effect.Add<Image>();
    // Laid over the whole screen, it is drawn as tall as a tall phone stretches it.
    kit::DrawAtShownHeight(glow, "ui/danger_glow.svg", kit::DesignSize);
    glow.RaycastTarget = false;

    // The texts and pictures stand over the card as the notice's own children: the look switches them by name.
    kit::Panel(notice, {.at = kit::Centre(0, CardCentreY), .size = CardSize}).SetName("Card");
    AlarmPicture(notice, "Image", "ui/danger_clock.svg");
    AlarmPicture(notice, "ImageBPMode", "ui/danger_clock_blueprint.svg");
    Description(notice, "TextDes");
    Description(notice, "TextDesBPMode");
    auto& power = kit::Label(
        notice, "", {.at = FromCardTop(590), .width = TextWidth, .size = 64, .color = DangerYellow, .heavy = true});
    power.GetNode().SetName("TextMonsterPower");

    auto& tap = kit::Label(notice, "",
                           {.at = kit::Centre(0, -(CardSize.y / 2 + 130)), .width = 700, .size = 48, .heavy = true});
    tap.GetNode().SetName("TextTap");

    hud.notiDangerousTimeMilestone = engine::Ref<Node>(notice);
    hud.dangerousTimeMilestoneEffectImage = engine::Ref<Image>(glow);
    notice.SetActive(false);
}

} // namespace

void BuildClockMilestoneAndIndicatorWidgets(Node& root, HUDBattle& hud) {
    BuildRoomIndicators(root, hud);
    BuildDangerousTimeMilestoneNoti(root, hud);
}

} // namespace marlow
