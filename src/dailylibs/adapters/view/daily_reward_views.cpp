// The daily reward popup as the game shows it: six day cells in two rows and the large last-day cell under them,
// each reward drawn on the game's gear card, the countdown to the next day and the description under the cells.
#include "dailylibs/adapters/view/daily_lib_views.h"
#include "dailylibs/adapters/view/daily_view_parts.h"

#include "dailylibs/dailyreward/daily_reward.h"
#include "dailylibs/dailyreward/view/daily_reward_popups.h"
#include "dailylibs/dailyreward/view/daily_reward_widgets.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "items/view/ui_card_item.h"
#include "ui/kit/kit.h"

namespace marlow {

namespace lib = MW::DailyRewards;

namespace {

using engine::Node;
using engine::ui::Image;
using engine::ui::Label;
using engine::ui::RectTransform;

constexpr glm::vec2 DialogSize{1000, 1480};
constexpr float CellsTop = 120;
constexpr glm::vec2 CellSize{280, 330};
constexpr glm::vec2 SpecialSize{880, 330};
constexpr float CardSize = 170;
constexpr float CellGap = 36;
constexpr float ClaimRim = 32; // the yellow round a day that can be claimed, both sides together

// While a day can be claimed the popup hides its countdown and description: the hint takes their place and says
// what to do, so that the panel's foot is not left empty.
class ClaimHint : public engine::Component {
public:
    engine::Ref<Node> hint, countdown;

protected:
    void LateUpdate() override {
        if (hint && countdown && hint->ActiveSelf() == countdown->ActiveSelf())
            hint->SetActive(!countdown->ActiveSelf());
    }
};

using daily_views::Box;
using daily_views::Picture;

Label& Words(Node& parent, std::string name, kit::TextOptions options) {
    Label& label = kit::Label(parent, "", options);
    label.GetNode().SetName(std::move(name));
    return label;
}

// The look every cell shares: its well, the day label, the highlight, badge and claimed stamp, and a button over
// the whole cell. Returns the cell's node.
template <class Cell>
Node& CellFrame(Node& parent, std::string name, glm::vec2 size, Cell& cell) {
    Node& root = Box(parent, std::move(name), kit::Fill(), size);
    Image& glow = Picture(root, "EffectView", "ui/dailylibs/claimable_glow.svg", kit::Centre(), size + glm::vec2(60));
    glow.PreserveAspect = false;
    auto& pulse = glow.GetNode().Add<lib::DailyRewardTweenAnimation>();
    pulse.animationType = lib::AnimationType::Scale;
    pulse.endValueFloat = 1.06f;
    pulse.duration = 0.6f;
    pulse.easeType = lib::Ease::InOutSine;
    pulse.isIndependentUpdate = true;
    // Under the well, a yellow rim that shows, pulsing with the glow, round the one day to tap.
    Image& rim = kit::Picture(glow.GetNode(), "ClaimRim", "", size + glm::vec2(ClaimRim), kit::Centre());
    // Drawn at the picture's own square shape and stretched by its slices, as the kit's buttons are.
    rim.Sprite = kit::Picture("ui/frame_yellow.svg", {160, 160}, glm::vec4(40));
    rim.Type = engine::ui::ImageType::Sliced;
    cell.EffectView = engine::Ref<Node>(glow.GetNode());
    Node& well = kit::Well(root, {.at = kit::Fill(), .size = size});
    well.SetName("Well");
    Label& day =
        Words(root, "TextDay", {.at = kit::Top(14), .width = size.x - 24, .size = 38, .heavy = true, .shrink = true});
    cell.TextDay = engine::Ref<Label>(day);
    Node& claimed = Box(root, "ContainerClaimed", kit::Fill(), size);
    // The well's own rounded shape, darkened, so that the shade follows the cell's corners.
    auto& shade = claimed.Add<Image>();
    shade.Sprite = kit::Picture(kit::art::Well, {96, 96}, glm::vec4(32));
    shade.Type = engine::ui::ImageType::Sliced;
    shade.Color = kit::Rgb(0x1b1733, 0.5f);
    shade.RaycastTarget = false;
    Picture(claimed, "Stamp", "ui/dailylibs/claimed_stamp.svg", kit::Centre(0, -10), {120, 120});
    cell.ContainerClaimed = engine::Ref<Node>(claimed);
    auto& button = root.Add<engine::ui::Button>();
    auto& scale = root.Add<lib::DailyRewardButtonScale>();
    scale.objTargetScale = engine::Ref<Node>(root);
    cell.BtnClickClaim = engine::Ref<engine::ui::Button>(button);
    Node& noti = Box(root, "NotiClaim", kit::TopRight(-10, -10), {56, 56});
    kit::AddBadge(noti).SetMark(true);
    cell.NotiClaim = engine::Ref<Node>(noti);
    return root;
}

// A reward view holding the game's gear card, which the adapter draws the reward on.
Node& RewardView(Node& parent, std::string name, kit::At at) {
    Node& view = Box(parent, std::move(name), at, {CardSize, CardSize});
    BuildInventoryGearCard(view.AddChild("Card"), CardSize);
    return view;
}

void BuildPopupDailyReward(Node& root) {
    RectTransform::Of(root).Stretch();
    root.Add<engine::ui::CanvasGroup>();
    auto& popup = root.Add<lib::PopupDailyReward>();
    Node& panel = kit::Dialog(root, {.title = "daily_reward_title", .size = DialogSize});
    if (Node* dim = root.Find("Dim")) {
        dim->SetName("BtnCloseBackGround");
        popup.BtnCloseBackGround = engine::Ref<engine::ui::Button>(dim->Add<engine::ui::Button>());
    }
    if (auto* close = kit::CloseButtonOf(panel)) popup.BtnClose = engine::Ref<engine::ui::Button>(*close);
    if (Node* ribbon = panel.Find("Title"))
        if (Node* text = ribbon->Find("Text")) popup.TextTitle = engine::Ref<Label>(text->Get<Label>());

    Node& grid = Box(panel, "Days", kit::Fill(), {0, 0});
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column) {
            const int day = row * 3 + column + 1;
            const kit::At at = kit::Top(CellsTop + row * (CellSize.y + CellGap), (column - 1) * (CellSize.x + CellGap));
            Node& cellNode = Box(grid, "Day" + std::to_string(day), at, CellSize);
            auto& cell = cellNode.Add<lib::DailyRewardItemUI>();
            Node& frame = CellFrame(cellNode, "Cell", CellSize, cell);
            cell.RewardView = engine::Ref<Node>(RewardView(frame, "RewardView", kit::Centre(0, -20)));
            // The claimed look and the badge stay above the card.
            if (Node* claimed = frame.Find("ContainerClaimed")) claimed->SetAsLastSibling();
            if (Node* noti = frame.Find("NotiClaim")) noti->SetAsLastSibling();
            popup.DailyRewardItemUIs.emplace_back(cell);
        }
    Node& specialNode = Box(grid, "Day7", kit::Top(CellsTop + 2 * (CellSize.y + CellGap)), SpecialSize);
    auto& special = specialNode.Add<lib::DailyRewardItemUISpecial>();
    Node& specialFrame = CellFrame(specialNode, "Cell", SpecialSize, special);
    Picture(specialFrame, "Gift", "ui/dailylibs/day_gift.svg", kit::Left(20, -16), {230, 230});
    Node& rewards = kit::Row(specialFrame, {.at = kit::Centre(110, -20), .gap = 24});
    rewards.SetName("Rewards");
    for (const char* name : {"RewardView1", "RewardView2", "RewardViewChest"}) {
        Node& view = rewards.AddChild(name);
        RectTransform::Of(view).SetSizeDelta({CardSize, CardSize});
        auto& element = view.Add<engine::ui::LayoutElement>();
        element.PreferredWidth = CardSize;
        element.PreferredHeight = CardSize;
        BuildInventoryGearCard(view.AddChild("Card"), CardSize);
    }
    special.RewardView1 = engine::Ref<Node>(rewards.Find("RewardView1"));
    special.RewardView2 = engine::Ref<Node>(rewards.Find("RewardView2"));
    special.RewardViewChest = engine::Ref<Node>(rewards.Find("RewardViewChest"));
    if (Node* claimed = specialFrame.Find("ContainerClaimed")) claimed->SetAsLastSibling();
    if (Node* noti = specialFrame.Find("NotiClaim")) noti->SetAsLastSibling();
    popup.DailyRewardItemUISpecial_ = engine::Ref<lib::DailyRewardItemUISpecial>(special);

