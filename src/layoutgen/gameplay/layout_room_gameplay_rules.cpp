/*
 * Answers questions about one room, or gathers room ids, by linear searches over the lists of a
 * gameplay configuration. The functions keep no state, and a null configuration gives the empty
 * answer: false, 0, null or nothing collected. GetTier1Role is the centre: the loot rules, the
 * validation and the preview labels branch on its result. Validation first gathers the referenced
 * ids, then compares a room's tier-1 role with its tier-2 tags. Entries are handed out as pointers
 * into the configuration's own vectors, so they hold only while those lists stay unchanged.
 */
#include "layoutgen/gameplay/layout_room_gameplay_rules.h"

#include <algorithm>

#include "engine/core/format.h"

namespace marlow {

namespace {

using Role = LayoutRoomGameplayRules::Tier1Role;

// The entry itself, or null for an absent entry of the lists that may hold one.
template <class Entry>
const Entry* Present(const Entry& entry) {
    return &entry;
}
// For an optional argument both templates match and this more specialised one is chosen. The
// searches below can therefore treat plain and optional lists alike, with null meaning an entry to
// skip.
template <class Entry>
const Entry* Present(const std::optional<Entry>& entry) {
    return entry ? &*entry : nullptr;
}

// Compares ids as they are, so a caller that wants negative ids refused has to test for them
// first.
template <class List>
bool AnyWithId(const List& list, int roomId) {
    return std::any_of(list.begin(), list.end(), [&](const auto& entry) {
        const auto* present = Present(entry);
        return present && present->RoomId == roomId;
    });
}

// The return type is a pointer to the list's entry type, with any optional removed. list.front()
// stands inside decltype and is not evaluated, so an empty list simply returns null.
template <class List>
auto FindFirst(const List& list, int roomId) -> decltype(Present(list.front())) {
    for (const auto& entry : list)
        if (const auto* present = Present(entry); present && present->RoomId == roomId) return present;
    return nullptr;
}

// Drops negative ids and ids already in the target, including those the caller had put there.
// Appending keeps the order of first appearance: 4, 2, 4, -1 gives 4, 2.
void AppendUnique(std::vector<int>& target, int id) {
    if (id >= 0 && std::find(target.begin(), target.end(), id) == target.end()) target.push_back(id);
}

template <class List>
void AppendIds(std::vector<int>& target, const List& list) {
    for (const auto& entry : list)
        if (const auto* present = Present(entry)) AppendUnique(target, present->RoomId);
}

std::string Join(const std::vector<std::string>& parts, std::string_view separator) {
    std::string joined;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) joined += separator;
        joined += parts[i];
    }
    return joined;
}

} // namespace

// The order of the tests is the precedence: a room in both the spawn and the event list is Spawn.
// CountTier1Roles is what reveals such an overlap.
Role LayoutRoomGameplayRules::GetTier1Role(const BuildingLayoutRoomGameplayConfig* gameplay, int roomId) {
    if (!gameplay || roomId < 0) return Role::None;
    if (ContainsRoomId(gameplay->PlayerSpawnRooms, roomId)) return Role::Spawn;
    if (AnyWithId(gameplay->EventRooms, roomId)) return Role::Trader;
    if (IsBossRoom(gameplay, roomId)) return Role::Boss;
    return Role::None;
}

// Adds one per list that names the room, not per entry: a room listed twice as spawn and once as
// event counts 1 + 1 + 0 = 2.
int LayoutRoomGameplayRules::CountTier1Roles(const BuildingLayoutRoomGameplayConfig* gameplay, int roomId) {
    if (!gameplay || roomId < 0) return 0;
    return static_cast<int>(ContainsRoomId(gameplay->PlayerSpawnRooms, roomId)) +
           static_cast<int>(AnyWithId(gameplay->EventRooms, roomId)) + static_cast<int>(IsBossRoom(gameplay, roomId));
}

bool LayoutRoomGameplayRules::ContainsRoomId(const std::vector<LayoutRoomIdRef>& list, int roomId) {
    return AnyWithId(list, roomId);
}

bool LayoutRoomGameplayRules::ContainsEventRoom(const BuildingLayoutRoomGameplayConfig* gameplay, int roomId) {
    return gameplay && roomId >= 0 && AnyWithId(gameplay->EventRooms, roomId);
}

// One present entry with the boss flag is enough, even behind an earlier entry of the same room
// without it. FindEnemyConfig differs: it returns the first entry whatever its flag.
bool LayoutRoomGameplayRules::IsBossRoom(const BuildingLayoutRoomGameplayConfig* gameplay, int roomId) {
    if (!gameplay || roomId < 0) return false;
    return std::any_of(gameplay->EnemyConfigs.begin(), gameplay->EnemyConfigs.end(),
                       [&](const auto& entry) { return entry && entry->RoomId == roomId && entry->IsBossRoom; });
}

bool LayoutRoomGameplayRules::ContainsHealRoom(const BuildingLayoutRoomGameplayConfig* gameplay, int roomId) {
    return gameplay && AnyWithId(gameplay->HealRooms, roomId);
}

