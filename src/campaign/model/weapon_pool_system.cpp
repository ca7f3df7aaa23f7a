/*
 * Decides which weapons a campaign run offers and records which ones the player has looted or been
 * shown. The unlocked ids are derived from the highest global level reached and cached until
 * RebuildUnlockedPool runs again; rolls draw from that cache, and their results are stored per
 * chapter in the player's save. A run prefers weapons set on its map or level and otherwise takes
 * the chapter's stored list, which is rolled on demand when missing or outdated. Loot flags steer
 * the roll by separating known weapons from fresh ones. The id helpers at the end match numbered
 * bag items to inventory ids.
 */
#include "campaign/model/weapon_pool_system.h"

#include <algorithm>
#include <charconv>

#include "battlebag/battle_bag_item_data.h"
#include "battlebag/battle_bag_item_so.h"
#include "battlebag/battle_bag_manager.h"
#include "campaign/model/campaign_config.h"
#include "campaign/model/campaign_system.h"
#include "campaign/model/map_info.h"
#include "campaign/model/weapon_inventory_config.h"
#include "campaign/model/weapon_pool_save_data.h"
#include "campaign/session/campaign_session_system.h"
#include "engine/core/random.h"
#include "foundation/config/config_manager.h"
#include "foundation/player/player_data.h"
#include "items/profile_access.h"

namespace marlow {
namespace {

// Both limits bound loops of random draws, in which a draw that hits an already picked id uses up
// an attempt.
constexpr int UniquePickAttempts = 12;
constexpr int FillAttempts = 64;

bool Contains(const std::vector<std::string>& list, std::string_view value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// "Zone_School" and "School" both become "Chapter_School", so old and new ids share one stored
// list. An id that names no theme is used as it stands.
std::string ToChapterKey(std::string_view id) {
    std::string chapterId = CampaignThemeIds::ZoneIdToChapterId(id);
    return chapterId.empty() ? std::string(id) : chapterId;
}

// The level whose WeaponHighlight the new-weapon popup reads.
const CampaignLevel* ResolveLevelForWeaponHighlight(std::string_view chapterId, int levelInChapter) {
    if (chapterId.empty() || levelInChapter < 1) return nullptr;
    return CampaignSystem::Instance().GetLevel(chapterId, levelInChapter);
}

} // namespace

WeaponPoolSystem& WeaponPoolSystem::Instance() {
    static WeaponPoolSystem instance;
    return instance;
}

bool WeaponPoolSystem::HasPlayerSaveData() { return CurrentPlayerData() != nullptr; }

// The pointer leads into the current player's data and is not owned here; it is null while no
// player is loaded, which callers must check.
WeaponPoolSaveData* WeaponPoolSystem::GetSaveData() {
    PlayerData* data = CurrentPlayerData();
    return data ? &data->WeaponPoolData : nullptr;
}

bool WeaponPoolSystem::IsDefaultUsedWeapon(std::string_view weaponId) {
    const auto& config = ConfigManager::WeaponInventoryConfig();
    return config && Contains(config->DefaultUsedWeaponIds, weaponId);
}

bool WeaponPoolSystem::IsWeaponConsideredLooted(std::string_view weaponId, const WeaponPoolSaveData& data) {
    if (weaponId.empty()) return false;
    // Tested before the flags, so a starting weapon counts as looted even when the save has no
    // flag for it, for example right after UsedFlags was cleared.
    if (IsDefaultUsedWeapon(weaponId)) return true;
    auto found = data.UsedFlags.find(std::string(weaponId));
    return found != data.UsedFlags.end() && found->second;
}

// ---- unlocked weapons

std::vector<std::string> WeaponPoolSystem::BuildUnlockedWeaponList() const {
    const auto& entries = ConfigManager::WeaponInventoryEntries();
    std::vector<std::string> ids;
    if (entries.empty()) return ids;
    const int reach = CampaignSystem::Instance().GetMaxGlobalLevelReached();
    // The bound is inclusive: a reach of 5 admits a weapon with UnlockLevel 5. Sorting afterwards
    // makes the order independent of how the inventory document lists its entries.
    for (const auto& [id, entry] : entries)
        if (entry.UnlockLevel <= reach) ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

const std::vector<std::string>& WeaponPoolSystem::GetUnlockedWeaponIds() {
    // A separate flag marks the cache as built, because an empty list is a valid result and must
    // not trigger a rebuild on each call. Progress made after the build stays invisible until
    // RebuildUnlockedPool runs.
    if (!unlockedBuilt_) RebuildUnlockedPool();
    return _unlockedWeaponIds;
}

void WeaponPoolSystem::RebuildUnlockedPool() {
    _unlockedWeaponIds = BuildUnlockedWeaponList();
    unlockedBuilt_ = true;
}

// An empty list passes this test, so HasValidChapterWeapons checks the size first. A blank id
// fails it, which makes a list padded with blanks count as invalid and be rolled again when next
// asked for.
bool WeaponPoolSystem::AllWeaponsStillUnlocked(const std::vector<std::string>& ids) {
    const std::vector<std::string>& unlocked = GetUnlockedWeaponIds();
    return std::all_of(ids.begin(), ids.end(),
                       [&](const std::string& id) { return !id.empty() && Contains(unlocked, id); });
}

// ---- the roll

void WeaponPoolSystem::TryPickRandomUnique(const std::vector<std::string>& pool, std::vector<std::string>& result,
                                           std::unordered_set<std::string>& picked) {
    if (pool.empty()) return;
    // Adds one id at most. When all attempts hit ids already picked, the result is left unchanged
    // and the caller fills the slot another way.
    for (int attempt = 0; attempt < UniquePickAttempts; ++attempt) {
        const std::string& id = pool[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(pool.size())))];
        if (picked.insert(id).second) {
            result.push_back(id);
            return;
        }
    }
}

void WeaponPoolSystem::TryFillFromPool(const std::vector<std::string>& pool, std::vector<std::string>& result,
                                       std::unordered_set<std::string>& picked, bool allowDuplicates) {
    if (pool.empty()) return;
    for (int attempt = 0; attempt < FillAttempts && result.size() < ZoneWeaponCount; ++attempt) {
        const std::string& id = pool[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(pool.size())))];
        // Repeats are appended without touching the picked set, so with a non-empty pool each
        // attempt in this mode adds an entry.
        if (allowDuplicates) {
            result.push_back(id);
        } else if (picked.insert(id).second) {
            result.push_back(id);
        } else if (picked.size() >= pool.size()) {
            break;
        }
    }
}

