/*
 * Builds the node trees of the chest opening popup and of the battle chest slots, and stores
 * references to their parts in the components that run them. The popup is registered as a template
 * by RegisterChestViews; the slot template is registered when the first slot bar is built, and the
 * bar receives its path. Siblings added later lie over earlier ones, so the order of the building
 * steps decides what covers what and which node gets a tap. After building, the one behaviour
 * defined here is CardWellFit, which sizes the card well to the cards in it.
 */
#include "offers/chests/view/chest_views.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/anim/clip.h"
#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "items/view/ui_card_item.h"
#include "offers/chests/view/popup_open_chest.h"
#include "offers/chests/view/ui_battle_chest_slots.h"
#include "offers/chests/view/visual_open_chest.h"
#include "platform/resource_store.h"
#include "tutorial/controllers/tut_controller_open_chest.h"
#include "tutorial/tutorial_anchor.h"
#include "ui/effects/collect_fly_fx_system.h"
#include "ui/kit/home_warm.h"
#include "ui/kit/kit.h"
#include "ui/widgets/ui_click_scale.h"

namespace marlow {

namespace {

using engine::Node;
using engine::ui::Image;
using engine::ui::Label;
using engine::ui::RectTransform;

// ---- the opening popup

constexpr glm::vec2 ChestBox{560, 420};
constexpr glm::vec2 ClosedSize{560, 280};
constexpr glm::vec2 OpenedSize{560, 420};
// Shared by the warm-up list and by both pictures in BuildVisualChest, so that the picture warmed
// is the one the popup asks for.
constexpr glm::vec2 GlowSize{760, 760};
constexpr const char* GlowPicture = "ui/chests/chest_glow.svg";
// The opening popup's largest picture, made while the home screen shows.
constexpr kit::PictureAsk WarmPictures[] = {{GlowPicture, GlowSize}};
// Less the inset of 24 on every side, 852 by 422 remain for the cards. Four columns need 4 * 184 +
// 3 * 26 = 814 across and two rows need 2 * 184 + 30 = 398 down, so a larger card, gap or column
// count needs a larger well.
constexpr glm::vec2 CardWellSize{900, 470};
constexpr float CardWellInset = 24;
constexpr float CardSize = 184;
constexpr glm::vec2 CardSpacing{26, 30};
// Used by the grid's constraint and by the row count in CardWellFit; the two must agree or the
// well gets the wrong height.
constexpr int CardColumns = 4;
constexpr float CardWellPadding = 24;
constexpr glm::vec2 ClaimSize{400, 140};
// Ink over the dim, so that the home screen's words do not show through the chest's name.
constexpr glm::vec4 ShadeColour{0.106f, 0.09f, 0.2f, 0.6f};

// Chest id to the stem of its pictures; the battle chests' closed pictures are their bag items'.
const std::pair<const char*, const char*> ChestPictures[] = {
    {"CHEST_1", "chest_1"},
    {"CHEST_2", "chest_2"},
    {"CHEST_3", "chest_3"},
    {"CHEST_4", "chest_4"},
    {"CHEST_5", "chest_5"},
    {"SILVER", "chest_silver"},
    {"GOLD", "chest_gold"},
    {"CHEST_BANER_1", "chest_banner"},
    {"Gear_Great", "gear_great"},
    {"Gear_Epic", "gear_epic"},
    {"Gear_Legendary", "gear_legendary"},
};

// Stems that start with "gear_" keep their name and lie under ui/chests; the others are turned
// into the file name of a bag item.
std::string ClosedPicture(const std::string& stem) {
    if (stem.rfind("gear_", 0) == 0) return "ui/chests/" + stem + ".svg";
    // "chest_silver" -> "items/bag/Chest_Silver.svg"
    std::string name = stem;
    // Changing the name in place does not disturb the test for the letter before, since an
    // underscore stays an underscore. Digits are unchanged too, so "chest_1" becomes "Chest_1".
    for (size_t i = 0; i < name.size(); ++i)
        if (i == 0 || name[i - 1] == '_')
            name[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
    return "items/bag/" + name + ".svg";
}

// The picture keeps its proportions inside the given size and takes no taps, so it does not block
// a button that lies behind it, such as the slot's own.
Image& Picture(Node& parent, std::string name, kit::At at, glm::vec2 size) {
    Node& node = parent.AddChild(std::move(name));
    at.Apply(RectTransform::Of(node), size);
    auto& image = node.Add<Image>();
    image.PreserveAspect = true;
    image.RaycastTarget = false;
    return image;
}

// The chest's clips from the resource store, read once.
std::shared_ptr<const engine::NodeClip> LoadChestClip(const std::string& path) {
    // Shared by every popup built during the run. The map has no lock, so calls must stay on one
    // thread.
    static std::map<std::string, std::shared_ptr<const engine::NodeClip>> clips;
    if (auto found = clips.find(path); found != clips.end()) return found->second;
    std::shared_ptr<const engine::NodeClip> clip;
    if (const auto text = platform::ResourceStore::Main().ReadText(path)) {
        std::string error;
        clip = engine::ReadClip(*text, path, error);
        if (!clip) engine::Log::Error("[PopupOpenChest] {}", error);
    } else {
        engine::Log::Error("[PopupOpenChest] missing clip {}", path);
    }
    // A null clip is stored as well, so a missing or unreadable file is logged once and not tried
    // again during the run. Callers must expect null.
    clips.emplace(path, clip);
    return clip;
}

void BuildVisualChest(Node& root, PopupOpenChest& popup) {
    Node& chest = root.AddChild("Chest");
    kit::Centre(0, 330).Apply(RectTransform::Of(chest), ChestBox);
    auto& visual = chest.Add<VisualOpenChest>();
    auto& player = chest.Add<engine::ClipPlayer>();
    player.SetRealTime(true);
    visual.timelinePlayer = engine::Ref<engine::ClipPlayer>(player);
    visual.RootRect = engine::Ref<RectTransform>(RectTransform::Of(chest));
    // Glow and burst use the same picture at the same place and stay separate nodes, so that each
    // can be shown or animated by itself. Both are added before the chest pictures and so lie
    // behind them.
    Image& glow = Picture(chest, "Glow", kit::Centre(0, 40), GlowSize);
    glow.Sprite = kit::Picture(GlowPicture, GlowSize);
    visual.effectAroundChestObj = engine::Ref<Node>(glow.GetNode());
    Image& burst = Picture(chest, "Burst", kit::Centre(0, 40), GlowSize);
    burst.Sprite = kit::Picture(GlowPicture, GlowSize);
    visual.effectOpenChestObj = engine::Ref<Node>(burst.GetNode());
    // Both pictures stand on the lower edge of the box, so the chest keeps its footing when the
    // 280 high closed picture gives way to the 420 high opened one.
    Image& closed = Picture(chest, "Closed", kit::Bottom(0), ClosedSize);
    Image& opened = Picture(chest, "Opened", kit::Bottom(0), OpenedSize);
    visual.imageIconChestClosed = engine::Ref<Image>(closed);
    visual.imageIconChestOpened = engine::Ref<Image>(opened);
    visual.AssetsIdle = LoadChestClip(ChestIdleClipPath);
    visual.AssetsAction = LoadChestClip(ChestActionClipPath);
    visual.AssetsOpened = LoadChestClip(ChestOpenedClipPath);
    visual.durationCompleteAction = ChestDurationCompleteAction;
    popup.visualChest = engine::Ref<VisualOpenChest>(visual);

    popup.defaultChestClosed = kit::Picture("items/bag/Chest_1.svg", ClosedSize);
    popup.defaultChestOpened = kit::Picture("ui/chests/chest_1_open.svg", OpenedSize);
    // Hands over paths and sizes, not finished pictures. SILVER, for example, gets
    // items/bag/Chest_Silver.svg closed and ui/chests/chest_silver_open.svg opened; the opened
    // path is under ui/chests for every stem.
    for (const auto& [id, stem] : ChestPictures)
        popup.chestSprites.push_back({.ChestId = id,
                                      .ClosedPath = ClosedPicture(stem),
                                      .OpenedPath = "ui/chests/" + std::string(stem) + "_open.svg",
                                      .ClosedSize = ClosedSize,
                                      .OpenedSize = OpenedSize});
}

// Keeps the card well as tall as its rows of cards, so that two cards do not sit in a well made for eight.
class CardWellFit : public engine::Component {
public:
    // The grid node whose children are counted. It is set right after the component is added, and
    // nothing happens while it is unset.
    engine::Ref<Node> Cards;

protected:
    // Counts the cards anew in every pass, so whoever adds or removes cards does not have to
    // report it here.
    void LateUpdate() override {
        if (!Cards) return;
        // A card that is being destroyed can still be among the children, so it is left out along
        // with the inactive ones.
        int cards = 0;
        for (size_t i = 0; i < Cards->ChildCount(); ++i)
            if (Cards->Child(i).ActiveSelf() && !Cards->Child(i).IsDestroying()) ++cards;
        // An empty well waits unseen while the chest is still closed.
        if (auto* face = GetNode().Get<Image>()) face->SetEnabled(cards > 0);
        // Rounds up: 5 cards give (5 + 3) / 4 = 2 rows, and no cards still count as one row. One
        // row makes the well 48 + 184 = 232 high and two rows 48 + 368 + 30 = 446; three would
        // need 660 and are held at 470.
        const int rows = std::max(1, (cards + CardColumns - 1) / CardColumns);
        // Never taller than the well was made: more rows than it holds scroll inside it.
        const float height =
            std::min(CardWellSize.y, 2 * CardWellPadding + rows * CardSize + (rows - 1) * CardSpacing.y);
        auto& rect = RectTransform::Of(GetNode());
        // An exact comparison is enough, because the same row count always yields the same float;
        // it spares the layout a change in every pass. At full height MinHeight needs no update
        // either, as the builder already set it to 470 - 48 = 422.
        if (rect.SizeDelta().y == height) return;
        rect.SetSizeDelta({CardWellSize.x, height});
        // The content's minimum has to shrink with the well. For one row it becomes 232 - 48 =
        // 184; left at 422, the content would be taller than its view and a single row would be
        // centred out of sight.
        if (auto* element = Cards->Get<engine::ui::LayoutElement>()) element->MinHeight = height - 2 * CardWellInset;
    }
};

// Fills in one popup instance. The references stored in the popup point at nodes under this root,
// so they are meant for this instance alone.
void BuildPopupOpenChest(Node& root) {
    RectTransform::Of(root).Stretch();
    root.Add<engine::ui::CanvasGroup>();
    auto& popup = root.Add<PopupOpenChest>();
    // Darker than a dialog's dim: the chest and its cards stand alone over the home screen.
    kit::Dim(root);
    Node& shade = root.AddChild("Shade");
    RectTransform::Of(shade).Stretch();
    shade.Add<engine::ui::ScreenWidthFill>();
    auto& shadeImage = shade.Add<Image>();
    shadeImage.Color = ShadeColour;
    shadeImage.RaycastTarget = false;

    auto& title = kit::Title(root, "", {.at = kit::Top(300), .width = 960, .size = 88, .heavy = true});
    kit::Named(kit::Unkeyed(title), "Title");
    popup.titleText = engine::Ref<Label>(title);

    BuildVisualChest(root, popup);

    auto& hint = kit::Title(root, "chest_tap_to_open", {.at = kit::Centre(0, -10), .width = 800, .size = 52});
    hint.GetNode().SetName("TapHint");
    popup.tapHint = engine::Ref<Node>(hint.GetNode());

    Node& well = kit::Well(root, {.at = kit::Centre(0, -300), .size = CardWellSize});
    well.SetName("Rewards");
    // Two rows show at once; a longer opening scrolls, each card brought into view as it rises.
    Node& view = well.AddChild("Scroll");
    RectTransform::Of(view).Stretch(glm::vec4(CardWellInset));
    // Clips the cards to the inset view, so that rows scrolled out do not show over the rim of the
    // well.
    view.Add<engine::ui::RectMask>();
    auto& scroll = view.Add<engine::ui::ScrollView>();
    scroll.Horizontal = false;
    popup.scrollRect = engine::Ref<engine::ui::ScrollView>(scroll);
    Node& cards = view.AddChild("Cards");
    const glm::vec2 inner = CardWellSize - glm::vec2(2 * CardWellInset);
    // Hung from the top centre with a fixed width of 852 and no height of its own. The size fitter
    // below supplies the height, so added rows extend the content downwards.
    RectTransform::Of(cards).Place({0.5f, 1}, {0, 0}, {inner.x, 0}, {0.5f, 1});
    auto& grid = cards.Add<engine::ui::GridLayoutGroup>();
    grid.SetCellSize({CardSize, CardSize});
    grid.SetSpacing(CardSpacing);
    grid.SetConstraint(engine::ui::GridLayoutGroup::Constraint::FixedColumnCount, CardColumns);
    grid.SetChildAlignment(engine::ui::Alignment::MiddleCenter);
    cards.Add<engine::ui::ContentSizeFitter>().SetFit(engine::ui::ContentSizeFitter::Fit::Unconstrained,
                                                      engine::ui::ContentSizeFitter::Fit::PreferredSize);
    // Never shorter than the well, so that a few cards stand in its middle.
    cards.Add<engine::ui::LayoutElement>().MinHeight = inner.y;
    scroll.Content = engine::Ref<RectTransform>(&RectTransform::Of(cards));
    popup.itemContainer = engine::Ref<Node>(cards);
    // Sits on the well and not on the cards, because it resizes the node it belongs to and merely
    // reads the cards.
    well.Add<CardWellFit>().Cards = engine::Ref<Node>(cards);
    // A function that builds the card, not a template path as the slot bar uses. It captures
    // nothing, so it stays valid after this builder returns, and it makes the card as large as a
    // grid cell.
    popup.cardItemPrefab = [](Node& card) { BuildCardItem(card, CardSize); };

    auto claim = kit::Button(root, "afk_claim_button", kit::Green, {.at = kit::Bottom(230), .size = ClaimSize});
    claim.GetNode().SetName("Claim");
    popup.btnClaim = engine::Ref<engine::ui::Button>(claim.Get());
    // The first chest's lesson points at it.
    claim.GetNode().Add<TutorialAnchor>().ArchorID = TutController_OpenChest::AnchorClaim;
    engine::ui::Button* pressable[] = {&claim.Get()};
    UI_ClickScale::EnsureOn(pressable);

    // Over everything but the flight: while the chest is closed, opening or revealing, a tap anywhere counts.
    Node& tap = root.AddChild("TapArea");
    RectTransform::Of(tap).Stretch();
    auto& tapImage = tap.Add<Image>();
    // Fully clear: it gives the button a surface to be tapped without hiding what lies beneath.
    // Being added after Claim, it also covers that button, which can be tapped only once this area
    // is out of the way.
    tapImage.Color = glm::vec4(0);
    auto& tapButton = tap.Add<engine::ui::Button>();
    popup.tapArea = engine::Ref<engine::ui::Button>(tapButton);

    RectTransform& fly = UI_CollectFlyFXSystem::CreateLayer(root, "FlyLayer");
    popup.flyLayer = engine::Ref<Node>(fly.GetNode());
}

// ---- the slot bar

constexpr glm::vec2 SlotSize{228, 200};
// The sliced pictures of the kit's panels, wells and buttons: drawn at this size with this border.
constexpr glm::vec2 PanelPicture{128, 128};
// A border of 44 on both sides of 128 leaves a middle of 40 to stretch, so the corners keep their
// shape when the panel is drawn at the slot's 228 by 200.
constexpr glm::vec4 PanelBorder{44, 44, 44, 44};
constexpr glm::vec2 ButtonPicture{160, 128};
constexpr glm::vec4 ButtonBorder{44, 44, 44, 44};
constexpr float SlotGap = 22;
constexpr glm::vec2 SlotIconSize{204, 120};
constexpr float StatusIconSize = 56;

constexpr const char* BattleChestSlotTemplatePath = "HUD/BattleChestSlot";

void BuildBattleChestSlot(Node& root) {
    RectTransform::Of(root).SetSizeDelta(SlotSize);
    auto& background = root.Add<Image>();
    background.Type = engine::ui::ImageType::Sliced;
    auto& button = root.Add<engine::ui::Button>();
    auto& view = root.Add<UI_BattleChestSlotView>();
    view.imageBackground = engine::Ref<Image>(background);
    view.clickButton = engine::Ref<engine::ui::Button>(button);
    // A raised panel (dimmed while empty); ready: the yellow face of the main action.
    const auto panel = kit::Picture(kit::art::Panel, PanelPicture, PanelBorder);
    const auto ready = kit::Picture(kit::art::Button(kit::Yellow), ButtonPicture, ButtonBorder);
    // Position carries the meaning, here and in statusIcons: both lists have four entries in the
    // same order, with the yellow face and the star in the last place. Reorder them together.
    view.backgroundSprites = {panel, panel, panel, ready};

    Image& icon = Picture(root, "Icon", kit::Centre(0, 22), SlotIconSize);
    view.icon = engine::Ref<Image>(icon);

    auto& label = kit::Label(root, "", {.at = kit::Bottom(14), .width = 210, .size = 40, .heavy = true});
    kit::Named(kit::Unkeyed(label), "Label");
    view.label = engine::Ref<Label>(label);

    Image& status = Picture(root, "Status", kit::TopRight(-10, -10), {StatusIconSize, StatusIconSize});
    view.statusIcon = engine::Ref<Image>(status);
    const glm::vec2 statusPixels{StatusIconSize, StatusIconSize};
    // The first entry is an empty sprite, as that position has no status picture.
    view.statusIcons = {{},
                        kit::Picture(kit::art::Icon("lock"), statusPixels),
                        kit::Picture(kit::art::Icon("cooldown"), statusPixels),
                        kit::Picture(kit::art::Icon("star"), statusPixels)};

    // Takes the same place and width as the label above, so the two would overlap if both were
    // shown with text.
    auto& tap = kit::Title(root, "chest_tap_to_unlock", {.at = kit::Bottom(14), .width = 210, .size = 40});
    tap.GetNode().SetName("TapToUnlock");
    view.TaptoUnlockObj = engine::Ref<Node>(tap.GetNode());
    engine::ui::Button* pressable[] = {&button};
    UI_ClickScale::EnsureOn(pressable);
}

} // namespace

UI_BattleChestSlots& BuildBattleChestSlotBar(Node& parent, kit::At at) {
    Node& row = parent.AddChild("BattleChestSlots");
    // Room for four slots: 4 * 228 + 3 * 22 = 978. The row is left empty here; the bar component
    // is given the template to make slots from.
    const float width = SlotSize.x * 4 + SlotGap * 3;
    at.Apply(RectTransform::Of(row), {width, SlotSize.y});
    auto& layout = row.Add<engine::ui::HorizontalLayoutGroup>();
    layout.SetSpacing(SlotGap);
    layout.SetChildAlignment(engine::ui::Alignment::MiddleCenter);
    auto& slots = row.Add<UI_BattleChestSlots>();
    // The test lets the bar be built more than once, while the template is registered a single
    // time and before its path is handed over.
    if (!engine::World::HasTemplate(BattleChestSlotTemplatePath))
        engine::World::RegisterTemplate(BattleChestSlotTemplatePath, BuildBattleChestSlot);
    slots.chestSlotPrefab = BattleChestSlotTemplatePath;
    return slots;
}

void RegisterChestViews() {
    // Stands before the early return, so a repeated call asks for the warm-up again although the
    // template is registered once.
    kit::WarmWithHome(WarmPictures);
    if (engine::World::HasTemplate("HUD/PopupOpenChest")) return;
    engine::World::RegisterTemplate("HUD/PopupOpenChest", BuildPopupOpenChest);
}

} // namespace marlow
