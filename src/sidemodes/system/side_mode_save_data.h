// The side modes' part of the profile: per mode code, the highest stage cleared, play and win counts, the stage being
// played and the best coin and blueprint records. Older saves named two modes differently; restoring renames them.
#pragma once

#include <tsl/ordered_map.h>

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "engine/json/record.h"
#include "foundation/save/saveable.h"

namespace marlow {

struct SideModeProgressData {
    // 0: none won yet.
    int32_t HighestStageCleared = 0;
    // Stage starts and quick raids.
    int32_t PlayCount = 0;
    // Stage wins and quick raids.
    int32_t WinCount = 0;
    // The stage started and not yet completed; 0 for none.
    int32_t PlayingStage = 0;
    int32_t BestCoin = 0;
    // Keyed by the stage number in decimal.
    tsl::ordered_map<std::string, int32_t> BestBlueprintByStage;
    RECORD(HighestStageCleared, PlayCount, WinCount, PlayingStage, BestCoin, BestBlueprintByStage)
};

class SideModeSaveData : public ISaveable {
public:
    using RenameTable = std::array<std::pair<std::string_view, std::string_view>, 2>;
    static constexpr RenameTable LegacyCodeRenames{{{"Meet", "VedidazuvUvuvi"}, {"Mit", "DivuRavi"}}};

    // The side modes forget a profile that goes.
    ~SideModeSaveData() override;

    tsl::ordered_map<std::string, SideModeProgressData> Progress;
    RECORD(Progress)

    // Moves each legacy key's value to its new key unless that one exists; the legacy key goes either way.
    template <class Map>
    static void RenameLegacyKeys(Map& map, const RenameTable& renames) {
        for (const auto& [legacy, current] : renames) {
            auto found = map.find(std::string(legacy));
            if (found == map.end()) continue;
            auto value = std::move(found.value());
            map.erase(found);
            if (!map.contains(std::string(current))) map.emplace(std::string(current), std::move(value));
        }
    }

    std::string_view SaveName() const override { return "SideModeSaveData"; }
    std::string_view CapturedTypeName() const override { return "marlow::SideModeSaveData"; }
    engine::json::Value CaptureState() override;
    engine::json::Status PopulateState(engine::json::View stored, std::string_view source) override;
    void RestoreState() override { RenameLegacyKeys(Progress, LegacyCodeRenames); }
};

} // namespace marlow