void WeaponPoolSystem::Shuffle(std::vector<std::string>& list) {
    // Walks from the back and swaps each position with a random one at or before it. This relies
    // on Range excluding its upper bound, hence i + 1; an entry can also stay where it is.
    for (int i = static_cast<int>(list.size()) - 1; i >= 1; --i)
        std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(engine::Random::Range(0, i + 1))]);
}

std::vector<std::string> WeaponPoolSystem::RollZoneWeapons() {
    const std::vector<std::string>& unlocked = GetUnlockedWeaponIds();
    // With nothing unlocked the list still has its full length, made of blank ids, so slot
    // positions exist but resolve to no weapon.
    if (unlocked.empty()) return std::vector<std::string>(ZoneWeaponCount);
    const WeaponPoolSaveData* data = GetSaveData();
    // Without a save there are no loot flags, so only the starting weapons from the inventory
    // config count as known.
    const WeaponPoolSaveData none;
    std::vector<std::string> fresh, known;
    for (const std::string& id : unlocked)
        (IsWeaponConsideredLooted(id, data ? *data : none) ? known : fresh).push_back(id);

    std::vector<std::string> result;
    std::unordered_set<std::string> picked;
    if (!known.empty()) {
        // At most one weapon the player has never looted; the others are known ones.
        TryPickRandomUnique(fresh, result, picked);
        // Unique known weapons come first; the second pass permits repeats when too few exist.
        // With A known, C fresh and three slots, the pick gives C, the unique fill adds A, and the
        // repeat fill adds A again.
        TryFillFromPool(known, result, picked, false);
        if (result.size() < ZoneWeaponCount) TryFillFromPool(known, result, picked, true);
    } else {
        // With no known weapon at all, the limit of one fresh weapon is lifted and the whole list
        // comes from the fresh ones.
        TryFillFromPool(fresh, result, picked, false);
        if (result.size() < ZoneWeaponCount) TryFillFromPool(fresh, result, picked, true);
    }
    // Holds the length at ZoneWeaponCount even if the fills fall short, as readers address the
    // weapons by position.
    while (result.size() < ZoneWeaponCount)
        result.emplace_back();
    // The fresh weapon was added first; without the shuffle it would always take the first slot.
    Shuffle(result);
    return result;
}

