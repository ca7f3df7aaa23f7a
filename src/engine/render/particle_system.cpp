/*
 * Runs a particle emitter on the CPU and draws each living particle as a quad turned towards the
 * camera. Update passes the clock's step to Simulate, which ages and moves the living first and
 * then emits through Spawn, so newborns start at age zero, unmoved. Draw derives size and colour
 * from age over life, so nothing drawn is stored per frame. Positions are in world space or the
 * node's own space, as settings_.WorldSpace says; Spawn, Simulate and Draw must agree on which.
 */
#include "engine/render/particle_system.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/clock.h"
#include "engine/render/atlas.h"
#include "engine/scene/node.h"

namespace engine {

// The top 24 bits of the product fit a float exactly, so the result lies in [0, 1) and never
// rounds up to 1. A state of zero would stay zero.
float ParticleSystem::NextUnit() {
    // xorshift64*: cheap, and the same sequence for the same seed.
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return float((state_ * 0x2545f4914f6cdd1dull) >> 40) / float(1 << 24);
}

void ParticleSystem::OnEnable() {
    Show();
    if (settings_.PlayOnEnable) Play();
}

// Restarts the cycle, but particles already alive stay.
void ParticleSystem::Play() {
    playing_ = true;
    cycleTime_ = 0;
    emitDebt_ = 0;
    nextBurst_ = 0;
}

// Ends emission only; Simulate still moves and ages the living until they die.
void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i)
        Spawn();
}

void ParticleSystem::Spawn() {
    // At the cap the particle is dropped, not owed for later.
    if (int(particles_.size()) >= settings_.MaxParticles) return;
    const glm::mat4& toWorld = GetNode().LocalToWorld();
    // A direction within the cone around local up, then an offset within the emit radius.
    const float cone = glm::radians(settings_.ConeAngle) * NextUnit();
    const float turn = glm::two_pi<float>() * NextUnit();
    const glm::vec3 local(std::sin(cone) * std::cos(turn), std::cos(cone), std::sin(cone) * std::sin(turn));
    // The square root spreads particles evenly over the disc: a draw of 0.25 gives half the
    // radius, which encloses a quarter of the area.
    const float radius = settings_.EmitRadius * std::sqrt(NextUnit());
    const float around = glm::two_pi<float>() * NextUnit();
    const glm::vec3 offset(radius * std::cos(around), radius * std::sin(around), 0);
    Particle p;
    p.Position = settings_.WorldSpace ? glm::vec3(toWorld * glm::vec4(offset, 1)) : offset;
    // With w = 0 the node's translation is left out; dividing by the length below keeps its scale
    // out of the speed.
    const glm::vec3 direction = settings_.WorldSpace ? glm::vec3(toWorld * glm::vec4(local, 0)) : local;
    const float length = glm::length(direction);
    p.Velocity = (length > 0 ? direction / length : glm::vec3(0, 1, 0)) * Between(settings_.Speed);
    p.Age = 0;
    // The floor keeps Draw's division by Life finite.
    p.Life = std::max(Between(settings_.Lifetime), 1e-3f);
    p.Size = Between(settings_.StartSize);
    p.Rotation = 0;
    p.Spin = glm::radians(Between(settings_.AngularSpeed));
    particles_.push_back(p);
}

void ParticleSystem::Update() {
    const Clock& clock = Clock::Main();
    Simulate(settings_.UnscaledTime ? clock.UnscaledDeltaTime() : clock.DeltaTime());
}

