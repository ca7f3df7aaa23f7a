// The chapter pack popup's template: the pack's art, its name and value badge, a row of reward cards, the one-time
// notice, paging arrows and dots, and the take button. The shop's banner holds the same pager under a ribbon, with the
// pack's banner picture and smaller cards.
#include <string>

#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "offers/packs/view/popup_chapter_pack.h"
#include "offers/view/offer_view_parts.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/kit/home_warm.h"
#include "ui/kit/kit.h"

namespace marlow {

namespace {

using engine::Node;
using engine::ui::RectTransform;
using offer_views::Keep;

constexpr glm::vec2 DialogSize{960, 1400};
constexpr glm::vec2 ArtSize{860, 520};
constexpr const char* DefaultArt = "ui/chapterpack/pack_art_default.svg";
// The popup opens by itself on the home screen: its art, its largest picture, is made there.
constexpr kit::PictureAsk WarmPictures[] = {{DefaultArt, ArtSize - 16.0f}};
// The paging arrows stand beside the art, clear of the reward cards.
constexpr float ArtTop = 110;
// The art's middle lies 110 + 260 = 370 below the dialog's top edge and the dialog's own middle
// 700 below it, so the arrows go 330 up from the middle.
constexpr float ArrowsY = DialogSize.y / 2 - ArtTop - ArtSize.y / 2;
// Five cards and their gaps fit the reward well.
constexpr float CardSize = 150;
// Five cards take 5 * 150 + 4 * 18 = 822 of the well's 860, which leaves little room for a wider
// card or gap.
constexpr float CardGap = 18;

// The shop banner: a panel as wide as the shop's other panels.
constexpr glm::vec2 BannerSize{1000, 940};
constexpr glm::vec2 BannerRibbonSize{520, 110};
constexpr glm::vec2 BannerPictureSize{600, 349};
constexpr float BannerCardSize = 150;

// RenderRewards instantiates this cell. The card gets a child node of its own, kept as cardRoot
// for Bind to fill, while the amount label hangs on the root, where Bind's ShowAmount call starts.
// Without the component added here, RenderRewards would add a bare one that has no cardRoot.
void BuildRewardCellSized(Node& root, float size) {
    RectTransform::Of(root).SetSizeDelta({size, size});
    auto& cell = root.Add<UI_ChapterPackRewardCell>();
    Node& card = offer_views::Child(root, "Card", kit::Centre(), {size, size});
    offer_views::RewardCard(card, "GearCard", size);
    cell.cardRoot = Keep(card);
    offer_views::AmountLabel(root, size);
}

void BuildRewardCell(Node& root) { BuildRewardCellSized(root, CardSize); }
void BuildBannerRewardCell(Node& root) { BuildRewardCellSized(root, BannerCardSize); }

// The value badge over a picture's top-right corner.
void BuildValueBadge(Node& parent, UI_ChapterPackView& view, glm::vec2 size, float textSize) {
    Node& badge = offer_views::Child(parent, "Value", kit::TopRight(-20, -26), size);
    auto& badgeFace = badge.Add<engine::ui::Image>();
    // Drawn at the art's own proportions and stretched by its slices: drawn at the badge's, it would come out narrow.
    badgeFace.Sprite = kit::Picture(kit::art::Button(kit::Red), {160, 128}, glm::vec4(44));
    // Borders of 44 leave a middle of 72 by 40 in the 160 by 128 picture; that middle stretches
    // while the corners keep their shape.
    badgeFace.Type = engine::ui::ImageType::Sliced;
    badgeFace.RaycastTarget = false;
    // The whole badge is kept, so that Render hides face and text together for a pack with no
    // value percentage.
    view.valueRoot = Keep(badge);
    view.valueText =
        Keep(offer_views::Text(badge, "ValueText", textSize, kit::Centre(0, 6), size - glm::vec2(30, 40), true));
}

// The pill's two 12-wide ends make up a 24 by 24 dot on their own; at the current dot's width of
// 80 the middle stretches between them. RenderPaging resizes dots in the popup, while the shop's
// dots stay at the size set here.
void BuildDot(Node& root) {
    RectTransform::Of(root).SetSizeDelta(UI_ChapterPackView::DotSize);
    auto& image = root.Add<engine::ui::Image>();
    image.Sprite = kit::Picture(kit::art::Pill, {80, 24}, glm::vec4(12));
    image.Type = engine::ui::ImageType::Sliced;
    image.RaycastTarget = false;
}

// Builds the node tree and hands its parts to the popup and the view. The pack's texts, the cells,
// the dots and the button handlers come later, when Awake, Show and Rebuild work on the references
// kept here.
void BuildPopupChapterPack(Node& root) {
    RectTransform::Of(root).Stretch();
    root.Add<engine::ui::CanvasGroup>();
    auto& popup = root.Add<PopupChapterPack>();
    auto& dim = kit::Dim(root);
    popup.btnOutside = Keep(dim.GetNode().Add<engine::ui::Button>());
    // The dialog is told to add no dim of its own, as the one above already carries the outside
    // button.
    Node& frame = kit::Dialog(root, {.title = "chapterpack_ribbon", .size = DialogSize, .dim = false});
    // The label is looked up inside the dialog the kit built. If the path finds nothing, the
    // reference stays empty and Show skips it.
    if (Node* title = frame.Find("Title/Text"))
        if (auto* label = title->Get<engine::ui::Label>()) popup.textTitleChapterPacks = Keep(*label);
    if (auto* close = kit::CloseButtonOf(frame)) popup.btnClose = Keep(*close);

    auto& view = frame.Add<UI_ChapterPackView>();
    view.IsPopupChapterPackInHome = true;
    popup.view = Keep(view);

    Node& artWell = kit::Well(frame, {.at = kit::Top(ArtTop), .size = ArtSize});
    artWell.SetName("Art");
    // Same file and size as in WarmPictures, so the two have to change together. The 16 taken off
    // leaves a rim of 8 around the picture. Wire later keeps this sprite as the fallback for packs
    // without art.
    auto& art = offer_views::Picture(artWell, "Banner", DefaultArt, ArtSize - 16.0f);
    view.bannerImage = Keep(art);

    BuildValueBadge(artWell, view, {300, 110}, 40);

    // Down the dialog's 1400, the art ends at 630, the name runs from 660 to 736, the cards from
    // 760 to 1000, the notice from 1020 to 1070 and the dots from 1090 to 1114; the take button
    // begins at 1190.
    view.titleText = Keep(offer_views::Text(frame, "PackName", 56, kit::Top(660), {820, 76}, true));

    Node& rewards = kit::Well(frame, {.at = kit::Top(760), .size = {860, 240}});
    Node& row = kit::Row(rewards, {.at = kit::Centre(), .gap = CardGap});
    row.SetName("Rewards");
    view.rewardRoot = Keep(row);
    view.rewardCellTemplate = BuildRewardCell;

    auto& oneTime = offer_views::Text(frame, "OneTime", 36, kit::Top(1020), {820, 50});
    oneTime.Style.Color = kit::Muted;
    view.oneTimeText = Keep(oneTime);

    Node& dots = kit::Row(frame, {.at = kit::Top(1090), .gap = 18});
    dots.SetName("Dots");
    view.dotsRoot = Keep(dots);
    view.dotTemplate = BuildDot;

    kit::ButtonHandle prev = kit::IconButton(frame, "arrow_left", kit::Blue, 112, kit::Left(40, ArrowsY));
    prev.GetNode().SetName("BtnPrev");
    view.btnPrev = Keep(prev.Get());
    kit::ButtonHandle next = kit::IconButton(frame, "arrow_right", kit::Blue, 112, kit::Right(40, ArrowsY));
    next.GetNode().SetName("BtnNext");
    view.btnNext = Keep(next.Get());

    kit::ButtonHandle take =
        kit::Button(frame, "chapterpack_take", kit::Green, {.at = kit::Bottom(70), .size = {440, 140}});
    take.GetNode().SetName("BtnTake");
    view.btnTake = Keep(take.Get());
}

} // namespace

// The banner component sits on the root and the pager view on the frame, so Refresh hides ribbon
// and frame together by switching the root. The caller has to run Refresh to put a pack in it.
UI_ShopChapterPackBanner& BuildShopChapterPackBanner(Node& parent) {
    Node& root = parent.AddChild("ChapterPackBanner");
    RectTransform::Of(root).SetSizeDelta(BannerSize);
    root.Add<engine::ui::LayoutElement>().PreferredHeight = BannerSize.y;
    auto& banner = root.Add<UI_ShopChapterPackBanner>();

    // The frame sits below the ribbon, which overlaps its top edge.
    Node& frame = offer_views::Child(root, "Frame", kit::Bottom(), {BannerSize.x, BannerSize.y - 40});
    auto& face = frame.Add<engine::ui::Image>();
    face.Sprite = kit::Picture(kit::art::Button(kit::Purple), {160, 128}, glm::vec4(44));
    face.Type = engine::ui::ImageType::Sliced;
    face.RaycastTarget = false;

    auto& view = frame.Add<UI_ChapterPackView>();
    view.IsPopupChapterPackInHome = false;
    banner.view = Keep(view);

    // The well is 616 by 365, so it ends at 445, just above the name at 462. It starts 192 from
    // the frame's left edge, clear of the arrow, which ends at 44 + 104 = 148.
    Node& pictureWell = kit::Well(frame, {.at = kit::Top(80), .size = BannerPictureSize + 16.0f});
    pictureWell.SetName("Picture");
    view.bannerImage = Keep(offer_views::Picture(pictureWell, "Banner", DefaultArt, BannerPictureSize));
    BuildValueBadge(pictureWell, view, {240, 96}, 36);

    kit::ButtonHandle prev = kit::IconButton(frame, "arrow_left", kit::Blue, 104, kit::TopLeft(44, 200));
    prev.GetNode().SetName("BtnPrev");
    view.btnPrev = Keep(prev.Get());
    kit::ButtonHandle next = kit::IconButton(frame, "arrow_right", kit::Blue, 104, kit::TopRight(44, 200));
    next.GetNode().SetName("BtnNext");
    view.btnNext = Keep(next.Get());

    view.titleText = Keep(offer_views::Text(frame, "PackName", 50, kit::Top(462), {900, 66}, true));

    Node& rewards = kit::Row(frame, {.at = kit::Top(546), .gap = 22});
    rewards.SetName("Rewards");
    view.rewardRoot = Keep(rewards);
    view.rewardCellTemplate = BuildBannerRewardCell;

    // The notice ends 480 from the left and the take button begins at 1000 - 50 - 380 = 570, so
    // the two share the bottom strip without touching.
    view.oneTimeText = Keep(offer_views::Text(frame, "OneTime", 36, kit::BottomLeft(60, 110), {420, 48}, true));
    Node& dots = kit::Row(frame, {.at = kit::BottomLeft(150, 60), .gap = 16});
    dots.SetName("Dots");
    view.dotsRoot = Keep(dots);
    view.dotTemplate = BuildDot;

    kit::ButtonHandle take =
        kit::Button(frame, "chapterpack_take", kit::Green, {.at = kit::BottomRight(50, 40), .size = {380, 136}});
    take.GetNode().SetName("BtnTake");
    view.btnTake = Keep(take.Get());

    // The frame starts 40 below the root's top, so the 110-high ribbon covers its first 70; the
    // picture well begins at 80, just clear of it.
    Node& ribbon = offer_views::Child(root, "Ribbon", kit::Top(), BannerRibbonSize);
    auto& ribbonFace = ribbon.Add<engine::ui::Image>();
    ribbonFace.Sprite = kit::Picture(kit::art::Ribbon, {320, 140}, {104, 48, 104, 48});
    ribbonFace.Type = engine::ui::ImageType::Sliced;
    ribbonFace.RaycastTarget = false;
    banner.ribbonText = Keep(offer_views::Text(ribbon, "Text", 46, kit::Centre(0, 10), {400, 60}, true));
    return banner;
}

void RegisterChapterPackViews() {
    kit::WarmWithHome(WarmPictures);
    const std::string popup = std::string(BaseManagerHUD::TemplateFolder) + PopupChapterPack::HudName;
    // A name that already has a template keeps it, so calling this again does not register the
    // popup twice. The shop banner needs no template, as its builder is called directly.
    if (!engine::World::HasTemplate(popup)) engine::World::RegisterTemplate(popup, BuildPopupChapterPack);
}

} // namespace marlow
