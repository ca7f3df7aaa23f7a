/*
 * Keeps each card's saved entry under a text key and passes the whole record to and from the save
 * system as JSON.
 */
#include "progression/premium/premium_card_save_data.h"

#include "engine/json/json.h"
#include "foundation/save/saving_system.h"
#include "progression/premium/premium_card_timeline.h"

namespace marlow {

PremiumCardSaveData::PremiumCardSaveData(SavingSystem* saveSystem) {
    if (saveSystem) saveSystem->AddSaveAble(*this);
}

// Even a mere look through this call adds an entry that will be saved; use Find to ask without
// changing the profile.
PremiumCardSaveEntry& PremiumCardSaveData::GetOrCreate(PremiumCardType type) {
    return Cards[PremiumCardTimeline::SaveKey(type)];
}

// Null means the card has no entry yet, which differs from an entry whose expiry has passed.
PremiumCardSaveEntry* PremiumCardSaveData::Find(PremiumCardType type) {
    auto found = Cards.find(PremiumCardTimeline::SaveKey(type));
    return found == Cards.end() ? nullptr : &found.value();
}

const PremiumCardSaveEntry* PremiumCardSaveData::Find(PremiumCardType type) const {
    auto found = Cards.find(PremiumCardTimeline::SaveKey(type));
    return found == Cards.end() ? nullptr : &found->second;
}

engine::json::Value PremiumCardSaveData::CaptureState() { return engine::json::ToValue(*this); }

engine::json::Status PremiumCardSaveData::PopulateState(engine::json::View stored, std::string_view source) {
    return engine::json::Populate(*this, stored, source);
}

} // namespace marlow
