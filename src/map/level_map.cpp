/*
 * Blends the sky between day and night, keeps the moon in view, and makes and removes extra pieces
 * of earth. Awake records the sky's starting colour, from which each later blend is mixed. Update
 * then moves the blend and passes it to the sky sprite and to a shader global, while LateUpdate
 * places the moon. The methods that make pieces put each new node under this component's own node
 * and keep a reference in one of three lists, which the clearing methods empty through DestroyAll.
 */
#include "map/level_map.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/render/box_renderer.h"
#include "engine/render/camera_component.h"
#include "engine/render/shader_globals.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "run/building_clock.h"

namespace marlow {

bool HasMesh(const engine::Node& node) {
    return node.Get<engine::BoxRenderer>() != nullptr || node.Get<engine::QuadRenderer>() != nullptr;
}

void LevelMap::Awake() {
    if (engine::SpriteRenderer* sprite = spriteRenderer.Get()) _dayColor = sprite->Color();
    engine::render::ShaderGlobals::SetFloat(UndergroundNightId, 0);
}

// The shader value is global and not held by this node, so it goes back to day here instead of
// staying dark after the backdrop is gone.
void LevelMap::OnDestroy() { engine::render::ShaderGlobals::SetFloat(UndergroundNightId, 0); }

void LevelMap::Update() {
    // Night falls over the underground once the building clock is past midnight.
    const float target = BuildingTimeRunState::IsPastMidnight() ? 1.0f : 0.0f;
    StepNightBlend(target, engine::Clock::Main().DeltaTime());
}

// The camera moves in its own late update and its tweens, both before this one: the moon follows the frame drawn.
void LevelMap::LateUpdate() { HangMoonInView(); }

void LevelMap::HangMoonInView() {
    engine::Node* node = moon.Get();
    engine::Camera* camera = engine::Camera::Main();
    auto* picture = node ? node->Get<engine::SpriteRenderer>() : nullptr;
    if (!picture || !camera) return;
    const glm::ivec2 window = camera->View().Viewport;
    if (window.x <= 0 || window.y <= 0) return;
    // The portrait frame: as wide as the window up to 9:16 of its height, in its middle, its top at the window's.
    const float scale = std::min(window.x / 1080.0f, window.y / 1920.0f);
    // In a 1920x1080 window the scale is 0.5625, so the frame is 607.5 wide and starts at 656.25;
    // the moon's spot is then (1128.75, 911.25).
    const float left = (window.x - 1080 * scale) / 2;
    // Screen points count from the bottom-left.
    const glm::vec2 spot{left + MoonInFrame.x * scale, window.y - MoonInFrame.y * scale};
    const float depth = node->WorldPosition().z;
    // Finds where the ray through a screen point crosses the plane z = depth. A ray nearly
    // parallel to that plane, or a plane behind the ray's origin, gives no point.
    auto onDepth = [&](glm::vec2 screen) -> std::optional<glm::vec3> {
        const engine::render::Ray ray = camera->ScreenPointToRay(screen);
        if (std::abs(ray.Direction.z) < 1e-5f) return std::nullopt;
        const float distance = (depth - ray.Origin.z) / ray.Direction.z;
        if (distance <= 0) return std::nullopt;
        return ray.At(distance);
    };
    const std::optional<glm::vec3> centre = onDepth(spot);
    // A second point, one moon's width to the right, turns a width in pixels into a world size at
    // this depth. Both points are found before anything changes, so a failure leaves the moon's
    // place and size as they were.
    const std::optional<glm::vec3> side = onDepth(spot + glm::vec2(MoonSizeInFrame * scale, 0));
    if (!centre || !side) return;
    node->SetWorldPosition(*centre);
    const float size = glm::length(*side - *centre);
    picture->SetSize({size, size});
}

void LevelMap::StepNightBlend(float target, float deltaSeconds) {
    float magnitude = std::max(std::abs(_nightBlend), std::abs(target));
    // The tolerance scales with the values, and its tiny floor keeps it above zero when both are
    // 0. Without the floor the early return would fail by day, and colour and shader would be
    // written every frame.
    float tolerance = std::max(1e-6f * magnitude, 8 * std::numeric_limits<float>::denorm_min());
    if (std::abs(_nightBlend - target) < tolerance) return;
    if (nightColorDuration > 0) {
        float step = deltaSeconds / nightColorDuration;
        // The last step lands exactly on the target instead of overshooting. With a duration of
        // 1.5 and a delta of 0.3 the step is 0.2, so a blend of 0.9 goes straight to 1.
        if (std::abs(target - _nightBlend) <= step)
            _nightBlend = target;
        else
            _nightBlend += target > _nightBlend ? step : -step;
    } else {
        _nightBlend = target;
    }
    if (engine::SpriteRenderer* sprite = spriteRenderer.Get()) {
        // Mixing from the stored day colour, not the sprite's current one, keeps steps from
        // compounding: white with a night value of 0.2 gives 0.6 at half blend.
        float t = std::clamp(_nightBlend, 0.0f, 1.0f);
        sprite->SetColor(_dayColor + (nightColor - _dayColor) * t);
    }
    engine::render::ShaderGlobals::SetFloat(UndergroundNightId, _nightBlend);
}

// Builds a fresh instance from the node's template path, then carries over its local pose and
// active flag; other changes made to the live node are not copied. A null node, or one without a
// template path, gives null.
engine::Node* LevelMap::CopyUnderRoot(engine::Node* templateNode) {
    if (!templateNode || templateNode->TemplatePath().empty()) return nullptr;
    engine::Node* copy = GetWorld().Instantiate(templateNode->TemplatePath(), &GetNode());
    if (!copy) return nullptr;
    copy->SetLocalPose(templateNode->LocalPosition(), templateNode->LocalRotation(), templateNode->LocalScale());
    copy->SetActive(templateNode->ActiveSelf());
    return copy;
}

engine::Node* LevelMap::GetOrCreateSideStrip(engine::Node* templateStrip) {
    engine::Node* strip = nullptr;
    // A named prefab that fails to instantiate gives null, with no fallback to copying the strip.
    // This branch also takes only the pose from the template strip, not its active flag.
    if (!groundSideStripPrefab.empty()) {
        strip = GetWorld().Instantiate(groundSideStripPrefab, &GetNode());
        if (strip && templateStrip)
            strip->SetLocalPose(templateStrip->LocalPosition(), templateStrip->LocalRotation(),
                                templateStrip->LocalScale());
    } else {
        strip = CopyUnderRoot(templateStrip);
    }
    if (strip) _spawnedSideStrips.emplace_back(strip);
    return strip;
}

engine::Node* LevelMap::GetOrCreateCavityFill(engine::Node* templateNode) {
    engine::Node* fill = CopyUnderRoot(templateNode);
    if (fill) _spawnedCavityFills.emplace_back(fill);
    return fill;
}

engine::Node* LevelMap::CreateGroundVoidFill(engine::Node* templateNode) {
    engine::Node* fill = CopyUnderRoot(templateNode);
    if (fill) _spawnedGroundVoidFills.emplace_back(fill);
    return fill;
}

glm::vec3 LevelMap::GetCavityFillVisualPivotOffsetWorld(const engine::Node* root) {
    if (!root) return {0, 0, 0};
    for (size_t i = 0; i < root->ChildCount(); ++i) {
        const engine::Node& child = root->Child(i);
        // The w of 0 drops the root's translation and keeps its rotation and scale. Under an
        // unrotated root with world scale (90, 30, 1), a child at (0, -0.5, 0) gives (0, -15, 0).
        if (HasMesh(child)) return glm::vec3(root->LocalToWorld() * glm::vec4(child.LocalPosition(), 0));
    }
    return {0, 0, 0};
}

void LevelMap::SetSideGroundMeshChildrenActive(engine::Node* root, bool active) {
    if (!root) return;
    for (size_t i = 0; i < root->ChildCount(); ++i)
        if (HasMesh(root->Child(i))) root->Child(i).SetActive(active);
}

void LevelMap::DestroyAll(std::vector<engine::Ref<engine::Node>>& nodes) {
    // Goes from newest to oldest and skips references whose node no longer exists.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        if (engine::Node* node = it->Get()) node->Destroy();
    nodes.clear();
}

void LevelMap::ClearSpawnedSideStrips() {
    DestroyAll(_spawnedSideStrips);
    DestroyAll(_spawnedCavityFills);
    ClearSpawnedGroundVoidFills();
}

void LevelMap::ClearSpawnedGroundVoidFills() { DestroyAll(_spawnedGroundVoidFills); }

} // namespace marlow
