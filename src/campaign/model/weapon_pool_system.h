// The weapons of each campaign run, three by default: the rooms' weapon loot, the weapon stores, the gift rooms and
// the power-ups of a run all draw on them. A level may name its weapons; otherwise a chapter's next-run weapons are
// rolled from the weapons that campaign progress has unlocked, at most one of them never looted before, and kept in
// the profile until progress rises or a run ends. It also keeps which weapons were looted and which weapons' new-weapon
// popups were shown.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace engine {
class Component;
}

namespace marlow {

struct RoomRewardMergedConfig;

class BattleBagData;
struct MapInfo;
struct WeaponPoolSaveData;

class WeaponPoolSystem {
public:
    static constexpr int ZoneWeaponCount = 3;

    static WeaponPoolSystem& Instance();

    // The level's own weapons (from the map settings, else from the level), else the chapter's next-run weapons.
    std::vector<std::string> GetRunWeapons(std::string_view zoneOrChapterId, const MapInfo* mapInfo,
                                           int levelInChapter);
    // The stored list while it is valid, else a new roll that is stored. Empty without player data.
    std::vector<std::string> GetChapterNextRunWeapons(std::string_view zoneOrChapterId);
    const std::vector<std::string>& GetUnlockedWeaponIds();
    void RebuildUnlockedPool();
    bool AllWeaponsStillUnlocked(const std::vector<std::string>& ids);
    // A stored list of at least three entries, all still unlocked.
    bool HasValidChapterWeapons(std::string_view chapterId);
    std::vector<std::string> RollAndStoreChapterWeapons(std::string_view chapterId);
    void EnsureAllChapterWeaponsRolled();
    void RerollAllChapterWeapons();
    // After every finished run.
    void OnRunEnd() { RerollAllChapterWeapons(); }
    // Global level indexes; rolls again only when the level rose.
    void OnCampaignLevelIncreased(int levelBefore, int levelAfter);
    void OnRankTierIncreased(int tierBefore, int tierAfter) { OnCampaignLevelIncreased(tierBefore + 1, tierAfter + 1); }
    // Marks a weapon of the inventory looted; other bag items are ignored.
    void OnWeaponLooted(std::string_view weaponBaseId);
    bool HasWeaponBeenUsed(std::string_view weaponId) const;
    bool HasShownNewWeaponPopup(std::string_view weaponId) const;
    void MarkNewWeaponPopupShown(std::string_view weaponId);
    // The first highlighted weapon of the level whose popup was not shown yet; empty when none is left.
    std::string ResolveNewWeaponPopupWeaponId(std::string_view chapterId, int levelInChapter, const MapInfo* mapInfo);
    // The room reward document under the id with its weapon slots filled by the given weapons, else by the run's
    // weapons of the zone; the stored document itself without a zone or weapons; null for an unknown id.
    std::shared_ptr<RoomRewardMergedConfig>
    GetResolvedRoomRewardConfig(const std::string& generateRewardId, std::string_view zoneId,
                                const std::vector<std::string>* overrideWeapons);
    // The load-time repair of the saved pools.
    void MigrateSaveData();

    static bool IsWeaponConsideredLooted(std::string_view weaponId, const WeaponPoolSaveData& data);
    static bool IsDefaultUsedWeapon(std::string_view weaponId);
    static bool HasPlayerSaveData();
    // The player's pool record; null without player data.
    static WeaponPoolSaveData* GetSaveData();

    // ---- the roll's steps; draws come from the unseeded random source
    // Up to 12 draws for one id of the pool that is not picked yet.
    static void TryPickRandomUnique(const std::vector<std::string>& pool, std::vector<std::string>& result,
                                    std::unordered_set<std::string>& picked);
    // Up to 64 draws until the result holds three ids.
    static void TryFillFromPool(const std::vector<std::string>& pool, std::vector<std::string>& result,
                                std::unordered_set<std::string>& picked, bool allowDuplicates);
    static void Shuffle(std::vector<std::string>& list);
    std::vector<std::string> RollZoneWeapons();

private:
    WeaponPoolSystem() = default;
    std::vector<std::string> BuildUnlockedWeaponList() const;
    void RerollAllChapterWeaponsInternal();

    std::vector<std::string> _unlockedWeaponIds;
    bool unlockedBuilt_ = false;
};

// Maps bag item ids ("Rifle_2") to weapon inventory ids ("Rifle") and tests pool membership.
class WeaponInventoryIdHelper {
public:
    // The id itself when it is a weapon; else the part before a last "_<number>" when that is one; else empty.
    static std::string ResolveInventoryId(std::string_view itemOrConfigId);
    // True for an empty id; false for an empty pool.
    static bool IsInWeaponPool(std::string_view weaponInventoryId, const std::vector<std::string>* weaponPool);
    static bool ZonePoolContains(const std::vector<std::string>* zoneWeapons, std::string_view weaponInventoryId);
    // True when either is empty; else whether the zone's run weapons, for the running run's map settings and level
    // in chapter (none and 0 outside a run), hold the weapon.
    static bool IsInZonePool(std::string_view weaponInventoryId, std::string_view zoneId);
    // True for an empty id; false without a player; else whether the player's bag (the bag manager's grid of that
    // run player) holds the weapon.
    static bool IsInPlayerBag(const engine::Component* player, std::string_view weaponInventoryId);
    // Some item of the bag that is not a room key resolves to the weapon.
    static bool BagContainsWeapon(const BattleBagData* bag, std::string_view weaponInventoryId);
};

} // namespace marlow
