/*
 * Builds the card screen and its home button in code and hands the nodes to the components that
 * drive them. RegisterPremiumCardViews ties the screen's builder to its template path; that
 * builder makes the dialog, then one card view for each type, and adds each to the popup's list.
 * The same constants place the parts and give the view its fitting measures, so a change to one
 * moves both.
 */
#include "progression/premium/view/premium_card_views.h"

#include <string>

#include "campaign/home/view/home_views.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "items/view/ui_card_item.h"
#include "progression/premium/view/popup_premium_card.h"
#include "progression/premium/view/ui_premium_card_home_button.h"
#include "progression/premium/view/ui_premium_card_view.h"
#include "ui/effects/resource_bar.h"
#include "ui/effects/view/resource_bar_view.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/kit/kit.h"
#include "ui/widgets/noti_icon_view.h"

namespace marlow {

namespace {

using engine::Node;
using engine::ui::Image;
using engine::ui::Label;
using engine::ui::RectTransform;

// The height is CardSize.y with CardsTop and UnderCards added: 1400 + 110 + 50 = 1560. Two cards
// of 480 with the row's gap of 30 take 990 of the 1040 width.
constexpr glm::vec2 PopupSize{1040, 1560};
constexpr glm::vec2 CardSize{480, 1400};
constexpr glm::vec2 ArtSize{300, 200};
constexpr int BenefitLines = 6;
constexpr float BenefitTop = 345;
constexpr float BenefitStep = 46;
// Three cells of 116 and two gaps of 12 take 372 of the row's 440, so a fourth would not fit at
// this size.
constexpr int RewardCells = 3;
constexpr float RewardCell = 116;
constexpr float RewardCellHeight = 160;
constexpr glm::vec2 WideButton{420, 124};
// The take or renew button sits this far above the card's bottom, the claim row one step above it.
constexpr float ButtonInset = 30;
// 124 + 16 = 140, which puts the claim row 30 + 140 = 170 above the card's bottom.
constexpr float ButtonStep = WideButton.y + 16;
constexpr float FooterGap = 30;
// The daily block ends at 640 + 45 + 160 = 845, just above InstantTop at 860. A taller cell or a
// larger caption distance needs InstantTop moved down as well.
constexpr float DailyTop = 640;
constexpr float InstantTop = 860;
constexpr float CaptionToCells = 45;
constexpr float CardsTop = 110;
constexpr float UnderCards = 50;
constexpr float HomeBadge = 56;

using kit::Unkeyed;

using kit::Named;

template <class T>
engine::Ref<T> Keep(T& value) {
    return engine::Ref<T>(&value);
}

// The label starts with an empty string; its words are not set in this builder.
Label& Text(Node& parent, std::string_view name, kit::TextOptions options) {
    return Named(Unkeyed(kit::Label(parent, "", options)), name);
}

// A row of reward cells under a caption; returns the cells.
std::vector<engine::Ref<Node>> RewardRow(Node& parent, std::string_view name, float top) {
    Node& row = kit::Row(parent, {.at = kit::Top(top), .gap = 12, .size = {CardSize.x - 40, RewardCellHeight}});
    row.SetName(std::string(name));
    std::vector<engine::Ref<Node>> cells;
    for (int i = 0; i < RewardCells; ++i) {
        // A reward card alone: its amount shows on the card for gold only.
        Node& cell = engine::World::Require().Instantiate(
            [](Node& root) {
                // The cell is a square of 116 inside a row 160 high, and its preferred size
                // repeats the same number for the row's layout.
                RectTransform::Of(root).SetSizeDelta({RewardCell, RewardCell});
                auto& element = root.Add<engine::ui::LayoutElement>();
                element.PreferredWidth = element.PreferredHeight = RewardCell;
                BuildInventoryGearCard(root.AddChild("GearCard"), RewardCell);
            },
            &row, "Cell" + std::to_string(i));
        cells.emplace_back(cell);
    }
    return cells;
}

void BuildCardView(Node& parent, PopupPremiumCard& popup, PremiumCardType type) {
    const bool monthly = type == PremiumCardType::Monthly;
    Node& card = kit::Panel(parent, {.size = CardSize});
    card.SetName(monthly ? "MonthlyCard" : "WeeklyCard");
    // The card stands in a row, so it states its size as a preferred size too.
    // PopupPremiumCard::FitToCards later changes the height in both places.
    auto& element = card.Add<engine::ui::LayoutElement>();
    element.PreferredWidth = CardSize.x;
    element.PreferredHeight = CardSize.y;
    auto& view = card.Add<UI_PremiumCardView>();
    // Set while building, so the view knows its card before SetData binds it to the popup.
    view.cardType = type;
    popup.cards.emplace_back(view);

    view.titleText =
        Keep(Text(card, "TextTitle", {.at = kit::Top(26), .width = CardSize.x - 40, .size = 46, .heavy = true}));
    Node& art = card.AddChild("CardArt");
    kit::Top(86).Apply(RectTransform::Of(art), ArtSize);
    auto& artImage = art.Add<Image>();
    artImage.Sprite = kit::Picture(monthly ? "ui/premium/card_monthly.svg" : "ui/premium/card_weekly.svg", ArtSize);
    artImage.PreserveAspect = true;
    view.cardArt = Keep(artImage);

    Node& tag = card.AddChild("ActiveTag");
    kit::TopRight(16, 96).Apply(RectTransform::Of(tag), {170, 64});
    auto& tagFace = tag.Add<Image>();
    tagFace.Sprite = kit::Picture(kit::art::Button(kit::Green), {170, 64}, glm::vec4(28));
    // Sliced with a border of 28, so the corners keep their shape at the tag's size.
    tagFace.Type = engine::ui::ImageType::Sliced;
    view.activeTag = engine::Ref<Node>(tag);
    view.activeTagText =
        Keep(Text(tag, "TextActive", {.at = kit::Centre(0, 3), .width = 150, .size = 30, .heavy = true}));

    for (int i = 0; i < BenefitLines; ++i)
        view.benefitTexts.push_back(Keep(Text(card, "Benefit" + std::to_string(i),
                                              {.at = kit::Top(BenefitTop + BenefitStep * static_cast<float>(i)),
                                               .width = CardSize.x - 16,
                                               .size = 30,
                                               .wrap = false})));

    Node& instant = card.AddChild("InstantRoot");
    // Stretched over the whole card, so its children are placed from the card's top like the rest,
    // while one node still holds both caption and cells and can hide them together.
    RectTransform::Of(instant).Stretch();
    view.instantRoot = engine::Ref<Node>(instant);
    view.instantText =
        Keep(Text(instant, "TextInstant",
                  {.at = kit::Top(InstantTop), .width = CardSize.x - 40, .size = 32, .color = kit::Muted}));
    view.instantCells = RewardRow(instant, "InstantCells", InstantTop + CaptionToCells);

    view.dailyLabel = Keep(
        Text(card, "TextDaily", {.at = kit::Top(DailyTop), .width = CardSize.x - 40, .size = 32, .color = kit::Muted}));
    view.dailyCells = RewardRow(card, "DailyCells", DailyTop + CaptionToCells);
    // The popup fits the card's height to what shows (see PopupPremiumCard::FitToCards).
    view.rewardsBottom = DailyTop + CaptionToCells + RewardCellHeight;
    // This comes to 860 + 45 + 160 = 1065, and the caption alone ends at 905. The view gets both,
    // as the block may show with or without its cells.
    view.instantBottom = InstantTop + CaptionToCells + RewardCellHeight;
    view.instantCaptionBottom = InstantTop + CaptionToCells;
    // One button needs 30 + 124 + 30 = 184 and two need 184 + 140 = 324. Under the instant cells,
    // which end at 1065, two buttons reach 1389, within the card's 1400.
    view.oneButtonFooter = FooterGap + WideButton.y + ButtonInset;
    view.twoButtonFooter = view.oneButtonFooter + ButtonStep;
    // Sits between the art, which ends at 86 + 200 = 286, and the first benefit line at 345.
    view.durationText =
        Keep(Text(card, "TextDuration", {.at = kit::Top(292), .width = CardSize.x - 40, .size = 34, .heavy = true}));

    auto claim = kit::Button(card, "", kit::Green, {.at = kit::Bottom(ButtonInset + ButtonStep), .size = WideButton});
    claim.GetNode().SetName("BtnClaim");
    view.claimButton = Keep(claim.Get());
    view.claimText =
        Keep(Text(claim.GetNode(), "TextClaim",
                  {.at = kit::Centre(0, 6), .width = WideButton.x - 40, .size = kit::ButtonTextSize, .heavy = true}));
    // A child of the claim button, so it disappears along with it.
    Node& badge = claim.GetNode().AddChild("ClaimBadge");
    kit::TopRight(-10, -10).Apply(RectTransform::Of(badge), {HomeBadge, HomeBadge});
    kit::AddBadge(badge).SetMark(true);
    view.claimBadge = engine::Ref<Node>(badge);

    Node& claimed = card.AddChild("ClaimedRoot");
    // Has the claim button's exact place and size, so the two have to take turns: showing both
    // would draw one over the other.
    kit::Bottom(ButtonInset + ButtonStep).Apply(RectTransform::Of(claimed), WideButton);
    kit::Icon(claimed, "check", 72, kit::Left(20));
    kit::Body(claimed, {.at = kit::Top(4, 40),
                        .width = 300,
                        .height = 40,
                        .key = "premiumcard_claimed",
                        .size = 28,
                        .color = kit::Muted});
    view.countdownText =
        Keep(Text(claimed, "TextCountdown", {.at = kit::Bottom(10, 40), .width = 300, .size = 44, .heavy = true}));
    view.claimedRoot = engine::Ref<Node>(claimed);

    auto take = kit::Button(card, "", kit::Yellow, {.at = kit::Bottom(ButtonInset), .size = WideButton});
    take.GetNode().SetName("BtnTake");
    view.buyButton = Keep(take.Get());
    // Cards are free to take here: the take button and the renew text name no price.
    view.priceText =
        Keep(Named(kit::Title(take.GetNode(), "premiumcard_free",
                              {.at = kit::Centre(0, 6), .width = WideButton.x - 40, .size = kit::ButtonTextSize}),
                   "TextPrice"));
    // Shares the bottom slot with the take button in the same way. If the footer is changed, both
    // need to move together.
    auto renew = kit::Button(card, "", kit::Blue, {.at = kit::Bottom(ButtonInset), .size = WideButton});
    renew.GetNode().SetName("BtnRenew");
    view.renewButton = Keep(renew.Get());
    view.renewText = Keep(Text(renew.GetNode(), "TextRenew",
                               {.at = kit::Centre(0, 6), .width = WideButton.x - 40, .size = 36, .heavy = true}));
}

void BuildPopupPremiumCard(Node& root) {
    RectTransform::Of(root).Stretch();
    root.Add<engine::ui::CanvasGroup>();
    auto& popup = root.Add<PopupPremiumCard>();
    Node& panel = kit::Dialog(root, {.title = "premiumcard_title", .size = PopupSize});
    if (Node* title = panel.FindDeep("Text"))
        if (auto* label = title->Get<Label>()) popup.titleText = Keep(Unkeyed(*label));
    if (auto* close = kit::CloseButtonOf(panel)) popup.btnBack = Keep(*close);
    // A tap on the dimmed background does the same as the back button. The cast to BaseHUD matches
    // the class whose method is bound.
    if (Node* dim = root.Find("Dim")) {
        dim->SetName("Backdrop");
        dim->Add<engine::ui::Button>().OnClick.Bind(static_cast<BaseHUD&>(popup), &BaseHUD::OnButtonBack);
    }
    popup.resourceBar = Keep(BuildResourceBar(root, {.at = kit::Top(28), .bindOnEnable = true, .pillWidth = 300}));
    popup.frame = engine::Ref<Node>(panel);
    // 110 + 50 = 160, the part of the frame that stays fixed while the cards' height changes.
    popup.frameOverCards = CardsTop + UnderCards;
    Node& cards = kit::Row(panel, {.at = kit::Top(CardsTop), .gap = 30});
    cards.SetName("Cards");
    // Weekly goes first, so popup.cards and the row on screen follow the order of AllPremiumCards.
    BuildCardView(cards, popup, PremiumCardType::Weekly);
    BuildCardView(cards, popup, PremiumCardType::Monthly);
}

} // namespace

void BuildPremiumCardHomeButton(Node& homeRoot, Node& column) {
    HomeFeatureButton built = BuildHomeFeatureButton(column, "PremiumCardButton", "icons/features/premium_card.svg",
                                                     "premiumcard_home_button", false);
    // The component sits on a node of its own, apart from the button. The button starts inactive,
    // and switching it off does not switch off the component that holds the reference to it.
    Node& keeper = homeRoot.AddChild("PremiumCardHomeButton");
    auto& home = keeper.Add<UI_PremiumCardHomeButton>();
    home.buttonRoot = engine::Ref<Node>(*built.Root);
    home.button = Keep(*built.Button);
    home.redDot = Keep(*built.Dot);
    if (Node* title = built.Root->FindDeep("Label"))
        if (auto* label = title->Get<Label>()) home.label = Keep(Unkeyed(*label));
    Node& renew = built.Button->GetNode().AddChild("RenewBadge");
    kit::TopLeft(-12, -12).Apply(RectTransform::Of(renew), {HomeBadge, HomeBadge});
    // The icon takes no raycasts, so a tap on the badge still reaches the button under it.
    kit::Icon(renew, "cooldown", HomeBadge).RaycastTarget = false;
    renew.SetActive(false);
    home.renewBadge = engine::Ref<Node>(renew);
    built.Root->SetActive(false);
}

void RegisterPremiumCardViews() {
    // The path ends in HudName, the name that ShowPopup and GrantCard ask the popup manager for,
    // so the two must stay the same.
    const std::string path = std::string(BaseManagerHUD::TemplateFolder) + PopupPremiumCard::HudName;
    // A second call changes nothing, and a template already registered under this path stays in
    // place.
    if (!engine::World::HasTemplate(path)) engine::World::RegisterTemplate(path, BuildPopupPremiumCard);
}

} // namespace marlow
