// The texts of the run's extract confirmation, a data asset so that a layout can give its own words.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/json/record.h"

namespace marlow {

// The texts of the extract confirmation: each a localization key or words as they stand.
struct BattleExtractPopupConfig {
    static constexpr std::string_view ResourcePath = "BattleExtractPopupConfig";

    std::string title = "battle_retreat_title";
    std::string content = "battle_retreat_desc";
    std::string btnNoLabel = "resume_run_yes";
    std::string btnYesLabel = "battle_retreat_yes";
    RECORD(title, content, btnNoLabel, btnYesLabel)

    std::string Title() const { return Localize(title); }
    std::string Content() const { return Localize(content); }
    std::string BtnNoLabel() const { return Localize(btnNoLabel); }
    std::string BtnYesLabel() const { return Localize(btnYesLabel); }
    // The localized text of a known key, else the string itself.
    static std::string Localize(const std::string& keyOrText);
    // The shared asset; while it is missing every call looks again and answers null.
    static std::shared_ptr<const BattleExtractPopupConfig> Load();
    static void ResetCache();
};

} // namespace marlow
