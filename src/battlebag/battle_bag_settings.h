// The bag's two settings assets ("BattleBag/BattleBagDragFeel", "BattleBag/RunEndBagPresentation") and its colour
// table, each with the defaults a missing asset falls back to.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "battlebag/battle_bag_enums.h"
#include "engine/anim/ease.h"
#include "engine/json/record.h"
#include "ui/sprites/sprite_color.h"

namespace marlow {

// A 2-D offset in screen pixels, as documents write it ({"x": 0, "y": 0}).
struct BagScreenOffset {
    float x = 0;
    float y = 0;
    RECORD(x, y)
};

// How the drag ghost follows the finger.
struct BattleBagDragFeelSO {
    static constexpr const char* ResourcePath = "BattleBag/BattleBagDragFeel";

    float dragFollowDuration = 0.12f; // seconds the ghost takes to catch up with the finger
    // Ease names as documents write them ("OutQuad").
    std::string dragFollowEase = "OutQuad";
    std::string dragReturnEase = "InOutQuad";
    // Screen pixels added to the finger to get the point mapped onto the grid.
    BagScreenOffset dragPivotScreenOffset;
    RECORD(dragFollowDuration, dragFollowEase, dragReturnEase, dragPivotScreenOffset)

    float DragFollowDuration() const { return dragFollowDuration; }
    engine::tween::Ease DragFollowEase() const;
    engine::tween::Ease DragReturnEase() const;
    glm::vec2 DragPivotScreenOffset() const { return {dragPivotScreenOffset.x, dragPivotScreenOffset.y}; }
};

// Timings of the bag shown at the end of a run, in seconds unless a scale or pixels.
struct RunEndBagPresentationSO {
    static constexpr const char* ResourcePath = "BattleBag/RunEndBagPresentation";

    float bagOpenSettleSeconds = 0.48f;
    float bagNoCollectableViewSeconds = 0.55f;
    float itemChainStaggerMaxSeconds = 1;
    float itemChainStaggerMinSeconds = 0.3f;
    float itemChainDurationScaleFirst = 1;
    float itemChainDurationScaleLast = 0.32f;
    float itemCollectPopDurationSeconds = 0.14f;
    float itemCollectHideDurationSeconds = 0.2f;
    float itemCollectPopScale = 1.12f;
    float itemCollectDurationScale = 1;
    float goldFloatRisePixels = 92;
    float goldFloatMoveDuration = 0.4f;
    float goldFloatFadeDuration = 0.32f;
    float goldFloatDurationScale = 1;
    float goldToBlueprintFloatDelaySeconds = 0.04f;
    float loseBrokenGrayscaleDurationSeconds = 0.3f;
    RECORD(bagOpenSettleSeconds, bagNoCollectableViewSeconds, itemChainStaggerMaxSeconds, itemChainStaggerMinSeconds,
           itemChainDurationScaleFirst, itemChainDurationScaleLast, itemCollectPopDurationSeconds,
           itemCollectHideDurationSeconds, itemCollectPopScale, itemCollectDurationScale, goldFloatRisePixels,
           goldFloatMoveDuration, goldFloatFadeDuration, goldFloatDurationScale, goldToBlueprintFloatDelaySeconds,
           loseBrokenGrayscaleDurationSeconds)

    float BagOpenSettleSeconds() const { return bagOpenSettleSeconds; }
    float BagNoCollectableViewSeconds() const { return bagNoCollectableViewSeconds; }
    float ItemChainStaggerMaxSeconds() const { return itemChainStaggerMaxSeconds; }
    float ItemChainStaggerMinSeconds() const { return itemChainStaggerMinSeconds; }
    float ItemChainDurationScaleFirst() const { return itemChainDurationScaleFirst; }
    float ItemChainDurationScaleLast() const { return itemChainDurationScaleLast; }
    float ItemCollectPopDurationSeconds() const { return itemCollectPopDurationSeconds; }
    float ItemCollectHideDurationSeconds() const { return itemCollectHideDurationSeconds; }
    float ItemCollectPopScale() const { return itemCollectPopScale; }
    float ItemCollectDurationScale() const { return itemCollectDurationScale; }
    float GoldFloatRisePixels() const { return goldFloatRisePixels; }
    float GoldFloatMoveDuration() const { return goldFloatMoveDuration; }
    float GoldFloatFadeDuration() const { return goldFloatFadeDuration; }
    float GoldFloatDurationScale() const { return goldFloatDurationScale; }
    float GoldToBlueprintFloatDelaySeconds() const { return goldToBlueprintFloatDelaySeconds; }
    float LoseBrokenGrayscaleDurationSeconds() const { return loseBrokenGrayscaleDurationSeconds; }
};

// The colours of bag cells, previews and value changes (RGBA 0..1). The sprite store holds the configured set.
struct BattleBagColors {
    SpriteColor emptyCell{114 / 255.f, 119 / 255.f, 98 / 255.f, 1};
    SpriteColor brokenFootprint{0.3f, 0.3f, 0.3f, 1};
    SpriteColor previewValid{184 / 255.f, 147 / 255.f, 125 / 255.f, 1};
    SpriteColor previewInvalid{0.6f, 0.2f, 0.2f, 1};
    SpriteColor previewMerge{0.88f, 0.72f, 0.08f, 0.92f};
    SpriteColor previewBoostRange{0.28f, 0.62f, 0.82f, 0.55f};
    SpriteColor skillAttackBorder{0.95f, 0.15f, 0.15f, 1};
    SpriteColor skillGoldBorder{1, 0.88f, 0.1f, 1};
    SpriteColor valuePreviewUp{61 / 255.f, 220 / 255.f, 132 / 255.f, 1};
    SpriteColor valuePreviewDown{1, 82 / 255.f, 82 / 255.f, 1};
    SpriteColor valuePreviewNeutral{1, 1, 1, 1};
    RECORD(emptyCell, brokenFootprint, previewValid, previewInvalid, previewMerge, previewBoostRange, skillAttackBorder,
           skillGoldBorder, valuePreviewUp, valuePreviewDown, valuePreviewNeutral)

    // The set with the defaults above, for when the sprite store has none.
    static const BattleBagColors& Fallback();

    glm::vec4 EmptyCell() const { return emptyCell; }
    glm::vec4 BrokenFootprint() const { return brokenFootprint; }
    glm::vec4 PreviewValid() const { return previewValid; }
    glm::vec4 PreviewInvalid() const { return previewInvalid; }
    glm::vec4 PreviewMerge() const { return previewMerge; }
    glm::vec4 PreviewBoostRange() const { return previewBoostRange; }
    glm::vec4 SkillAttackBorder() const { return skillAttackBorder; }
    glm::vec4 SkillGoldBorder() const { return skillGoldBorder; }
    glm::vec4 ValuePreviewUp() const { return valuePreviewUp; }
    glm::vec4 ValuePreviewDown() const { return valuePreviewDown; }
    glm::vec4 ValuePreviewNeutral() const { return valuePreviewNeutral; }
    // "#RRGGBB" for rich-text colour tags.
    std::string ValuePreviewUpHex() const { return ToTmpHex(valuePreviewUp); }
    std::string ValuePreviewDownHex() const { return ToTmpHex(valuePreviewDown); }
    std::string ValuePreviewNeutralHex() const { return ToTmpHex(valuePreviewNeutral); }
    // Transparent black for None.
    glm::vec4 GetSkillCellBorder(SkillCellBuffType buffType) const;

    // "#" and six upper-case hex digits, each channel rounded to 0..255; alpha dropped.
    static std::string ToTmpHex(glm::vec4 color);
};

} // namespace marlow
