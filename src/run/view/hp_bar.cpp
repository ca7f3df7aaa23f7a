/*
 * Shows units' health as bars, either as pooled screen widgets that follow a unit or as a sprite
 * in the world. For the widget, stat events reach UI_HPBar, which passes health and shield to the
 * shield bar, reads back the share of the width left for health and sends it through the delayed
 * fill to the slider. The shield bar can also move the slider itself, through a callback, when a
 * shield change rescales health. Setup must bind a unit before events arrive, and Unbind ends the
 * subscriptions. The static follow helpers place and scale the widget every frame.
 */
#include "run/view/hp_bar.h"

#include <algorithm>
#include <cmath>

#include "combat/stats/combat_stats.h"
#include "combat/stats/stat.h"
#include "combat/units/unit_base.h"
#include "engine/render/camera_component.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "foundation/core/spawn.h"
#include "map/battle_camera_config.h"
#include "run/view/hp_bar_delayed_fill_config.h"
#include "run/view/hud_battle.h"

namespace marlow {

namespace tween = engine::tween;
using engine::Node;
using engine::ui::Image;
using engine::ui::RectTransform;

namespace {

bool IsEnemyUnit(const UnitBase& unit) { return unit.UnitType == UnitType::Enemy || unit.UnitType == UnitType::Boss; }

// A copy of a fill's look under the same parent, for a trailing layer.
Image* CopyFillLayer(Node& source, const char* name) {
    Node* parent = source.Parent();
    if (!parent) return nullptr;
    Node& copy = parent->AddChild(name);
    auto& rect = RectTransform::Of(copy);
    const auto& from = RectTransform::Of(source);
    // Takes the source's present extent too, so a new trail starts exactly where the fill stands.
    rect.SetAnchors(from.AnchorMin(), from.AnchorMax());
    rect.SetPivot(from.Pivot());
    rect.SetSizeDelta(from.SizeDelta());
    rect.SetAnchoredPosition(from.AnchoredPosition());
    auto& image = copy.Add<Image>();
    if (const auto* look = source.Get<Image>()) {
        image.Sprite = look->Sprite;
        image.Type = look->Type;
        image.Fill = look->Fill;
        image.Origin = look->Origin;
        image.FillAmount = look->FillAmount;
        image.PixelsPerUnit = look->PixelsPerUnit;
        image.Color = look->Color;
    }
    return &image;
}

} // namespace

// ---- following a world point

bool WorldFollowScreenUI::TrySetLocalPosition(RectTransform* rect, engine::ui::Canvas* canvas,
                                              engine::Camera* worldCamera, glm::vec3 worldPosition,
                                              glm::vec2 screenOffset) {
    // False means only that an argument is missing. A point off screen or behind the camera
    // returns true and leaves the rectangle at its last position.
    if (!rect || !canvas || !worldCamera) return false;
    const glm::vec3 screen = worldCamera->WorldToScreenPoint(worldPosition);
    const glm::ivec2 size = engine::ui::Screen::Size();
    // A point on the camera's own plane projects to no number at all: treated as off screen.
    if (!std::isfinite(screen.x) || !std::isfinite(screen.y) || screen.z <= 0) return true;
    if (screen.x < 0 || screen.x > size.x || screen.y < 0 || screen.y > size.y) return true;
    Node* parent = rect->GetNode().Parent();
    const std::optional<glm::vec2> local =
        engine::ui::ScreenToLocalPoint(parent ? *parent : canvas->GetNode(), glm::vec2(screen));
    if (!local) return true;
    // The rectangle owns its node's position (the canvas writes it back every frame), so the point is given as
    // the anchored position that puts the pivot there.
    glm::vec2 anchorPoint{0};
    // The local point is measured from the parent's origin, the anchored position from the anchor.
    // In a parent with Min (-540, -960) and Size (1080, 1920), an AnchorMin of (0, 0) gives (-540,
    // -960), so the local point (100, 50) becomes (640, 1010) before the screen offset.
    if (parent && parent->Get<RectTransform>()) {
        const auto parentRect = RectTransform::Of(*parent).LocalRect();
        anchorPoint = parentRect.Min + parentRect.Size * rect->AnchorMin();
    }
    rect->SetAnchoredPosition(*local + screenOffset - anchorPoint);
    return true;
}

// Gives the factor that keeps a widget in proportion to the world as window and field of view
// change; 1 without a camera. With a 1080 by 1920 design and equal angles, a 1080 by 2400 screen
// gives 1 * 1.25 = 1.25. A 1920 by 1080 window has its width cut to 607.5, and the two ratios
// cancel out to 1.
float WorldFollowScreenUI::ComputeDeviceCameraScale(const engine::Camera* cam, float referenceVerticalFovAtDesign) {
    if (!cam) return 1;
    const auto settings = BattleCameraConfig::Load();
    const float designWidth = settings ? static_cast<float>(settings->designReferenceWidth) : FallbackDesignWidth;
    const float designHeight = settings ? static_cast<float>(settings->designReferenceHeight) : FallbackDesignHeight;
    float reference = referenceVerticalFovAtDesign;
    // Zero or less asks for the configured battle angle, or for the fallback when no config loads.
    if (reference <= 0) reference = settings ? settings->battleVerticalFieldOfView : FallbackReferenceVerticalFov;
    const glm::ivec2 screen = engine::ui::Screen::Size();
    const float height = std::max(1.0f, static_cast<float>(screen.y));
    // The width of the portrait frame: on a wide window the screens keep the design's shape in the middle, their
    // scale follows the height there as the fighters' does, and a bar keeps its size beside them.
    const float width = std::max(1.0f, std::min(static_cast<float>(screen.x), height * designWidth / designHeight));
    const float halfReference = std::tan(glm::radians(reference) / 2);
    // The floor keeps the division below finite. A camera narrower than the reference enlarges the
    // result: 30 degrees against 60 gives about 2.15.
    const float halfCamera = std::max(0.000001f, std::tan(glm::radians(cam->FieldOfView()) / 2));
    return (designWidth / width) * (height / designHeight) * halfReference / halfCamera;
}

void WorldFollowScreenUI::ApplyUniformScale(Node* target, float scale) {
    if (!target) return;
    // The floor keeps the scale from reaching zero or turning negative, which would flatten or
    // mirror the node.
    target->SetLocalScale(glm::vec3(std::max(scale, 0.0001f)));
}

void WorldFollowScreenUI::ApplyCameraMatchedScale(Node* target, const engine::Camera* cam, float authorScale,
                                                  float referenceVerticalFovAtDesign) {
    ApplyUniformScale(target, ComputeDeviceCameraScale(cam, referenceVerticalFovAtDesign) * authorScale);
}

// ---- the trailing fill

UI_HpBarDelayedFill* UI_HpBarDelayedFill::GetOrAdd(Node* host, engine::ui::Slider* hpSlider) {
    if (!host || !hpSlider) return nullptr;
    auto& fill = host->GetOrAdd<UI_HpBarDelayedFill>();
    // Bound again on every call, so a component that already exists follows the slider passed now.
    fill.Bind(hpSlider);
    return &fill;
}

void UI_HpBarDelayedFill::Bind(engine::ui::Slider* hpSlider) {
    slider = hpSlider ? engine::Ref<engine::ui::Slider>(*hpSlider) : engine::Ref<engine::ui::Slider>();
}

std::shared_ptr<const HpBarDelayedFillConfig> UI_HpBarDelayedFill::Settings() const {
    // A config set on the component goes before the shared one.
    return config ? config : HpBarDelayedFillConfig::Load();
}

void UI_HpBarDelayedFill::EnsureDelayedLayer() {
    if (!delayedFill) {
        engine::ui::Slider* hpSlider = slider.Get();
        RectTransform* fill = hpSlider ? hpSlider->FillRect.Get() : nullptr;
        if (!fill) return;
        Node* parent = fill->GetNode().Parent();
        // Looked up by name before copying, so a layer already under this parent is adopted
        // instead of doubled.
        Node* sibling = parent ? parent->Find(DelayedFillName) : nullptr;
        Image* image = sibling ? sibling->Get<Image>() : nullptr;
        if (!image) {
            image = CopyFillLayer(fill->GetNode(), DelayedFillName);
            if (!image) return;
            // Under the fill: drawn first.
            image->GetNode().SetSiblingIndex(fill->GetNode().SiblingIndex());
        }
        delayedFill = engine::Ref<Image>(*image);
    }
    Image* image = delayedFill.Get();
    image->RaycastTarget = false;
    // Coloured on every call, not just at creation, so the layer takes up the side last stored in
    // _isEnemy.
    if (auto settings = Settings()) image->Color = settings->GetDelayColor(_isEnemy);
}

// The trail's length has no field of its own; it lives in the image, as the fill amount of a
// filled image or else as the right anchor. SetDelayedValue writes the same place, so a new tween
// starts from what is on screen.
float UI_HpBarDelayedFill::DelayedValue() const {
    const Image* image = delayedFill.Get();
    if (!image) return 0;
    if (image->Type == engine::ui::ImageType::Filled) return image->FillAmount;
    return RectTransform::Of(image->GetNode()).AnchorMax().x;
}

void UI_HpBarDelayedFill::SetDelayedValue(float value) {
    Image* image = delayedFill.Get();
    if (!image) return;
    if (image->Type == engine::ui::ImageType::Filled)
        image->FillAmount = value;
    else
        RectTransform::Of(image->GetNode()).SetAnchors({0, 0}, {value, 1});
}

void UI_HpBarDelayedFill::KillTween() {
    _tween.Kill();
    _tween = {};
    // Also ends tweens registered with the image as their target, beyond the one held in the
    // handle.
    if (Image* image = delayedFill.Get()) tween::Kill(image);
}

// Moves the fill at once and lets the trail catch up after a loss. The snap cases bring both to
// the same value immediately.
void UI_HpBarDelayedFill::SetNormalized(float normalized, bool instant) {
    engine::ui::Slider* hpSlider = slider.Get();
    if (!hpSlider) return;
    // Comes before the slider moves, so a layer copied here starts from the old health.
    EnsureDelayedLayer();
    // Read before the slider is overwritten; the test for a resting trail needs the old fill.
    const float prev = hpSlider->NormalizedValue();
    const float n = std::clamp(normalized, 0.0f, 1.0f);
    hpSlider->SetNormalizedValue(n);
    if (!delayedFill) return;
    const float d = DelayedValue();
    const auto settings = Settings();
    // A rise is judged against the trail, not the fill. With the fill at 0.4 and the trail at 0.8,
    // healing to 0.5 is still below the trail, so the trail goes on shrinking, now towards 0.5,
    // even when increases are not animated.
    const bool snap = instant || !settings || settings->Duration() <= 0 ||
                      (n >= d - SyncEpsilon && !settings->TweenOnIncrease()) || std::abs(d - n) < SyncEpsilon;
    if (snap) {
        KillTween();
        SetDelayedValue(n);
        return;
    }
    // The delay belongs to the first hit only. From 0.8 to 0.5 the trail rests on the old fill and
    // waits; a further hit to 0.3 finds it away from 0.5 and restarts it without a delay, even if
    // it has not moved yet.
    const bool trailWasAtRest = std::abs(d - prev) < SyncEpsilon;
    KillTween();
    Image* image = delayedFill.Get();
    // The lambdas hold a bare this, which is why OnDisable ends the tween.
    _tween = tween::To([this] { return DelayedValue(); }, [this](float value) { SetDelayedValue(value); }, n,
                       settings->Duration())
                 .SetEase(settings->Ease())
                 .SetDelay(trailWasAtRest ? settings->Delay() : 0.0f)
                 .SetTarget(image)
                 .SetLink(*image);
}

void UI_HpBarDelayedFill::ResetState(float normalized) {
    // Cleared before EnsureDelayedLayer, which colours the layer by this flag.
    _isEnemy = false;
    // A tween left running would overwrite the value set below.
    KillTween();
    const float n = std::clamp(normalized, 0.0f, 1.0f);
    if (auto* hpSlider = slider.Get()) hpSlider->SetNormalizedValue(n);
    EnsureDelayedLayer();
    SetDelayedValue(n);
}

void UI_HpBarDelayedFill::SetEnemyPalette(bool isEnemy) {
    // Kept even when there is no layer yet; EnsureDelayedLayer reads it once the layer exists.
    _isEnemy = isEnemy;
    if (Image* image = delayedFill.Get())
        if (auto settings = Settings()) image->Color = settings->GetDelayColor(isEnemy);
}

void UI_HpBarDelayedFill::OnDisable() { KillTween(); }

// ---- the shield segment

UI_BattleShieldBar* UI_BattleShieldBar::GetOrAdd(Node* host, RectTransform* shieldFillRect, Image* shieldFillImage,
                                                 RectTransform* hpFill,
                                                 std::function<void(float)> onHpNormalizedRescaled) {
    if (!host || !shieldFillRect) return nullptr;
    auto& bar = host->GetOrAdd<UI_BattleShieldBar>();
    bar.Bind(shieldFillRect, shieldFillImage, hpFill, std::move(onHpNormalizedRescaled));
    return &bar;
}

void UI_BattleShieldBar::Bind(RectTransform* shieldFillRect, Image* shieldFillImage, RectTransform* hpFill,
                              std::function<void(float)> onHpNormalizedRescaled) {
    _onHpNormalizedRescaled = std::move(onHpNormalizedRescaled);
    hpFillRect = hpFill ? engine::Ref<RectTransform>(*hpFill) : engine::Ref<RectTransform>();
    // The left offset is read only when the rectangle changes. Apply shifts that same offset by
    // the overlap, so reading it on every bind would add the shift again: with an overlap of 6,
    // first -6, then -12.
    if (shieldFillRect && fillRect.Get() != shieldFillRect) {
        fillRect = engine::Ref<RectTransform>(*shieldFillRect);
        Image* image = shieldFillImage ? shieldFillImage : shieldFillRect->GetNode().Get<Image>();
        fillImage = image ? engine::Ref<Image>(*image) : engine::Ref<Image>();
        _baseOffsetMinX = shieldFillRect->OffsetMin().x;
        // The old trail was made for the former fill; EnsureLayers finds or makes one for the new
        // one.
        trailRect.Reset();
    }
}

void UI_BattleShieldBar::EnsureLayers() {
    RectTransform* shield = fillRect.Get();
    if (!shield) return;
    const auto settings = HpBarDelayedFillConfig::Load();
    if (Image* image = fillImage.Get()) {
        image->RaycastTarget = false;
        if (settings) image->Color = settings->ShieldFillColor();
    }
    Node* parent = shield->GetNode().Parent();
    if (!trailRect && parent) {
        // An existing layer of that name is reused, so binding again does not pile up copies.
        Node* sibling = parent->Find(TrailName);
        if (!sibling)
            if (Image* copy = CopyFillLayer(shield->GetNode(), TrailName)) sibling = &copy->GetNode();
        if (sibling) trailRect = engine::Ref<RectTransform>(RectTransform::Of(*sibling));
    }
    if (RectTransform* trail = trailRect.Get())
        if (auto* image = trail->GetNode().Get<Image>()) {
            image->RaycastTarget = false;
            if (settings) image->Color = settings->ShieldDelayColor();
        }
    if (!parent) return;
    // Trail, then shield, then the HP fill last: the fill draws over the shield and the shield over its trail.
    std::vector<Node*> order;
    if (RectTransform* trail = trailRect.Get()) order.push_back(&trail->GetNode());
    order.push_back(&shield->GetNode());
    if (RectTransform* hp = hpFillRect.Get())
        if (hp->GetNode().Parent() == parent) order.push_back(&hp->GetNode());
    const size_t count = parent->ChildCount();
    // Compares just the last children with the wanted order: with 5 children and 3 layers, those
    // at 2, 3 and 4. The size test also keeps the unsigned subtraction from wrapping, and siblings
    // are moved only on a mismatch.
    bool inPlace = count >= order.size();
    for (size_t i = 0; inPlace && i < order.size(); ++i)
        inPlace = &parent->Child(count - order.size() + i) == order[i];
    if (!inPlace)
        for (Node* node : order)
            node->SetAsLastSibling();
}

float UI_BattleShieldBar::ParentWidth() const {
    const RectTransform* shield = fillRect.Get();
    Node* parent = shield ? shield->GetNode().Parent() : nullptr;
    if (!parent || !parent->Get<RectTransform>()) return 0;
    return RectTransform::Of(*parent).Size().x;
}

// The smallest share a segment may take, so that a tiny shield can still be seen: with
// minVisibleWidth 4 and a width of 200 it is 0.02. An empty segment or an unknown width gives 0.
float UI_BattleShieldBar::MinFraction(float amount, float width) const {
    if (amount <= Epsilon || minVisibleWidth <= 0 || width <= 0) return 0;
    return std::min(minVisibleWidth / width, 1.0f);
}

// Right edge of a segment that starts at h. With h 0.5, scale 100 and a minimum of 0.02, an amount
// of 10 ends at 0.6 and an amount of 1 at 0.52 instead of 0.51.
float UI_BattleShieldBar::SegmentEnd(float h, float amount, float scale, float width) const {
    if (amount <= Epsilon) return h;
    return std::clamp(h + std::max(MinFraction(amount, width), amount / scale), 0.0f, 1.0f);
}

// Health shares the width with the shield once the two exceed the maximum: 100 of 100 health with
// a shield of 50 gives a scale of 150 and a share of 0.667. The second limit leaves room for the
// smallest shield segment, so 100 health with a shield of 1 yields 0.98, not 0.99, when the
// minimum is 0.02.
float UI_BattleShieldBar::GetHpNormalized() const {
    const float width = ParentWidth();
    const float scale = std::max({_maxHp, _hp + _shield, 1.0f});
    return std::min(std::clamp(_hp / scale, 0.0f, 1.0f), 1 - MinFraction(_shield, width));
}

void UI_BattleShieldBar::Apply(bool notifyHp) {
    const float width = ParentWidth();
    const float scale = std::max({_maxHp, _hp + _shield, 1.0f});
    const float h = GetHpNormalized();
    // Pulls the segments a little to the left beneath the health fill, which is drawn over them.
    // The cap at h * width keeps them from sticking out past the bar's left edge.
    const float overlap = (h <= 0 || leftOverlap <= 0) ? 0 : std::min(leftOverlap, h * width);
    const float shieldEnd = SegmentEnd(h, _shield, scale, width);
    // Never shorter than the shield, so the trail shows only where it reaches past it.
    const float trailEnd = std::max(shieldEnd, SegmentEnd(h, _trail, scale, width));
    auto place = [&](RectTransform* rect, float end) {
        if (!rect) return;
        const bool active = end - h > Epsilon;
        rect->GetNode().SetActive(active);
        if (!active) return;
        rect->SetAnchors({h, rect->AnchorMin().y}, {end, rect->AnchorMax().y});
        rect->SetOffsetMin({_baseOffsetMinX - overlap, rect->OffsetMin().y});
    };
    place(fillRect.Get(), shieldEnd);
    place(trailRect.Get(), trailEnd);
    // The value is remembered even when notifyHp is false. A caller that passes false after
    // changing health must therefore move the slider itself, as a later call with the same h stays
    // silent.
    if (std::abs(h - _lastHpNormalized) >= Epsilon) {
        _lastHpNormalized = h;
        if (notifyHp && _onHpNormalizedRescaled) _onHpNormalizedRescaled(h);
    }
}

void UI_BattleShieldBar::KillTweens() {
    _fillTween.Kill();
    _trailTween.Kill();
    _fillTween = {};
    _trailTween = {};
}

// A rising shield grows by tween and pushes its trail along; a falling one drops at once while the
// trail shrinks after it. A change within Epsilon of the shown amount starts nothing.
void UI_BattleShieldBar::SetShield(float value, bool instant) {
    if (!fillRect) return;
    EnsureLayers();
    value = std::max(value, 0.0f);
    if (instant) {
        KillTweens();
        _shield = _trail = value;
        Apply(true);
        return;
    }
    if (value > _shield + Epsilon) {
        KillTweens();
        _trail = std::max(_shield, _trail);
        _fillTween = tween::To([this] { return _shield; },
                               [this](float step) {
                                   _shield = step;
                                   // Holds the trail at or above the shield on every step of the
                                   // climb.
                                   _trail = std::max(_trail, _shield);
                                   Apply(true);
                               },
                               value, FillUpDuration)
                         .SetEase(tween::Ease::OutQuad)
                         .SetLink(*this);
        return;
    }
    if (value < _shield - Epsilon) {
        // Stopped first, because its setter would write a climbing value back into _shield.
        _fillTween.Kill();
        // Saved before both fields change, as the rest test below compares the old pair. From 30
        // to 10, _shield becomes 10 at once, while _trail stays at 30 and then runs down to 10.
        const float oldShield = _shield, oldTrail = _trail;
        _shield = value;
        _trail = std::max(oldShield, oldTrail);
        Apply(true);
        _trailTween.Kill();
        const auto settings = HpBarDelayedFillConfig::Load();
        if (!settings || settings->Duration() <= 0 || !trailRect) {
            _trail = value;
            // No notification is needed for the trail, as health's share depends on health,
            // maximum and shield alone.
            Apply(false);
            return;
        }
        const bool trailWasAtRest = std::abs(oldTrail - oldShield) < Epsilon;
        _trailTween = tween::To([this] { return _trail; },
                                [this](float step) {
                                    _trail = step;
                                    Apply(false);
                                },
                                value, settings->Duration())
                          .SetEase(settings->Ease())
                          .SetDelay(trailWasAtRest ? settings->Delay() : 0.0f)
                          .SetLink(*this);
    }
}

void UI_BattleShieldBar::SetHealth(float hp, float maxHp) {
    _hp = std::max(0.0f, hp);
    _maxHp = maxHp > 0 ? maxHp : 1;
    EnsureLayers();
    // Silent because the bar's callback sets the slider instantly, which would snap the health
    // trail and lose its delay on a hit. UI_HPBar writes the slider itself right after.
    Apply(false);
}

void UI_BattleShieldBar::ResetState() {
    KillTweens();
    _shield = _trail = 0;
    // With both amounts at zero, Apply hides the shield and its trail.
    Apply(false);
}

void UI_BattleShieldBar::OnDisable() { KillTweens(); }

// ---- the pooled bar

UI_BattleShieldBar* UI_HPBar::ShieldBar() const { return GetNode().Get<UI_BattleShieldBar>(); }

void UI_HPBar::SetSliderThroughDelayedFill(float normalized, bool instant) {
    // Made on first use; without a slider there is nothing to bind and the call does nothing.
    if (!hpBarDelayedFill) {
        auto* fill = UI_HpBarDelayedFill::GetOrAdd(&GetNode(), sliderHP.Get());
        if (!fill) return;
        hpBarDelayedFill = engine::Ref<UI_HpBarDelayedFill>(*fill);
    }
    hpBarDelayedFill->SetNormalized(normalized, instant);
}

void UI_HPBar::ApplyPalette(bool isEnemy) {
    const auto settings = HpBarDelayedFillConfig::Load();
    if (settings)
        if (Image* fill = imageFill.Get()) fill->Color = settings->GetHpColor(isEnemy);
    if (auto* fill = hpBarDelayedFill.Get()) fill->SetEnemyPalette(isEnemy);
}

// Returns the bar to full health, no shield, the friendly colours and hidden. It runs on spawn,
// despawn, disable and before each Setup, so it has to bear being called several times in a row.
void UI_HPBar::ResetVisuals() {
    if (auto* fill = hpBarDelayedFill.Get())
        fill->ResetState(1);
    else if (auto* hpSlider = sliderHP.Get())
        hpSlider->SetNormalizedValue(1);
    if (auto* shield = ShieldBar()) {
        shield->ResetState();
    } else if (auto* rect = shieldFillRect.Get()) {
        rect->GetNode().SetActive(false);
    }
    ApplyPalette(false);
    SetVisible(false);
}

// Mirrors the two subscriptions made in Setup. Emptying unitOwner makes a second call do nothing,
// which RemoveHpBar counts on when despawning runs it again.
void UI_HPBar::Unbind() {
    if (UnitBase* unit = unitOwner.Get()) {
        if (unit->Stats) {
            unit->Stats->Health.OnChangeValue.Remove(*this, &UI_HPBar::OnChangeHP);
            unit->Stats->OnBattleShieldChanged.Remove(*this, &UI_HPBar::OnBattleShieldChanged);
        }
    }
    unitOwner.Reset();
}

void UI_HPBar::Setup(UnitBase* unit, glm::vec3 /*offset*/) {
    // The former unit is let go first, otherwise its events would still move a bar that now shows
    // another unit.
    Unbind();
    ResetVisuals();
    if (!unit || !unit->Stats) return;
    targetTransform = engine::Ref<Node>(unit->GetNode());
    unitOwner = engine::Ref<UnitBase>(*unit);
    unit->Stats->Health.OnChangeValue.Add(*this, &UI_HPBar::OnChangeHP);
    unit->Stats->OnBattleShieldChanged.Add(*this, &UI_HPBar::OnBattleShieldChanged);
    if (auto* main = engine::Camera::Main()) cam = engine::Ref<engine::Camera>(*main);
    if (auto* above = engine::ui::Canvas::Of(GetNode())) canvas = engine::Ref<engine::ui::Canvas>(*above);
    rectTransform = engine::Ref<RectTransform>(RectTransform::Of(GetNode()));
    // The bar follows the unit's own point, its feet: the layout's screen offset places it from there.
    currentOffset = glm::vec3(0);

    const bool enemy = IsEnemyUnit(*unit);
    // Creates the delayed fill and its layer where they do not exist yet, so that ApplyPalette has
    // something to colour.
    SetSliderThroughDelayedFill(sliderHP ? sliderHP->NormalizedValue() : 1, true);
    ApplyPalette(enemy);

    // The callback may hold a bare this because the shield bar sits on the same node. It moves the
    // slider instantly, so the fill's edge stays joined to the start of the shield segment.
    auto* shield = UI_BattleShieldBar::GetOrAdd(&GetNode(), shieldFillRect.Get(), shieldFillImage.Get(),
                                                sliderHP ? sliderHP->FillRect.Get() : nullptr,
                                                [this](float h) { SetSliderThroughDelayedFill(h, true); });
    if (shield) {
        Stat& health = unit->Stats->Health;
        // Health goes in first, since the shield's length is measured against a scale that
        // includes the maximum.
        shield->SetHealth(health.CurrentValue(), health.GetMaxValue());
        shield->SetShield(unit->Stats->RuntimeCombatData.BattleShield, true);
    }
    // Written explicitly, because the callback stays silent when the share has not changed.
    ApplyHpNormalized(true);
    SetVisible(false);
}

void UI_HPBar::ApplyHpNormalized(bool instant) {
    UnitBase* unit = unitOwner.Get();
    if (!unit || !unit->Stats) return;
    // With a shield bar the share is already scaled for the shield; plain health over maximum
    // serves only a bar without one.
    if (auto* shield = ShieldBar()) {
        SetSliderThroughDelayedFill(shield->GetHpNormalized(), instant);
        return;
    }
    Stat& health = unit->Stats->Health;
    const float max = health.GetMaxValue() <= 0 ? 1 : health.GetMaxValue();
    SetSliderThroughDelayedFill(std::max(0.0f, health.CurrentValue()) / max, instant);
}

void UI_HPBar::OnChangeHP() {
    UnitBase* unit = unitOwner.Get();
    if (!unit || !unit->Stats) return;
    if (auto* shield = ShieldBar())
        shield->SetHealth(unit->Stats->Health.CurrentValue(), unit->Stats->Health.GetMaxValue());
    ApplyHpNormalized(false);
}

void UI_HPBar::OnBattleShieldChanged() {
    UnitBase* unit = unitOwner.Get();
    if (!unit || !unit->Stats) return;
    // The slider is not touched here: SetShield reports a changed share through the callback. A
    // shield climbing from 0 to 50 on 100 of 100 health moves the fill from 1 down to 0.667 step
    // by step.
    if (auto* shield = ShieldBar()) shield->SetShield(unit->Stats->RuntimeCombatData.BattleShield, false);
}

void UI_HPBar::SetVisible(bool visible) {
    if (Node* container = VisualContainer.Get()) container->SetActive(visible);
}

bool UI_HPBar::IsVisible() const {
    const Node* container = VisualContainer.Get();
    // Looks at the container's own flag, so a bar under an inactive parent can still count as
    // visible.
    return container && container->ActiveSelf();
}

void UI_HPBar::RemoveHpBar() {
    Unbind();
    ResetVisuals();
    Despawn(GetNode());
}

void UI_HPBar::Awake() { ApplyHpBarPictures(GetNode()); }

void UI_HPBar::OnSpawn() { ResetVisuals(); }

void UI_HPBar::OnDespawn() {
    Unbind();
    ResetVisuals();
    // With these empty, LateUpdate returns before placing the bar, so a pooled one no longer
    // follows its last unit.
    targetTransform.Reset();
    cam.Reset();
    canvas.Reset();
}

void UI_HPBar::OnDisable() {
    // Disabling also drops the unit, so a bar that is enabled again needs a new Setup before it
    // reacts to health.
    Unbind();
    ResetVisuals();
}

void KeepUnderBattleBarLayer(engine::Node& widget) {
    HUDBattle* hud = HUDBattle::Instance();
    engine::Node* layer = hud ? hud->hpBarLayer.Get() : nullptr;
    // Moved only when the parent differs, so the call is cheap enough for every frame; without a
    // HUD or layer the widget stays where it is.
    if (layer && widget.Parent() != layer) widget.SetParent(layer, false);
}

void UI_HPBar::LateUpdate() {
    // The parent is settled first, because the position below is computed in the parent's space.
    KeepUnderBattleBarLayer(GetNode());
    Node* target = targetTransform.Get();
    if (!target || !cam || !canvas || !rectTransform) return;
    WorldFollowScreenUI::TrySetLocalPosition(rectTransform.Get(), canvas.Get(), cam.Get(),
                                             target->WorldPosition() + currentOffset, Offset);
    WorldFollowScreenUI::ApplyUniformScale(&GetNode(), screenScale * WorldFollowScreenUI::ComputeDeviceCameraScale(
                                                                         cam.Get(), referenceVerticalFovAtDesign));
}

// ---- the world sprite bar

void Sprite_HPBar::Awake() {
    // References that are already set are kept; only empty ones are looked up, the unit among the
    // node's parents.
    if (!_renderer)
        if (auto* renderer = GetNode().Get<engine::SpriteRenderer>())
            _renderer = engine::Ref<engine::SpriteRenderer>(*renderer);
    if (!unitBase)
        if (auto* unit = GetNode().GetInParent<UnitBase>(true)) unitBase = engine::Ref<UnitBase>(*unit);
}

// Paired with OnDisable, so a disabled bar gets no health events.
void Sprite_HPBar::OnEnable() {
    if (UnitBase* unit = unitBase.Get(); unit && unit->Stats)
        unit->Stats->Health.OnChangeValue.Add(*this, &Sprite_HPBar::OnHealthChanged);
}

void Sprite_HPBar::OnDisable() {
    if (UnitBase* unit = unitBase.Get(); unit && unit->Stats)
        unit->Stats->Health.OnChangeValue.Remove(*this, &Sprite_HPBar::OnHealthChanged);
}

void Sprite_HPBar::Update() {
    // Health events report changes only, so the starting amount is written once on the first
    // update.
    if (firstFrameDone_) return;
    firstFrameDone_ = true;
    Write();
}

void Sprite_HPBar::OnHealthChanged() { Write(); }

void Sprite_HPBar::Write() {
    UnitBase* unit = unitBase.Get();
    if (!unit || !unit->Stats) return;
    Stat& health = unit->Stats->Health;
    // A maximum of 0 or less counts as 1, as on every health bar.
    const float max = health.GetMaxValue() > 0 ? health.GetMaxValue() : 1.0f;
    // Clamped at both ends: 45 of 60 gives 0.75, health below zero an empty bar and health above
    // the maximum a full one.
    fillAmount_ = std::clamp(health.CurrentValue() / max, 0.0f, 1.0f);
    if (auto* renderer = _renderer.Get())
        renderer->SetPropertyBlockFloat(engine::SpriteRenderer::FillAmountProperty, fillAmount_);
}

void Sprite_HPBar::ShowHPbar(bool isShow) {
    // Switches the renderer rather than the node, so the component stays subscribed and its fill
    // is current when shown again.
    if (auto* renderer = _renderer.Get()) renderer->SetEnabled(isShow);
    if (Node* background = _background.Get()) background->SetActive(isShow);
}

} // namespace marlow
