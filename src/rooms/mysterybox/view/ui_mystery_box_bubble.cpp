/*
 * Shows the mystery box as a tappable bubble in the offer row and animates its arrival, idling and
 * opening. BuildMysteryBoxBubble creates the node tree hidden and wires its parts; Show stores the
 * offer and callback, resets what an earlier opening changed and starts the idle motion.
 * PlayOpenAndHide replaces that motion with one sequence that ends in the caller's callback and
 * Hide. The stored offer together with the node's active flag tells the other methods whether a
 * box is on show, and StopTweens comes before a pose is reset so that no old tween writes over it.
 */
#include "rooms/mysterybox/view/ui_mystery_box_bubble.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ease.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "ui/kit/kit.h"

namespace marlow {

namespace {

using engine::tween::Ease;
using engine::ui::RectTransform;
namespace tween = engine::tween;

// The bubble in the row, as wide as an offer row and as tall as the list lets it be.
constexpr glm::vec2 BubbleSize{220, 260};
constexpr glm::vec2 BoxSize{150, 150};
constexpr glm::vec2 AdIconSize{64, 64};
constexpr glm::vec2 HandSize{96, 96};
// The nudge turns the box 1.8 times as far as the idle shake: an idle angle of 10 gives 18.
constexpr float NudgeAngleFactor = 1.8f;

glm::vec3 Scale2(glm::vec2 s) { return {s.x, s.y, 1}; }

} // namespace

void UI_MysteryBoxBubble::Awake() {
    // Measured before SetBoxSprite changes the box's size, as this is the reference for its scale.
    // With no box node wired by now nothing is measured, so users of the size test its height
    // first.
    if (engine::Node* box = boxVisual.Get()) _closedBoxSize = RectTransform::Of(*box).SizeDelta();
}

void UI_MysteryBoxBubble::Start() {
    if (engine::ui::Button* tap = button.Get()) {
        // Removing the handler first makes Start repeatable. Show calls it directly as well, and
        // without the removal one tap could run the callback twice.
        tap->OnClick.Remove(*this, &UI_MysteryBoxBubble::OnButtonClicked);
        tap->OnClick.Add(*this, &UI_MysteryBoxBubble::OnButtonClicked);
        // The bag's handler clicks.
        kit::TakesOwnSound(*tap);
    }
}

void UI_MysteryBoxBubble::OnButtonClicked() {
    // Hide empties the callback, so a tap that arrives after it does nothing.
    if (_onClicked) _onClicked();
}

engine::ui::CanvasGroup* UI_MysteryBoxBubble::BubbleGroup() {
    // Looked up on first use and created if the bubble node has none; null only while there is no
    // bubble node.
    if (!_bubbleGroup)
        if (engine::Node* bubble = bubbleVisual.Get())
            _bubbleGroup = engine::Ref<engine::ui::CanvasGroup>(bubble->GetOrAdd<engine::ui::CanvasGroup>());
    return _bubbleGroup.Get();
}

void UI_MysteryBoxBubble::Show(const MysteryBoxOffer& offer, std::function<void()> onClicked) {
    _offer = offer;
    _onClicked = std::move(onClicked);
    // Wired here as well: a bubble shown before its first frame has not started yet.
    Start();
    GetNode().SetActive(true);
    GetNode().SetAsLastSibling();
    StopTweens();
    // An earlier opening leaves the open picture on the box, so the closed one is put back.
    SetBoxSprite(closedSprite);
    if (engine::Node* box = boxVisual.Get()) {
        box->SetLocalScale(glm::vec3(1));
        box->SetLocalEuler(glm::vec3(0));
    }
    if (engine::Node* bubble = bubbleVisual.Get()) {
        // The opening sequence leaves this node inactive, scaled and faded out, so all three are
        // restored for a bubble that is shown again.
        tween::Kill(bubble);
        bubble->SetActive(true);
        bubble->SetLocalScale(glm::vec3(1));
        if (engine::ui::CanvasGroup* group = BubbleGroup()) group->SetAlpha(1);
    }
    if (engine::Node* ad = adIcon.Get()) ad->SetActive(!offer.IsIntro);
    if (engine::Node* hand = tutorialHand.Get()) {
        // The resting position is read only once, before the first bob moves the hand. Reading it
        // at a later Show could take a position halfway through a bob as the new base.
        if (!_handBaseKnown) {
            _handBasePosition = hand->LocalPosition();
            _handBaseKnown = true;
        }
        hand->SetActive(offer.IsIntro);
    }
    if (engine::ui::Button* tap = button.Get()) tap->SetInteractable(true);
    for (engine::Node* part : {boxVisual.Get(), bubbleVisual.Get()}) {
        if (!part) continue;
        // Both parts grow from nothing, with z kept at 1. OutBack carries them slightly past full
        // size before they settle at 1.
        part->SetLocalScale(glm::vec3(0.0f, 0.0f, 1.0f));
        tween::Scale(*part, glm::vec3(1), AppearDuration).SetEase(Ease::OutBack).RealTime();
    }
    // The shake turns the box while the arrival scales it, so both can run on the same node at
    // once.
    StartIdleShake();
    if (offer.IsIntro) StartHandBob();
}

void UI_MysteryBoxBubble::StartIdleShake() {
    engine::Node* box = boxVisual.Get();
    if (!box) return;
    _idleSequence = tween::Sequence();
    // One round is a pause followed by a single shake, so the first shake comes only after
    // idleShakeInterval.
    _idleSequence.AppendInterval(idleShakeInterval)
        .Append(tween::PunchRotation(*box, {0, 0, idleShakeAngle}, idleShakeDuration, 10, 1))
        .SetLoops(tween::Infinite)
        .RealTime();
}

void UI_MysteryBoxBubble::StartHandBob() {
    engine::Node* hand = tutorialHand.Get();
    if (!hand) return;
    // Starts from the stored base, so restarting the bob does not let the hand drift. Yoyo then
    // carries it between that base and handBobDistance below it.
    hand->SetLocalPosition(_handBasePosition);
    _handTween = tween::MoveLocal(*hand, _handBasePosition - glm::vec3(0, handBobDistance, 0), handBobDuration)
                     .SetEase(Ease::InOutSine)
                     .SetLoops(tween::Infinite, tween::LoopType::Yoyo)
                     .RealTime();
}

// Needs both the node's own active flag and a stored offer, so a bubble that is built but not yet
// shown is not active.
bool UI_MysteryBoxBubble::IsActive() const { return GetNode().ActiveSelf() && _offer.has_value(); }

bool UI_MysteryBoxBubble::IsBlockingClose() const { return IsActive() && _offer->IsIntro; }

void UI_MysteryBoxBubble::PlayNudge() {
    engine::Node* box = boxVisual.Get();
    if (!box) return;
    // Tweens already running on the box are brought to their end first, so quick repeated nudges
    // do not start from a half-turned box.
    tween::Complete(box);
    tween::PunchRotation(*box, {0, 0, NudgeAngleFactor * idleShakeAngle}, idleShakeDuration, 12, 1).RealTime();
}

void UI_MysteryBoxBubble::KeepLastInRow() {
    // Has to be called again after rows are added, since a new sibling would otherwise end up
    // behind the bubble in the row.
    if (IsActive()) GetNode().SetAsLastSibling();
}

glm::vec3 UI_MysteryBoxBubble::VisualWorldCenter() const {
    const engine::Node* box = boxVisual.Get();
    if (!box) return GetNode().WorldPosition();
    const auto corners = RectTransform::Of(const_cast<engine::Node&>(*box)).WorldCorners();
    // Corners 0 and 2 lie diagonally opposite, so their mean is the centre: (0, 0) and (10, 6)
    // give (5, 3).
    return (corners[0] + corners[2]) * 0.5f;
}

void UI_MysteryBoxBubble::StopTweens() {
    // The sequences are ended through their handles; the loop below catches tweens set directly on
    // the parts, such as the arrival scaling and the nudge.
    _idleSequence.Kill();
    _handTween.Kill();
    _openSequence.Kill();
    for (engine::Node* part : {boxVisual.Get(), bubbleVisual.Get(), tutorialHand.Get()})
        if (part) tween::Kill(part);
}

void UI_MysteryBoxBubble::SetBoxSprite(const engine::render::Region& sprite) {
    engine::ui::Image* image = boxImage.Get();
    if (!image || !sprite) return;
    image->Sprite = sprite;
    if (closedSprite && closedSprite.Get().PixelSize.y >= 1 && _closedBoxSize.y > 0) {
        // Keeps one scale for the box pictures, taken from the closed one. If that is 100 pixels
        // high and shown at 150, k is 1.5, and an open picture of 120 by 140 pixels is sized 180
        // by 210. Without a usable height the node keeps its size and only the picture changes.
        const float k = _closedBoxSize.y / closedSprite.Get().PixelSize.y;
        RectTransform::Of(image->GetNode()).SetSizeDelta(sprite.PixelSize * k);
    }
}

void UI_MysteryBoxBubble::PlayOpenAndHide(std::function<void()> onOpened) {
    StopTweens();
    // Stops a second tap from starting the opening again while it plays; Show makes the button
    // interactable once more.
    if (engine::ui::Button* tap = button.Get()) tap->SetInteractable(false);
    if (engine::Node* ad = adIcon.Get()) ad->SetActive(false);
    if (engine::Node* hand = tutorialHand.Get()) hand->SetActive(false);
    engine::Node* box = boxVisual.Get();
    // With no box to animate, the callback still runs, at once, so the caller gets its opening
    // either way.
    if (!box) {
        if (onOpened) onOpened();
        Hide();
        return;
    }
    // Stopping the tweens can leave the box partly scaled or turned, so the sequence starts from
    // the resting pose.
    box->SetLocalScale(glm::vec3(1));
    box->SetLocalEuler(glm::vec3(0));
    _openSequence = tween::Sequence();
    engine::Node* bubble = bubbleVisual.Get();
    if (bubble && bubble->ActiveSelf()) {
        _openSequence.Append(tween::Scale(*bubble, bubblePopScale, bubblePopDuration).SetEase(Ease::OutQuad));
        if (engine::ui::CanvasGroup* group = BubbleGroup())
            _openSequence.Join(tween::Fade(*group, 0, bubblePopDuration).SetEase(Ease::InQuad));
        // The callback holds a Ref and tests it, because the node may be destroyed before the
        // sequence gets here.
        engine::Ref<engine::Node> bubbleRef(*bubble);
        _openSequence.AppendCallback([bubbleRef] {
            if (bubbleRef) bubbleRef->SetActive(false);
        });
    }
    // Each round is one wide and one tall step: 2 rounds with a step of 0.1 seconds take 2 * 2 *
    // 0.1 = 0.4 seconds.
    for (int i = 0; i < openSqueezeCount; ++i) {
        _openSequence.Append(tween::Scale(*box, Scale2(openSqueezeWide), openSqueezeStep).SetEase(Ease::InOutSine));
        _openSequence.Append(tween::Scale(*box, Scale2(openSqueezeTall), openSqueezeStep).SetEase(Ease::InOutSine));
    }
    _openSequence.Append(tween::Scale(*box, Scale2(openCompressScale), openCompressDuration).SetEase(Ease::OutQuad));
    engine::Ref<UI_MysteryBoxBubble> self(*this);
    // The picture changes while the box is pressed together, just before it springs up, so the
    // swap and the flying lid fall on the same moment.
    _openSequence.AppendCallback([self] {
        if (!self) return;
        self->SetBoxSprite(self->openSprite);
        self->LaunchLid();
    });
    _openSequence.Append(tween::Scale(*box, Scale2(openPopScale), openPopDuration).SetEase(Ease::OutQuad));
    _openSequence.Append(tween::Scale(*box, glm::vec3(1), openSettleDuration).SetEase(Ease::OutBack));
    // The callback runs before Hide and does not depend on the bubble still existing. It may hide
    // or destroy the bubble itself, hence the tests after it. Hiding or disabling the bubble
    // earlier kills the sequence, and then onOpened is not called.
    _openSequence.AppendCallback([self, onOpened = std::move(onOpened)] {
        if (onOpened) onOpened();
        if (self && self->GetNode().ActiveSelf()) self->Hide();
    });
    _openSequence.RealTime();
}

void UI_MysteryBoxBubble::LaunchLid() {
    engine::Node* box = boxVisual.Get();
    // The height test also guards the division that gives k below.
    if (!lidSprite || !box || closedSprite.Get().PixelSize.y < 1) return;
    engine::ui::Canvas* canvas = engine::ui::Canvas::Of(GetNode());
    if (!canvas) return;
    // The lid hangs under the canvas and not under the bubble, so it keeps flying after the bubble
    // is hidden. Its sequence is local for the same reason: StopTweens does not reach it, and the
    // lid is destroyed by its own last step.
    engine::Node& lid = canvas->GetNode().AddChild(LidObjectName);
    auto& rect = RectTransform::Of(lid);
    rect.SetPivot({0.5f, 0});
    // The same pixel scale as the box, so the lid fits it; BoxSize stands in when no closed height
    // was measured.
    const float k = (_closedBoxSize.y > 0 ? _closedBoxSize.y : BoxSize.y) / closedSprite.Get().PixelSize.y;
    rect.SetSizeDelta(lidSprite.Get().PixelSize * k);
    auto& image = lid.Add<engine::ui::Image>();
    image.Sprite = lidSprite;
    image.RaycastTarget = false;
    const auto corners = RectTransform::Of(*box).WorldCorners();
    // Corners 1 and 2 span the box's top edge, and the lid's pivot is its bottom centre, so it
    // starts out resting on the box.
    lid.SetWorldPosition((corners[1] + corners[2]) * 0.5f);
    lid.SetAsLastSibling();
    auto& group = lid.Add<engine::ui::CanvasGroup>();
    group.SetBlocksRaycasts(false);
    // Read only after the world position is set, as the flight is relative to this point.
    const glm::vec3 start = lid.LocalPosition();
    // The fade starts at 40% of the flight and takes the other 60%, so both end together: a flight
    // of 0.5 seconds fades from 0.2 for 0.3 seconds.
    const float fadeStart = lidFlyDuration * 0.4f;
    const float fadeTime = lidFlyDuration * 0.6f;
    auto seq = tween::Sequence();
    seq.Insert(0, tween::MoveLocal(lid, start + glm::vec3(0, lidFlyHeight, 0), lidFlyDuration).SetEase(Ease::OutCubic));
    // The move tween handles the height and aims at the starting x, so this one rereads the
    // position and replaces only x. Linear drift against the eased climb bends the path into an
    // arc. It works through functions and not on a node target, so SetLink ties it to the lid's
    // lifetime.
    seq.Insert(0, tween::To<float>([&lid, start] { return lid.LocalPosition().x - start.x; },
                                   [&lid, start](float dx) {
                                       glm::vec3 p = lid.LocalPosition();
                                       p.x = start.x + dx;
                                       lid.SetLocalPosition(p);
                                   },
                                   lidFlySide, lidFlyDuration)
                      .SetEase(Ease::Linear)
                      .SetLink(lid));
    seq.Insert(0, tween::Rotate(lid, {0, 0, lidSpinAngle}, lidFlyDuration).SetEase(Ease::OutQuad));
    seq.Insert(fadeStart, tween::Fade(group, 0, fadeTime).SetEase(Ease::InQuad));
    seq.Insert(fadeStart, tween::Scale(lid, 0.8f, fadeTime).SetEase(Ease::InQuad));
    engine::Ref<engine::Node> lidRef(lid);
    seq.AppendCallback([lidRef] {
        if (lidRef) lidRef->Destroy();
    });
    seq.RealTime();
}

void UI_MysteryBoxBubble::Hide() {
    StopTweens();
    // Dropping the offer makes IsActive and IsBlockingClose false, so a hidden introduction no
    // longer holds the popup open.
    _offer.reset();
    _onClicked = {};
    GetNode().SetActive(false);
}

void UI_MysteryBoxBubble::OnDisable() {
    StopTweens();
    // The bob may have been stopped halfway, so the hand goes back to its base, but only once that
    // base has been read.
    if (engine::Node* hand = tutorialHand.Get(); hand && _handBaseKnown) hand->SetLocalPosition(_handBasePosition);
}

UI_MysteryBoxBubble& BuildMysteryBoxBubble(engine::Node& row) {
    engine::Node& root = row.AddChild("MysteryBoxBubble");
    RectTransform::Of(root).SetSizeDelta(BubbleSize);
    auto& element = root.Add<engine::ui::LayoutElement>();
    element.PreferredWidth = BubbleSize.x;
    element.PreferredHeight = BubbleSize.y;
    // A fully transparent image gives the button its hit area over the whole bubble. The pictures
    // below turn their own raycasts off, so taps reach this root.
    auto& hit = root.Add<engine::ui::Image>();
    hit.Color = {0, 0, 0, 0};
    auto& tap = root.Add<engine::ui::Button>();
    auto& bubble = root.Add<UI_MysteryBoxBubble>();
    bubble.button = engine::Ref<engine::ui::Button>(tap);

    engine::Node& speech = root.AddChild("BubbleVisual");
    RectTransform::Of(speech).Stretch();
    auto& speechImage = speech.Add<engine::ui::Image>();
    speechImage.Sprite = kit::Picture("ui/mysterybox/bubble.svg", BubbleSize);
    speechImage.PreserveAspect = true;
    speechImage.RaycastTarget = false;
    bubble.bubbleVisual = engine::Ref<engine::Node>(speech);

    engine::Node& box = root.AddChild("BoxVisual");
    RectTransform::Of(box).Place({0.5f, 0.5f}, {0, 14}, BoxSize);
    auto& boxImage = box.Add<engine::ui::Image>();
    boxImage.PreserveAspect = true;
    boxImage.RaycastTarget = false;
    bubble.closedSprite = kit::Picture("ui/mysterybox/box_closed.svg", BoxSize);
    bubble.openSprite = kit::Picture("ui/mysterybox/box_open.svg", BoxSize);
    // The lid picture is as wide as the box and 0.4 of its height: 150 by 60.
    bubble.lidSprite = kit::Picture("ui/mysterybox/box_lid.svg", {BoxSize.x, BoxSize.y * 0.4f});
    boxImage.Sprite = bubble.closedSprite;
    bubble.boxVisual = engine::Ref<engine::Node>(box);
    bubble.boxImage = engine::Ref<engine::ui::Image>(boxImage);

    engine::Node& ad = root.AddChild("AdIcon");
    RectTransform::Of(ad).Place({1, 1}, {-30, -34}, AdIconSize);
    auto& adImage = ad.Add<engine::ui::Image>();
    adImage.Sprite = kit::Picture("icons/ad.svg", AdIconSize);
    adImage.PreserveAspect = true;
    adImage.RaycastTarget = false;
    bubble.adIcon = engine::Ref<engine::Node>(ad);

    engine::Node& hand = root.AddChild("TutorialHand");
    RectTransform::Of(hand).Place({0.5f, 0}, {52, 40}, HandSize);
    auto& handImage = hand.Add<engine::ui::Image>();
    handImage.Sprite = kit::Picture("ui/mysterybox/hand.svg", HandSize);
    handImage.PreserveAspect = true;
    handImage.RaycastTarget = false;
    bubble.tutorialHand = engine::Ref<engine::Node>(hand);

    // Stays hidden until Show activates it, so building the row in advance displays nothing.
    root.SetActive(false);
    return bubble;
}

} // namespace marlow
