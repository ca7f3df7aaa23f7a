// Where the item services find the profile: the game manager's player model and its saved record, when they exist.
// Every service that works on "the current profile" asks here; tests hand their own record to the services that
// take one.
#pragma once

namespace marlow {

class PlayerData;
class PlayerModel;

PlayerData* CurrentPlayerData();
PlayerModel* CurrentPlayerModel();

} // namespace marlow
