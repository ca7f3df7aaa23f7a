// The chapter packs: one-time offers that open when campaign progress unlocks the feature id each is named by, and
// stay until taken. The table of packs and each pack's progress in the profile save.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/json.h"
#include "engine/json/record.h"
#include "foundation/save/saveable.h"
#include "items/reward_data.h"

namespace marlow {

class SavingSystem;

struct ChapterPackEntry {
    // The pack id: also the feature id that activates it, the key of its progress and of its pictures.
    std::string Id;
    std::string NameKey;
    // Kept in the document; pictures are looked up by Id.
    std::string BannerSpriteId;
    // The extra value shown on the pack; 0 hides the badge.
    int32_t ValuePercent = 0;
    std::vector<std::shared_ptr<RewardData>> Rewards;
    RECORD(Id, NameKey, BannerSpriteId, ValuePercent, Rewards)
};

struct ChapterPackConfig {
    // Document order, which breaks ties when packs are sorted.
    std::vector<std::shared_ptr<ChapterPackEntry>> Packs;
    RECORD(Packs)

    // Drops null entries and entries without an id, clamps the values and drops null rewards.
    void NormalizeAfterLoad();
    const ChapterPackEntry* GetPack(std::string_view packId) const;
};

enum class ChapterPackState : int32_t { Locked = 0, Active = 1, Taken = 2 };
ENUM_NAMES(ChapterPackState, Locked, Active, Taken)

struct ChapterPackProgress {
    ChapterPackState State = ChapterPackState::Locked;
    // Seen since it became active (clears the red dot).
    bool Seen = false;
    // Became active and the popup has not been shown since.
    bool PendingUnlockIntro = false;
    RECORD(State, Seen, PendingUnlockIntro)
};

// The packs' progress in the profile: only packs that were ever activated have an entry.
class ChapterPackSaveData : public ISaveable {
public:
    explicit ChapterPackSaveData(SavingSystem* saveSystem = nullptr);

    std::optional<std::map<std::string, std::shared_ptr<ChapterPackProgress>>> Packs =
        std::map<std::string, std::shared_ptr<ChapterPackProgress>>{};
    RECORD(Packs)

    // The stored progress, creating a Locked one when the id is missing or null.
    ChapterPackProgress& GetOrCreate(const std::string& packId);
    ChapterPackState GetState(const std::string& packId) const;

    std::string_view SaveName() const override { return "ChapterPackSaveData"; }
    std::string_view CapturedTypeName() const override { return "marlow::ChapterPackSaveData"; }
    engine::json::Value CaptureState() override;
    engine::json::Status PopulateState(engine::json::View stored, std::string_view source) override;
    void RestoreState() override;
};

} // namespace marlow
