#include "items/view/item_views.h"

#include <algorithm>

#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "items/view/popup_buy_energy.h"
#include "items/view/ui_card_item.h"
#include "ui/kit/kit.h"

namespace marlow {

namespace {

using engine::Node;
using engine::ui::Image;
using engine::ui::Label;
using engine::ui::RectTransform;

// A label whose words the code sets: without its text key a change of language leaves them alone.
using kit::Unkeyed;

using kit::Named;

// A small picture in a corner of the card.
Image& CornerIcon(Node& card, std::string_view name, std::string_view icon, float size, kit::At at) {
    Image& image = kit::Icon(card, icon, size, at);
    image.GetNode().SetName(std::string(name));
    return image;
}

// The level in the top-left corner: its text size and how far down it reaches.
float LevelTextSize(float size) { return std::max(kit::MinTextSize, size * 0.18f); }
constexpr float LevelInsetTop = 8;
float LevelBottom(float size) { return LevelInsetTop + LevelTextSize(size) * 1.3f; }

// The pieces every card has: the frame with its icon and quantity (kit), level, badge, check mark, lock, in-use
// overlay and special marker.
template <class Card>
Card& BuildCard(Node& root, float size) {
    // The root is what a list lays out; the card inside it is what pops in.
    RectTransform::Of(root).SetSizeDelta({size, size});
    Node& frame = kit::ItemFrame(root, {.size = size});
    frame.SetName("Card");
    auto& group = frame.Add<engine::ui::CanvasGroup>();
    auto& card = frame.Add<Card>();
    card.canvasGroup = engine::Ref(&group);
    card.imageBg = engine::Ref(frame.Get<Image>());
    // The icon, the quantity and the level stay switched on; the card shows or hides their pictures and texts.
    if (Node* icon = frame.Find("Icon")) {
        icon->SetActive(true);
        card.imageItem = engine::Ref(icon->Get<Image>());
        card.imageItem->SetEnabled(false);
    }
    if (Node* quantity = frame.Find("Quantity")) {
        quantity->SetActive(true);
        card.textQuantity = engine::Ref(&Unkeyed(*quantity->Get<Label>()));
        card.textQuantity->SetEnabled(false);
    }
    const float textSize = LevelTextSize(size);
    auto& level = kit::Label(frame, "",
                             {.at = kit::TopLeft(12, LevelInsetTop),
                              .width = size * 0.6f,
                              .height = textSize * 1.3f,
                              .size = textSize,
                              .align = kit::Align::Left,
                              .heavy = true});
    card.textLevelItem = engine::Ref(&Named(level, "Level"));
    level.SetEnabled(false);

    const float mark = std::max(36.0f, size * 0.24f);
    Image& check = CornerIcon(frame, "Check", "check", mark, kit::TopRight(6, 6));
    card.IconCheck = engine::Ref(&check.GetNode());
    Node& noti = frame.AddChild("Noti");
    RectTransform::Of(noti).Stretch();
    kit::AddBadge(noti).SetMark(true);
    card.IconNoti = engine::Ref(&noti);

    // Lock: the card darkened under a padlock.
    Node& lock = frame.AddChild("Lock");
    RectTransform::Of(lock).Stretch();
    lock.Add<Image>().Color = kit::Rgb(0x1b1733, 0.55f);
    kit::Icon(lock, "lock", size * 0.4f);
    // In use: a dark band across the bottom.
    Node& inUse = frame.AddChild("InUsePanel");
    RectTransform::Of(inUse).Place({0.5f, 0}, {0, size * 0.14f}, {size - 16, size * 0.26f});
    inUse.Add<Image>().Color = kit::Rgb(0x1b1733, 0.8f);
    kit::Title(inUse, "equipment_in_use", {.at = kit::Fill(4), .size = kit::MinTextSize});
    Image& special = CornerIcon(frame, "Icon_S", "star", mark, kit::BottomLeft(6, 6));
    // Wired here rather than found by name at start-up, so that a card filled before its first frame (a list row
    // bound as it is made) already shows them.
    card.lockPanel = engine::Ref(&lock);
    card.inUsePanel = engine::Ref(&inUse);
    card.sGradeIcon = engine::Ref(&special.GetNode());
    for (Node* node : {&check.GetNode(), &noti, &lock, &inUse})
        node->SetActive(false);
    if (Node* special = frame.Find("Icon_S")) special->SetActive(false);
    return card;
}

} // namespace

UI_CardItem& BuildCardItem(Node& root, float size) { return BuildCard<UI_CardItem>(root, size); }

UI_InventoryGearCard& BuildInventoryGearCard(Node& root, float size) {
    auto& card = BuildCard<UI_InventoryGearCard>(root, size);
    Node& frame = card.GetNode();
    const float badge = std::max(44.0f, size * 0.3f);
    // The slot's type in the bottom-left corner, on its rarity's small frame.
    Image& typeFrame = CornerIcon(frame, "TypeFrame", "", badge, kit::BottomLeft(4, 4));
    card.typeFrame = engine::Ref(&typeFrame);
    Image& type = CornerIcon(typeFrame.GetNode(), "EquipmentType", "", badge * 0.7f, kit::Centre());
    card.imageEquipmentType = engine::Ref(&type);
    // The plus tier in the top-right corner.
    Image& plusPanel = CornerIcon(frame, "EpicPlus", "", badge, kit::TopRight(4, 4));
    card.epicPlusPanel = engine::Ref(&plusPanel);
    auto& plus = kit::Label(frame, "",
                            {.at = kit::TopRight(4, 4),
                             .width = badge,
                             .height = badge,
                             .size = std::max(kit::MinTextSize, size * 0.18f),
                             .heavy = true});
    card.textPlusTier = engine::Ref(&Named(plus, "PlusTier"));
    // Worn: a tick under the level, which holds the corner.
    Image& equipped = CornerIcon(frame, "Equipped", "check", badge * 0.8f, kit::TopLeft(6, LevelBottom(size)));
    equipped.Color = kit::Rgb(0x7ee07e);
    card.equipedFrame = engine::Ref(&equipped.GetNode());
    if (Node* special = frame.Find("Icon_S")) card.sEpicIcon = engine::Ref(special->Get<Image>());
    Node& noti = frame.AddChild("NotiIcon");
    RectTransform::Of(noti).Stretch();
    kit::AddBadge(noti).SetMark(true);
    card.notiIconView = engine::Ref(&noti);
    for (Node* node : {&typeFrame.GetNode(), &plusPanel.GetNode(), &plus.GetNode(), &equipped.GetNode(), &noti})
        node->SetActive(false);
    return card;
}

namespace {

// ---- the buy-energy popup

constexpr glm::vec2 DialogSize{960, 1100};
constexpr glm::vec2 OfferSize{400, 720};
constexpr glm::vec2 OfferButtonSize{320, 128};

// One offer: the energy it gives, a line under it, the button and how many are left today.
Node& Offer(Node& parent, std::string_view name, std::string_view titleKey) {
    Node& offer = kit::Well(parent, {.size = OfferSize});
    offer.SetName(std::string(name));
    kit::Title(offer, titleKey, {.at = kit::Top(28), .width = OfferSize.x - 40, .size = 40});
    kit::Icon(offer, "energy", 200, kit::Top(100));
    return offer;
}

void BuildPopupBuyEnergy(Node& root) {
    RectTransform::Of(root).Stretch();
    root.Add<engine::ui::CanvasGroup>();
    auto& popup = root.Add<PopupBuyEnergy>();
    Node& panel = kit::Dialog(root, {.title = "energy_buy_title", .size = DialogSize});
    // The dim takes taps outside the dialog: they close it.
    if (Node* dim = root.Find("Dim")) {
        dim->SetName("Backdrop");
        dim->Add<engine::ui::Button>();
    }
    if (auto* close = kit::CloseButtonOf(panel)) close->GetNode().SetName("BtnClose");

    auto& info = kit::Body(panel, {.at = kit::Top(130), .width = 840, .height = 110, .color = kit::Muted});
    Named(info, "TextInfo");
    Node& offers = kit::Row(panel, {.at = kit::Top(260), .gap = 40});

    Node& gem = Offer(offers, "GemOffer", "energy_offer_gems");
    Named(Unkeyed(kit::Label(gem, "x45", {.at = kit::Top(310), .width = 300, .size = 52, .heavy = true})),
          "TextRewardEnergy");
    auto buy = kit::Button(gem, "", kit::Green, {.at = kit::Bottom(110), .size = OfferButtonSize, .icon = "gem"});
    buy.GetNode().SetName("BtnGem");
    // The gem button shows the price: the gem at its left end, the number beside it.
    constexpr glm::vec2 GemIconSize{76, 76};
    if (Node* icon = buy.GetNode().Find("gem")) {
        kit::Left(30, 6).Apply(RectTransform::Of(*icon), GemIconSize);
        if (auto* image = icon->Get<Image>()) image->Sprite = kit::Picture(kit::art::Icon("gem"), GemIconSize);
    }
    auto& price = kit::Label(buy.GetNode(), "100",
                             {.at = kit::Centre(40, 6), .width = 180, .size = kit::ButtonTextSize, .heavy = true});
    Named(price, "TextGem");
    Named(kit::Label(gem, "", {.at = kit::Bottom(34), .width = 360, .size = kit::CaptionTextSize, .color = kit::Muted}),
          "TextUsesLeftToday");

    Node& ad = Offer(offers, "AdsOffer", "energy_offer_ads");
    Named(Unkeyed(kit::Label(ad, "x10", {.at = kit::Top(310), .width = 300, .size = 52, .heavy = true})),
          "TextRewardEnergyAds");
    auto watch = kit::Button(ad, "energy_free", kit::Yellow, {.at = kit::Bottom(110), .size = OfferButtonSize});
    watch.GetNode().SetName("BtnAds");
    if (Label* label = watch.Text()) label->GetNode().SetName("TextFree");
    Named(kit::Label(ad, "", {.at = kit::Bottom(34), .width = 360, .size = kit::CaptionTextSize, .color = kit::Muted}),
          "TextUsesLeftAds");
    popup.btnAdsDisabledSprite = kit::art::Button(kit::Grey);
}

} // namespace

void RegisterItemViews() {
    if (engine::World::HasTemplate("HUD/PopupBuyEnergy")) return;
    engine::World::RegisterTemplate("HUD/PopupBuyEnergy", BuildPopupBuyEnergy);
}

} // namespace marlow
