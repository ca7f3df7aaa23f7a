/*
 * Plays a card's intro as one real-time tween sequence, with the ray spins and the resting glow as
 * separate tweens because they can outlast it. AttachToCard moves the effect under the card and
 * the back part into a layer of its own when one is given; from then on LateUpdate copies the
 * card's placement and alpha to it. Play begins with Stop, which kills the four tweens and returns
 * the graphics to alpha 0, the state the fades start from. Disabling or destroying the component
 * also goes through Stop.
 */
#include "rooms/cards/view/ui_card_intro_fx.h"

#include <cmath>

#include "engine/core/random.h"
#include "engine/render/particle_system.h"
#include "engine/scene/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "foundation/sound/sound_manager.h"

namespace marlow {

namespace tween = engine::tween;
using tween::Ease;

namespace {

constexpr float RimFadeIn = 0.05f;
constexpr float RingFadeIn = 0.04f;
constexpr float PunchElasticity = 0.6f;
// A host scale smaller than this counts as zero in FollowCard, which then avoids the division.
constexpr float TinyScale = 1e-6f;

void SetAlpha(engine::ui::Graphic* graphic, float alpha) {
    if (graphic) graphic->Color.a = alpha;
}

void SetScale(engine::ui::Graphic* graphic, float scale) {
    if (graphic) graphic->GetNode().SetLocalScale(glm::vec3(scale));
}

// Anchors on the parent's corners with zero offsets make the rect cover the parent and follow its
// size. The local scale is set back to 1 so that a scale left from the former parent doesn't stay.
void StretchInto(engine::Node& node, engine::ui::RectTransform& parent) {
    node.SetParent(&parent.GetNode(), false);
    auto& rect = engine::ui::RectTransform::Of(node);
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetOffsetMin({0, 0});
    rect.SetOffsetMax({0, 0});
    node.SetLocalScale(glm::vec3(1));
}

// Clear drops particles still alive from an earlier play, so the burst starts empty. An absent
// node or one with no particle system is ignored.
void Restart(engine::Node* emitter) {
    auto* particles = emitter ? emitter->Get<engine::ParticleSystem>() : nullptr;
    if (!particles) return;
    particles->Stop();
    particles->Clear();
    particles->Play();
}

void StopAndClear(engine::Node* emitter) {
    auto* particles = emitter ? emitter->Get<engine::ParticleSystem>() : nullptr;
    if (!particles) return;
    particles->Stop();
    particles->Clear();
}

} // namespace

void UI_CardIntroFX::Awake() { ResetVisuals(); }

void UI_CardIntroFX::OnEnable() {
    if (backRoot) backRoot->GetNode().SetActive(true);
}

// A back part in another layer isn't reached by this node's active state, so it is switched off
// here and on again in OnEnable.
void UI_CardIntroFX::OnDisable() {
    Stop();
    if (backRoot && !backRoot->GetNode().IsChildOf(GetNode())) backRoot->GetNode().SetActive(false);
}

// AttachToCard may have moved both roots out of this node; those would outlive it unless destroyed
// here. Roots still below it are left alone.
void UI_CardIntroFX::OnDestroy() {
    Stop();
    if (backRoot && !backRoot->GetNode().IsChildOf(GetNode())) backRoot->GetNode().Destroy();
    if (frontRoot && !frontRoot->GetNode().IsChildOf(GetNode())) frontRoot->GetNode().Destroy();
}

void UI_CardIntroFX::LateUpdate() { FollowCard(); }

void UI_CardIntroFX::ResetVisuals() {
    for (engine::ui::Graphic* graphic :
         {bloom.Get(), raysA.Get(), raysB.Get(), cardGlow.Get(), static_cast<engine::ui::Graphic*>(flash.Get()),
          rim.Get(), ring.Get(), ring2.Get()})
        SetAlpha(graphic, 0);
    // Play gives the glow, bloom, rays and rings a start scale but not the rim, whose growth to
    // rimScaleTo relies on this 1.
    SetScale(rim.Get(), 1);
    StopAndClear(burstParticles.Get());
    StopAndClear(loopParticles.Get());
}

// The tweens die before the reset, or a live one could write its alpha again afterwards. The spins
// and the breathing aren't part of _main, so killing that alone would leave them running.
void UI_CardIntroFX::Stop() {
    _main.Kill();
    _raysASpin.Kill();
    _raysBSpin.Kill();
    _glowBreath.Kill();
    ResetVisuals();
}

void UI_CardIntroFX::AttachToCard(engine::ui::RectTransform* pivol, engine::ui::RectTransform* behindCardsLayer) {
    if (!pivol) return;
    _cardPivol = engine::Ref<engine::ui::RectTransform>(pivol);
    auto* cardGroup = pivol->GetNode().Get<engine::ui::CanvasGroup>();
    _cardCanvasGroup = engine::Ref<engine::ui::CanvasGroup>(cardGroup);
    StretchInto(GetNode(), *pivol);
    if (frontRoot) {
        StretchInto(frontRoot->GetNode(), *pivol);
        frontRoot->GetNode().SetAsLastSibling();
    }
    if (!backRoot) return;
    // The group keeps the back part from taking taps, and gives FollowCard one alpha with which to
    // fade the whole of it along with the card.
    auto& backGroup = backRoot->GetNode().GetOrAdd<engine::ui::CanvasGroup>();
    backGroup.SetBlocksRaycasts(false);
    backGroup.SetInteractable(false);
    _backCanvasGroup = engine::Ref<engine::ui::CanvasGroup>(&backGroup);
    if (behindCardsLayer) {
        backRoot->GetNode().SetParent(&behindCardsLayer->GetNode(), false);
        // With both anchors on one point the size delta is the full size, which FollowCard counts
        // on when it copies the card's size.
        backRoot->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        FollowCard();
    } else {
        StretchInto(backRoot->GetNode(), *pivol);
        backRoot->GetNode().SetAsFirstSibling();
    }
}

void UI_CardIntroFX::FollowCard() {
    if (!_cardPivol || !backRoot) return;
    if (_backCanvasGroup) _backCanvasGroup->SetAlpha(_cardCanvasGroup ? _cardCanvasGroup->Alpha() : 1.0f);
    engine::Node* parent = backRoot->GetNode().Parent();
    // Directly under the card the back part inherits its transform, so copying it as well would be
    // wrong.
    if (!parent || parent == &_cardPivol->GetNode()) return;
    // The pivot must match too: the world position is that of the pivot point, so with another
    // pivot the same position would put the rect beside the card.
    backRoot->SetPivot(_cardPivol->Pivot());
    backRoot->SetSizeDelta(_cardPivol->Size());
    engine::Node& back = backRoot->GetNode();
    back.SetWorldPosition(_cardPivol->GetNode().WorldPosition());
    back.SetWorldRotation(_cardPivol->GetNode().WorldRotation());
    const glm::vec3 card = _cardPivol->GetNode().LossyScale();
    const glm::vec3 host = parent->LossyScale();
    // The local scale is the card's world scale divided by the host's: a card at 1.2 in a host at
    // 0.5 needs 2.4.
    auto ratio = [](float a, float b) { return std::fabs(b) < TinyScale ? 0.0f : a / b; };
    back.SetLocalScale({ratio(card.x, host.x), ratio(card.y, host.y), 1});
}

// A null card keeps the one attached before, and an empty shape keeps the flash's own sprite. The
// returned sequence is the one held in _main, so a later Stop or Play kills it for the caller as
// well.
engine::tween::SequenceTween UI_CardIntroFX::Play(engine::ui::RectTransform* cardPivol,
                                                  const engine::render::Region& cardShape) {
    Stop();
    if (cardPivol) _cardPivol = engine::Ref<engine::ui::RectTransform>(cardPivol);
    if (flash && cardShape) flash->Sprite = cardShape;
    if (auto* sound = SoundManager::Instance()) sound->PlaySoundFX(SoundFXID::SOUND_FX_Roguelike_CardShine);

    auto seq = tween::Sequence();
    if (auto* glow = cardGlow.Get()) {
        SetScale(glow, glowScaleFrom);
        seq.Insert(0, tween::Fade(*glow, glowPeak, glowIn).SetEase(Ease::OutQuad));
        // By default the glow peaks at 0.12 s, reaches full size at 0.37 s and settles on glowRest
        // at 0.62 s.
        seq.Insert(0, tween::Scale(glow->GetNode(), 1.0f, glowIn + glowOut * 0.5f).SetEase(Ease::OutBack));
        seq.Insert(glowIn, tween::Fade(*glow, glowRest, glowOut).SetEase(Ease::InOutSine));
    }
    if (auto* b = bloom.Get()) {
        SetScale(b, bloomScaleFrom);
        seq.Insert(0, tween::Scale(b->GetNode(), 1.0f, bloomDuration).SetEase(Ease::OutCubic));
        seq.Insert(0, tween::Fade(*b, bloomPeak, bloomDuration * 0.2f).SetEase(Ease::OutQuad));
        seq.Insert(bloomDuration * 0.2f, tween::Fade(*b, 0, bloomDuration * 0.8f).SetEase(Ease::InQuad));
    }
    auto rays = [&](engine::ui::Graphic* graphic, float direction, tween::Tween& spin) {
        if (!graphic) return;
        engine::Node& node = graphic->GetNode();
        SetScale(graphic, raysScaleFrom);
        node.SetLocalEuler({0, 0, engine::Random::Range(0.0f, 360.0f)});
        seq.Insert(0, tween::Scale(node, 1.0f, raysIn + raysHold).SetEase(Ease::OutBack));
        seq.Insert(0, tween::Fade(*graphic, raysPeak, raysIn).SetEase(Ease::OutQuad));
        // By default the rays hold their peak from 0.15 s to 0.35 s, when their growth ends too,
        // and reach raysRest at 0.95 s.
        seq.Insert(raysIn + raysHold, tween::Fade(*graphic, raysRest, raysOut).SetEase(Ease::InOutSine));
        // No spin speed means no spin, and keeps the division below from dividing by zero.
        if (std::fabs(raysSpin) < 1e-5f) return;
        // A whole turn: each repeat ends where the next begins.
        const float turn = direction * 360;
        // Only the size of raysSpin counts, the direction comes from the caller: 30 degrees per
        // second gives a turn of 12 s.
        spin = tween::Rotate(node, node.LocalEuler() + glm::vec3(0, 0, turn), 360 / std::fabs(raysSpin))
                   .SetEase(Ease::Linear)
                   .RealTime();
        // Rays that fade to nothing need no endless spin; one turn does.
        if (raysRest > 0) spin.SetLoops(tween::Infinite, tween::LoopType::Restart);
    };
    rays(raysA.Get(), 1, _raysASpin);
    rays(raysB.Get(), -1, _raysBSpin);
    if (auto* f = flash.Get()) {
        seq.Insert(0, tween::Fade(*f, flashPeak, flashIn));
        seq.Insert(flashIn, tween::Fade(*f, 0, flashOut).SetEase(Ease::OutQuad));
    }
    if (auto* r = rim.Get()) {
        seq.Insert(0, tween::Fade(*r, rimPeak, RimFadeIn));
        seq.Insert(0, tween::Scale(r->GetNode(), rimScaleTo, rimDuration).SetEase(Ease::OutCubic));
        seq.Insert(RimFadeIn, tween::Fade(*r, 0, rimDuration - RimFadeIn).SetEase(Ease::InQuad));
    }
    auto ringAt = [&](engine::ui::Graphic* graphic, float delay, float scaleTo) {
        if (!graphic) return;
        SetScale(graphic, ringScaleFrom);
        seq.Insert(delay, tween::Scale(graphic->GetNode(), scaleTo, ringDuration).SetEase(Ease::OutCubic));
        seq.Insert(delay, tween::Fade(*graphic, ringPeak, RingFadeIn));
        // Fade-in and fade-out together last ringDuration, so a ring vanishes as its growth ends:
        // by default at 0.45 s, and at 0.55 s for the delayed one.
        seq.Insert(delay + RingFadeIn, tween::Fade(*graphic, 0, ringDuration - RingFadeIn).SetEase(Ease::InQuad));
    };
    ringAt(ring.Get(), 0, ringScaleTo);
    ringAt(ring2.Get(), ring2Delay, ring2ScaleTo);
    if (_cardPivol && punchScale > 0) {
        engine::Node& pivot = _cardPivol->GetNode();
        // Stop may have cut an earlier punch short; starting from 1 keeps that leftover scale from
        // becoming the new base.
        pivot.SetLocalScale(glm::vec3(1));
        seq.Insert(0, tween::PunchScale(pivot, glm::vec3(punchScale), punchDuration, punchVibrato, PunchElasticity));
    }
    seq.InsertCallback(0, [this] { Restart(burstParticles.Get()); });
    seq.InsertCallback(loopDelay, [this] { Restart(loopParticles.Get()); });
    // The callbacks use this component, so the sequence is linked to it. The breathing waits for
    // completion because it starts from glowRest, where the glow's fade has ended; it swings up to
    // glowRest + glowBreath and back, half a period each way. With glowRest at 0 there is none.
    seq.SetLink(*this).RealTime().OnComplete([this] {
        _main = {};
        auto* glow = cardGlow.Get();
        if (!glow || glowRest <= 0 || glowBreath <= 0) return;
        _glowBreath = tween::Fade(*glow, glowRest + glowBreath, glowBreathPeriod * 0.5f)
                          .SetEase(Ease::InOutSine)
                          .SetLoops(tween::Infinite, tween::LoopType::Yoyo)
                          .RealTime();
    });
    _main = seq;
    return seq;
}

void UI_CardIntroFX::PlayPreview() { Play(_cardPivol.Get(), flash ? flash->Sprite : engine::render::Region{}); }

} // namespace marlow
