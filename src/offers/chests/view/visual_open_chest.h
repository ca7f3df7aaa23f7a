// The animated chest of the chest opening popup: it idles closed, plays its opening clip on a tap and, a few frames
// after the clip has reached its completion time, hands back to the popup, which shows it open. RewardOpenChest is
// a second chest visual with the same idle, action and opened clips, driven by bindings only.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/render/batch.h"
#include "engine/scene/component.h"

namespace engine {
class ClipPlayer;
class Node;
struct NodeClip;
namespace ui {
class Image;
class RectTransform;
} // namespace ui
} // namespace engine

namespace marlow {

class VisualOpenChest : public engine::Component {
public:
    static constexpr int FramesAfterAction = 5;

    engine::Ref<engine::ui::Image> imageIconChestClosed;
    engine::Ref<engine::ui::Image> imageIconChestOpened;
    engine::Ref<engine::Node> effectOpenChestObj;
    engine::Ref<engine::Node> effectAroundChestObj;
    // The chest's rectangle: the cards rise from its position.
    engine::Ref<engine::ui::RectTransform> RootRect;
    engine::Ref<engine::ClipPlayer> timelinePlayer;
    std::shared_ptr<const engine::NodeClip> AssetsIdle;
    std::shared_ptr<const engine::NodeClip> AssetsOpened;
    std::shared_ptr<const engine::NodeClip> AssetsAction;
    // Seconds into the action clip at which the chest counts as open.
    float durationCompleteAction = 1.0f;

    engine::ui::RectTransform* Root() const { return RootRect.Get(); }

    void CreateView(const engine::render::Region& closed, const engine::render::Region& opened);
    // The closed look, idling.
    void CreateView();
    // Plays the action clip; `callback` runs once, FramesAfterAction frames after it reached its completion time.
    void OpenChest(std::function<void()> callback);
    // The open look.
    void Opened();
    void CreateViewOpened(const engine::render::Region& closed, const engine::render::Region& opened);
    void TapChest();

protected:
    void Update() override;

private:
    void OnFinishActionOpened();
    engine::Routine WaitOneFrame();
    void ResetRootScale();

    std::function<void()> callBackOpenedFinish;
    bool _waitingAction = false;
};

class RewardOpenChest : public engine::Component {
public:
    engine::Ref<engine::Node> _fxObj;
    engine::Ref<engine::Node> _fxOpenIdle;
    engine::Ref<engine::Node> rootChestClosed;
    engine::Ref<engine::Node> rootChestOpen;
    engine::Ref<engine::ClipPlayer> _timelinePlayer;
    std::shared_ptr<const engine::NodeClip> IdleAssets;
    std::shared_ptr<const engine::NodeClip> OpenedAssets;
    std::shared_ptr<const engine::NodeClip> ActionAssets;
    float _durationCompleteAction = 1.0f;

    void SetIdle();
    void OpenChest(std::function<void()> callback);
    void TapOnChest();
    void OpenedChest();

protected:
    void Update() override;

private:
    void OnStopAction();

    std::function<void()> _onOpenedCallback;
    bool _actionRunning = false;
};

} // namespace marlow
