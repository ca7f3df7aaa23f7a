// A game manager holding a fresh player model, made the current one for a test, so that the services that work on
// "the current profile" find it.
#pragma once

#include <memory>

#include "foundation/game/game_manager.h"
#include "foundation/player/player_model.h"
#include "foundation/save/saving_system.h"

namespace marlow::testing {

struct CurrentProfile {
    SavingSystem saving;
    GameManager manager;

    CurrentProfile() {
        manager.SetPlayerModel(std::make_unique<PlayerModel>(saving));
        GameManager::SetInstance(&manager);
    }
    ~CurrentProfile() { GameManager::SetInstance(nullptr); }
    CurrentProfile(const CurrentProfile&) = delete;
    CurrentProfile& operator=(const CurrentProfile&) = delete;

    PlayerModel& Model() { return *manager.PlayerModel(); }
    PlayerData& Data() { return Model().playerData; }
};

} // namespace marlow::testing