// ---- chapters

bool WeaponPoolSystem::HasValidChapterWeapons(std::string_view chapterId) {
    const WeaponPoolSaveData* data = GetSaveData();
    if (!data) return false;
    auto found = data->ChapterNextRunWeapons.find(std::string(chapterId));
    // Validity is judged against the current unlock cache, so a stored list becomes invalid as
    // soon as one of its weapons is no longer unlocked. A list longer than needed is accepted.
    return found != data->ChapterNextRunWeapons.end() && found->second.size() >= ZoneWeaponCount &&
           AllWeaponsStillUnlocked(found->second);
}

std::vector<std::string> WeaponPoolSystem::RollAndStoreChapterWeapons(std::string_view chapterId) {
    std::vector<std::string> rolled = RollZoneWeapons();
    // Without a save the roll is still returned but not remembered, so a later call would roll
    // different weapons.
    if (WeaponPoolSaveData* data = GetSaveData()) data->ChapterNextRunWeapons[std::string(chapterId)] = rolled;
    return rolled;
}

std::vector<std::string> WeaponPoolSystem::GetChapterNextRunWeapons(std::string_view zoneOrChapterId) {
    const std::string chapterId = ToChapterKey(zoneOrChapterId);
    if (chapterId.empty() || !HasPlayerSaveData()) return {};
    // A valid list is returned unchanged on repeated calls; it is replaced only after it turns
    // invalid or a reroll is made.
    if (HasValidChapterWeapons(chapterId)) return GetSaveData()->ChapterNextRunWeapons[chapterId];
    return RollAndStoreChapterWeapons(chapterId);
}

// Sources are tried from the most specific to the least: the map settings, then the campaign
// level, then the chapter's rolled list. A source with an empty weapon list counts as absent. A
// levelInChapter of 0 or less skips the level lookup.
std::vector<std::string> WeaponPoolSystem::GetRunWeapons(std::string_view zoneOrChapterId, const MapInfo* mapInfo,
                                                         int levelInChapter) {
    if (mapInfo) {
        if (auto weapons = mapInfo->GetResolvedLevelWeaponIds(); !weapons.empty()) return weapons;
    }
    if (levelInChapter > 0) {
        const CampaignLevel* level = CampaignSystem::Instance().GetLevel(ToChapterKey(zoneOrChapterId), levelInChapter);
        if (level) {
            if (auto weapons = level->GetResolvedLevelWeaponIds(); !weapons.empty()) return weapons;
        }
    }
    return GetChapterNextRunWeapons(zoneOrChapterId);
}

void WeaponPoolSystem::EnsureAllChapterWeaponsRolled() {
    const CampaignConfig* config = CampaignSystem::Config();
    if (!config || !HasPlayerSaveData()) return;
    // Fills gaps only: chapters with a valid list keep it. Hidden chapters get no list here, but
    // GetChapterNextRunWeapons can still roll one when asked for such a chapter.
    for (const CampaignChapter* chapter : config->GetChaptersOrdered()) {
        if (CampaignSessionSystem::Instance().EvaluateChapterUnlockState(chapter->ChapterId) ==
            ChapterUnlockState::Hidden)
            continue;
        if (!HasValidChapterWeapons(chapter->ChapterId)) RollAndStoreChapterWeapons(chapter->ChapterId);
    }
}

