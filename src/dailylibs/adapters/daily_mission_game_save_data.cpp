/*
 * Ties the stored mission texts to the profile save: the constructor registers the module, capture
 * and populate convert its recorded fields, and the destructor detaches the library.
 */
#include "dailylibs/adapters/daily_mission_game_save_data.h"

#include "dailylibs/adapters/daily_mission_manager.h"
#include "engine/json/json.h"
#include "foundation/save/saving_system.h"

namespace marlow {

DailyMissionGameSaveData::DailyMissionGameSaveData(SavingSystem* saveSystem) {
    if (saveSystem) saveSystem->AddSaveAble(*this);
}

// Members are destroyed after this body, so Values still exists while the library lets go.
DailyMissionGameSaveData::~DailyMissionGameSaveData() { DailyMissionManager::OnSaveDataGone(this); }

engine::json::Value DailyMissionGameSaveData::CaptureState() { return engine::json::ToValue(*this); }

engine::json::Status DailyMissionGameSaveData::PopulateState(engine::json::View stored, std::string_view source) {
    return engine::json::Populate(*this, stored, source);
}

} // namespace marlow
