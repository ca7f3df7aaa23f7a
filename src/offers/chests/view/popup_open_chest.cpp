/*
 * Drives the chest popup as a small state machine. Present resets everything and waits for a tap,
 * the chest visual's callback starts the reveal coroutine, and Claim either finishes at once or
 * runs a second coroutine that flies the rewards away. _state decides which input and which late
 * callback still counts, while _routine holds the coroutine in progress so that Present and Hide
 * can stop it. The opening is only borrowed through _open and goes back to ChestOpenFlow in
 * FinishPresentation.
 */
#include "offers/chests/view/popup_open_chest.h"

#include <utility>

#include "engine/anim/tween.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "foundation/sound/sound_manager.h"
#include "items/view/ui_card_item.h"
#include "offers/chests/chest_open_flow.h"
#include "offers/chests/chest_system.h"
#include "offers/chests/pending_chest_open_data.h"
#include "offers/chests/shop_chest_ui_text.h"
#include "offers/chests/view/visual_open_chest.h"
#include "tutorial/controllers/tut_controller_open_chest.h"
#include "tutorial/tut_manager.h"
#include "ui/effects/collect_fly_fx_system.h"
#include "ui/kit/widgets.h"

namespace marlow {

namespace tween = engine::tween;

namespace {

// Null without a tutorial manager, so callers test the result before reporting to the lesson.
TutController_OpenChest* OpenChestLesson() {
    TutManager* tut = TutManager::Instance();
    return tut ? tut->GetOpenChestTutController() : nullptr;
}

void PlaySound(SoundFXID id) {
    if (auto* sound = SoundManager::Instance()) sound->PlaySoundFX(id);
}

void SwitchOffHits(engine::Node& node) {
    std::vector<engine::ui::Graphic*> graphics;
    node.GetAllInChildren(graphics, true);
    for (auto* graphic : graphics)
        graphic->RaycastTarget = false;
}

} // namespace

void PopupOpenChest::Awake() {
    BaseHUD::Awake();
    if (tapArea) tapArea->OnClick.Bind(*this, &PopupOpenChest::OnTapArea);
    if (btnClaim) {
        btnClaim->OnClick.Bind(*this, &PopupOpenChest::OnClickClaim);
        // The claim chimes in its handler, so the kit's tap stays silent.
        kit::TakesOwnSound(*btnClaim);
    }
    // Taps on the chest reach the tap area.
    if (visualChest) SwitchOffHits(visualChest->GetNode());
    // The fly layer is left out because ghosts and flying icons must stay visible while the claim
    // fades the rest of the popup to alpha 0.
    for (size_t i = 0; i < GetNode().ChildCount(); ++i) {
        engine::Node& child = GetNode().Child(i);
        if (&child == flyLayer.Get()) continue;
        _bodyGroups.emplace_back(&UI_CollectFlyFXSystem::GetOrAddCanvasGroup(child));
    }
}

std::string PopupOpenChest::ResolveChestName(const std::string& chestId) {
    return ShopChestUiText::GetChestName(chestId, chestId.empty() ? nullptr : ChestSystem::GetChestConfig(chestId));
}

void PopupOpenChest::Present(PendingChestOpenData* open) {
    // The old reveal must stop before its cards go: it walks _cards across several frames and
    // would otherwise resume on a cleared list.
    StopRoutine();
    ClearCards();
    _open = open;
    _skipReveal = false;
    for (auto& group : _bodyGroups) {
        if (!group) continue;
        // A fade left over from an earlier claim would go on lowering the alpha after it is set
        // back to 1.
        tween::Kill(group.Get());
        group->SetAlpha(1);
    }
    const std::string chestId = open ? open->ChestId : std::string();
    if (titleText) titleText->SetText(ResolveChestName(chestId));
    // Each picture falls back separately: an entry whose closed picture loads but whose opened one
    // does not shows its own closed chest and the default opened one. Only the first entry with
    // the id is used.
    engine::render::Region closed = defaultChestClosed, opened = defaultChestOpened;
    for (const ChestSpriteEntry& entry : chestSprites) {
        if (entry.ChestId != chestId) continue;
        if (auto picture = kit::Picture(entry.ClosedPath, entry.ClosedSize)) closed = picture;
        if (auto picture = kit::Picture(entry.OpenedPath, entry.OpenedSize)) opened = picture;
        break;
    }
    if (visualChest) visualChest->CreateView(closed, opened);
    if (btnClaim) btnClaim->GetNode().SetActive(false);
    SetState(State::WaitTapOpen);
}

// The tap area stays active during Opening, where OnTapArea ignores the tap, and during
// RevealItems, where a tap asks for the skip. From WaitClaim on it is off.
void PopupOpenChest::SetState(State state) {
    _state = state;
    const bool taps = state == State::WaitTapOpen || state == State::Opening || state == State::RevealItems;
    if (tapArea) tapArea->GetNode().SetActive(taps);
    if (tapHint) tapHint->SetActive(state == State::WaitTapOpen);
}

void PopupOpenChest::OnTapArea() {
    if (_state == State::RevealItems) {
        _skipReveal = true;
    } else if (_state == State::WaitTapOpen) {
        // Opening must be set before the chest is asked to open: without a visual, OnChestOpened
        // runs right here, and it returns in any other state.
        SetState(State::Opening);
        PlaySound(SoundFXID::SOUND_FX_ChestOpen);
        // The callback can arrive frames later, so it checks a Ref in case the popup is gone by
        // then.
        engine::Ref<PopupOpenChest> self(this);
        if (visualChest)
            visualChest->OpenChest([self] {
                if (self) self->OnChestOpened();
            });
        else
            OnChestOpened();
    }
}

void PopupOpenChest::OnChestOpened() {
    // A callback that arrives after the popup was hidden or given another opening does nothing.
    if (_state != State::Opening) return;
    if (visualChest) visualChest->Opened();
    _routine = StartRoutine(CoRevealItems());
}

// With five cards, an interval of 0.12 and a rise of 0.35 seconds, the rises start at about 0,
// 0.12, 0.24, 0.36 and 0.48. The loop ends near 0.60 and the last card lands near 0.83, which is
// when Claim appears.
engine::Routine PopupOpenChest::CoRevealItems() {
    SetState(State::RevealItems);
    BuildCards();
    // The new cards get a frame and a forced layout before their positions are read for scrolling
    // and landing.
    co_await engine::NextFrame{};
    if (itemContainer) engine::ui::LayoutRebuilder::ForceRebuild(*itemContainer);
    if (auto* scroll = scrollRect.Get()) scroll->SetVerticalNormalizedPosition(1);
    tween::Tween lastRise;
    for (const auto& card : _cards) {
        if (!card) continue;
        // A skip takes effect at the next card: it and those after it appear at full size without
        // sound or pause, while rises already under way finish by themselves.
        if (_skipReveal) {
            card->GetNode().SetLocalScale({1, 1, 1});
            continue;
        }
        // Scrolling comes first because RiseFromChest reads the card's world position as its
        // landing point.
        ScrollToCard(*card);
        PlaySound(SoundFXID::SOUND_FX_ChestRewardReveal);
        lastRise = RiseFromChest(*card);
        co_await engine::RealSeconds(itemRiseInterval);
    }
    // All rises take the same time and this one started last, so waiting for it covers the others.
    // After a skip the button does not wait.
    if (lastRise.Valid() && lastRise.IsPlaying() && !_skipReveal) co_await lastRise;
    _routine = {};
    ShowClaim();
}

// A ghost of the card flies from the chest while the card itself keeps its place in the list at
// scale 0. Without a fly layer or a ghost the card appears at once, and the empty tween tells the
// caller that there is nothing to wait for.
tween::Tween PopupOpenChest::RiseFromChest(UI_CardItem& card) {
    engine::Node& cardNode = card.GetNode();
    engine::Node* ghost =
        flyLayer ? UI_CollectFlyFXSystem::CreateGhost(cardNode, engine::ui::RectTransform::Of(*flyLayer)) : nullptr;
    if (!ghost) {
        cardNode.SetLocalScale({1, 1, 1});
        return {};
    }
    // Read before the ghost is shrunk to 0, since its own scale is the goal of the growth.
    const glm::vec3 targetScale = ghost->LocalScale();
    const glm::vec3 landing = cardNode.WorldPosition();
    if (visualChest && visualChest->Root()) ghost->SetWorldPosition(visualChest->Root()->GetNode().WorldPosition());
    ghost->SetLocalScale({0, 0, 0});
    engine::Ref<engine::Node> cardRef(cardNode), ghostRef(*ghost);
    // Runs on completion and on a kill alike, so a rise cut short still shows its card and removes
    // its ghost.
    auto land = [cardRef, ghostRef] {
        if (cardRef) cardRef->SetLocalScale({1, 1, 1});
        if (ghostRef) ghostRef->Destroy();
    };
    tween::Scale(*ghost, targetScale, itemRiseDuration).SetEase(tween::Ease::OutBack).RealTime();
    return tween::Move(*ghost, landing, itemRiseDuration)
        .SetEase(tween::Ease::OutCubic)
        .RealTime()
        .OnComplete(land)
        .OnKill(land);
}

void PopupOpenChest::ScrollToCard(UI_CardItem& card) {
    engine::ui::ScrollView* scroll = scrollRect.Get();
    engine::ui::RectTransform* content = scroll ? scroll->Content.Get() : nullptr;
    if (!content) return;
    engine::ui::RectTransform& viewport = scroll->ViewRect();
    engine::ui::RectTransform& cardRect = engine::ui::RectTransform::Of(card.GetNode());
    engine::Node* list = card.GetNode().Parent();
    if (!list) return;
    // Through the list, not the card: a card waiting for its rise is drawn at scale 0.
    const glm::vec3 bottom = list->TransformPoint({0, cardRect.RectInParent().Min.y, 0});
    // In the viewport's units, positive when the card reaches below the edge. With the viewport's
    // bottom at -300 and the card's at -380 this is 80. A card whose bottom is already inside
    // moves nothing, so the list is not scrolled back.
    const float below = viewport.LocalRect().Min.y - viewport.GetNode().InverseTransformPoint(bottom).y;
    if (below <= 0) return;
    const float contentScale = content->GetNode().LossyScale().y;
    const float viewportScale = viewport.GetNode().LossyScale().y;
    glm::vec2 position = content->AnchoredPosition();
    // Converts viewport units to world units and then to content units: 80 with a viewport scale
    // of 1 and a content scale of 0.5 becomes 160. A content scale of 0 counts as 1 to avoid a
    // division by zero.
    position.y += below / (contentScale != 0 ? contentScale : 1) * viewportScale;
    content->SetAnchoredPosition(position);
}

void PopupOpenChest::ShowClaim() {
    SetState(State::WaitClaim);
    if (btnClaim) btnClaim->GetNode().SetActive(true);
    if (TutController_OpenChest* lesson = OpenChestLesson()) lesson->OpenChest_OnClaimButtonShown();
}

// Both branches below leave WaitClaim, so repeated presses claim a presentation once.
void PopupOpenChest::OnClickClaim() {
    if (_state != State::WaitClaim) return;
    PlaySound(SoundFXID::SOUND_FX_ChapterRewardClaim);
    if (TutController_OpenChest* lesson = OpenChestLesson()) lesson->OpenChest_OnClaimClicked();
    if (TutManager* tutorial = TutManager::Instance(); tutorial && tutorial->IsShowingTut(TutorialId::TUT_OpenChest)) {
        // The lesson goes on at once to the equipment tab: no flight under its next step.
        FinishPresentation();
        return;
    }
    if (btnClaim) btnClaim->GetNode().SetActive(false);
    SetState(State::Claiming);
    _routine = StartRoutine(CoFlyRewardsToUi());
}

engine::Routine PopupOpenChest::CoFlyRewardsToUi() {
    for (auto& group : _bodyGroups)
        if (group) tween::Fade(*group, 0, bodyFadeDuration).RealTime();
    std::vector<FlyCard> cards;
    // A card that is gone still adds an empty entry, which keeps the later cards at their
    // positions in the list.
    for (const auto& card : _cards)
        cards.push_back(card ? FlyCard{&card->GetNode(), card->imageItem.Get()} : FlyCard{});
    tween::Tween flight;
    if (_open && flyLayer)
        flight = UI_CollectFlyFXSystem::FlyRewardCards(cards, _open->Rewards, &engine::ui::RectTransform::Of(*flyLayer),
                                                       _open->Hold);
    if (flight.Valid() && flight.IsPlaying()) co_await flight;
    // The handle is dropped first because finishing can lead straight into Present or Hide, whose
    // StopRoutine would otherwise stop this coroutine from inside its own call.
    _routine = {};
    FinishPresentation();
}

// State and _open are cleared before the flow is called, since it may present the next opening on
// this same popup and clearing afterwards would wipe that one. A Hide from there also finds None
// and releases nothing.
void PopupOpenChest::FinishPresentation() {
    SetState(State::None);
    PendingChestOpenData* open = std::exchange(_open, nullptr);
    ChestOpenFlow::OnPresentationFinished(this, open);
}

// Cards start at scale 0 so that the layout reserves their places before the reveal shows them. If
// the opening, container or template is missing there are no cards, and the reveal goes straight
// to Claim.
void PopupOpenChest::BuildCards() {
    ClearCards();
    if (!_open || !itemContainer || !cardItemPrefab) return;
    for (const RewardData& reward : _open->Rewards) {
        engine::Node& node = GetWorld().Instantiate(cardItemPrefab, itemContainer.Get(), "Card");
        auto* card = node.GetInChildren<UI_CardItem>(true);
        if (!card) continue;
        card->SetData(reward);
        card->SetPointerInteractionEnabled(false);
        card->GetNode().SetLocalScale({0, 0, 0});
        _cards.emplace_back(card);
    }
}

void PopupOpenChest::ClearCards() {
    if (flyLayer)
        for (size_t i = 0; i < flyLayer->ChildCount(); ++i)
            tween::Kill(&flyLayer->Child(i));
    _cards.clear();
    // Counting down keeps the remaining indexes valid even if Destroy takes a child out of its
    // parent at once.
    for (const auto& parent : {itemContainer, flyLayer})
        if (parent)
            for (size_t i = parent->ChildCount(); i-- > 0;)
                parent->Child(i).Destroy();
}

void PopupOpenChest::StopRoutine() {
    _routine.Stop();
    _routine = {};
}

void PopupOpenChest::Hide(bool hideInstantly, HideCompleteCallback hideComplete) {
    StopRoutine();
    // A finished presentation has already set None, so only one that was cut short gets here, with
    // _open still pointing at its opening.
    if (_state != State::None) {
        // Hidden mid-presentation: the bars catch up at once; the opening stays queued and saved.
        ChestOpenFlow::ReleaseHeldResources(_open);
        SetState(State::None);
    }
    _open = nullptr;
    BaseHUD::Hide(hideInstantly, std::move(hideComplete));
}

// Back acts as Claim once the button is up and does nothing in other states, so it cannot close
// the popup halfway through.
void PopupOpenChest::OnButtonBack() {
    if (_state == State::WaitClaim) OnClickClaim();
}

} // namespace marlow