void WeaponPoolSystem::RerollAllChapterWeaponsInternal() {
    const CampaignConfig* config = CampaignSystem::Config();
    if (!config) return;
    for (const CampaignChapter* chapter : config->GetChaptersOrdered()) {
        if (CampaignSessionSystem::Instance().EvaluateChapterUnlockState(chapter->ChapterId) ==
            ChapterUnlockState::Hidden)
            continue;
        // Replaces the stored list even when it is still valid, unlike
        // EnsureAllChapterWeaponsRolled.
        RollAndStoreChapterWeapons(chapter->ChapterId);
    }
}

void WeaponPoolSystem::RerollAllChapterWeapons() {
    if (!HasPlayerSaveData()) return;
    // Must come before the rolls, which draw from the cached pool; otherwise weapons unlocked by
    // the latest progress could not appear.
    RebuildUnlockedPool();
    RerollAllChapterWeaponsInternal();
}

void WeaponPoolSystem::OnCampaignLevelIncreased(int levelBefore, int levelAfter) {
    // A change from 5 to 6 rerolls the lists; an equal or lower level leaves them as they are.
    if (levelBefore < levelAfter) RerollAllChapterWeapons();
}

// ---- looted weapons and popups

void WeaponPoolSystem::OnWeaponLooted(std::string_view weaponBaseId) {
    WeaponPoolSaveData* data = GetSaveData();
    if (weaponBaseId.empty() || !data) return;
    // Only ids present in the inventory are recorded. The id is not resolved here, so a numbered
    // bag item must be reduced to its base id by the caller.
    if (!ConfigManager::WeaponInventoryEntries().contains(std::string(weaponBaseId))) return;
    data->UsedFlags[std::string(weaponBaseId)] = true;
}

bool WeaponPoolSystem::HasWeaponBeenUsed(std::string_view weaponId) const {
    const WeaponPoolSaveData* data = GetSaveData();
    return !weaponId.empty() && data && IsWeaponConsideredLooted(weaponId, *data);
}

bool WeaponPoolSystem::HasShownNewWeaponPopup(std::string_view weaponId) const {
    const WeaponPoolSaveData* data = GetSaveData();
    return !weaponId.empty() && data && Contains(data->ShownNewWeaponPopupIds, weaponId);
}

void WeaponPoolSystem::MarkNewWeaponPopupShown(std::string_view weaponId) {
    WeaponPoolSaveData* data = GetSaveData();
    // The membership test keeps each id in the list once, however often the popup is reported.
    if (weaponId.empty() || !data || Contains(data->ShownNewWeaponPopupIds, weaponId)) return;
    data->ShownNewWeaponPopupIds.emplace_back(weaponId);
}

std::string WeaponPoolSystem::ResolveNewWeaponPopupWeaponId(std::string_view chapterId, int levelInChapter,
                                                            const MapInfo*) {
    const CampaignLevel* level = ResolveLevelForWeaponHighlight(chapterId, levelInChapter);
    if (!level) return {};
    // The order of WeaponHighlight decides: the first id not yet shown is returned, one per call.
    // Nothing is marked here, so the same id comes back until MarkNewWeaponPopupShown is called
    // for it. The map settings are ignored.
    for (const std::string& id : level->WeaponHighlight)
        if (!id.empty() && !HasShownNewWeaponPopup(id)) return id;
    return {};
}

// ---- load-time repair

