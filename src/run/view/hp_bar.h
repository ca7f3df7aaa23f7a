// The HP bars of a battle. A unit that shows one gets a pooled screen bar (UI_HPBar) that follows it on screen: the
// fill jumps at once and a lighter trail behind it catches up after a pause (UI_HpBarDelayedFill), and the unit's
// battle shield shows as a further segment with a trail of its own (UI_BattleShieldBar). Enemies and bosses use the
// enemy palette, every other unit the player's. WorldFollowScreenUI keeps a screen widget over a world point.
#pragma once

#include <glm/glm.hpp>

#include <functional>
#include <memory>

#include "engine/anim/tween.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "foundation/core/pool_object.h"

namespace engine {
class Camera;
class Node;
class SpriteRenderer;
namespace ui {
class Canvas;
class Image;
class RectTransform;
class Slider;
} // namespace ui
} // namespace engine

namespace marlow {

struct HpBarDelayedFillConfig;
class UnitBase;
class CombatStats;

// Placing a screen widget over a world point and scaling it with the camera.
struct WorldFollowScreenUI {
    static constexpr float FallbackDesignWidth = 1080;
    static constexpr float FallbackDesignHeight = 1920;
    static constexpr float FallbackReferenceVerticalFov = 58.7f; // degrees

    // False when an argument is missing; a point behind the camera or off screen leaves the widget where it was.
    static bool TrySetLocalPosition(engine::ui::RectTransform* rect, engine::ui::Canvas* canvas,
                                    engine::Camera* worldCamera, glm::vec3 worldPosition, glm::vec2 screenOffset);
    // How much larger a widget must be drawn so that it keeps its size beside the world on this screen and camera.
    static float ComputeDeviceCameraScale(const engine::Camera* cam, float referenceVerticalFovAtDesign);
    static void ApplyUniformScale(engine::Node* target, float scale);
    static void ApplyCameraMatchedScale(engine::Node* target, const engine::Camera* cam, float authorScale,
                                        float referenceVerticalFovAtDesign);
};

// The trailing layer behind an HP slider's fill.
class UI_HpBarDelayedFill : public engine::Component {
public:
    static constexpr const char* DelayedFillName = "Fill_Delayed";
    static constexpr float SyncEpsilon = 0.0001f;

    engine::Ref<engine::ui::Slider> slider;
    engine::Ref<engine::ui::Image> delayedFill;
    // Own settings; the shared document when unset.
    std::shared_ptr<const HpBarDelayedFillConfig> config;

    // The host's component (added when missing) bound to the slider; null without host or slider.
    static UI_HpBarDelayedFill* GetOrAdd(engine::Node* host, engine::ui::Slider* hpSlider);
    void Bind(engine::ui::Slider* hpSlider);
    // The fill shows the value at once; the trail follows (see the settings).
    void SetNormalized(float normalized, bool instant);
    // Player palette, both layers at the value, no tween.
    void ResetState(float normalized);
    void SetEnemyPalette(bool isEnemy);
    float DelayedValue() const;
    bool IsTrailMoving() const { return _tween.Valid(); }

protected:
    void OnDisable() override;

private:
    std::shared_ptr<const HpBarDelayedFillConfig> Settings() const;
    void EnsureDelayedLayer();
    void SetDelayedValue(float value);
    void KillTween();

    engine::tween::Tween _tween;
    bool _isEnemy = false;
};

// The battle shield as a segment after the HP fill, with its trail; health and shield are rescaled to fit the bar.
class UI_BattleShieldBar : public engine::Component {
public:
    static constexpr const char* TrailName = "Fill_Shield_Delayed";
    static constexpr float Epsilon = 0.0001f;
    static constexpr float FillUpDuration = 0.2f; // seconds

    engine::Ref<engine::ui::RectTransform> fillRect;
    engine::Ref<engine::ui::Image> fillImage;
    engine::Ref<engine::ui::RectTransform> trailRect;
    engine::Ref<engine::ui::RectTransform> hpFillRect;
    float leftOverlap = 10;     // pixels the shield reaches back under the end of the HP fill
    float minVisibleWidth = 12; // pixels of the smallest shield that shows