void ParticleSystem::Simulate(float seconds) {
    if (seconds < 0) return;
    // Age and move the living, dropping the dead without keeping order (draw order is by sort, not birth).
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.Age += seconds;
        if (p.Age >= p.Life) {
            // The last particle moves into this slot, so i stays put and that one is processed
            // next.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.Velocity += settings_.Gravity * seconds;
        p.Position += p.Velocity * seconds;
        p.Rotation += p.Spin * seconds;
        ++i;
    }
    if (!playing_) return;

    const float duration = std::max(settings_.Duration, 1e-3f);
    float remaining = seconds;
    // One pass for each cycle touched: with a duration of 1, 0.9 elapsed and a step of 0.3, it
    // runs 0.1 to the end, then 0.2 of the next cycle.
    while (remaining >= 0 && playing_) {
        const float step = std::min(remaining, duration - cycleTime_);
        const float from = cycleTime_, to = cycleTime_ + step;
        emitDebt_ += settings_.RatePerSecond * step;
        const int count = int(emitDebt_);
        // The fraction carries over: at 10 per second and steps of 0.016, the seventh step reaches
        // 1.12, emits one and keeps 0.12.
        emitDebt_ -= float(count);
        Emit(count);
        for (; nextBurst_ < settings_.Bursts.size(); ++nextBurst_) {
            const ParticleBurst& burst = settings_.Bursts[nextBurst_];
            // Both ends count, so a burst at time 0 fires on the first step; nextBurst_ stops one
            // on a boundary from firing twice. Bursts must be in ascending time, since the first
            // one still ahead ends the scan.
            if (burst.Time < from || burst.Time > to) {
                if (burst.Time > to) break;
                continue;
            }
            Emit(burst.Count);
        }
        cycleTime_ = to;
        remaining -= step;
        if (cycleTime_ < duration) break;
        // End of a cycle: begin the next or stop.
        cycleTime_ = 0;
        nextBurst_ = 0;
        if (!settings_.Loop) playing_ = false;
        // When the step ends exactly with the cycle, bursts at time 0 wait for the next call.
        if (remaining <= 0) break;
    }
}

void ParticleSystem::Draw(render::Pass& pass, const render::DrawContext& context) {
    if (particles_.empty()) return;
    render::PictureStore::Reclaim(sprite_);
    const glm::mat4& toWorld = GetNode().LocalToWorld();
    // Particles face the camera: their corners are spread along the camera's right and up.
    const glm::vec3 up = inUi_ ? glm::vec3(0, 1, 0) : context.CameraUp;
    const glm::vec3 right = inUi_ ? glm::vec3(1, 0, 0) : glm::normalize(glm::cross(up, context.CameraForward));
    const glm::vec2 uvMin = sprite_ ? sprite_.UvMin : glm::vec2(0), uvMax = sprite_ ? sprite_.UvMax : glm::vec2(1);
    render::Quad quad;
    // V grows downwards, so the bottom corners, which come first, take uvMax.y.
    quad.Uvs = {glm::vec2(uvMin.x, uvMax.y), uvMax, glm::vec2(uvMax.x, uvMin.y), uvMin};
    for (const Particle& p : particles_) {
        const float t = p.Age / p.Life;
        const float half = p.Size * glm::mix(1.0f, settings_.EndSizeFactor, t) * 0.5f;
        const glm::vec4 color = glm::mix(settings_.StartColor, settings_.EndColor, t);
        const glm::vec3 centre = settings_.WorldSpace ? p.Position : glm::vec3(toWorld * glm::vec4(p.Position, 1));
        const float c = std::cos(p.Rotation) * half, s = std::sin(p.Rotation) * half;
        const glm::vec3 r = right * c + up * s, u = up * c - right * s;
        quad.Corners = {centre - r - u, centre + r - u, centre + r + u, centre - r + u};
        quad.Colors = {color, color, color, color};
        pass.Add(quad, sprite_.Texture, material_, {sortingLayer_, sortingOrder_});
    }
}

// Draw returns before Reclaim while no particle lives, so a lent picture stays lent until there is
// something to show.
void ParticleSystem::LendPictures() {
    // An emitter between bursts, or one whose sparks all died, draws nothing though the renderer still asks it to.
    if (!DrawnLately() || particles_.empty() || render::PictureStore::LendingShown())
        render::PictureStore::Lend(sprite_);
}

int ParticleSystem::DrawLayer() const { return GetNode().Layer(); }

} // namespace engine
