// The collection's part of the profile: per item code, a bit mask of the tiers found and one of the tiers claimed.
#pragma once

#include <string>
#include <string_view>

#include <tsl/ordered_map.h>

#include "engine/json/record.h"
#include "foundation/save/saveable.h"

namespace marlow {

class SavingSystem;

class CollectionSaveData : public ISaveable {
public:
    using TierMasks = tsl::ordered_map<std::string, int32_t>;

    explicit CollectionSaveData(SavingSystem* saveSystem = nullptr);

    TierMasks FoundTiers;
    TierMasks ClaimedTiers;
    RECORD(FoundTiers, ClaimedTiers)

    // Tier t (1..31) is bit t − 1; any other tier has no bit (0).
    static int32_t TierBit(int tier);
    static bool HasTier(const TierMasks& masks, std::string_view code, int tier);
    // Sets the bit; false for an empty code, a tier without a bit, or a bit already set.
    static bool AddTier(TierMasks& masks, std::string_view code, int tier);

    std::string_view SaveName() const override { return "CollectionSaveData"; }
    std::string_view CapturedTypeName() const override { return "marlow::CollectionSaveData"; }
    engine::json::Value CaptureState() override { return engine::json::ToValue(*this); }
    engine::json::Status PopulateState(engine::json::View stored, std::string_view source) override {
        return engine::json::Populate(*this, stored, source);
    }
    void RestoreState() override {}
};

} // namespace marlow
