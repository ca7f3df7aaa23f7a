// The loader of the scene "InitScene": on its first frame it runs one chain of start-up steps (versions, services,
// a bounded wait for remote configuration, the forced-update check) and then loads the main scene while the
// progress bar and its text show how far it got.
#pragma once

#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/scene/scene.h"
#include "foundation/core/singleton.h"
#include "foundation/startup/popup_app_update.h"

namespace engine::ui {
class Label;
}
namespace marlow::kit {
class ProgressBar;
}

namespace marlow {

class StartGameBehaviour : public Singleton<StartGameBehaviour> {
public:
    static constexpr const char* InitializingText = "Initializing...";
    static constexpr const char* LoadingSceneText = "Loading Scene...";
    // How long the chain waits for this run's remote fetch, in seconds of frame time.
    static constexpr double RemoteFetchTimeoutSeconds = 3.0;

    // ---- scene settings
    std::string _sceneToLoad = "MainScene";
    // The progress bar and its label, set by the loader's canvas; UpdateLoadingUI sets them. Either may be missing.
    engine::Ref<kit::ProgressBar> _loadingSlider;
    engine::Ref<engine::ui::Label> _loadingText;
    std::string _popupAppUpdatePrefab = PopupAppUpdate::TemplatePath;

    // The bar's value, 0..1, and the label's text.
    float LoadingProgress() const { return _loadingProgress; }
    const std::string& LoadingMessage() const { return loadingMessage_; }
    bool RemoteFetchingTimedOut() const { return _firebaseRemoteFetchingTimeout; }

    // Sets the bar; the text too unless the message is empty.
    void UpdateLoadingUI(float progress, const std::string& message);
    // One progress report p (0..1) of the scene load: the bar moves the fraction p of the remaining way to 1.
    void ReportSceneLoadProgress(float p);

    // The whole chain; it ends early, for good, when an update is forced.
    engine::Routine Initialization();
    // True when a forced update is required; it then completes only when the loader is destroyed.
    engine::Task<bool> CheckAppUpdate();
    engine::Routine LoadScene();

protected:
    void Start() override;

private:
    engine::Routine WaitKSSDKReady();
    // The secondary analytics service starts; nothing waits for it.
    static void InitByteBrew();
    // Starts the analytics manager and waits, without a limit, until its start has ended either way.
    engine::Routine InitFirebase();
    static void InitAdmob();
    static void InitAppsFlyer();
    engine::Routine WaitRemoteConfig();
    void DelayStopWaitFetchingRemoteConfig();
    engine::Routine StopWaitAfterTimeout();

    bool _firebaseRemoteFetchingTimeout = false;
    float _loadingProgress = 0;
    std::string loadingMessage_;
};

} // namespace marlow
