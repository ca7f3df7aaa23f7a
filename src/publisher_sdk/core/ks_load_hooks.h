// The SDK's hooks into the application's load: the funnel's initial state and the main-thread dispatcher before
// the first scene, the network watcher right after it.
#pragma once

namespace KestrelSDK {

// Registers the hooks with the engine; the app calls it once, before the first scene starts, and before any other
// load hook is registered (the funnel's reset runs first).
void RegisterLoadHooks();

} // namespace KestrelSDK
