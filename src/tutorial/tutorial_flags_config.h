// Which tutorials run, in which runs the building-clock lesson opens, and the gear the use-equipment lesson grants.
// Read once at start-up from "Configs/TutorialFlagsConfig"; without the document only the enter-game tutorial runs.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <tsl/ordered_map.h>

#include "engine/json/record.h"
#include "items/rarity.h"
#include "tutorial/tutorial_id.h"

namespace marlow {

// A campaign run in which the building-clock lesson may open.
struct TutorialTimeLineLevelEntry {
    std::string ChapterId = "Chapter_Apartment";
    int32_t LevelInChapter = 1;
    RECORD(ChapterId, LevelInChapter)
};

// The gear that the use-equipment lesson grants and teaches.
struct TutorialUseEquipmentSettings {
    std::string GrantItemCode = "Armor_1";
    // The name of a Rarity.
    std::string GrantRarity = "Common";
    RECORD(GrantItemCode, GrantRarity)
};

struct TutorialFlagsConfig {
    // By tutorial name ("TUT_DragItem"); a tutorial whose key is missing or false is disabled, and so counts as done.
    std::optional<tsl::ordered_map<std::string, bool>> Enabled = tsl::ordered_map<std::string, bool>{};
    std::optional<std::vector<TutorialTimeLineLevelEntry>> TimeLineRuns = std::vector<TutorialTimeLineLevelEntry>{};
    std::optional<TutorialUseEquipmentSettings> UseEquipment = TutorialUseEquipmentSettings{};
    RECORD(Enabled, TimeLineRuns, UseEquipment)

    static constexpr std::string_view FileName = "TutorialFlagsConfig";
    static constexpr std::string_view DefaultGrantItemCode = "Armor_1";

    // Fills what the document left out: every tutorial gets a key (false unless given), missing lists and settings
    // their defaults. Keys that name no tutorial stay and are ignored.
    void NormalizeAfterLoad();
    // Every tutorial listed, only the enter-game one on.
    static std::shared_ptr<TutorialFlagsConfig> CreateDefaultOnlyEnterGameEnabled();

    bool IsEnabled(TutorialId id) const;
    // Whether a run of that chapter level is listed for the building-clock lesson.
    bool MatchesTimeLineRun(std::string_view chapterId, int levelInChapter) const;
    // The grant code trimmed; "Armor_1" when it is missing or blank.
    std::string GetUseEquipmentGrantItemCode() const;
    // The grant rarity read by name ignoring case; Common when missing, blank or unknown.
    Rarity GetUseEquipmentGrantRarity() const;
};

} // namespace marlow
