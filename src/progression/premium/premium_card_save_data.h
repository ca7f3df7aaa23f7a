// The premium cards' part of the profile: for each card when it runs out, the date of its last daily claim, how
// often it was taken and the spans it was active (the idle-reward cap reads those spans).
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "engine/json/record.h"
#include "foundation/save/saveable.h"
#include "progression/premium/premium_card_type.h"

namespace marlow {

class SavingSystem;

using PremiumUtcTime = std::chrono::system_clock::time_point;

// One uninterrupted active span, end exclusive.
struct PremiumCardPeriod {
    PremiumUtcTime StartUtc{};
    PremiumUtcTime EndUtc{};
    RECORD(StartUtc, EndUtc)
};

struct PremiumCardSaveEntry {
    // When the card stops being active; the zero time means never taken.
    PremiumUtcTime ExpireUtc{};
    // The UTC date (at 00:00) of the last daily claim.
    PremiumUtcTime LastDailyClaimUtcDate{};
    int32_t PurchaseCount = 0;
    // Oldest first; at most PremiumCardTimeline::MaxStoredPeriods after a take.
    std::vector<PremiumCardPeriod> Periods;
    RECORD(ExpireUtc, LastDailyClaimUtcDate, PurchaseCount, Periods)
};

class PremiumCardSaveData : public ISaveable {
public:
    // Registers the module with the save system, when one is given.
    explicit PremiumCardSaveData(SavingSystem* saveSystem = nullptr);

    // By save key ("Weekly", "Monthly").
    tsl::ordered_map<std::string, PremiumCardSaveEntry> Cards;
    RECORD(Cards)

    // The entry of the card, made and stored when there is none.
    PremiumCardSaveEntry& GetOrCreate(PremiumCardType type);
    PremiumCardSaveEntry* Find(PremiumCardType type);
    const PremiumCardSaveEntry* Find(PremiumCardType type) const;

    std::string_view SaveName() const override { return "PremiumCardSaveData"; }
    std::string_view CapturedTypeName() const override { return "marlow::PremiumCardSaveData"; }
    engine::json::Value CaptureState() override;
    engine::json::Status PopulateState(engine::json::View stored, std::string_view source) override;
    // Stored periods beyond the limit stay until the next take trims them.
    void RestoreState() override {}
};

} // namespace marlow
