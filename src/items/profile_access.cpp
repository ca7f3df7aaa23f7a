#include "items/profile_access.h"

namespace marlow {

// TODO(foundation): GameManager::Instance() -> its PlayerModel -> PlayerData, once the game manager exists; until
// then the services see no profile and take their documented fallbacks.
PlayerData* CurrentPlayerData() { return nullptr; }
PlayerModel* CurrentPlayerModel() { return nullptr; }

} // namespace marlow
