/*
 * Runs a shot from SetData to its hit or its expiry. SetData fills bulletData and calls Init,
 * which sets the first aim point; each tick then refreshes PosTarget, runs the base tick and tests
 * the path flown since posOld. The movement parts read PosTarget and the speed through their
 * projectile reference, so bulletData has to be filled before they are initialised.
 */
#include "combat/projectiles/projectile.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "combat/units/unit_base.h"
#include "engine/render/trail_renderer.h"
#include "engine/scene/node.h"

namespace marlow {

namespace {
constexpr float DirectionShotReach = 10;
constexpr float NearZeroLength = 1e-5f;
constexpr float ShortSegmentSquared = 0.001f;

// Gives a zero vector for a tiny length, where dividing would yield NaN or a wild direction.
glm::vec3 SafeNormalize(glm::vec3 v) {
    const float length = glm::length(v);
    return length <= NearZeroLength ? glm::vec3(0) : v / length;
}

StatAttack PlainAttack(float damage) {
    StatAttack attack;
    attack.Damage = damage;
    return attack;
}
} // namespace

// statAttack is not cleared here; each SetData overload assigns it right after the call.
void BulletData::Reset() {
    Target = {};
    Damage = 0;
    Speed = 0;
    Direction = glm::vec3(0);
}

// ---- projectile

void Projectile::Awake() {
    OwnerComponent::Awake();
    if (!trailRenderer)
        if (auto* trail = GetNode().Get<engine::TrailRenderer>())
            trailRenderer = engine::Ref<engine::TrailRenderer>(*trail);
}

void Projectile::SetData(StatAttack statAttack, float Speed, UnitBase* Target) {
    bulletData.Reset();
    bulletData.statAttack = std::move(statAttack);
    bulletData.Speed = Speed;
    bulletData.Target = Target ? engine::Ref<UnitBase>(*Target) : engine::Ref<UnitBase>();
    Init();
}

void Projectile::SetData(float Damage, float Speed, UnitBase* Target) {
    bulletData.Reset();
    bulletData.Damage = Damage;
    bulletData.statAttack = PlainAttack(Damage);
    bulletData.Speed = Speed;
    bulletData.Target = Target ? engine::Ref<UnitBase>(*Target) : engine::Ref<UnitBase>();
    Init();
}

// Target stays empty, so the life countdown runs from the first tick and ApplyDamage finds nobody.
void Projectile::SetData(float Damage, float Speed, glm::vec3 Direction, TeamID /*TeamIDTarget*/) {
    bulletData.Reset();
    bulletData.Damage = Damage;
    bulletData.statAttack = PlainAttack(Damage);
    bulletData.Speed = Speed;
    bulletData.Direction = Direction;
    Init();
}

// A reference that still resolves is not enough: the unit must also not be marked for removal and
// its node must be active.
bool Projectile::ValifyTarget() const {
    const UnitBase* target = bulletData.Target.Get();
    return target && !target->IsRemove() && target->GetNode().ActiveInHierarchy();
}

void Projectile::Init() {
    const glm::vec3 position = GetNode().WorldPosition();
    // A reused shot starts its path here; with the old value, the first hit test would sweep from
    // where its last flight ended.
    posOld = position;
    startTime = 0;
    isStop = false;
    SetIsRemove(false);
    // Direction is used at its given length: a unit vector aims 10 units ahead, one of length 2
    // aims 20.
    PosTarget = bulletData.Target ? bulletData.Target->GetNearPosition(position)
                                  : position + bulletData.Direction * DirectionShotReach;
    OwnerComponent::Init();
}

void Projectile::OnTick(float tickTime) {
    if (life <= 0) return;
    const bool valid = ValifyTarget();
    // PosTarget keeps its last value, so the shot flies on to where the target was last seen.
    // Clearing Target makes the loss final, even if the unit becomes active again. Only time
    // without a target counts against life: at 5 seconds and ticks of 0.5, the eleventh such tick
    // removes the shot.
    if (!valid) {
        startTime += tickTime;
        if (life < startTime) SetIsRemove(true);
        bulletData.Target = {};
    } else {
        PosTarget = bulletData.Target->GetNearPosition(GetNode().WorldPosition());
    }
    // isStop halts the base tick and the hit test, but the countdown above still runs.
    if (isStop || IsRemove()) return;
    OwnerComponent::OnTick(tickTime);
    CheckTriggerDamage();
}

// Projects the point on the segment and clamps it to the ends. From (0,0,0) to (4,0,0) with the
// point (1,3,0), t is 4 / 16 = 0.25 and the result (1,0,0).
glm::vec3 Projectile::GetClosestPointOnSegment(glm::vec3 a, glm::vec3 b, glm::vec3 point) {
    const glm::vec3 ab = b - a;
    const float lengthSquared = glm::dot(ab, ab);
    // A shot that barely moved is treated as standing at a, which also avoids dividing by zero.
    if (lengthSquared < ShortSegmentSquared) return a;
    const float t = std::clamp(glm::dot(point - a, ab) / lengthSquared, 0.0f, 1.0f);
    return a + ab * t;
}

// The whole path of the tick is tested, so a fast shot cannot skip over the hit radius.
void Projectile::CheckTriggerDamage() {
    const glm::vec3 position = GetNode().WorldPosition();
    if (CheckDamageByDistance) {
        const glm::vec3 c = GetClosestPointOnSegment(posOld, position, PosTarget);
        const glm::vec3 gap = c - PosTarget;
        // The distance is taken to the aim point, not to the unit, so a shot that lost its target
        // also ends here, without dealing damage.
        if (glm::dot(gap, gap) <= radTriger * radTriger) {
            ApplyDamage(c);
            SetIsRemove(true);
            return;
        }
    }
    posOld = position;
}

void Projectile::ApplyDamage(glm::vec3 /*posHit*/) {
    UnitBase* target = bulletData.Target.Get();
    if (target && target->Stats) target->Stats->TakeDamage(bulletData.statAttack);
}

void Projectile::OnRemove() {
    // Old trail points would otherwise be drawn on to the shot's next starting place.
    if (trailRenderer) trailRenderer->Clear();
    OwnerComponent::OnRemove();
}

// ---- movement parts

void ProjectileComponent::Awake() {
    ObjectComponent::Awake();
    if (!projectile)
        if (auto* owner = GetNode().Get<Projectile>()) projectile = engine::Ref<Projectile>(*owner);
}

glm::vec3 Projectile_FollowTarget::posTaget() const { return projectile ? projectile->PosTarget : glm::vec3(0); }

void Projectile_FollowTarget::Init() {
    // Speed is copied once, so later changes to bulletData.Speed do not reach this part.
    if (projectile) speed = projectile->bulletData.Speed;
}

void Projectile_FollowTarget::OnTick(float tickTime) {
    ObjectComponent::OnTick(tickTime);
    engine::Node& node = GetNode();
    const glm::vec3 d = SafeNormalize(posTaget() - node.WorldPosition());
    if (glm::dot(d, d) > 1e-4f) {
        const float angle = std::atan2(d.y, d.x);
        node.SetWorldRotation(glm::angleAxis(angle, glm::vec3(0, 0, 1)));
    }
    // The step is not shortened near the aim point, so a fast shot can pass it. At the point
    // itself d is zero, and both place and rotation stay.
    node.SetWorldPosition(node.WorldPosition() + d * speed * tickTime);
}

glm::vec3 Projectile_Curve::PosTarget() const { return projectile ? projectile->PosTarget : glm::vec3(0); }

glm::vec3 Projectile_Curve::GetPoint(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float u = 1 - t;
    return u * u * p0 + 2 * u * t * p1 + t * t * p2;
}

// Adds up straight chords between sampled points, at least two of them, so a higher resolution
// comes closer to the true length.
float Projectile_Curve::GetApproximateLength(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, int resolution) {
    const int n = std::max(2, resolution);
    float length = 0;
    glm::vec3 previous = p0;
    for (int i = 1; i <= n; ++i) {
        const glm::vec3 point = GetPoint(p0, p1, p2, float(i) / float(n));
        length += glm::distance(previous, point);
        previous = point;
    }
    return length;
}

// Serves to time the flight: Init divides this length by the speed, while OnTick shapes the path
// with a sine.
float Projectile_Curve::CalculateArcLength(glm::vec3 startPoint, glm::vec3 endPoint, float height, int resolution) {
    const glm::vec3 control = (startPoint + endPoint) * 0.5f + glm::vec3(0, height, 0);
    return GetApproximateLength(startPoint, control, endPoint, resolution);
}

void Projectile_Curve::Init() {
    StartPos = PosOld = GetNode().WorldPosition();
    elapsedTime = 0;
    const glm::vec3 target = PosTarget();
    // The arc grows with distance within its limits: at a rate of 0.2, 10 units give a height of
    // 2, and 30 units give 6, cut to the default maximum of 3.
    currentHeight = std::clamp(glm::distance(StartPos, target) * rateHeight, minHeight, maxHeight);
    const float speed = projectile ? projectile->bulletData.Speed : 0;
    // A zero speed leaves the shot at its start for good.
    duration = speed > 0 ? CalculateArcLength(StartPos, target, currentHeight, 20) / speed
                         : std::numeric_limits<float>::infinity();
}

void Projectile_Curve::OnTick(float tickTime) {
    ObjectComponent::OnTick(tickTime);
    // elapsedTime grows only at the end of the tick, so the first tick after Init has t at 0. A
    // zero duration goes straight to the end instead of dividing by zero.
    const float t = duration > 0 ? std::clamp(elapsedTime / duration, 0.0f, 1.0f) : 1.0f;
    glm::vec3 end = PosTarget();
    if (isTriggerOnGround) end.y = 0;
    // The end is read anew each tick, so the arc bends after a moving target while start, height
    // and duration stay fixed. The sine is zero at both ends and peaks at currentHeight halfway.
    glm::vec3 p = StartPos + (end - StartPos) * t;
    p.y += std::sin(t * std::numbers::pi_v<float>) * currentHeight;
    // A tick of zero length keeps the previous velocity, and so the previous heading.
    if (tickTime > 0) Velocity = (p - PosOld) / tickTime;
    engine::Node& node = GetNode();
    if (glm::dot(Velocity, Velocity) > 0.001f)
        node.SetWorldRotation(glm::quatLookAtLH(glm::normalize(Velocity), glm::vec3(0, 1, 0)));
    node.SetWorldPosition(p);
    PosOld = p;
    elapsedTime += tickTime;
}

} // namespace marlow
