// A profile with the side-mode catalogue and tickets of a test: the blueprint farm (looping, ten stages), the gold
// farm, and "Arena", a mode without a run; the feature "SideMode" open and both services initialised.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/clock.h"
#include "engine/json/json.h"
#include "foundation/config/config_manager.h"
#include "progression/current_profile.h"
#include "progression/features/feature_unlock_system.h"
#include "progression/features/game_feature_ids.h"
#include "sidemodes/farm_bp/farm_bp_config.h"
#include "sidemodes/farm_gold/farm_gold_config.h"
#include "sidemodes/run/side_mode_run_state.h"
#include "sidemodes/system/side_mode_system.h"
#include "sidemodes/tickets/side_mode_ticket_system.h"

namespace marlow::testing {

// 4 May 2026, 09:00 UTC. SetUp puts this fixed instant on the virtual clock, so ticket refills
// that go by the day give the same result whatever the real date is.
inline const engine::Clock::UtcTime SideModeDay =
    std::chrono::sys_days{std::chrono::year{2026} / 5 / 4} + std::chrono::hours(9);

// Hands the document back even when the text does not parse: the EXPECT marks the test as failed
// but lets it go on with whatever was filled in.
template <class T>
std::shared_ptr<T> ParseDocument(std::string_view text) {
    auto document = std::make_shared<T>();
    EXPECT_TRUE(engine::json::Populate(*document, text, "test"));
    return document;
}

class SideModeFixture : public ::testing::Test {
protected:
    // The blueprint farm has three stages and loops, so its stage numbers may run past 3.
    // QuickRaidReward appears both as a word and as a plain number, and Arena leaves it out
    // altogether.
    static constexpr const char* Catalogue = R"({
        "VedidazuvUvuvi": {"Order": 1, "TicketCost": 1, "QuickRaidReward": "PreviousStageBestBlueprint",
                            "LoopStages": true, "Stages": {"1": {}, "2": {}, "3": {}}},
        "DivuRavi": {"Order": 2, "TicketCost": 1, "QuickRaidReward": 1, "ShowStage": false,
                     "Stages": {"1": {}}},
        "Arena": {"Order": 0, "TicketCost": 2, "Stages": {
            "1": {"Rewards": [{"RewardType": "Resource", "CodeReward": "Gem", "RewardValue": 5}]},
            "2": {"Rewards": [{"RewardType": "Resource", "CodeReward": "Coin", "RewardValue": 50}]}}}
    })";
    // SideModeCode ties each ticket to its mode in the catalogue. The blueprint ticket's cap of 5
    // is not a multiple of its daily 3, so a second refill would be cut short.
    static constexpr const char* Tickets = R"({
        "SideModeTicket_VedidazuvUvuvi": {"SideModeCode": "VedidazuvUvuvi", "MaxCap": 5, "DailyAmount": 3},
        "SideModeTicket_DivuRavi": {"SideModeCode": "DivuRavi", "MaxCap": 2, "DailyAmount": 2, "RefillAdsPerDay": 0},
        "Ticket_Arena": {"SideModeCode": "Arena", "MaxCap": 4, "DailyAmount": 4}
    })";

    // The clock, both configs and the unlocked feature come before the two Initialize calls, so
    // whatever these read already belongs to the test.
    void SetUp() override {
        engine::Clock::Main().UseVirtualUtc(SideModeDay);
        ConfigManager::SetSideModeConfigs(ParseDocument<ConfigDict<SideModeConfig>>(Catalogue));
        ConfigManager::SetSideModeTicketConfigs(ParseDocument<ConfigDict<SideModeTicketConfig>>(Tickets));
        FeatureUnlockSystem::PersistUnlockedFeature(GameFeatureIds::SideMode);
        SideModeTicketSystem::Initialize();
        SideModeSystem::Initialize();
    }
    // Run state, services and configs are static and outlive the fixture object, so each is
    // cleared here; otherwise the next test would start with this one's run and data. The two farm
    // configs are reset as well, although SetUp never sets them, because single tests do.
    void TearDown() override {
        SideModeRunState::Clear();
        SideModeSystem::Reset();
        SideModeTicketSystem::Reset();
        ConfigManager::SetSideModeConfigs(nullptr);
        ConfigManager::SetSideModeTicketConfigs(nullptr);
        ConfigManager::SetSideModeFarmBPConfig(nullptr);
        ConfigManager::SetSideModeFarmGoldConfig(nullptr);
    }

    // These must match the keys in Catalogue and Tickets letter for letter, since the services are
    // asked by these strings.
    static constexpr const char* BP = "VedidazuvUvuvi";
    static constexpr const char* Gold = "DivuRavi";
    static constexpr const char* BPTicket = "SideModeTicket_VedidazuvUvuvi";
    static constexpr const char* GoldTicket = "SideModeTicket_DivuRavi";

    // As a member it is constructed before SetUp and destroyed after TearDown, so the services
    // have a current profile during both.
    CurrentProfile profile;
};

} // namespace marlow::testing
