// The mystery box in the loot pick popup's row of offers: a closed box in a speech bubble that shakes now and then,
// with an ad sign (a regular box) or a pointing hand (the free introduction). A tap asks the popup to open it; the
// opening squeezes the box, throws its lid off and hands the box's centre to the popup for the items' reveal.
// Every animation runs on real time, as the popup freezes the game.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <functional>
#include <optional>
#include <string>

#include "engine/anim/tween.h"
#include "engine/core/object.h"
#include "engine/render/batch.h"
#include "engine/render/spare_region.h"
#include "engine/scene/component.h"
#include "rooms/mysterybox/mystery_box_offer.h"

namespace engine {
class Node;
}
namespace engine::ui {
class Button;
class CanvasGroup;
class Image;
} // namespace engine::ui

namespace marlow {

class UI_MysteryBoxBubble : public engine::Component {
public:
    static constexpr const char* LidObjectName = "MysteryBoxLid";
    static constexpr float AppearDuration = 0.3f;

    // ---- tuning; the template may override
    float idleShakeInterval = 1.6f;
    float idleShakeAngle = 12;
    float idleShakeDuration = 0.5f;
    float handBobDistance = 24;
    float handBobDuration = 0.45f;
    float bubblePopScale = 1.25f;
    float bubblePopDuration = 0.18f;
    float lidFlyHeight = 160;
    float lidFlySide = 50;
    float lidSpinAngle = -40;
    int openSqueezeCount = 0;
    glm::vec2 openSqueezeWide{1.12f, 0.9f};
    glm::vec2 openSqueezeTall{0.92f, 1.08f};
    float openSqueezeStep = 0.08f;
    glm::vec2 openCompressScale{1.22f, 0.62f};
    float openCompressDuration = 0.16f;
    glm::vec2 openPopScale{0.9f, 1.15f};
    float openPopDuration = 0.09f;
    float openSettleDuration = 0.2f;
    float lidFlyDuration = 0.4f;

    // ---- set by the template
    engine::Ref<engine::ui::Button> button;
    engine::Ref<engine::Node> boxVisual;
    engine::Ref<engine::ui::Image> boxImage;
    engine::Ref<engine::Node> bubbleVisual;
    engine::render::SpareRegion closedSprite;
    engine::render::SpareRegion openSprite;
    engine::Ref<engine::Node> adIcon;
    engine::Ref<engine::Node> tutorialHand;
    engine::render::SpareRegion lidSprite;

    void Show(const MysteryBoxOffer& offer, std::function<void()> onClicked);
    void Hide();
    void PlayOpenAndHide(std::function<void()> onOpened);
    void PlayNudge();
    void KeepLastInRow();
    bool IsActive() const;
    bool IsBlockingClose() const;
    // The box is playing its opening: it has been paid for and its items are still to come.
    bool IsOpening() const { return IsActive() && _openSequence.IsPlaying(); }
    // The box picture's centre in world (canvas) space.
    glm::vec3 VisualWorldCenter() const;
    const MysteryBoxOffer* Offer() const { return _offer ? &*_offer : nullptr; }

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;

private:
    void OnButtonClicked();
    void StopTweens();
    void SetBoxSprite(const engine::render::Region& sprite);
    void LaunchLid();
    void StartIdleShake();
    void StartHandBob();
    engine::ui::CanvasGroup* BubbleGroup();

    std::optional<MysteryBoxOffer> _offer;
    std::function<void()> _onClicked;
    engine::tween::SequenceTween _idleSequence;
    engine::tween::Tween _handTween;
    engine::tween::SequenceTween _openSequence;
    glm::vec3 _handBasePosition{0};
    bool _handBaseKnown = false;
    glm::vec2 _closedBoxSize{0};
    engine::Ref<engine::ui::CanvasGroup> _bubbleGroup;
};

// Adds the bubble, hidden, as the last child of the pick list's row and returns it.
UI_MysteryBoxBubble& BuildMysteryBoxBubble(engine::Node& row);

} // namespace marlow