// The out value is reset before the first exit, so a caller reads None whenever the result is
// false. A first entry of type None ends the search, even if a later entry names a type.
bool LayoutRoomGameplayRules::TryGetEventRoomType(const BuildingLayoutRoomGameplayConfig* gameplay, int roomId,
                                                  TypeEventRoom& type) {
    type = TypeEventRoom::None;
    if (!gameplay) return false;
    const LayoutEventRoomRef* entry = FindFirst(gameplay->EventRooms, roomId);
    if (!entry) return false;
    type = entry->Type;
    return type != TypeEventRoom::None;
}

const LayoutRoomEnemyConfig* LayoutRoomGameplayRules::FindEnemyConfig(const BuildingLayoutRoomGameplayConfig* gameplay,
                                                                      int roomId) {
    return gameplay ? FindFirst(gameplay->EnemyConfigs, roomId) : nullptr;
}

const LayoutRoomLootConfig* LayoutRoomGameplayRules::FindLootConfig(const BuildingLayoutRoomGameplayConfig* gameplay,
                                                                    int roomId) {
    return gameplay ? FindFirst(gameplay->LootConfigs, roomId) : nullptr;
}

const LayoutRoomHealConfig*
LayoutRoomGameplayRules::FindHealRoomConfig(const BuildingLayoutRoomGameplayConfig* gameplay, int roomId) {
    return gameplay && roomId >= 0 ? FindFirst(gameplay->HealRooms, roomId) : nullptr;
}

bool LayoutRoomGameplayRules::BlocksAuthoredLoot(const BuildingLayoutRoomGameplayConfig* gameplay, int roomId) {
    Role role = GetTier1Role(gameplay, roomId);
    return role == Role::Spawn || role == Role::Trader;
}

// For a boss room the mere presence of a loot entry keeps the rolled loot, even when its Rewards
// are empty. Rooms without a tier-1 role always keep it.
bool LayoutRoomGameplayRules::ClearsProceduralLoot(const BuildingLayoutRoomGameplayConfig* gameplay, int roomId) {
    Role role = GetTier1Role(gameplay, roomId);
    if (role == Role::Spawn || role == Role::Trader) return true;
    return role == Role::Boss && !FindLootConfig(gameplay, roomId);
}

// Trade-off, weapon-store, gift and visual lists are not read. A tier-1 role comes from the spawn,
// event or enemy list, all read here, so callers looking for tier-1 rooms still meet each one.
std::vector<int> LayoutRoomGameplayRules::CollectReferencedRoomIds(const BuildingLayoutRoomGameplayConfig* gameplay) {
    std::vector<int> ids;
    if (!gameplay) return ids;
    AppendIds(ids, gameplay->PlayerSpawnRooms);
    AppendIds(ids, gameplay->RescueRooms);
    AppendIds(ids, gameplay->HealRooms);
    AppendIds(ids, gameplay->EventRooms);
    AppendIds(ids, gameplay->KeyRooms);
    AppendIds(ids, gameplay->LockRooms);
    AppendIds(ids, gameplay->NoEncounterRooms);
    AppendIds(ids, gameplay->EnemyConfigs);
    AppendIds(ids, gameplay->LootConfigs);
    return ids;
}

// Ids are unique within one call, but they are pushed without a look at what the target already
// holds, unlike in the heal and event collectors below.
void LayoutRoomGameplayRules::CollectTier1RoomIds(const BuildingLayoutRoomGameplayConfig* gameplay,
                                                  std::vector<int>& target) {
    for (int id : CollectReferencedRoomIds(gameplay))
        if (IsTier1Room(gameplay, id)) target.push_back(id);
}

void LayoutRoomGameplayRules::CollectHealRoomIds(const BuildingLayoutRoomGameplayConfig* gameplay,
                                                 std::vector<int>& target) {
    if (gameplay) AppendIds(target, gameplay->HealRooms);
}

void LayoutRoomGameplayRules::CollectEventRoomIds(const BuildingLayoutRoomGameplayConfig* gameplay,
                                                  std::vector<int>& target) {
    if (gameplay) AppendIds(target, gameplay->EventRooms);
}

// Ignores the tier-1 role on purpose of its callers: ValidateRoom needs the tags of a tier-1 room
// to find the conflict.
std::vector<std::string> LayoutRoomGameplayRules::CollectTier2TagNames(const BuildingLayoutRoomGameplayConfig* gameplay,
                                                                       int roomId) {
    std::vector<std::string> tags;
    if (!gameplay) return tags;
    if (ContainsRoomId(gameplay->RescueRooms, roomId)) tags.emplace_back("Rescue");
    if (AnyWithId(gameplay->HealRooms, roomId)) tags.emplace_back("Heal");
    if (ContainsRoomId(gameplay->KeyRooms, roomId)) tags.emplace_back("Key");
    if (ContainsRoomId(gameplay->LockRooms, roomId)) tags.emplace_back("Lock");
    if (ContainsRoomId(gameplay->NoEncounterRooms, roomId)) tags.emplace_back("NoEncounter");
    // A boss entry gives no Enemy tag, otherwise a boss room would conflict with the very entry
    // that makes it one.
    if (const LayoutRoomEnemyConfig* enemy = FindEnemyConfig(gameplay, roomId); enemy && !enemy->IsBossRoom)
        tags.emplace_back("Enemy");
    if (FindLootConfig(gameplay, roomId)) tags.emplace_back("Loot");
    return tags;
}

