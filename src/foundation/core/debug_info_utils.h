// The average frame rate, refreshed once per interval, on a label in development builds; the label is hidden in
// the release build.
#pragma once

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"

namespace engine::ui {
class Label;
}

namespace marlow {

class DebugInfoUtils : public engine::Component {
public:
#ifdef NDEBUG
    static constexpr bool DevelopmentBuild = false;
#else
    static constexpr bool DevelopmentBuild = true;
#endif

    // Whether this is a development build is read when the component is created.
    explicit DebugInfoUtils(bool developmentBuild = DevelopmentBuild) : isDebugBuild_(developmentBuild) {}

    // Where the rate is shown, set by the template.
    engine::Ref<engine::ui::Label> fpsText;
    // Seconds counted before the label is refreshed.
    float updateInterval = 1;

    float AverageFps() const { return averageFps_; }

protected:
    void Start() override;
    void Update() override;

private:
    bool isDebugBuild_;
    int frameCount_ = 0;
    float elapsedTime_ = 0; // seconds
    float averageFps_ = 0;
};

} // namespace marlow
