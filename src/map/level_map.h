// The level backdrop behind the building: the dusk sky picture (which follows the ground line), the underground side
// strips and the ground under the building. The map fits these to the building's silhouette and asks for extra
// strips and fills; the backdrop keeps what it made and clears it again. Past midnight on the building clock the
// sky darkens toward its night tint.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/component.h"

namespace engine {
class Node;
class SpriteRenderer;
} // namespace engine

namespace marlow {

class LevelMap : public engine::Component {
public:
    static constexpr std::string_view UndergroundNightId = "_UndergroundNight";

    // ---- set in the backdrop template
    // The sky picture; its y follows the ground line.
    engine::Ref<engine::Node> background;
    // West and east underground side strips; also the templates of extra strips and of ground void fills.
    engine::Ref<engine::Node> groundLeft, groundRight;
    // The ground under the building; also the cavity-fill template.
    engine::Ref<engine::Node> groundBottom;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    // The moon, when the sky has one. It is as far as a moon: every frame it hangs at the same spot of the view and
    // at the same size there, in front of the sky and behind the building, whatever the camera does (see
    // HangMoonInView).
    engine::Ref<engine::Node> moon;
    glm::vec4 nightColor{0.2f, 0.2f, 0.2f, 1};
    // Seconds for a full day-to-night blend.
    float nightColorDuration = 1.5f;
    // Template of extra side strips; empty: a copy of the strip given.
    std::string groundSideStripPrefab;

    // A new strip under the backdrop root, made from groundSideStripPrefab or else from the template strip.
    engine::Node* GetOrCreateSideStrip(engine::Node* templateStrip);
    engine::Node* GetOrCreateCavityFill(engine::Node* templateNode);
    engine::Node* CreateGroundVoidFill(engine::Node* templateNode);
    // Where the root's first mesh child sits relative to the root, in world directions and scale.
    static glm::vec3 GetCavityFillVisualPivotOffsetWorld(const engine::Node* root);
    static void SetSideGroundMeshChildrenActive(engine::Node* root, bool active);
    // Destroys the extra strips and cavity fills, then the ground void fills.
    void ClearSpawnedSideStrips();
    void ClearSpawnedGroundVoidFills();

    float NightBlend() const { return _nightBlend; }
    // 0 day to 1 night; moves the blend toward it at once when the duration is 0 or less.
    void StepNightBlend(float target, float deltaSeconds);
    // Where the moon shows, in the units of the portrait frame (1080 wide, its top at the window's top), and how
    // large: under the run's top bar, right of its clock and left of its sound button, over the roof as a run opens.
    static constexpr glm::vec2 MoonInFrame{840, 300};
    static constexpr float MoonSizeInFrame = 260;
    // Puts the moon on the camera's view of that spot, at the moon's own depth.
    void HangMoonInView();
    size_t SpawnedSideStripCount() const { return _spawnedSideStrips.size(); }
    size_t SpawnedCavityFillCount() const { return _spawnedCavityFills.size(); }
    size_t SpawnedGroundVoidFillCount() const { return _spawnedGroundVoidFills.size(); }

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    engine::Node* CopyUnderRoot(engine::Node* templateNode);
    static void DestroyAll(std::vector<engine::Ref<engine::Node>>& nodes);

    glm::vec4 _dayColor{1, 1, 1, 1};
    float _nightBlend = 0;
    std::vector<engine::Ref<engine::Node>> _spawnedSideStrips;
    std::vector<engine::Ref<engine::Node>> _spawnedCavityFills;
    std::vector<engine::Ref<engine::Node>> _spawnedGroundVoidFills;
};

// A lit box or quad: what the backdrop counts as a mesh child.
bool HasMesh(const engine::Node& node);

} // namespace marlow
