/*
 * Keeps two bit masks per item code in the player's save data, one for found tiers and one for
 * claimed tiers, and derives each tier's state from them. Finds come in through RecordBag or
 * RecordFound, which accept only codes in the catalogue; TryClaim then turns a found tier into
 * gems. Changes are saved first and announced through OnChanged afterwards. Without a player model
 * or a catalogue, queries report nothing found and recording or claiming returns false.
 */
#include "progression/collection/collection_manager.h"

#include "battlebag/battle_bag_item_data.h"
#include "engine/core/log.h"
#include "foundation/config/config_manager.h"
#include "foundation/game/game_manager.h"
#include "foundation/player/player_model.h"
#include "foundation/save/saving_system.h"
#include "items/profile_access.h"
#include "items/rewards/module_reward_resolver.h"
#include "items/rewards/reward_data_factory.h"
#include "progression/collection/collection_save_data.h"

namespace marlow {

namespace {
constexpr const char* LogTag = "[Collection]";
constexpr CollectionItemCategory Categories[] = {CollectionItemCategory::Weapon, CollectionItemCategory::Valuable,
                                                 CollectionItemCategory::PassiveGear};
} // namespace

// ---- the save module

CollectionSaveData::CollectionSaveData(SavingSystem* saveSystem) {
    if (saveSystem) saveSystem->AddSaveAble(*this);
}

// Tier 1 is bit value 1, tier 3 is 4, and tier 31 is the highest that keeps a signed 32-bit mask
// positive. Other tiers give 0, which HasTier reads as not set and AddTier refuses.
int32_t CollectionSaveData::TierBit(int tier) {
    if (tier < 1 || tier > 31) return 0;
    return static_cast<int32_t>(1u << (tier - 1));
}

bool CollectionSaveData::HasTier(const TierMasks& masks, std::string_view code, int tier) {
    if (code.empty()) return false;
    const auto found = masks.find(std::string(code));
    return found != masks.end() && (found->second & TierBit(tier)) != 0;
}

// Returns true only when the mask really changed, which callers use to tell a new find from a
// known one. Adding tier 3 to a mask of 1 gives 1 | 4 = 5.
bool CollectionSaveData::AddTier(TierMasks& masks, std::string_view code, int tier) {
    const int32_t bit = TierBit(tier);
    if (code.empty() || bit == 0 || HasTier(masks, code, tier)) return false;
    masks[std::string(code)] |= bit;
    return true;
}

// ---- the manager

engine::Event<>& CollectionManager::OnChanged() {
    // One event shared by all callers, created on first use.
    static engine::Event<> event;
    return event;
}

CollectionSaveData* CollectionManager::SaveData() {
    PlayerModel* model = CurrentPlayerModel();
    return model ? &model->CollectionSaveData : nullptr;
}

const CollectionConfig* CollectionManager::Config() { return ConfigManager::CollectionConfig().get(); }

const std::vector<CollectionConfig::ItemEntry>& CollectionManager::GetItems(CollectionItemCategory category) {
    static const std::vector<CollectionConfig::ItemEntry> none;
    const CollectionConfig* config = Config();
    return config ? config->GetItems(category) : none;
}

bool CollectionManager::IsFound(std::string_view code, int tier) {
    const CollectionSaveData* save = SaveData();
    return save && CollectionSaveData::HasTier(save->FoundTiers, code, tier);
}

bool CollectionManager::IsClaimed(std::string_view code, int tier) {
    const CollectionSaveData* save = SaveData();
    return save && CollectionSaveData::HasTier(save->ClaimedTiers, code, tier);
}

CollectionTierState CollectionManager::GetTierState(std::string_view code, int tier) {
    // Claimed is tested first because a claim leaves the found bit set; in the other order a
    // claimed tier would show as claimable again.
    if (IsClaimed(code, tier)) return CollectionTierState::Claimed;
    return IsFound(code, tier) ? CollectionTierState::Claimable : CollectionTierState::Locked;
}

bool CollectionManager::HasClaimable(CollectionItemCategory category) {
    for (const CollectionConfig::ItemEntry& entry : GetItems(category))
        for (int tier = 1; tier <= TierCount; ++tier)
            if (GetTierState(entry.CodeName, tier) == CollectionTierState::Claimable) return true;
    return false;
}

bool CollectionManager::HasClaimable() {
    for (const CollectionItemCategory category : Categories)
        if (HasClaimable(category)) return true;
    return false;
}

void CollectionManager::RecordBag(const BattleBagData* bag) {
    if (!bag) return;
    bool anyNew = false;
    // Each find is recorded without saving, so a bag with three new tiers causes one save and one
    // event, not three.
    for (const BattleBagItemRef& item : bag->items)
        if (item && !item->isReward && RecordFound(item->itemId, item->level, false)) anyNew = true;
    if (anyNew) NotifyChangedAndSave();
}

bool CollectionManager::RecordFound(std::string_view code, int tier, bool save) {
    CollectionSaveData* data = SaveData();
    if (tier < 1 || tier > TierCount || !data) return false;
    const CollectionConfig* config = Config();
    const CollectionConfig::ItemEntry* entry = nullptr;
    CollectionItemCategory category = CollectionItemCategory::None;
    // Bag items outside the catalogue stop here and leave no trace in the save data.
    if (!config || !config->TryGetItem(code, entry, category)) return false;
    if (!CollectionSaveData::AddTier(data->FoundTiers, code, tier)) return false;
    engine::Log::Info("{} Found {} tier {}", LogTag, code, tier);
    if (save) NotifyChangedAndSave();
    return true;
}

bool CollectionManager::TryClaim(std::string_view code, int tier, int& gem) {
    gem = 0;
    CollectionSaveData* data = SaveData();
    const CollectionConfig* config = Config();
    const CollectionConfig::ItemEntry* entry = nullptr;
    CollectionItemCategory category = CollectionItemCategory::None;
    if (!data || !config || !config->TryGetItem(code, entry, category)) return false;
    // Rejects locked and already claimed tiers, so the gems of a tier are not paid twice.
    if (GetTierState(code, tier) != CollectionTierState::Claimable) return false;
    // Marked before the grant, because the grant writes the profile: marked later, that write
    // could hold the gems while the tier still counted as claimable.
    CollectionSaveData::AddTier(data->ClaimedTiers, code, tier);
    gem = entry->GetGemReward(tier);
    engine::Log::Info("{} Claimed {} tier {}: {} gem", LogTag, code, tier, gem);
    bool saved = false;
    if (gem > 0) {
        const std::optional<RewardData> reward =
            RewardDataFactory::CreateResourceReward("Gem", static_cast<float>(gem));
        // The resolver grants and writes the profile; without a player model nothing was granted.
        if (!reward || !ModuleRewardResolver::Grant({*reward}, LogTag))
            gem = 0;
        else
            saved = true;
    }
    // A tier worth 0 gems never reaches the resolver, so its claimed mark has to be saved here.
    if (!saved)
        if (GameManager* game = GameManager::Instance()) game->SaveGameNow();
    // Raised last, so listeners that ask for the tier state already see it as claimed.
    OnChanged().Raise();
    return true;
}

// Without a game manager nothing is saved here, but listeners are still told.
void CollectionManager::NotifyChangedAndSave() {
    if (GameManager* game = GameManager::Instance()) game->SaveGameNow();
    OnChanged().Raise();
}

} // namespace marlow
