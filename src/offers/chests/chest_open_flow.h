// Grants a chest opening, keeps it in the profile until it has been presented, and presents the openings one after
// another in the chest opening popup, holding the resource bars back until the cards have flown.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "items/game_resource_type.h"
#include "items/reward_data.h"
#include "offers/chests/pending_chest_open_data.h"

namespace marlow {

class PlayerModel;
class PopupOpenChest;

class ChestOpenFlow {
public:
    // Grants the rewards, saves the opening and presents it (after any opening already on screen).
    static void GrantAndPresent(const std::string& chestId, int mult, const std::vector<RewardData>& rewards);
    static void GrantRewards(PlayerModel* playerModel, PendingChestOpenData* open);
    static void PresentNext();
    static void PresentWithRewardOverview();
    // The player has claimed the opening on screen.
    static void OnPresentationFinished(PopupOpenChest* popup, PendingChestOpenData* open);
    static void ReleaseHeldResources(PendingChestOpenData* open);
    // Presents openings saved before a restart; nothing is granted again.
    static void TryResumePending();
    static bool HasPending();
    static std::vector<PendingChestOpenData>* SavedPending();
    static std::optional<std::map<GameResourceType, float>> SnapshotBarResources(PlayerModel* playerModel);
    static float GetResourceValue(PlayerModel* playerModel, GameResourceType type);
};

} // namespace marlow