std::string LayoutRoomGameplayRules::Tier1DisplayName(Role role) {
    switch (role) {
    case Role::Spawn:
        return "Spawn";
    case Role::Trader:
        return "Trader";
    case Role::Boss:
        return "Boss";
    default:
        return engine::EnumName(role);
    }
}

// The collected ids hold no duplicates, so a room named in several lists is checked once and its
// message is not repeated.
void LayoutRoomGameplayRules::Validate(const BuildingLayoutRoomGameplayConfig* gameplay,
                                       std::vector<std::string>* errors) {
    if (!gameplay || !errors) return;
    ValidateKeyLockPair(gameplay, errors);
    for (int id : CollectReferencedRoomIds(gameplay))
        ValidateRoom(gameplay, id, errors);
}

void LayoutRoomGameplayRules::ValidateKeyLockPair(const BuildingLayoutRoomGameplayConfig* gameplay,
                                                  std::vector<std::string>* errors) {
    if (!gameplay || !errors) return;
    // The authoring tool's own texts, kept as its authors wrote them.
    if (!gameplay->LockRooms.empty() && gameplay->KeyRooms.empty())
        errors->push_back(engine::Format("LockRooms: Room {0} được gán Lock nhưng thiếu KeyRooms — ",
                                         gameplay->LockRooms.front().RoomId) +
                          "thêm một phòng Key (KeyRooms) để mechanic khóa/mở hoạt động.");
    // This case and the one above exclude each other, so at most one message is added. Only
    // emptiness is compared: two keys with one lock pass, and the message names the first room of
    // the filled list.
    if (!gameplay->KeyRooms.empty() && gameplay->LockRooms.empty())
        errors->push_back(engine::Format("KeyRooms: Room {0} được gán Key nhưng thiếu LockRooms — ",
                                         gameplay->KeyRooms.front().RoomId) +
                          "thêm một phòng Lock (LockRooms) để mechanic khóa/mở hoạt động.");
}

// Adds at most one message per room; a room without a tier-1 role may combine tier-2 tags freely.
void LayoutRoomGameplayRules::ValidateRoom(const BuildingLayoutRoomGameplayConfig* gameplay, int roomId,
                                           std::vector<std::string>* errors) {
    if (!gameplay || !errors || roomId < 0) return;
    Role role = GetTier1Role(gameplay, roomId);
    if (role == Role::None) return;
    // With several roles the tag check is skipped, because its message could name just the role
    // that won the precedence.
    if (CountTier1Roles(gameplay, roomId) > 1) {
        errors->push_back(
            engine::Format("Room {0} has multiple tier-1 roles (Spawn, Trader, Boss); only one is allowed.", roomId));
        return;
    }
    std::vector<std::string> tags = CollectTier2TagNames(gameplay, roomId);
    // Loot is the one tag a boss room may carry. A boss room tagged Heal and Loot is left with
    // Heal and is reported for that alone.
    if (role == Role::Boss) std::erase(tags, std::string("Loot"));
    if (!tags.empty())
        errors->push_back(engine::Format("Room {0} is tier-1 ({1}) and cannot combine with tier-2 tags: {2}.", roomId,
                                         Tier1DisplayName(role), Join(tags, ", ")));
}

// Three outcomes: a typed event label, a tier-1 label, or the tier-2 tags. Clearing comes before
// the guard, so an invalid room leaves no labels of a previous one.
void LayoutRoomGameplayRules::CollectPreviewLabels(const BuildingLayoutRoomGameplayConfig* gameplay, int roomId,
                                                   bool isExit, std::vector<std::string>& labels) {
    labels.clear();
    if (!gameplay || roomId < 0) return;
    Role role = GetTier1Role(gameplay, roomId);
    TypeEventRoom type = TypeEventRoom::None;
    // An event room whose type is None fails the lookup and falls through to the plain Trader
    // label.
    if (role == Role::Trader && TryGetEventRoomType(gameplay, roomId, type)) {
        labels.push_back("Event:" + engine::EnumName(type));
        return;
    }
    if (role != Role::None) {
        labels.push_back(Tier1DisplayName(role));
        if (role == Role::Boss && FindLootConfig(gameplay, roomId)) labels.emplace_back("Loot");
        return;
    }
    labels = CollectTier2TagNames(gameplay, roomId);
    // Reached only without a tier-1 role, so a spawn, trader or boss room that is also the exit
    // shows no Exit label.
    if (isExit) labels.emplace_back("Exit");
}

} // namespace marlow
