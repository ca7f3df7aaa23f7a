#include "foundation/core/debug_info_utils.h"

#include "engine/core/clock.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/ui/label.h"

namespace marlow {

void DebugInfoUtils::Start() {
    if (!fpsText) engine::Log::Warning("FPSUtils: No Text component assigned.");
    if (!isDebugBuild_) {
        engine::Log::Warning("FPSUtils: the frame-rate readout is shown only in development builds.");
        if (fpsText) fpsText->GetNode().SetActive(false);
    }
}

// Counts real frame time, so that the readout keeps going while a popup has frozen the game's time.
void DebugInfoUtils::Update() {
    if (!isDebugBuild_) return;
    ++frameCount_;
    elapsedTime_ += engine::Clock::Main().UnscaledDeltaTime();
    if (elapsedTime_ < updateInterval) return;
    averageFps_ = static_cast<float>(frameCount_) / elapsedTime_;
    if (fpsText) fpsText->SetText(engine::Format("Average FPS: {0:0.}", averageFps_));
    frameCount_ = 0;
    elapsedTime_ = 0;
}

} // namespace marlow
