/*
 * Shows the active rank missions as a column of cards and registers the templates that the popup
 * and its cards are made from. Open asks the HUD manager for the popup, Show subscribes it to the
 * mission manager, and every manager update rebuilds the whole list. A claim on one card therefore
 * replaces all the cards, including the one that was pressed. Hide and OnDestroy both end the
 * subscription.
 */
#include "progression/missions/view/popup_mission.h"

#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "progression/missions/mission_manager.h"
#include "progression/missions/mission_rank_config.h"
#include "progression/missions/view/ui_mission_card.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/kit/kit.h"

namespace marlow {

namespace {

constexpr const char* CardTemplate = "HUD/Missions/UI_MissionCard";
constexpr glm::vec2 DialogSize{1020, 1120};

} // namespace

// Walks from the last child down, so the remaining indexes stay right whether or not a destroyed
// child leaves the list at once.
void FillMissionCards(engine::Node& container) {
    for (size_t i = container.ChildCount(); i-- > 0;)
        container.Child(i).Destroy();
    MissionManager& missions = MissionManager::Instance();
    // Empty slots are filled before the codes are read, so a newly drawn mission gets its card in
    // this same pass.
    missions.EnsureActiveMissionsFromRankPool();
    for (const std::string& code : missions.GetAllMissionActive()) {
        engine::Node* card = container.GetWorld().Instantiate(CardTemplate, &container);
        if (auto* view = card ? card->Get<UI_MissionCard>() : nullptr) view->SetData(code);
    }
}

PopupMission* PopupMission::Open(std::function<void()> onDone) {
    PopupManagerHUD* popups = PopupManagerHUD::Instance();
    // The callback must run on this path too, or a caller that waits for it before going on would
    // be stuck.
    if (!MissionRankFeatureConfig::IsEnabled() || !popups) {
        if (onDone) onDone();
        return nullptr;
    }
    BaseHUD::ShowCompleteCallback shown;
    if (onDone) shown = [onDone](BaseHUD&) { onDone(); };
    return dynamic_cast<PopupMission*>(popups->ShowHUD(HudName, false, false, std::move(shown), {}));
}

void PopupMission::Show(bool showInstantly, ShowCompleteCallback showComplete) {
    BaseHUD::Show(showInstantly, std::move(showComplete));
    // Removing first keeps a single subscription when Show runs again without a Hide between;
    // otherwise each update would rebuild the list twice.
    MissionManager::Instance().OnUpdate.Remove(*this, &PopupMission::UpdateUI);
    MissionManager::Instance().OnUpdate.Add(*this, &PopupMission::UpdateUI);
    UpdateUI();
}

void PopupMission::Hide(bool hideInstantly, HideCompleteCallback hideComplete) {
    MissionManager::Instance().OnUpdate.Remove(*this, &PopupMission::UpdateUI);
    BaseHUD::Hide(hideInstantly, std::move(hideComplete));
}

// A popup can be destroyed without being hidden, and the manager outlives it, so the subscription
// has to end here as well.
void PopupMission::OnDestroy() {
    MissionManager::Instance().OnUpdate.Remove(*this, &PopupMission::UpdateUI);
    BaseHUD::OnDestroy();
}

void PopupMission::UpdateUI() {
    if (MissionCardLayout) FillMissionCards(*MissionCardLayout);
}

int PopupMission::CardCount() const {
    if (!MissionCardLayout) return 0;
    int count = 0;
    // Cards on their way out can still be children right after a rebuild; counting them would give
    // up to six for three missions.
    for (size_t i = 0; i < MissionCardLayout->ChildCount(); ++i)
        if (!MissionCardLayout->Child(i).IsDestroying()) ++count;
    return count;
}

namespace {

void BuildPopupMission(engine::Node& root) {
    engine::ui::RectTransform::Of(root).Stretch();
    root.Add<engine::ui::CanvasGroup>();
    auto& popup = root.Add<PopupMission>();
    engine::Node& frame = kit::Dialog(root, {.title = "mission_title", .size = DialogSize});
    if (engine::ui::Button* close = kit::CloseButtonOf(frame))
        close->OnClick.Bind(static_cast<BaseHUD&>(popup), &BaseHUD::OnButtonBack);
    kit::Body(
        frame,
        {.at = kit::Top(120), .width = 900, .height = 90, .key = "mission_hint", .size = 34, .color = kit::Muted});
    // The column starts with height 0, and the pivot at its top edge keeps that edge in place as
    // cards are added, so the list grows downwards.
    engine::Node& list = kit::Column(frame, {.at = kit::Top(230), .gap = 28, .size = {960, 0}});
    list.SetName("MissionCardLayout");
    engine::ui::RectTransform::Of(list).SetPivot({0.5f, 1});
    popup.MissionCardLayout = engine::Ref<engine::Node>(list);
}

void BuildMissionCard(engine::Node& root) {
    UI_MissionCard::Build(root);
    // The preferred size tells the column how much room to give each card; it must stay equal to
    // the size the card's content is laid out for.
    auto& element = root.Add<engine::ui::LayoutElement>();
    element.PreferredWidth = mission_card_views::CardSize.x;
    element.PreferredHeight = mission_card_views::CardSize.y;
}

} // namespace

void RegisterMissionViews() {
    const std::string popup = std::string(BaseManagerHUD::TemplateFolder) + PopupMission::HudName;
    // The checks make repeated registration harmless and let a template registered earlier under
    // the same name stand.
    if (!engine::World::HasTemplate(popup)) engine::World::RegisterTemplate(popup, BuildPopupMission);
    if (!engine::World::HasTemplate(CardTemplate)) engine::World::RegisterTemplate(CardTemplate, BuildMissionCard);
}

} // namespace marlow
