// Lit, depth-tested geometry: boxes (a room is a box seen from inside, with a colour for each face and its front
// left open) and flat quads, shaded by an ambient colour and a few point lights. Drawn before the world's sprites,
// which are then hidden behind walls by the depth buffer.
#pragma once

#include <glm/glm.hpp>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <vector>

namespace engine::render {

// Faces of a box in its own frame. Front is the face towards a camera at -z looking along +z.
enum class BoxFace : uint8_t { Left, Right, Bottom, Top, Back, Front };
constexpr int BoxFaceCount = 6;

struct BoxShape {
    glm::vec3 Size{1, 1, 1};
    std::array<glm::vec4, BoxFaceCount> FaceColors{glm::vec4(1), glm::vec4(1), glm::vec4(1),
                                                   glm::vec4(1), glm::vec4(1), glm::vec4(1)};
    // Which faces are drawn: bit (1 << face).
    uint8_t Faces = 0x3f;
    // Inside: the faces look into the box (a room lit from within); outside: they look out (a solid block).
    bool Inside = false;

    bool Has(BoxFace face) const { return (Faces >> int(face)) & 1; }
    void SetFace(BoxFace face, bool shown) {
        Faces = shown ? uint8_t(Faces | (1 << int(face))) : uint8_t(Faces & ~(1 << int(face)));
    }
};

struct PointLight {
    glm::vec3 Position{0};
    glm::vec3 Color{1, 1, 1};
    float Intensity = 1;
    float Range = 10; // world units; no light beyond
};

struct LitVertex {
    glm::vec3 Position;
    glm::vec3 Normal;
    uint32_t Color; // RGBA8, red in the lowest byte
};

// The lit geometry of one frame in world space, with its lights. Storage is kept between frames.
class LitPass {
public:
    static constexpr int MaxLights = 16;

    void Clear();
    // Lets the vertex storage go when the pass holds no geometry: sized for the largest building drawn so far, it is
    // of no use to a screen without one (the home screen after a run).
    void Trim();
    // Bytes of vertex storage held, used or not.
    size_t StorageBytes() const { return vertices_.capacity() * sizeof(LitVertex); }
    void AddBox(const glm::mat4& boxToWorld, const BoxShape& box);
    // A flat quad: corners counter-clockwise as seen from the side it faces.
    void AddQuad(const std::array<glm::vec3, 4>& corners, glm::vec4 color);
    void AddLight(const PointLight& light);

    glm::vec3 Ambient() const { return ambient_; }
    void SetAmbient(glm::vec3 color) { ambient_ = color; }

    std::span<const LitVertex> Vertices() const { return vertices_; }
    std::span<const PointLight> Lights() const { return lights_; }

private:
    std::vector<LitVertex> vertices_; // triangles
    std::vector<PointLight> lights_;
    glm::vec3 ambient_{0.35f, 0.35f, 0.4f};
};

// RGBA8, red first in memory as the vertex formats read it. Channels are clamped to 0..1 (NaN counts as 0) and
// rounded.
uint32_t PackColor(glm::vec4 color);

// The four corner colours of a quad at once: this runs for every quad of every frame, and one pass over the
// sixteen channels lets the compiler work on four of them at a time.
inline std::array<uint32_t, 4> PackColors(const std::array<glm::vec4, 4>& colors) {
    const auto channels = std::bit_cast<std::array<float, 16>>(colors);
    std::array<uint8_t, 16> bytes;
    for (size_t i = 0; i < channels.size(); ++i)
        bytes[i] = uint8_t(std::min(std::max(0.0f, channels[i]), 1.0f) * 255.0f + 0.5f);
    return std::bit_cast<std::array<uint32_t, 4>>(bytes);
}

} // namespace engine::render