    static UI_BattleShieldBar* GetOrAdd(engine::Node* host, engine::ui::RectTransform* shieldFillRect,
                                        engine::ui::Image* shieldFillImage, engine::ui::RectTransform* hpFill,
                                        std::function<void(float)> onHpNormalizedRescaled);
    void Bind(engine::ui::RectTransform* shieldFillRect, engine::ui::Image* shieldFillImage,
              engine::ui::RectTransform* hpFill, std::function<void(float)> onHpNormalizedRescaled);
    void SetHealth(float hp, float maxHp);
    void SetShield(float shield, bool instant);
    void ResetState();
    // The HP fill's share of the bar once the shield is fitted in.
    float GetHpNormalized() const;
    float Shield() const { return _shield; }
    float Trail() const { return _trail; }

protected:
    void OnDisable() override;

private:
    void EnsureLayers();
    void Apply(bool notifyHp);
    void KillTweens();
    float ParentWidth() const;
    float MinFraction(float amount, float width) const;
    float SegmentEnd(float h, float amount, float scale, float width) const;

    float _baseOffsetMinX = 0;
    std::function<void(float)> _onHpNormalizedRescaled;
    float _hp = 0, _maxHp = 1;
    float _shield = 0, _trail = 0;
    float _lastHpNormalized = -1;
    engine::tween::Tween _fillTween, _trailTween;
};

// A pooled screen bar over a unit.
// Gives a bar built by the template its pictures (once; a copy keeps them).
void ApplyHpBarPictures(engine::Node& root);
// Moves a widget that follows a unit (its HP bar, its status icons) under the battle screen's bar layer when it was
// made before that screen existed, so that it draws under the screen's panels like the others.
void KeepUnderBattleBarLayer(engine::Node& widget);

class UI_HPBar : public engine::Component, public IPoolObject, public IPrefab {
public:
    engine::Ref<engine::Node> targetTransform;
    engine::Ref<engine::Node> VisualContainer;
    engine::Ref<UnitBase> unitOwner;
    engine::Ref<engine::ui::Slider> sliderHP;
    engine::Ref<engine::ui::Image> imageFill;
    engine::Ref<engine::ui::RectTransform> shieldFillRect;
    engine::Ref<engine::ui::Image> shieldFillImage;
    engine::Ref<UI_HpBarDelayedFill> hpBarDelayedFill;
    glm::vec2 Offset{0, 0};
    float screenScale = 1;
    // 0 or less: the battle camera settings' field of view.
    float referenceVerticalFovAtDesign = -1;
    glm::vec3 currentOffset{0};

    // The offset is not used: the bar follows the unit's own point, and the template's screen offset sets it
    // under the feet.
    void Setup(UnitBase* unit, glm::vec3 offset);
    void SetVisible(bool visible);
    void RemoveHpBar();
    // Nothing to do: the bar draws no gauge.
    void RefreshGaugeVisual() {}
    bool IsVisible() const;

    void OnSpawn() override;
    void OnDespawn() override;
    void OnCreated() override {}

protected:
    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void Unbind();
    void ResetVisuals();
    void OnChangeHP();
    void OnBattleShieldChanged();
    void ApplyHpNormalized(bool instant);
    void SetSliderThroughDelayedFill(float normalized, bool instant);
    UI_BattleShieldBar* ShieldBar() const;
    void ApplyPalette(bool isEnemy);

    engine::Ref<engine::ui::RectTransform> rectTransform;
    engine::Ref<engine::ui::Canvas> canvas;
    engine::Ref<engine::Camera> cam;
};

// A bar drawn in the world by a sprite: the sprite's width follows the unit's health, from its left edge.
class Sprite_HPBar : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> _renderer;
    engine::Ref<engine::Node> _background;
    engine::Ref<UnitBase> unitBase;

    void ShowHPbar(bool isShow);
    float FillAmount() const { return fillAmount_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnHealthChanged();
    void Write();
    bool firstFrameDone_ = false;
    float fillAmount_ = 1;
};

// Registers the pooled bar "Prefab/Pool/UI_HPBar".
void RegisterHpBarTemplate();

} // namespace marlow
