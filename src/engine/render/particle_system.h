// Particles: an emitter at its node that releases sprites at a rate and in bursts; each lives for a while, flies
// at a speed within a cone around the node's up, falls with gravity, and changes size and colour over its life.
// Drawn in the world, or in the UI (where the node's world position is in UI pixels). One that no frame draws lends
// its picture's place back when the atlas is full, as a sprite does.
#pragma once

#include "engine/core/random.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

#include "engine/render/batch.h"
#include "engine/render/drawable.h"
#include "engine/render/picture_holder.h"
#include "engine/scene/component.h"

namespace engine {

struct ParticleBurst {
    float Time = 0; // seconds after the start of each cycle
    int Count = 10;
};

struct ParticleSettings {
    float Duration = 1; // one cycle of emission, seconds
    bool Loop = true;
    bool PlayOnEnable = true;
    bool UnscaledTime = false; // real time instead of game time (UI effects while the game is paused)
    bool WorldSpace = true;    // particles stay where they were born when the emitter moves
    int MaxParticles = 200;
    float RatePerSecond = 10;
    std::vector<ParticleBurst> Bursts;
    glm::vec2 Lifetime{1, 1};   // min, max seconds
    glm::vec2 Speed{1, 2};      // min, max units a second
    float ConeAngle = 25;       // degrees from the node's up
    float EmitRadius = 0;       // born within this distance of the node
    glm::vec3 Gravity{0, 0, 0}; // units a second squared
    glm::vec2 StartSize{0.2f, 0.2f};
    float EndSizeFactor = 1; // size at death over size at birth
    glm::vec4 StartColor{1, 1, 1, 1};
    glm::vec4 EndColor{1, 1, 1, 0};
    glm::vec2 AngularSpeed{0, 0}; // degrees a second, min and max
};

class ParticleSystem : public Component, public render::Drawable, public render::PictureHolder {
public:
    ParticleSettings& Settings() { return settings_; }
    const ParticleSettings& Settings() const { return settings_; }
    const render::Region& Sprite() const { return sprite_; }
    void SetSprite(render::Region sprite) { sprite_ = std::move(sprite); }
    const render::Material& GetMaterial() const { return material_; }
    void SetMaterial(const render::Material& material) { material_ = material; }
    bool InUi() const { return inUi_; }
    void SetInUi(bool inUi) { inUi_ = inUi; }
    int SortingLayer() const { return sortingLayer_; }
    void SetSortingLayer(int layer) { sortingLayer_ = layer; }
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    // Particles drawn the same way every run for a seed (tests and the playtest tool set it).
    void SetSeed(uint64_t seed) { state_ = seed ? seed : 1; }

    void Play();
    // Stops emitting; living particles finish their lives.
    void Stop();
    void Clear() { particles_.clear(); }
    // Releases count particles now.
    void Emit(int count);
    bool IsPlaying() const { return playing_; }
    // Playing, or particles still alive.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    size_t ParticleCount() const { return particles_.size(); }
    // Moves the simulation on by this many seconds (the component does it each frame).
    void Simulate(float seconds);

    void Draw(render::Pass& pass, const render::DrawContext& context) override;
    render::PassKind DrawPass() const override { return inUi_ ? render::PassKind::Ui : render::PassKind::World; }
    int DrawLayer() const override;

protected:
    void OnEnable() override;
    void OnDisable() override { Hide(); }
    void Update() override;
    void LendPictures() override;

private:
    struct Particle {
        glm::vec3 Position;
        glm::vec3 Velocity;
        float Age;
        float Life;
        float Size;
        float Rotation;
        float Spin;
    };
    float NextUnit(); // [0, 1)
    float Between(glm::vec2 range) { return range.x + (range.y - range.x) * NextUnit(); }
    void Spawn();

    ParticleSettings settings_;
    render::Region sprite_;
    render::Material material_;
    bool inUi_ = false;
    int sortingLayer_ = 0;
    int sortingOrder_ = 0;
    bool playing_ = false;
    float cycleTime_ = 0;
    float emitDebt_ = 0;
    size_t nextBurst_ = 0;
    // Drawn from the engine's source, so a test that seeds it seeds every emitter at once.
    uint64_t state_ = Random::Bits64() | 1;
    std::vector<Particle> particles_;
};

} // namespace engine
