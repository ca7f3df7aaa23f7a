// Presents one granted chest opening at a time: the closed chest idles, a tap opens it, the reward cards rise out
// of it one after another, Claim fades the body and flies the icons to their bars, and the chest open flow then
// presents its next opening here or hides the popup. The rewards were granted before; the bars wait for the icons.
#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/render/spare_region.h"
#include "engine/scene/scene.h"
#include "ui/hud/base_hud.h"

namespace engine {
class Node;
namespace tween {
class Tween;
}
namespace ui {
class Button;
class CanvasGroup;
class Label;
class RectTransform;
class ScrollView;
} // namespace ui
} // namespace engine

namespace marlow {

class UI_CardItem;
class VisualOpenChest;
struct PendingChestOpenData;

// The pictures of one chest, by id.
// A chest's two pictures, made the first time that chest is presented: making every chest's when the popup is built
// would cost its first opening many times the one picture it shows.
struct ChestSpriteEntry {
    std::string ChestId;
    std::string ClosedPath;
    std::string OpenedPath;
    glm::vec2 ClosedSize{0};
    glm::vec2 OpenedSize{0};
};

class PopupOpenChest : public BaseHUD {
public:
    static constexpr const char* HudName = "PopupOpenChest";

    enum class State : int { None = 0, WaitTapOpen = 1, Opening = 2, RevealItems = 3, WaitClaim = 4, Claiming = 5 };

    engine::Ref<VisualOpenChest> visualChest;
    engine::Ref<engine::ui::Button> tapArea;
    engine::Ref<engine::Node> tapHint;
    engine::Ref<engine::ui::Label> titleText;
    engine::Ref<engine::ui::Button> btnClaim;
    // Optional: the vertical scroll view around the cards.
    engine::Ref<engine::ui::ScrollView> scrollRect;
    engine::Ref<engine::Node> itemContainer;
    engine::TemplateBuilder cardItemPrefab;
    engine::Ref<engine::Node> flyLayer;
    engine::render::SpareRegion defaultChestClosed;
    engine::render::SpareRegion defaultChestOpened;
    std::vector<ChestSpriteEntry> chestSprites;
    // Seconds, on real time.
    float itemRiseDuration = 0.35f;
    float itemRiseInterval = 0.12f;
    float bodyFadeDuration = 0.2f;

    // Starts presenting `open` from the beginning; the popup is already shown.
    void Present(PendingChestOpenData* open);
    bool IsBusy() const { return _state != State::None; }
    State CurrentState() const { return _state; }
    const std::vector<engine::Ref<UI_CardItem>>& Cards() const { return _cards; }
    static std::string ResolveChestName(const std::string& chestId);

    void OnTapArea();
    void OnClickClaim();
    void Hide(bool hideInstantly, HideCompleteCallback hideComplete = {}) override;
    void OnButtonBack() override;

protected:
    void Awake() override;

private:
    void SetState(State state);
    void OnChestOpened();
    engine::Routine CoRevealItems();
    engine::Routine CoFlyRewardsToUi();
    void BuildCards();
    void ClearCards();
    // Moves the list just far enough up for the card's bottom edge to lie inside the viewport.
    void ScrollToCard(UI_CardItem& card);
    void ShowClaim();
    void FinishPresentation();
    void StopRoutine();
    engine::tween::Tween RiseFromChest(UI_CardItem& card);

    State _state = State::None;
    PendingChestOpenData* _open = nullptr;
    engine::RoutineHandle _routine;
    bool _skipReveal = false;
    std::vector<engine::Ref<UI_CardItem>> _cards;
    std::vector<engine::Ref<engine::ui::CanvasGroup>> _bodyGroups;
};

} // namespace marlow
