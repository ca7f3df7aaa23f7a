// The chapter reward popup's template and the carousel's bag view.
#include <string>

#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "offers/chapterreward/view/popup_chapter_reward.h"
#include "offers/chapterreward/view/ui_chapter_reward_arc_scroller.h"
#include "offers/view/offer_view_parts.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/kit/kit.h"

namespace marlow {

namespace {

using engine::Node;
using engine::ui::RectTransform;
using offer_views::Keep;

constexpr glm::vec2 DialogSize{960, 1580};
// Carousel, texts, reward well and requirement text stack down the dialog without overlap. The
// carousel starts at 210 and ends at 680, before the reward title at 710; the well runs from 850
// to 1120, before the requirement text at 1150. Changing one height means moving what follows it.
constexpr glm::vec2 CarouselSize{880, 470};
constexpr glm::vec2 BagViewSize{300, 400};
constexpr float BagPicture = 250;
constexpr glm::vec2 RewardWellSize{860, 270};

// Builds one carousel bag and hands its parts to the item component as references. The carousel
// receives this function as its itemPrefab, and it is also registered as a template of its own, so
// both routes give the same bag.
void BuildChapterRewardScrollItem(Node& root) {
    RectTransform::Of(root).SetSizeDelta(BagViewSize);
    auto& group = root.Add<engine::ui::CanvasGroup>();
    auto& item = root.Add<UI_ChapterRewardScrollItem>();
    item.canvasGroup = Keep(group);
    auto& ring =
        offer_views::Picture(root, "SelectionRing", "ui/chapterreward/selection_ring.svg", {300, 300}, kit::Top(10));
    item.selectionRing = Keep(ring);
    // Ring and bag share a centre: the ring starts at 10 and is 300 high, the bag starts at 35 and
    // is 250 high, so both are centred at 160.
    Node& body = offer_views::Child(root, "BagBody", kit::Top(35), {BagPicture, BagPicture});
    item.bagImage =
        Keep(offer_views::Picture(body, "BagImage", "ui/chapterreward/bag_green.svg", {BagPicture, BagPicture}));
    auto& label = offer_views::Text(root, "BagLabel", 40, kit::Bottom(10), {BagViewSize.x, 56}, true);
    item.bagLabel = Keep(label);
    Node& claimed = offer_views::Child(root, "ClaimedMark", kit::Top(170), {120, 120});
    offer_views::Picture(claimed, "Check", "ui/chapterreward/claimed_stamp.svg", {120, 120});
    // A new bag starts without its stamp; the reference kept below lets the item switch it on.
    claimed.SetActive(false);
    item.claimedMark = Keep(claimed);
}

// Builds the popup's node tree and fills the component's references directly.
// PopupChapterReward::ResolveReferences leaves filled fields alone, but it still looks up "View"
// by name and takes it as the content to scale, so that name must stay.
void BuildPopupChapterReward(Node& root) {
    RectTransform::Of(root).Stretch();
    root.Add<engine::ui::CanvasGroup>();
    auto& popup = root.Add<PopupChapterReward>();
    auto& dim = kit::Dim(root);
    // The dimmed area gets a button of its own, which the popup wires to the same handler as the
    // close button.
    popup.backdropButton = Keep(dim.GetNode().Add<engine::ui::Button>());

    Node& view = offer_views::Child(root, "View", kit::Centre(), DialogSize);
    // The dialog's own dim is switched off because the root already has one.
    Node& frame = kit::Dialog(view, {.title = "feature_unlock_name_chapterreward", .size = DialogSize, .dim = false});
    if (Node* title = frame.Find("Title/Text"))
        if (auto* label = title->Get<engine::ui::Label>()) popup.textTitle = Keep(*label);
    if (auto* close = kit::CloseButtonOf(frame)) popup.btnBack = Keep(*close);

    popup.textChapter = Keep(offer_views::Text(frame, "TextChapter", 56, kit::Top(120), {820, 76}, true));

    Node& carousel = kit::Well(frame, {.at = kit::Top(210), .size = CarouselSize});
    carousel.SetName("ScrollItem");
    Node& viewport = carousel.AddChild("ItemViewport");
    RectTransform::Of(viewport).Stretch({8, 8, 8, 8});
    viewport.Add<engine::ui::RectMask>();
    Node& itemRoot = offer_views::Child(viewport, "ItemRoot", kit::Centre(0, 10), {0, 0});
    auto& scroller = carousel.Add<UI_ChapterRewardArcScroller>();
    scroller.viewport = Keep(RectTransform::Of(viewport));
    scroller.itemRoot = Keep(RectTransform::Of(itemRoot));
    scroller.itemPrefab = BuildChapterRewardScrollItem;
    scroller.arcHeight = 46;
    popup.arcScroller = Keep(scroller);
    // The well's image is the surface whose raycasts SyncScrollSurface turns on or off.
    if (auto* surface = carousel.Get<engine::ui::Image>()) popup.scrollItemImage = Keep(*surface);

    popup.textRewardTitle = Keep(offer_views::Text(frame, "TextRewardTitle", 50, kit::Top(710), {820, 66}, true));
    auto& status = offer_views::Text(frame, "TextBuildingProgress", 36, kit::Top(780), {820, 50});
    status.Style.Color = kit::Muted;
    popup.textBuildingProgress = Keep(status);

    Node& rewards = kit::Well(frame, {.at = kit::Top(850), .size = RewardWellSize});
    rewards.SetName("ContainerRewards");
    Node& row = kit::Row(rewards, {.at = kit::Centre(), .gap = 26});
    row.SetName("Content");
    popup.rewardContentHolder = Keep(row);
    popup.itemRewardPrefab = offer_views::BuildRewardPreviewCell;

    auto& requirement = kit::Body(frame, {.at = kit::Top(1150), .width = 820, .height = 150});
    requirement.GetNode().SetName("TextDescription");
    // Hidden until RefreshView finds nothing to claim and the chosen entry still unclaimed.
    requirement.GetNode().SetActive(false);
    popup.textRequirement = Keep(requirement);

    kit::ButtonHandle claim =
        kit::Button(frame, "common_claim", kit::Green, {.at = kit::Bottom(70), .size = {440, 140}});
    claim.GetNode().SetName("BtnClaim");
    popup.btnClaim = Keep(claim.Get());
    if (engine::ui::Label* label = claim.Text()) {
        label->GetNode().SetName("TextClaim");
        popup.textClaim = Keep(*label);
    }
}

} // namespace

// Checks each name before registering, so a repeated call keeps the templates already there.
void RegisterChapterRewardViews() {
    const std::string popup = std::string(BaseManagerHUD::TemplateFolder) + PopupChapterReward::HudName;
    if (!engine::World::HasTemplate(popup)) engine::World::RegisterTemplate(popup, BuildPopupChapterReward);
    if (!engine::World::HasTemplate(UI_ChapterRewardScrollItem::TemplatePath))
        engine::World::RegisterTemplate(UI_ChapterRewardScrollItem::TemplatePath, BuildChapterRewardScrollItem);
}

} // namespace marlow
