// The marker that floats over a rival's or the boss's squad leader on the map: the squad's name, coloured by how its
// power compares with the player's (cyan weaker, white even, red stronger).
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/object.h"
#include "engine/scene/component.h"

namespace engine {
class Node;
class TextMesh;
class SpriteRenderer;
} // namespace engine

namespace marlow {

class GroupUnit;

class NotifyAI : public engine::Component {
public:
    static constexpr const char* BossNameKey = "combat_rival_name_boss";
    static constexpr const char* SomeoneNameKey = "combat_rival_name_someone";
    static constexpr glm::vec4 WeakerColor{0, 1, 1, 1};
    static constexpr glm::vec4 EvenColor{1, 1, 1, 1};
    static constexpr glm::vec4 StrongerColor{1, 0, 0, 1};

    engine::Ref<engine::Node> visualNotify;
    engine::Ref<engine::TextMesh> NotyPowerAI;
    engine::Ref<engine::SpriteRenderer> Icon;
    engine::Ref<engine::Node> target;
    bool isShow = false;
    engine::Ref<GroupUnit> playerInstanceOwner;
    // From the followed leader. The marker keeps its own depth: z is its depth when it began to follow plus
    // offset.z, set once rather than added every frame.
    glm::vec3 offset{0, 0.4f, 0};

    // Follows the squad's leader.
    void SetFollowTarget(GroupUnit* owner);
    void ShowNotify(bool show);
    void UpdateNotiPower();
    void UpdatePos();
    // The colour for a comparison of the player's squad with this one: 1 weaker, 0 even, -1 stronger.
    static glm::vec4 ColorForComparison(int comparison);

protected:
    void Awake() override;
    void Update() override { UpdatePos(); }

private:
    float _baseZ = 0;
};

} // namespace marlow
