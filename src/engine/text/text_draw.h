// Queues a laid-out text into a render pass: the glyphs from the shared glyph atlas (so many labels batch into one
// draw call), then the inline sprites from their own atlas. The UI's labels and the world's TextMesh both draw so.
#pragma once

#include <glm/glm.hpp>

#include "engine/render/batch.h"
#include "engine/text/text_layout.h"

namespace engine::text {

struct TextDrawOptions {
    glm::vec4 Tint{1, 1, 1, 1}; // multiplies every colour: fades need no new layout
    render::Material Material;  // grayscale for disabled labels, and the like
    render::SortKey Key;
};

// Lays the text out when it changed, brings the atlas texture up to date, and queues the quads that the
// visible-character count shows. `boxToTarget` maps the layout's units (its box, y up) into the pass's space: for
// a UI pass, a translation to the box's bottom-left pixel times a scale of Scale() pixels per unit. Returns how
// many quads it queued.
int DrawText(render::Pass& pass, TextLayout& layout, const glm::mat4& boxToTarget, const TextDrawOptions& options = {});

} // namespace engine::text
