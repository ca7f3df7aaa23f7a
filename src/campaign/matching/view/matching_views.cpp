// The search popup's template: a red curtain over the top half, a blue one over the bottom half, the decoy row
// and the status on the red side, the player's card on the blue side, the versus mark where they meet.
#include <string>

#include "campaign/matching/view/item_player_info_ui.h"
#include "campaign/matching/view/popup_matching_player.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/kit/home_warm.h"
#include "ui/kit/kit.h"

namespace marlow {

namespace {

using engine::Node;
using engine::ui::Image;
using engine::ui::Label;
using engine::ui::RectTransform;

// The curtains' picture; each curtain covers its half of the window and reaches this far past the middle, so that
// the two overlap behind the versus mark at any height.
constexpr glm::vec2 CurtainSize{1240, 1100};
constexpr float CurtainOverlap = CurtainSize.y - kit::DesignSize.y / 2;
constexpr const char* RedCurtain = "ui/matching/curtain_red.svg";
constexpr const char* BlueCurtain = "ui/matching/curtain_blue.svg";
// The popup opens with every run's start from the home screen: its curtains, the largest pictures, are made there.
constexpr kit::PictureAsk WarmPictures[] = {{RedCurtain, CurtainSize}, {BlueCurtain, CurtainSize}};
constexpr glm::vec2 ViewportSize{1080, 520};
constexpr float VsSize = 250;
// Grown three times at the commit, "Go Battle" still fits across the screen.
constexpr float GoBattleTextSize = 60;

RectTransform& Curtain(Node& root, std::string_view name, std::string_view picture, bool top) {
    Node& curtain = root.AddChild(std::string(name));
    auto& rect = RectTransform::Of(curtain);
    // Its half of the window, however tall, and across the whole width: a tall phone shows no gap between the two
    // and a wide window no sky beside them.
    rect.SetAnchors({0, top ? 0.5f : 0.0f}, {1, top ? 1.0f : 0.5f});
    rect.SetPivot({0.5f, top ? 1.0f : 0.0f});
    rect.SetOffsetMin({0, top ? -CurtainOverlap : 0});
    rect.SetOffsetMax({0, top ? 0 : CurtainOverlap});
    curtain.Add<engine::ui::ScreenWidthFill>();
    curtain.Add<Image>().Sprite = kit::Picture(picture, CurtainSize);
    return rect;
}

using kit::Unkeyed;

void BuildPopupMatchingPlayer(Node& root) {
    RectTransform::Of(root).Stretch();
    root.Add<engine::ui::CanvasGroup>();
    auto& popup = root.Add<PopupMatchingPlayer>();
    // Takes every tap while the search runs: nothing behind it may start something else.
    auto& blocker = root.Add<Image>();
    blocker.Color = kit::Rgb(0x1b1733, 0.0f);

    popup.redTop = engine::Ref<RectTransform>(&Curtain(root, "RedTop", RedCurtain, true));
    popup.blueBottom = engine::Ref<RectTransform>(&Curtain(root, "BlueBottom", BlueCurtain, false));

    Node& view = root.AddChild("View");
    RectTransform::Of(view).Stretch();
    popup.viewCanvasGroup = engine::Ref<engine::ui::CanvasGroup>(&view.Add<engine::ui::CanvasGroup>());

    Node& viewport = view.AddChild("CarouselViewport");
    kit::Top(200).Apply(RectTransform::Of(viewport), ViewportSize);
    popup.carouselViewport = engine::Ref<RectTransform>(&RectTransform::Of(viewport));
    Node& row = viewport.AddChild("CarouselContent");
    kit::Centre().Apply(RectTransform::Of(row), {0, 0});
    popup.carouselContent = engine::Ref<Node>(&row);
    Node& opponent = root.GetWorld().Instantiate(ItemPlayerInfoUI::Build, &row, "ItemPlayerInfoUI");
    popup.opponentItemTemplate = engine::Ref<ItemPlayerInfoUI>(opponent.Get<ItemPlayerInfoUI>());

    auto& status = Unkeyed(kit::Label(view, "", {.at = kit::Top(726), .width = 900, .size = 46, .heavy = true}));
    status.GetNode().SetName("Status");
    popup.statusText = engine::Ref<Label>(&status);

    Node& player = root.GetWorld().Instantiate(ItemPlayerInfoUI::Build, &view, "PlayerInfo");
    kit::Bottom(220).Apply(RectTransform::Of(player), RectTransform::Of(player).SizeDelta());
    popup.playerInfoUi = engine::Ref<ItemPlayerInfoUI>(player.Get<ItemPlayerInfoUI>());

    // The versus mark sits where the curtains meet, over the content.
    Node& vs = root.AddChild("VsText");
    kit::Centre(0, -16).Apply(RectTransform::Of(vs), {VsSize, VsSize});
    vs.Add<Image>().Sprite = kit::Picture("ui/matching/versus.svg", {VsSize, VsSize});
    popup.vsText = engine::Ref<Node>(&vs);

    auto& goBattle = Unkeyed(kit::Label(
        root, "",
        {.at = kit::Centre(0, -200), .width = 440, .size = GoBattleTextSize, .heavy = true, .shrink = false}));
    goBattle.GetNode().SetName("GoBattle");
    goBattle.Style.Color = kit::Rgb(0xffc533);
    popup.countdownText = engine::Ref<Label>(&goBattle);
    goBattle.GetNode().SetActive(false);
}

} // namespace

void RegisterMatchingViews() {
    kit::WarmWithHome(WarmPictures);
    const std::string path = std::string(BaseManagerHUD::TemplateFolder) + PopupMatchingPlayer::HudName;
    if (engine::World::HasTemplate(path)) return;
    engine::World::RegisterTemplate(path, BuildPopupMatchingPlayer);
}

} // namespace marlow
