/*
 * Writes and reads the progress map through its JSON record and tells the side-mode system when
 * the object is destroyed.
 */
#include "sidemodes/system/side_mode_save_data.h"

#include "engine/json/json.h"
#include "sidemodes/system/side_mode_system.h"

namespace marlow {

SideModeSaveData::~SideModeSaveData() { SideModeSystem::OnSaveDataGone(this); }

engine::json::Value SideModeSaveData::CaptureState() { return engine::json::ToValue(*this); }

engine::json::Status SideModeSaveData::PopulateState(engine::json::View stored, std::string_view source) {
    return engine::json::Populate(*this, stored, source);
}

} // namespace marlow
