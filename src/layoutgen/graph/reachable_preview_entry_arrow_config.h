// How the entry arrows on previews of reachable rooms look: their picture, scale, inset from the room's border and
// offsets. The map shows arrows only when the asset is set and has a picture.
#pragma once

#include <string>

#include "engine/json/record.h"

namespace marlow {

struct EntryArrowOffset {
    float x = 0;
    float y = 0;
    RECORD(x, y)
};

struct ReachablePreviewEntryArrowConfig {
    // The picture's resource path.
    std::string arrowSprite;
    // Share of the room's size kept between an arrow and the room's border.
    float borderInset = 0.08f;
    float uniformScale = 0.35f;
    EntryArrowOffset leftArrowLocalOffset;
    EntryArrowOffset rightArrowLocalOffset;
    RECORD(arrowSprite, borderInset, uniformScale, leftArrowLocalOffset, rightArrowLocalOffset)

    const std::string& ArrowSprite() const { return arrowSprite; }
    float BorderInset() const { return borderInset; }
    float UniformScale() const { return uniformScale; }
    const EntryArrowOffset& LeftArrowLocalOffset() const { return leftArrowLocalOffset; }
    const EntryArrowOffset& RightArrowLocalOffset() const { return rightArrowLocalOffset; }
    bool IsValid() const { return !arrowSprite.empty(); }
};

} // namespace marlow
