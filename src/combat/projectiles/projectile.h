// A pooled shot that flies on the fixed tick towards a unit (or along a direction) and, with its own hit test on,
// damages the unit once it passes within its hit radius; a movement part beside it (a straight chase or an arc)
// moves and turns it.
#pragma once

#include <glm/glm.hpp>

#include "combat/stats/combat_stats.h"
#include "combat/units/unit_types.h"
#include "foundation/core/object_on_tick.h"

namespace engine {
class TrailRenderer;
}

namespace marlow {

class UnitBase;

struct BulletData {
    StatAttack statAttack;
    float Damage = 0;
    float Speed = 0; // world units a second
    engine::Ref<UnitBase> Owner;
    engine::Ref<UnitBase> Target;
    glm::vec3 Direction{0};

    BulletData() = default;
    BulletData(StatAttack attack, float speed) : statAttack(std::move(attack)), Speed(speed) {}
    void Reset();
};

class Projectile : public OwnerComponent {
public:
    // Seconds it survives without a valid target; 0 or less makes it inert.
    float life = 5;
    float startTime = 0;
    float radTriger = 0.15f;
    // Without it the projectile never deals damage.
    bool CheckDamageByDistance = false;
    BulletData bulletData;
    bool isStop = false;
    engine::Ref<engine::TrailRenderer> trailRenderer;
    glm::vec3 PosTarget{0};
    glm::vec3 posOld{0};

    void SetData(StatAttack statAttack, float Speed, UnitBase* Target);
    void SetData(float Damage, float Speed, UnitBase* Target);
    // A shot along a direction, at the point 10 units ahead; it damages nobody.
    void SetData(float Damage, float Speed, glm::vec3 Direction, TeamID TeamIDTarget);
    bool ValifyTarget() const;
    void SetDead() { SetIsRemove(true); }

    void Init() override;
    void OnTick(float tickTime) override;
    void OnRemove() override;

    static glm::vec3 GetClosestPointOnSegment(glm::vec3 a, glm::vec3 b, glm::vec3 point);

protected:
    void Awake() override;

private:
    void CheckTriggerDamage();
    void ApplyDamage(glm::vec3 posHit);
};

class ProjectileComponent : public ObjectComponent {
public:
    engine::Ref<Projectile> projectile;

protected:
    void Awake() override;
};

class Projectile_FollowTarget : public ProjectileComponent {
public:
    float speed = 0;
    glm::vec3 posTaget() const;
    void Init() override;
    void OnTick(float tickTime) override;
};

class Projectile_Curve : public ProjectileComponent {
public:
    bool isTriggerOnGround = false;
    float minHeight = 0;
    float maxHeight = 3;
    float rateHeight = 0.2f;
    glm::vec3 StartPos{0};
    float elapsedTime = 0;
    glm::vec3 PosOld{0};
    float duration = 0;
    glm::vec3 Velocity{0};
    float currentHeight = 0;

    glm::vec3 PosTarget() const;
    void Init() override;
    void OnTick(float tickTime) override;

    static glm::vec3 GetPoint(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, float t);
    static float GetApproximateLength(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, int resolution);
    static float CalculateArcLength(glm::vec3 startPoint, glm::vec3 endPoint, float height, int resolution);
};

} // namespace marlow
