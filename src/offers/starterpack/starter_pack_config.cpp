/*
 * Brings loaded starter pack tuning into usable ranges and signs the offer's save record up with
 * the saving system it is given; a null saving system leaves it unregistered.
 */
#include "offers/starterpack/starter_pack_config.h"

#include <algorithm>

#include "foundation/save/saving_system.h"

namespace marlow {

void StarterPackConfig::NormalizeAfterLoad() {
    WaveDurationSeconds = std::max<int64_t>(WaveDurationSeconds, 1);
    CooldownSeconds = std::max<int64_t>(CooldownSeconds, 0);
    MinBackgroundSecondsT2 = std::max(MinBackgroundSecondsT2, 0);
    // Nulls go first so they take none of the places: six entries with two nulls keep all four
    // real ones.
    std::erase_if(SubRewards, [](const auto& reward) { return !reward; });
    if (SubRewards.size() > MaxSubRewards) SubRewards.resize(MaxSubRewards);
}

StarterPackSaveData::StarterPackSaveData(SavingSystem* saveSystem) {
    if (saveSystem) saveSystem->AddSaveAble(*this);
}

void StarterPackSaveData::RestoreState() {
    switch (State) {
    case StarterPackState::Locked:
    case StarterPackState::Active:
    case StarterPackState::Cooldown:
    case StarterPackState::Taken:
        return;
    }
    State = StarterPackState::Locked;
}

} // namespace marlow
