/*
 * Turns one unlock row between its stored level and the older rank form, reads and writes it as
 * JSON, and resolves two lookups that fall back when a value is absent.
 */
#include "rooms/config/special_room_mechanics_config.h"

#include <algorithm>

#include "engine/json/json.h"

namespace marlow {

namespace {
constexpr int32_t HighestRank = 11;
} // namespace

RankingType SpecialRoomMechanicUnlockDef::UnlockRank() const {
    // Level 1 gives rank 0 and level 12 gives rank 11; level 20 also gives 11, so a level above 12
    // does not survive a round trip through the rank.
    return static_cast<RankingType>(std::clamp(UnlockLevel - 1, 0, HighestRank));
}

void SpecialRoomMechanicUnlockDef::SetUnlockRank(RankingType rank) {
    UnlockLevel = std::max(static_cast<int32_t>(rank) + 1, 1);
}

void JsonRead(const engine::json::Reader& in, SpecialRoomMechanicUnlockDef& out) {
    if (!in.IsObject()) {
        in.Fail("expected an object");
        return;
    }
    // Keys match in either case; unknown keys are skipped, and a field with no key keeps the value
    // it had.
    for (size_t i = 0; i < in.Size(); ++i) {
        const std::string_view key = in.Key(i);
        const engine::json::Reader entry = in.Entry(i);
        if (engine::detail::EqualsIgnoringCase(key, "MechanicId")) {
            entry.Read(out.MechanicId);
        } else if (engine::detail::EqualsIgnoringCase(key, "UnlockLevel")) {
            entry.Read(out.UnlockLevel);
        } else if (engine::detail::EqualsIgnoringCase(key, "UnlockRank")) {
            RankingType rank = RankingType::Rank_0;
            // A rank that fails to read leaves the level alone; rank 4 becomes level 5.
            if (entry.Read(rank)) out.SetUnlockRank(rank);
        }
    }
}

void JsonWrite(engine::json::Writer out, const SpecialRoomMechanicUnlockDef& value) {
    out.SetObject();
    out.Member("MechanicId").Write(value.MechanicId);
    out.Member("UnlockLevel").Write(value.UnlockLevel);
}

float ZoneGlobalDefaults::GetBuildingShapeSizeMultiplier(std::string_view shapeName) const {
    auto found = BuildingShapeSizeMultipliers.find(std::string(shapeName));
    if (found == BuildingShapeSizeMultipliers.end() || found->second <= 0) return 1;
    return found->second;
}

void LevelRescueProceduralConfig::ApplyTo(RescueMechanicConfig* target) const {
    if (!target) return;
    // Zero is a real override: a level with MaxRescueRooms 0 sets the target to 0.
    if (MaxRescueRooms >= 0) target->MaxRescueRooms = MaxRescueRooms;
    if (MinRoomDepth >= 0) target->MinRoomDepth = MinRoomDepth;
}

} // namespace marlow
