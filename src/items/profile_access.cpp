/*
 * Walks from the game manager to the player model and its record, giving null as soon as one is
 * missing.
 */
#include "items/profile_access.h"

#include "foundation/game/game_manager.h"

namespace marlow {

PlayerModel* CurrentPlayerModel() {
    GameManager* manager = GameManager::Instance();
    return manager ? manager->PlayerModel() : nullptr;
}

PlayerData* CurrentPlayerData() {
    PlayerModel* model = CurrentPlayerModel();
    return model ? &model->playerData : nullptr;
}

} // namespace marlow
