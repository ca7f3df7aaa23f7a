// The chapter pack popup's template: the pack's art, its name and value badge, a row of reward cards, the one-time
// notice, paging arrows and dots, and the take button.
#include <string>

#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "offers/packs/view/popup_chapter_pack.h"
#include "offers/view/offer_view_parts.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/kit/kit.h"

namespace marlow {

namespace {

using engine::Node;
using engine::ui::RectTransform;
using offer_views::Keep;

constexpr glm::vec2 DialogSize{960, 1500};
constexpr glm::vec2 ArtSize{860, 520};
constexpr float CardSize = 170;

void BuildRewardCell(Node& root) {
    RectTransform::Of(root).SetSizeDelta({CardSize, CardSize});
    auto& cell = root.Add<UI_ChapterPackRewardCell>();
    Node& card = offer_views::Child(root, "Card", kit::Centre(), {CardSize, CardSize});
    offer_views::RewardCard(card, "GearCard", CardSize);
    cell.cardRoot = Keep(card);
    offer_views::AmountLabel(root, CardSize);
}

void BuildDot(Node& root) {
    RectTransform::Of(root).SetSizeDelta(UI_ChapterPackView::DotSize);
    auto& image = root.Add<engine::ui::Image>();
    image.Sprite = kit::Picture(kit::art::Pill, {80, 24}, glm::vec4(12));
    image.Type = engine::ui::ImageType::Sliced;
    image.RaycastTarget = false;
}

void BuildPopupChapterPack(Node& root) {
    RectTransform::Of(root).Stretch();
    root.Add<engine::ui::CanvasGroup>();
    auto& popup = root.Add<PopupChapterPack>();
    auto& dim = kit::Dim(root);
    popup.btnOutside = Keep(dim.GetNode().Add<engine::ui::Button>());
    Node& frame = kit::Dialog(root, {.title = "chapterpack_ribbon", .size = DialogSize, .dim = false});
    if (Node* title = frame.Find("Title/Text"))
        if (auto* label = title->Get<engine::ui::Label>()) popup.textTitleChapterPacks = Keep(*label);
    if (auto* close = kit::CloseButtonOf(frame)) popup.btnClose = Keep(*close);

    auto& view = frame.Add<UI_ChapterPackView>();
    view.IsPopupChapterPackInHome = true;
    popup.view = Keep(view);

    Node& artWell = kit::Well(frame, {.at = kit::Top(110), .size = ArtSize});
    artWell.SetName("Art");
    auto& art = offer_views::Picture(artWell, "Banner", "ui/chapterpack/pack_art_default.svg", ArtSize - 16.0f);
    view.bannerImage = Keep(art);

    Node& badge = offer_views::Child(artWell, "Value", kit::TopRight(-20, -26), {300, 110});
    auto& badgeFace = badge.Add<engine::ui::Image>();
    badgeFace.Sprite = kit::Picture(kit::art::Button(kit::Red), {300, 110}, glm::vec4(40));
    badgeFace.Type = engine::ui::ImageType::Sliced;
    badgeFace.RaycastTarget = false;
    view.valueRoot = Keep(badge);
    view.valueText = Keep(offer_views::Text(badge, "ValueText", 40, kit::Centre(0, 6), {270, 70}, true));

    view.titleText = Keep(offer_views::Text(frame, "PackName", 56, kit::Top(660), {820, 76}, true));

    Node& rewards = kit::Well(frame, {.at = kit::Top(760), .size = {860, 240}});
    Node& row = kit::Row(rewards, {.at = kit::Centre(), .gap = 24});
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

    kit::ButtonHandle prev = kit::IconButton(frame, "arrow_left", kit::Blue, 112, kit::Left(40, -90));
    prev.GetNode().SetName("BtnPrev");
    view.btnPrev = Keep(prev.Get());
    kit::ButtonHandle next = kit::IconButton(frame, "arrow_right", kit::Blue, 112, kit::Right(40, -90));
    next.GetNode().SetName("BtnNext");
    view.btnNext = Keep(next.Get());

    kit::ButtonHandle take =
        kit::Button(frame, "chapterpack_take", kit::Green, {.at = kit::Bottom(70), .size = {440, 140}});
    take.GetNode().SetName("BtnTake");
    view.btnTake = Keep(take.Get());
}

} // namespace

void RegisterChapterPackViews() {
    const std::string popup = std::string(BaseManagerHUD::TemplateFolder) + PopupChapterPack::HudName;
    if (!engine::World::HasTemplate(popup)) engine::World::RegisterTemplate(popup, BuildPopupChapterPack);
}

} // namespace marlow
