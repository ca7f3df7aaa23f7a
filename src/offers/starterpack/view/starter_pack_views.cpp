// The starter pack popup's template: the banner with the value badge, the chosen gear piece large, four extra cells,
// the countdown and the take button.
#include <string>

#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "items/view/ui_card_item.h"
#include "offers/starterpack/view/popup_starter_pack.h"
#include "offers/view/offer_view_parts.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/kit/home_warm.h"
#include "ui/kit/kit.h"

namespace marlow {

namespace {

using engine::Node;
using engine::ui::RectTransform;
using offer_views::Keep;

// The vertical places further down are set by hand against this height: the banner runs from 110
// to 470, the main well from 500 to 840, the extras from 870 to 1040, and the timer starts at
// 1090. A taller part means moving those under it.
constexpr glm::vec2 DialogSize{960, 1560};
constexpr glm::vec2 BannerSize{860, 360};
// Both the picture warmed with the home screen and the one in the popup ask for this path at
// BannerSize - 16, that is 844 x 344. Keep the two sizes equal, so that the early work is for the
// picture the popup uses.
constexpr const char* Banner = "ui/starterpack/starter_banner.svg";
// The popup opens by itself on the home screen: its banner, its largest picture, is made there.
constexpr kit::PictureAsk WarmPictures[] = {{Banner, BannerSize - 16.0f}};
constexpr float MainCardSize = 260;
// Four cells with three gaps of 24 take 4 * 170 + 3 * 24 = 752, which fits the dialog's width of
// 960.
constexpr float SubCardSize = 170;

// Builds the nodes under the root and stores references to them in the popup's fields. The title,
// description, value and timer labels start empty, since their words depend on the wave and are
// set later by code.
void BuildPopupStarterPack(Node& root) {
    RectTransform::Of(root).Stretch();
    root.Add<engine::ui::CanvasGroup>();
    auto& popup = root.Add<PopupStarterPack>();
    // The dim is made here, not by the dialog (hence .dim = false below), because its node must
    // also carry the button for taps outside.
    auto& dim = kit::Dim(root);
    popup.btnOutside = Keep(dim.GetNode().Add<engine::ui::Button>());
    Node& frame = kit::Dialog(root, {.title = "starterpack_ribbon", .size = DialogSize, .dim = false});
    // A frame may have no close button; btnClose then stays an empty reference.
    if (auto* close = kit::CloseButtonOf(frame)) popup.btnClose = Keep(*close);

    Node& bannerWell = kit::Well(frame, {.at = kit::Top(110), .size = BannerSize});
    popup.bannerImage = Keep(offer_views::Picture(bannerWell, "Banner", Banner, BannerSize - 16.0f));
    popup.titleText = Keep(offer_views::Text(bannerWell, "Title", 60, kit::Top(26), {800, 80}, true));
    auto& desc = offer_views::Text(bannerWell, "Desc", 36, kit::Bottom(24), {780, 100});
    desc.Style.Wrap = true;
    popup.descText = Keep(desc);

    Node& badge = offer_views::Child(bannerWell, "Value", kit::TopRight(-24, -30), {220, 116});
    auto& badgeFace = badge.Add<engine::ui::Image>();
    badgeFace.Sprite = kit::Picture(kit::art::Button(kit::Red), {220, 116}, glm::vec4(40));
    badgeFace.Type = engine::ui::ImageType::Sliced;
    badgeFace.RaycastTarget = false;
    // The badge's face and text both sit under this node, so switching it off hides the whole
    // badge.
    popup.valueRoot = Keep(badge);
    popup.valueText = Keep(offer_views::Text(badge, "ValueText", 46, kit::Centre(0, 6), {200, 70}, true));

    Node& mainWell = kit::Panel(frame, {.at = kit::Top(500), .size = {340, 340}});
    mainWell.SetName("MainReward");
    popup.mainCard = Keep(offer_views::RewardCard(mainWell, "MainCard", MainCardSize));

    Node& row = kit::Row(frame, {.at = kit::Top(870), .gap = 24});
    row.SetName("SubRewards");
    for (size_t i = 0; i < PopupStarterPack::SubCellCount; ++i) {
        Node& cellNode = row.AddChild("SubCell" + std::to_string(i + 1));
        RectTransform::Of(cellNode).SetSizeDelta({SubCardSize, SubCardSize});
        auto& cell = cellNode.Add<UI_StarterPackRewardCell>();
        // The card and the label are not stored on the cell here; they are found by name.
        // ShowAmount looks for a node called "Amount", which AmountLabel creates.
        offer_views::RewardCard(cellNode, "GearCard", SubCardSize);
        offer_views::AmountLabel(cellNode, SubCardSize);
        popup.subCells[i] = Keep(cell);
    }

    auto& timer = offer_views::Text(frame, "Timer", 44, kit::Top(1090), {820, 60}, true);
    timer.Style.Color = kit::Rgb(0xffc533);
    popup.timerText = Keep(timer);

    kit::ButtonHandle take =
        kit::Button(frame, "starterpack_take", kit::Green, {.at = kit::Bottom(70), .size = {460, 150}});
    take.GetNode().SetName("BtnTake");
    popup.btnTake = Keep(take.Get());
}

} // namespace

void RegisterStarterPackViews() {
    kit::WarmWithHome(WarmPictures);
    const std::string popup = std::string(BaseManagerHUD::TemplateFolder) + PopupStarterPack::HudName;
    // The check lets this function run again without registering the template twice. The name must
    // stay the folder plus HudName.
    if (!engine::World::HasTemplate(popup)) engine::World::RegisterTemplate(popup, BuildPopupStarterPack);
}

} // namespace marlow
