// The rarity intro effect that plays on a power-up card when it lands: bloom, rays, glow, flash, rim and rings
// behind and above the card, a punch of the card and particles; one template per rarity band, on real time.
#pragma once

#include "engine/anim/tween.h"
#include "engine/core/object.h"
#include "engine/render/batch.h"
#include "engine/scene/component.h"
#include "items/rarity.h"

namespace engine {
class Node;
class ParticleSystem;
} // namespace engine
namespace engine::ui {
class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
} // namespace engine::ui

namespace marlow {

class UI_CardIntroFX : public engine::Component {
public:
    // ---- set by the template
    marlow::Rarity rarity = marlow::Rarity::Common;
    engine::Ref<engine::ui::RectTransform> backRoot;
    engine::Ref<engine::ui::RectTransform> frontRoot;
    engine::Ref<engine::ui::Graphic> bloom;
    engine::Ref<engine::ui::Graphic> raysA;
    engine::Ref<engine::ui::Graphic> raysB;
    engine::Ref<engine::ui::Graphic> cardGlow;
    engine::Ref<engine::ui::Image> flash;
    engine::Ref<engine::ui::Graphic> rim;
    engine::Ref<engine::ui::Graphic> ring;
    engine::Ref<engine::ui::Graphic> ring2;
    engine::Ref<engine::Node> burstParticles;
    engine::Ref<engine::Node> loopParticles;

    // ---- tuning: alphas, seconds, uniform scales
    float glowPeak = 0.6f, glowIn = 0.12f, glowOut = 0.5f, glowRest = 0, glowBreath = 0, glowBreathPeriod = 1.2f;
    float glowScaleFrom = 0.92f;
    float bloomPeak = 0.5f, bloomDuration = 0.6f, bloomScaleFrom = 0.5f;
    float raysPeak = 0.7f, raysIn = 0.15f, raysHold = 0.2f, raysOut = 0.6f, raysRest = 0;
    float raysSpin = 30; // degrees per second
    float raysScaleFrom = 0.4f;
    float flashPeak = 0.7f, flashIn = 0.04f, flashOut = 0.3f;
    float rimPeak = 0.9f, rimDuration = 0.45f, rimScaleTo = 1.06f;
    float ringPeak = 0.8f, ringDuration = 0.45f, ringScaleFrom = 0.3f, ringScaleTo = 1.6f;
    float ring2Delay = 0.1f, ring2ScaleTo = 2.2f;
    float punchScale = 0.05f, punchDuration = 0.3f;
    int punchVibrato = 6;
    float loopDelay = 0.3f;

    marlow::Rarity Rarity() const { return rarity; }
    // Places the effect on a card: the back part behind the cards, the front part above it.
    void AttachToCard(engine::ui::RectTransform* pivol, engine::ui::RectTransform* behindCardsLayer);
    engine::tween::SequenceTween Play(engine::ui::RectTransform* cardPivol, const engine::render::Region& cardShape);
    void Stop();
    void PlayPreview();

protected:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ResetVisuals();
    void FollowCard();

    engine::tween::SequenceTween _main;
    engine::tween::Tween _raysASpin;
    engine::tween::Tween _raysBSpin;
    engine::tween::Tween _glowBreath;
    engine::Ref<engine::ui::RectTransform> _cardPivol;
    engine::Ref<engine::ui::CanvasGroup> _cardCanvasGroup;
    engine::Ref<engine::ui::CanvasGroup> _backCanvasGroup;
};

} // namespace marlow
