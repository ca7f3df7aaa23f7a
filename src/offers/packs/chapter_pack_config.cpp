/*
 * Cleans the loaded pack table and keeps each pack's progress in a map keyed by pack id. Reading
 * the state of an unknown pack answers Locked and adds nothing, while GetOrCreate adds an entry.
 */
#include "offers/packs/chapter_pack_config.h"

#include <algorithm>

#include "foundation/save/saving_system.h"

namespace marlow {

void ChapterPackConfig::NormalizeAfterLoad() {
    // Null packs must go first, because the loop below dereferences what remains. Duplicate ids
    // survive, and GetPack then returns the first.
    std::erase_if(Packs, [](const auto& pack) { return !pack || pack->Id.empty(); });
    for (auto& pack : Packs) {
        pack->ValuePercent = std::max(0, pack->ValuePercent);
        std::erase_if(pack->Rewards, [](const auto& reward) { return !reward; });
    }
}

const ChapterPackEntry* ChapterPackConfig::GetPack(std::string_view packId) const {
    for (const auto& pack : Packs)
        if (pack && pack->Id == packId) return pack.get();
    return nullptr;
}

ChapterPackSaveData::ChapterPackSaveData(SavingSystem* saveSystem) {
    if (saveSystem) saveSystem->AddSaveAble(*this);
}

ChapterPackProgress& ChapterPackSaveData::GetOrCreate(const std::string& packId) {
    if (!Packs) Packs.emplace();
    // Indexing inserts a null pointer for a new id, so the one test below covers both a missing
    // entry and a stored null.
    auto& slot = (*Packs)[packId];
    if (!slot) slot = std::make_shared<ChapterPackProgress>();
    return *slot;
}

ChapterPackState ChapterPackSaveData::GetState(const std::string& packId) const {
    if (!Packs) return ChapterPackState::Locked;
    auto found = Packs->find(packId);
    return found != Packs->end() && found->second ? found->second->State : ChapterPackState::Locked;
}

engine::json::Value ChapterPackSaveData::CaptureState() { return engine::json::ToValue(*this); }

engine::json::Status ChapterPackSaveData::PopulateState(engine::json::View stored, std::string_view source) {
    return engine::json::Populate(*this, stored, source);
}

void ChapterPackSaveData::RestoreState() {
    // Only an unset map is replaced; restored entries stay as they are.
    if (!Packs) Packs.emplace();
}

} // namespace marlow
