// The hub of the main scene: loads the tuning documents and the profile when the scene is created, starts the game
// on its first frame, runs the feature timers and the fixed 1/30 s tick every frame, and saves the whole profile on
// request and when the app goes to the background, loses focus or quits. Everything else reaches the profile
// through GameManager::Instance().
#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/routine.h"
#include "foundation/core/singleton.h"
#include "foundation/player/player_model.h"
#include "foundation/save/saving_system.h"
#include "foundation/time/time_reset_system.h"
#include "progression/missions/mission_manager.h"

namespace engine::ui {
class Label;
}

namespace marlow {

class TutManager;

class GameManager : public Singleton<GameManager> {
public:
    // ---- scene settings
    // Seconds of one fixed tick.
    float tickTime = 1.0f / 30.0f;
    bool showFPS = false;

    // The live player model, null until the profile is loaded; and the save system it registered its modules with.
    marlow::PlayerModel* PlayerModel() const { return playerModel_.get(); }
    void SetPlayerModel(std::unique_ptr<marlow::PlayerModel> model) { playerModel_ = std::move(model); }
    marlow::SavingSystem* SavingSystem() const { return savingSystem_.get(); }
    const std::shared_ptr<marlow::TimeResetSystem>& TimeResetSystem() const { return timeResetSystem_; }
    void SetTimeResetSystem(std::shared_ptr<marlow::TimeResetSystem> system) { timeResetSystem_ = std::move(system); }
    // The player model's cooldowns and bag; null without a player model.
    marlow::CooldownSystem* CooldownSystem() const { return playerModel_ ? &playerModel_->CooldownSystem : nullptr; }
    Inventory* InventoryPlayer() const { return playerModel_ ? &playerModel_->InventoryPlayer : nullptr; }
    marlow::Equipment* EquipmentPlayer() const { return playerModel_ ? &playerModel_->EquipmentPlayer : nullptr; }
    // The rank missions.
    static marlow::MissionManager& MissionManager() { return marlow::MissionManager::Instance(); }

    // Stored play time plus the current stretch, in seconds; 0 without player data.
    float PlayedTime() const;
    bool IsInitialized() const { return _isInitialized; }
    // True when a shipped tuning document could not be read and the game stopped starting.
    bool StartupFailed() const { return startupFailed_; }

    // Writes the whole profile now, unless there is no player model or a tutorial blocks saving.
    void SaveGameNow();

    // ---- the frame-rate meter
    float Fps() const { return _fps; }
    // "FPS: 60"
    std::string FpsText() const;
    // Green from 50 frames a second, yellow from 30, red below.
    glm::vec4 FpsColor() const;

    // Frame time accumulated and not yet consumed by whole ticks, in seconds.
    float TotalTime() const { return totalTime; }

protected:
    // After the scene's ordinary components: the other managers exist when this one wakes, and the timers and the
    // tick run after their frame's work.
    int ExecutionOrder() const override { return 1; }
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

private:
    void LoadGame();
    engine::Routine FirstFrame();
    // The first play: the enter-game lesson over the tutorial run, resumed when one was left unfinished.
    void StartFirstPlay(TutManager& tutorial);
    void UpdateTickSystem();
    void UpdateFPS();
    engine::ui::Label& MakeFpsLabel();
    void WriteGameSave();
    // Background and focus loss: the calendar is checked before the save, so that a day change since the last
    // check is delivered before lastLoginTime is stamped over it.
    void OnLeaveForeground(const char* reason);
    void OnReturnToForeground(const char* reason);
    static float RealNow();

    std::shared_ptr<marlow::TimeResetSystem> timeResetSystem_;
    // The save system outlives the modules registered with it.
    std::unique_ptr<marlow::SavingSystem> savingSystem_;
    std::unique_ptr<marlow::PlayerModel> playerModel_;
    float _sessionStartTime = 0; // real seconds since the app started
    bool _isInitialized = false;
    bool startupFailed_ = false;
    float totalTime = 0;
    float _fps = 0;
    float _deltaTime = 0;
    // The meter's label, made on first use.
    engine::Ref<engine::ui::Label> _fpsLabel;
};

} // namespace marlow
