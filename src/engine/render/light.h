// A light in the scene: a point light at its node (colour, intensity, range) or an ambient light that adds its
// colour everywhere. Lights shade the lit boxes and quads; sprites are not lit.
#pragma once

#include <glm/glm.hpp>

#include "engine/render/listed.h"
#include "engine/scene/component.h"

namespace engine {

enum class LightKind : uint8_t { Point, Ambient };

class Light : public Component, public render::Listed<Light> {
public:
    LightKind Kind() const { return kind_; }
    void SetKind(LightKind kind) { kind_ = kind; }
    glm::vec3 Color() const { return color_; }
    void SetColor(glm::vec3 color) { color_ = color; }
    float Intensity() const { return intensity_; }
    void SetIntensity(float intensity) { intensity_ = intensity; }
    // World units; a point light reaches no further.
    float Range() const { return range_; }
    void SetRange(float range) { range_ = range; }

protected:
    void OnEnable() override { List(); }
    void OnDisable() override { Unlist(); }

private:
    LightKind kind_ = LightKind::Point;
    glm::vec3 color_{1, 1, 1};
    float intensity_ = 1;
    float range_ = 10;
};

} // namespace engine
