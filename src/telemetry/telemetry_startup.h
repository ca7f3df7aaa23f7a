// Puts the game's analytics and ad managers into the loader scene and hooks the trackers into the app's start: the
// rewarded-ad tracker listens before the first scene loads, the user-property trackers start after it.
#pragma once

namespace engine {
class Scene;
}

namespace marlow {

// The analytics manager (kept for the app's life), the app-open/banner/privacy facade with its three controllers,
// the ad manager with its analytics and hooks, and the first-open attribution manager.
void AddTelemetryObjects(engine::Scene& scene);
// Once, with the start-up scenes that it belongs to.
void RegisterTelemetryStartupHooks();

} // namespace marlow
