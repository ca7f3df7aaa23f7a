/*
 * Plays two kinds of chest visual through the same steps: a looping idle clip, an action clip
 * watched in Update, and a callback once that clip reaches its completion time or ends.
 * VisualOpenChest calls back some frames after the action and uses each callback once, leaving the
 * switch to the opened picture to a separate Opened call. RewardOpenChest calls back at once and
 * keeps its callback for later calls.
 */
#include "offers/chests/view/visual_open_chest.h"

#include "engine/anim/clip.h"
#include "engine/scene/node.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace marlow {

namespace {

void SetActive(const engine::Ref<engine::Node>& node, bool active) {
    if (node) node->SetActive(active);
}

void SetActive(const engine::Ref<engine::ui::Image>& image, bool active) {
    if (image) image->GetNode().SetActive(active);
}

// The clip has run to its completion time, or (a clip shorter than that) to its end.
bool ReachedCompletion(const engine::ClipPlayer& player, const engine::NodeClip* clip, float completion) {
    return player.Clip() == clip && player.Time() >= completion;
}

} // namespace

// ---- VisualOpenChest

void VisualOpenChest::CreateView(const engine::render::Region& closed, const engine::render::Region& opened) {
    if (imageIconChestClosed) imageIconChestClosed->Sprite = closed;
    if (imageIconChestOpened) imageIconChestOpened->Sprite = opened;
    CreateView();
}

// Clearing the waiting flag abandons an action still in progress, so the idle clip started below
// is not taken for its end.
void VisualOpenChest::CreateView() {
    SetActive(imageIconChestClosed, true);
    SetActive(imageIconChestOpened, false);
    SetActive(effectOpenChestObj, false);
    SetActive(effectAroundChestObj, false);
    _waitingAction = false;
    ResetRootScale();
    if (timelinePlayer && AssetsIdle) timelinePlayer->Play(AssetsIdle, true);
}

void VisualOpenChest::OpenChest(std::function<void()> callback) {
    ResetRootScale();
    callBackOpenedFinish = std::move(callback);
    // Set before the branch, because OnFinishActionOpened returns at once when no action is
    // waiting.
    _waitingAction = true;
    if (timelinePlayer && AssetsAction) {
        timelinePlayer->Play(AssetsAction, false);
    } else {
        OnFinishActionOpened(); // nothing to play: open at once
    }
}

void VisualOpenChest::Update() {
    if (!_waitingAction || !timelinePlayer) return;
    const engine::ClipPlayer& player = *timelinePlayer;
    // With a completion time of 1.0 a longer clip is cut at 1.0, while one of 0.8 seconds stops by
    // itself and finishes through the second test.
    if (ReachedCompletion(player, AssetsAction.get(), durationCompleteAction) || !player.Playing()) {
        timelinePlayer->Stop();
        OnFinishActionOpened();
    }
}

void VisualOpenChest::OnFinishActionOpened() {
    if (!_waitingAction) return;
    _waitingAction = false;
    // The clip can be stopped partway, so a root scale it was animating is put back to 1.
    ResetRootScale();
    StartRoutine(WaitOneFrame());
}

engine::Routine VisualOpenChest::WaitOneFrame() {
    for (int i = 0; i < FramesAfterAction; ++i)
        co_await engine::NextFrame{};
    // Moved out and cleared before the call, so a callback that starts another opening can store a
    // new one without losing it here.
    std::function<void()> callback = std::move(callBackOpenedFinish);
    callBackOpenedFinish = nullptr;
    if (callback) callback();
}

void VisualOpenChest::Opened() {
    SetActive(imageIconChestClosed, false);
    SetActive(effectOpenChestObj, false);
    SetActive(imageIconChestOpened, true);
    SetActive(effectAroundChestObj, true);
    ResetRootScale();
}

// Goes straight to the opened look without playing a clip or calling back.
void VisualOpenChest::CreateViewOpened(const engine::render::Region& closed, const engine::render::Region& opened) {
    if (imageIconChestClosed) imageIconChestClosed->Sprite = closed;
    if (imageIconChestOpened) imageIconChestOpened->Sprite = opened;
    Opened();
}

void VisualOpenChest::TapChest() {
    SetActive(imageIconChestClosed, false);
    if (timelinePlayer && AssetsOpened) timelinePlayer->Play(AssetsOpened, false);
}

void VisualOpenChest::ResetRootScale() {
    if (RootRect) RootRect->GetNode().SetLocalScale({1, 1, 1});
}

// ---- RewardOpenChest

void RewardOpenChest::SetIdle() {
    // Undoes what an earlier opening switched on, and clearing the running flag keeps Update from
    // reporting that opening as finished.
    SetActive(rootChestClosed, true);
    SetActive(_fxObj, false);
    SetActive(_fxOpenIdle, false);
    SetActive(rootChestOpen, false);
    _actionRunning = false;
    if (_timelinePlayer && IdleAssets) _timelinePlayer->Play(IdleAssets, true);
}

void RewardOpenChest::OpenChest(std::function<void()> callback) {
    _onOpenedCallback = std::move(callback);
    _actionRunning = true;
    if (_timelinePlayer && ActionAssets) _timelinePlayer->Play(ActionAssets, false);
    SetActive(_fxOpenIdle, true);
}

void RewardOpenChest::Update() {
    if (!_actionRunning || !_timelinePlayer) return;
    // Either test ends the action, so a clip shorter than the completion time still reports.
    if (ReachedCompletion(*_timelinePlayer, ActionAssets.get(), _durationCompleteAction) ||
        !_timelinePlayer->Playing()) {
        _timelinePlayer->Stop();
        OnStopAction();
    }
}

void RewardOpenChest::OnStopAction() {
    // With the flag cleared, Update reports an action once.
    _actionRunning = false;
    // The callback stays stored: an authored binding may call OpenedChest again.
    if (_onOpenedCallback) _onOpenedCallback();
}

void RewardOpenChest::TapOnChest() {
    if (_timelinePlayer && OpenedAssets) _timelinePlayer->Play(OpenedAssets, false);
}

void RewardOpenChest::OpenedChest() {
    if (_onOpenedCallback) _onOpenedCallback();
}

} // namespace marlow