    Node& timer = kit::Well(panel, {.at = kit::Bottom(150), .size = {560, 96}});
    timer.SetName("ViewTimerContainer");
    kit::Icon(timer, "cooldown", 64, kit::Left(24));
    popup.TextNextTimeCurrentShow = engine::Ref<Label>(
        Words(timer, "TextNextTime", {.at = kit::Centre(30), .width = 420, .size = 48, .heavy = true}));
    popup.ViewTimerContainer = engine::Ref<Node>(timer);
    Node& description = Box(panel, "ViewTextDesContainer", kit::Bottom(60), {880, 80});
    popup.TextDes = engine::Ref<Label>(
        Words(description, "TextDes", {.at = kit::Fill(), .width = 880, .height = 80, .color = kit::Muted}));
    popup.ViewTextDesContainer = engine::Ref<Node>(description);

    Label& hint = kit::Body(panel, {.at = kit::Bottom(110),
                                    .width = 880,
                                    .height = 120,
                                    .key = "daily_reward_tap_hint",
                                    .size = 44,
                                    .color = kit::Rgb(0xffc533)});
    hint.GetNode().SetName("ClaimHint");
    hint.GetNode().SetActive(false);
    auto& watch = panel.Add<ClaimHint>();
    watch.hint = engine::Ref<Node>(hint.GetNode());
    watch.countdown = engine::Ref<Node>(timer);
}

} // namespace

void RegisterDailyRewardViews() {
    if (engine::World::HasTemplate(lib::DailyReward::PATH_POPUP)) return;
    engine::World::RegisterTemplate(lib::DailyReward::PATH_POPUP, BuildPopupDailyReward);
}

} // namespace marlow
