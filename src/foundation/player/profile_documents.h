// The tuning documents that the profile's rules read (the player record's migrations, the player model and the chest
// key catalog), each null until it was loaded. The game hands them over once the configuration is read; tests give
// their own.
// The campaign, energy and chest documents are handed over as the configuration manager loads them.
#pragma once

#include <memory>
#include <string>

#include <tsl/ordered_map.h>

namespace marlow {

struct CampaignConfig;
struct EnergyConfig;
struct ChestConfig;
// The chest table "Configs/ChestConfigs": chest id to chest.
using ChestConfigTable = tsl::ordered_map<std::string, ChestConfig>;

class ProfileDocuments {
public:
    static const CampaignConfig* Campaign() { return campaign_.get(); }
    static const EnergyConfig* Energy() { return energy_.get(); }
    static const ChestConfigTable* Chests() { return chests_.get(); }
    static void SetCampaign(std::shared_ptr<const CampaignConfig> config) { campaign_ = std::move(config); }
    static void SetEnergy(std::shared_ptr<const EnergyConfig> config) { energy_ = std::move(config); }
    static void SetChests(std::shared_ptr<const ChestConfigTable> table) { chests_ = std::move(table); }

private:
    inline static std::shared_ptr<const CampaignConfig> campaign_;
    inline static std::shared_ptr<const EnergyConfig> energy_;
    inline static std::shared_ptr<const ChestConfigTable> chests_;
};

} // namespace marlow