void WeaponPoolSystem::MigrateSaveData() {
    WeaponPoolSaveData* data = GetSaveData();
    if (!data) return;
    // The flag is set together with the clearing and is part of the save, so loot recorded
    // afterwards survives later calls.
    if (!data->LootFlagsMigrated) {
        data->UsedFlags.clear();
        data->LootFlagsMigrated = true;
    }
    // Lists stored under an older zone id move to their chapter id.
    std::vector<std::string> keys;
    // The keys are copied first because the next loop inserts into and erases from the map, which
    // must not happen while iterating over it.
    for (const auto& [key, list] : data->ChapterNextRunWeapons)
        keys.push_back(key);
    for (const std::string& key : keys) {
        const std::string chapterId = CampaignThemeIds::ZoneIdToChapterId(key);
        if (chapterId.empty() || chapterId == key) continue;
        // A list already stored under the chapter id wins and the older one is just removed. If
        // both "Zone_School" and "School" exist, the first in map order is moved and the second
        // discarded.
        if (!data->ChapterNextRunWeapons.contains(chapterId))
            data->ChapterNextRunWeapons[chapterId] = data->ChapterNextRunWeapons[key];
        data->ChapterNextRunWeapons.erase(key);
    }
    for (auto it = data->ChapterNextRunWeapons.begin(); it != data->ChapterNextRunWeapons.end();) {
        const auto& list = it->second;
        const bool broken = list.size() < ZoneWeaponCount ||
                            std::any_of(list.begin(), list.end(), [](const std::string& id) { return id.empty(); });
        // Erasing yields the next valid iterator, so the loop must not advance again in that case.
        it = broken ? data->ChapterNextRunWeapons.erase(it) : std::next(it);
    }
    // The cache is rebuilt after the repair and before the fill, because the fill tests stored
    // lists against the unlocked weapons and draws replacements from them. Chapters whose broken
    // lists were just erased get new ones here unless they are hidden.
    RebuildUnlockedPool();
    EnsureAllChapterWeaponsRolled();
}

// ---- ids

std::string WeaponInventoryIdHelper::ResolveInventoryId(std::string_view id) {
    if (id.empty()) return {};
    const auto& entries = ConfigManager::WeaponInventoryEntries();
    // An exact match is taken first, so an inventory id that itself ends in a number is not cut
    // short.
    if (entries.contains(std::string(id))) return std::string(id);
    const size_t p = id.rfind('_');
    // Needs text on both sides of the last underscore: "_3" and "Axe_" give no id.
    if (p == std::string_view::npos || p == 0 || p >= id.size() - 1) return {};
    const std::string_view suffix = id.substr(p + 1);
    int number = 0;
    auto [end, error] = std::from_chars(suffix.data(), suffix.data() + suffix.size(), number);
    // The whole suffix must be a number. "Axe_Fire_3" gives "Axe_Fire" if the inventory has that
    // entry, while "Axe_3b" gives empty text.
    if (error != std::errc{} || end != suffix.data() + suffix.size()) return {};
    std::string base(id.substr(0, p));
    return entries.contains(base) ? base : std::string();
}

bool WeaponInventoryIdHelper::IsInWeaponPool(std::string_view weaponInventoryId,
                                             const std::vector<std::string>* weaponPool) {
    // An empty id means no weapon is required, so it passes even with a null pool; any other id
    // fails against a null or empty pool.
    if (weaponInventoryId.empty()) return true;
    return weaponPool && !weaponPool->empty() && Contains(*weaponPool, weaponInventoryId);
}

bool WeaponInventoryIdHelper::ZonePoolContains(const std::vector<std::string>* zoneWeapons,
                                               std::string_view weaponInventoryId) {
    // Here an empty id is not contained, the opposite of IsInWeaponPool.
    return zoneWeapons && !weaponInventoryId.empty() && Contains(*zoneWeapons, weaponInventoryId);
}

bool WeaponInventoryIdHelper::IsInPlayerBag(const engine::Component* player, std::string_view weaponInventoryId) {
    // An empty id passes before the player is looked at, so it holds even without a player or bag
    // manager.
    if (weaponInventoryId.empty()) return true;
    if (!player) return false;
    BattleBagManager* manager = BattleBagManager::Instance();
    return manager && BagContainsWeapon(manager->GetBagDataForPlayer(player).get(), weaponInventoryId);
}

// Expects a non-empty id: an item that resolves to no inventory entry yields empty text, which
// would equal an empty id. IsInPlayerBag returns before that case can arise.
bool WeaponInventoryIdHelper::BagContainsWeapon(const BattleBagData* bag, std::string_view weaponInventoryId) {
    if (!bag) return false;
    for (const auto& item : bag->items) {
        if (!item || item->itemId.empty()) continue;
        const BattleBagItemSO* definition = item->Config();
        if (definition && definition->IsRoomKey()) continue;
        // Both sides are compared as inventory ids, so a bag item "Axe_2" counts as "Axe" when
        // only the base id is in the inventory.
        if (ResolveInventoryId(item->itemId) == weaponInventoryId) return true;
    }
    return false;
}

} // namespace marlow
