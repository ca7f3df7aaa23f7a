#include "engine/render/lit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine::render {

uint32_t PackColor(glm::vec4 color) { return PackColors({color, color, color, color})[0]; }

void LitPass::Clear() {
    vertices_.clear();
    lights_.clear();
}

void LitPass::Trim() {
    if (vertices_.empty()) vertices_ = std::vector<LitVertex>();
}

void LitPass::AddQuad(const std::array<glm::vec3, 4>& c, glm::vec4 color) {
    const glm::vec3 cross = glm::cross(c[1] - c[0], c[2] - c[0]);
    // Left-handed: corners counter-clockwise seen from the front give a cross product pointing away from the
    // viewer, so the face's normal is the opposite.
    const float length = glm::length(cross);
    const glm::vec3 normal = length > 0 ? -cross / length : glm::vec3(0, 0, -1);
    const uint32_t packed = PackColor(color);
    for (int i : {0, 1, 2, 2, 3, 0})
        vertices_.push_back({c[i], normal, packed});
}

void LitPass::AddBox(const glm::mat4& boxToWorld, const BoxShape& box) {
    const glm::vec3 h = box.Size * 0.5f;
    // Corners of each face counter-clockwise as seen from outside the box.
    static constexpr float Signs[BoxFaceCount][4][3] = {
        {{-1, -1, 1}, {-1, -1, -1}, {-1, 1, -1}, {-1, 1, 1}}, // left (-x)
        {{1, -1, -1}, {1, -1, 1}, {1, 1, 1}, {1, 1, -1}},     // right (+x)
        {{-1, -1, 1}, {1, -1, 1}, {1, -1, -1}, {-1, -1, -1}}, // bottom (-y)
        {{-1, 1, -1}, {1, 1, -1}, {1, 1, 1}, {-1, 1, 1}},     // top (+y)
        {{1, -1, 1}, {-1, -1, 1}, {-1, 1, 1}, {1, 1, 1}},     // back (+z)
        {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}}, // front (-z)
    };
    for (int face = 0; face < BoxFaceCount; ++face) {
        if (!box.Has(BoxFace(face))) continue;
        std::array<glm::vec3, 4> corners;
        for (int i = 0; i < 4; ++i) {
            const glm::vec3 local(Signs[face][i][0] * h.x, Signs[face][i][1] * h.y, Signs[face][i][2] * h.z);
            corners[i] = glm::vec3(boxToWorld * glm::vec4(local, 1));
        }
        // Seen from inside, the same face winds the other way round.
        if (box.Inside) std::swap(corners[1], corners[3]);
        AddQuad(corners, box.FaceColors[face]);
    }
}

void LitPass::AddLight(const PointLight& light) {
    if (int(lights_.size()) >= MaxLights) {
        Log::Warning("[Render] more than {} point lights in view; the rest are left out", MaxLights);
        return;
    }
    lights_.push_back(light);
}

} // namespace engine::render
