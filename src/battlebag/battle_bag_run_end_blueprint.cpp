/*
 * Decides by chance whether a bag item yields blueprints and, if so, adds them to the player's
 * profile, records them for the run end and reports type and amount. The entry point taking a uid
 * only finds the item's definition in the bag and hands over to the one taking a config, which
 * rolls and grants. Separate helpers derive a default type and tier from a definition id, and an
 * amount range from a tier; they draw no random numbers and grant nothing.
 */
#include "battlebag/battle_bag_run_end_blueprint.h"

#include <algorithm>
#include <charconv>
#include <unordered_map>

#include "battlebag/battle_bag_grid.h"
#include "battlebag/battle_bag_item_so.h"
#include "battlebag/battle_bag_manager.h"
#include "engine/core/random.h"
#include "foundation/game/game_manager.h"
#include "foundation/player/player_model.h"
#include "progression/features/feature_unlock_system.h"
#include "progression/features/game_feature_ids.h"
#include "run/end/run_end_granted_rewards.h"
#include "run/player_instance.h"

namespace marlow {
namespace {

// Built on first use and kept from then on. Keys are matched exactly, case included, and view
// string literals, whose storage lasts as long as the table.
const std::unordered_map<std::string_view, EquipmentType>& PrefixToType() {
    using E = EquipmentType;
    static const std::unordered_map<std::string_view, EquipmentType> table{
        {"Belt", E::Artifact},       {"Binoculars", E::Helmet}, {"BoostDamage", E::Weapon}, {"Bottle", E::Artifact},
        {"CannedFood", E::Artifact}, {"DishSoap", E::Gloves},   {"Door", E::Armor},         {"Fire", E::Weapon},
        {"Fuse", E::Weapon},         {"Measure", E::Helmet},    {"Skateboard", E::Boots},   {"Star", E::Artifact},
        {"Watch", E::Artifact},      {"Gloves", E::Gloves},     {"Armor", E::Armor},        {"Helmet", E::Helmet},
        {"Boots", E::Boots},         {"Handgun", E::Weapon},    {"Rifle", E::Weapon},       {"Shotgun", E::Weapon},
        {"Revolver", E::Weapon},     {"Knife", E::Weapon},      {"Machete", E::Weapon},     {"Bat", E::Weapon},
        {"Shield", E::Artifact},
    };
    return table;
}

} // namespace

bool BattleBagRunEndBlueprintRoll::TryRollGrantFromBagItem(BattleBagManager* bagMgr, PlayerInstance* owner,
                                                           const std::string& uid, int presentationCoinValue,
                                                           Result& result) {
    // Cleared first so that every false return leaves an empty grant, not one from an earlier
    // call.
    result = {};
    if (!bagMgr || !owner || uid.empty()) return false;
    BattleBagGridRef grid;
    if (!bagMgr->TryGetGrid(owner, grid) || !grid) return false;
    BattleBagItemRef item = grid->GetItemData(uid);
    const BattleBagItemSO* definition = item ? item->Config() : nullptr;
    if (!definition) return false;
    return TryRollGrantFromConfig(definition, presentationCoinValue, result);
}

bool BattleBagRunEndBlueprintRoll::TryRollGrantFromConfig(const BattleBagItemSO* config, int presentationCoinValue,
                                                          Result& result) {
    result = {};
    // The tests up to the roll come before the first draw, so an item refused by them uses up no
    // random numbers.
    if (!FeatureUnlockSystem::IsFeatureUnlocked(GameFeatureIds::RewardBluePrint)) return false;
    if (presentationCoinValue <= 0) return false;
    if (!config || !config->HasRunEndBlueprintReward()) return false;
    // Drawn in a fixed order: chance, amount, then the type.
    const float roll = engine::Random::Value();
    if (roll > config->RunEndBlueprintChance()) return false;
    const int max = config->RunEndBlueprintMax();
    // Keeps the range in order when the configured minimum exceeds the maximum: 3 to 2 becomes 2
    // to 2. A minimum of 0 is allowed, so a passed chance can still end without a grant.
    const int min = std::min(std::max(0, config->RunEndBlueprintMin()), max);
    const int amount = engine::Random::Range(min, max + 1);
    if (amount <= 0) return false;
    GameManager* game = GameManager::Instance();
    PlayerModel* model = game ? game->PlayerModel() : nullptr;
    if (!model) return false;
    // Resolved once, because it may be random: profile, ledger and result must all name the same
    // type.
    const EquipmentType type = config->ResolveRunEndBlueprintType();
    model->ChangeBlueprint(type, float(amount));
    RunEndGrantedRewards::RecordBlueprint(type, amount);
    result = {type, amount};
    return true;
}

bool BattleBagRunEndBlueprintDefaults::TryGetBlueprintTypeForConfigId(std::string_view configId,
                                                                      EquipmentType& blueprintType) {
    blueprintType = EquipmentType::Weapon;
    if (configId.empty()) return false;
    // Cuts only the last underscore and what follows, whatever that is: Door_2 and Door_x both
    // look up Door. An underscore at the very start is left alone, so _2 finds nothing.
    const size_t underscore = configId.rfind('_');
    if (underscore != std::string_view::npos && underscore > 0) configId = configId.substr(0, underscore);
    auto found = PrefixToType().find(configId);
    if (found == PrefixToType().end()) return false;
    blueprintType = found->second;
    return true;
}

int BattleBagRunEndBlueprintDefaults::ParseTierFromConfigId(std::string_view configId) {
    const size_t underscore = configId.rfind('_');
    if (configId.empty() || underscore == std::string_view::npos || underscore + 1 >= configId.size()) return 1;
    const std::string_view suffix = configId.substr(underscore + 1);
    int tier = 0;
    auto [end, error] = std::from_chars(suffix.data(), suffix.data() + suffix.size(), tier);
    // The whole suffix has to be a number that fits an int: Belt_3 gives 3, while Belt_3x stops at
    // the x and gives 1.
    if (error != std::errc() || end != suffix.data() + suffix.size()) return 1;
    return tier < 2 ? 1 : tier;
}

void BattleBagRunEndBlueprintDefaults::GetRollRangeForTier(int tier, int& min, int& max) {
    min = 1;
    // Tier 3 gives 1 to 3, tier 9 gives 1 to 5.
    max = std::clamp(tier, 1, 5);
}

} // namespace marlow
