/*
 * Answers questions about the tutorials from a document whose parts may each be absent.
 * NormalizeAfterLoad fills the gaps, yet the queries still test each optional themselves, so they
 * also work on a config that was not normalized. Flags are keyed by enum name, so an id is turned
 * into text before each lookup.
 */
#include "tutorial/tutorial_flags_config.h"

#include <cctype>

namespace marlow {

namespace {

std::string_view Trimmed(std::string_view text) {
    // The cast matters: isspace is undefined for a negative char, which bytes of non-ASCII text
    // can be.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    // Still a view into the caller's text, so that text must outlive it.
    return text;
}

// Every tutorial but None, in the order of their numbers.
template <class F>
void ForEachTutorial(F&& visit) {
    // Casts consecutive integers, so the ids must have no gaps; a tutorial added after
    // TUT_UseEquipment needs this bound moved.
    for (int id = static_cast<int>(TutorialId::TUT_EnterGame); id <= static_cast<int>(TutorialId::TUT_UseEquipment);
         ++id)
        visit(static_cast<TutorialId>(id));
}

} // namespace

void TutorialFlagsConfig::NormalizeAfterLoad() {
    if (!Enabled) Enabled.emplace();
    ForEachTutorial([this](TutorialId id) {
        const std::string name(engine::EnumName(id));
        if (Enabled->find(name) == Enabled->end()) (*Enabled)[name] = false;
    });
    if (!TimeLineRuns) TimeLineRuns.emplace();
    if (!UseEquipment) UseEquipment.emplace();
}

std::shared_ptr<TutorialFlagsConfig> TutorialFlagsConfig::CreateDefaultOnlyEnterGameEnabled() {
    auto config = std::make_shared<TutorialFlagsConfig>();
    // Enabled can be dereferenced without a test because its member initializer holds an empty
    // map.
    ForEachTutorial([&](TutorialId id) {
        (*config->Enabled)[std::string(engine::EnumName(id))] = id == TutorialId::TUT_EnterGame;
    });
    return config;
}

bool TutorialFlagsConfig::IsEnabled(TutorialId id) const {
    if (id == TutorialId::None || !Enabled) return false;
    auto found = Enabled->find(std::string(engine::EnumName(id)));
    return found != Enabled->end() && found->second;
}

bool TutorialFlagsConfig::MatchesTimeLineRun(std::string_view chapterId, int levelInChapter) const {
    // Levels count from 1, so a level of 0 or less matches no entry.
    if (!TimeLineRuns || TimeLineRuns->empty() || chapterId.empty() || levelInChapter <= 0) return false;
    for (const TutorialTimeLineLevelEntry& entry : *TimeLineRuns)
        if (!entry.ChapterId.empty() && entry.ChapterId == chapterId && entry.LevelInChapter > 0 &&
            entry.LevelInChapter == levelInChapter)
            return true;
    return false;
}

std::string TutorialFlagsConfig::GetUseEquipmentGrantItemCode() const {
    if (!UseEquipment) return std::string(DefaultGrantItemCode);
    const std::string_view code = Trimmed(UseEquipment->GrantItemCode);
    return code.empty() ? std::string(DefaultGrantItemCode) : std::string(code);
}

Rarity TutorialFlagsConfig::GetUseEquipmentGrantRarity() const {
    if (!UseEquipment) return Rarity::Common;
    const std::string_view text = Trimmed(UseEquipment->GrantRarity);
    // Has to precede the test below, since front() on an empty view is undefined.
    if (text.empty()) return Rarity::Common;
    // Only names count: a number would read as a rarity too.
    if (std::isdigit(static_cast<unsigned char>(text.front())) || text.front() == '-') return Rarity::Common;
    return engine::ParseEnum<Rarity>(text).value_or(Rarity::Common);
}

} // namespace marlow
