#include <string>

#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "items/view/ui_card_item.h"
#include "tutorial/controllers/tut_controller_open_chest.h"
#include "tutorial/tutorial_anchor.h"
#include "ui/kit/kit.h"
#include "ui/popups/popup_message.h"
#include "ui/popups/popup_reward_over_view.h"
#include "ui/popups/popup_yes_no.h"
#include "ui/popups/shared_popups.h"
#include "ui/sprites/sprite_store_config.h"
#include "ui/widgets/ui_click_scale.h"

namespace marlow {

namespace {

using engine::Node;

// Every HUD's root: a rectangle over its manager, a canvas group to fade it and the HUD itself.
template <class Hud>
Hud& HudRoot(Node& root) {
    engine::ui::RectTransform::Of(root).Stretch();
    root.Add<engine::ui::CanvasGroup>();
    return root.Add<Hud>();
}

// A label whose words the popup sets: it keeps no text key, so a change of language does not overwrite them.
using kit::Unkeyed;

// ---- the toast

constexpr glm::vec2 ToastSize{880, 150};
constexpr float ToastHeightAboveCentre = -420; // below the middle, clear of the bottom tabs

void BuildPopupMessage(Node& root) {
    auto& popup = HudRoot<PopupMessage>(root);
    Node& panel = kit::Panel(root, {.at = kit::Centre(0, ToastHeightAboveCentre), .size = ToastSize});
    panel.SetName("Toast");
    // A toast takes no taps: what is behind it stays usable.
    if (auto* image = panel.Get<engine::ui::Image>()) image->RaycastTarget = false;
    auto& text = kit::Label(panel, "", {.at = kit::Fill({36, 18, 36, 18}), .size = kit::BodyTextSize});
    text.RaycastTarget = false;
    popup.messageText = engine::Ref<engine::ui::Label>(&text);
}

// ---- the yes/no dialog

constexpr glm::vec2 YesNoSize{900, 640};
constexpr glm::vec2 YesNoButtonSize{340, 128};

void BuildPopupYesNo(Node& root) {
    auto& popup = HudRoot<PopupYesNo>(root);
    // The title key is a placeholder: the dialog shows the title it is given.
    Node& panel = kit::Dialog(root, {.title = "common_confirm", .size = YesNoSize, .closable = false});
    if (Node* dim = root.Find("Dim")) popup.backGlow = engine::Ref<engine::ui::Image>(dim->Get<engine::ui::Image>());
    popup.ContentPanel = engine::Ref<engine::ui::RectTransform>(&engine::ui::RectTransform::Of(panel));
    if (Node* title = panel.Find("Title/Text"))
        popup.textTitle = engine::Ref<engine::ui::Label>(Unkeyed(title->Get<engine::ui::Label>()));
    auto& content = kit::Body(panel, {.at = kit::Top(120), .width = 780, .height = 300});
    popup.textContent = engine::Ref<engine::ui::Label>(&content);
    Node& buttons = kit::Row(panel, {.at = kit::Bottom(64), .gap = 48});
    auto no = kit::Button(buttons, "common_no", kit::Red, {.size = YesNoButtonSize});
    auto yes = kit::Button(buttons, "common_yes", kit::Green, {.size = YesNoButtonSize});
    no.GetNode().SetName("No");
    yes.GetNode().SetName("Yes");
    popup.btnNo = engine::Ref<engine::ui::Button>(&no.Get());
    popup.btnYes = engine::Ref<engine::ui::Button>(&yes.Get());
    popup.textBtnNo = engine::Ref<engine::ui::Label>(Unkeyed(no.Text()));
    popup.textBtnYes = engine::Ref<engine::ui::Label>(Unkeyed(yes.Text()));
}

// ---- the reward overview

constexpr glm::vec2 RewardDialogSize{960, 1040};
constexpr glm::vec2 RewardWellSize{860, 620};
constexpr float RewardCardSize = 184;
constexpr glm::vec2 RewardCardSpacing{26, 30};
constexpr int RewardColumns = 4;
constexpr glm::vec2 RewardButtonSize{360, 136};

void BuildPopupRewardOverView(Node& root) {
    auto& popup = HudRoot<PopupRewardOverView>(root);
    Node& panel = kit::Dialog(root, {.title = "reward_overview_title", .size = RewardDialogSize, .closable = false});
    Node& well = kit::Well(panel, {.at = kit::Top(130), .size = RewardWellSize});
    Node& cards = well.AddChild("Cards");
    engine::ui::RectTransform::Of(cards).Stretch({24, 24, 24, 24});
    auto& grid = cards.Add<engine::ui::GridLayoutGroup>();
    grid.SetCellSize({RewardCardSize, RewardCardSize});
    grid.SetSpacing(RewardCardSpacing);
    grid.SetConstraint(engine::ui::GridLayoutGroup::Constraint::FixedColumnCount, RewardColumns);
    grid.SetChildAlignment(engine::ui::Alignment::MiddleCenter);
    popup.ContainerItemChest = engine::Ref<Node>(&cards);
    popup.CardItemPrefab = [](Node& card) { BuildCardItem(card, RewardCardSize); };

    // Claim keeps its place while it waits for the reveal; without the x2 offer it stands alone in the middle.
    Node& buttons = kit::Row(panel, {.at = kit::Bottom(64), .gap = 48});
    Node& claimSlot = buttons.AddChild("ClaimSlot");
    engine::ui::RectTransform::Of(claimSlot).SetSizeDelta(RewardButtonSize);
    auto claim = kit::Button(claimSlot, "afk_claim_button", kit::Green, {.size = RewardButtonSize});
    claim.GetNode().SetName("Claim");
    auto x2 = kit::Button(buttons, "reward_claim_x2", kit::Yellow, {.size = RewardButtonSize});
    x2.GetNode().SetName("ClaimX2");
    popup.btnClaimChest = engine::Ref<engine::ui::Button>(&claim.Get());
    // The first chest's lesson points at it.
    claim.GetNode().Add<TutorialAnchor>().ArchorID = TutController_OpenChest::AnchorClaim;
    popup.btnClaimX2Ads = engine::Ref<engine::ui::Button>(&x2.Get());
    Unkeyed(claim.Text());
    engine::ui::Button* pressable[] = {&claim.Get(), &x2.Get()};
    UI_ClickScale::EnsureOn(pressable);
}

} // namespace

void RegisterSharedPopups() {
    if (engine::World::HasTemplate("HUD/PopupMessage")) return;
    engine::World::RegisterTemplate("HUD/PopupMessage", BuildPopupMessage);
    engine::World::RegisterTemplate("HUD/PopupYesNo", BuildPopupYesNo);
    engine::World::RegisterTemplate("HUD/PopupRewardOverView", BuildPopupRewardOverView);
    SpriteStoreConfig::InstallInlineSpriteResolver();
}

} // namespace marlow
