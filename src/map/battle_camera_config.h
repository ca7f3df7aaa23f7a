// How the map camera frames the building and the battles: the design screen the fields of view were chosen for,
// the explore zoom range and the battle camera. Fields of view are vertical, in degrees, at the design aspect.
#pragma once

#include <memory>
#include <string_view>

#include "engine/json/record.h"
#include "foundation/core/serializable_vector.h"

namespace marlow {

struct BattleCameraConfig {
    static constexpr std::string_view ResourcePath = "BattleCameraConfig";
    // The aspect used when no settings exist: the 1080 x 1920 design screen.
    static constexpr float FallbackDesignAspect = 0.5625f;

    // Pixels.
    int32_t designReferenceWidth = 1080;
    int32_t designReferenceHeight = 1920;
    // The two ends of the explore zoom range.
    float exploreMinVerticalFieldOfView = 75;
    float exploreMaxVerticalFieldOfView = 78;
    float battleVerticalFieldOfView = 58.7f;
    bool applyPosition = false;
    SerializableVector3 position{{0, 0, -4.4f}};
    bool applyRotation = false;
    // Euler angles, degrees.
    SerializableVector3 rotation{{7, 0, 0}};
    // Seconds of the camera tween into battle.
    float tweenDuration = 0;
    RECORD(designReferenceWidth, designReferenceHeight, exploreMinVerticalFieldOfView, exploreMaxVerticalFieldOfView,
           battleVerticalFieldOfView, applyPosition, position, applyRotation, rotation, tweenDuration)

    // The cached settings; a missing document is looked up again on the next call.
    static std::shared_ptr<const BattleCameraConfig> Load();
    static void ResetCache();

    float DesignAspect() const;
    float UiReferenceVerticalFieldOfView() const { return battleVerticalFieldOfView; }
    float ExploreMinHorizontalFieldOfView() const;
    float ExploreMaxHorizontalFieldOfView() const;
    float HorizontalFieldOfView() const { return VerticalAtDesignToHorizontal(battleVerticalFieldOfView); }
    float VerticalAtDesignToHorizontal(float verticalDegrees) const;
    // Uses the fallback aspect when there are no settings.
    static float VerticalAtDesignToHorizontal(float verticalDegrees, const BattleCameraConfig* config);
};

} // namespace marlow
