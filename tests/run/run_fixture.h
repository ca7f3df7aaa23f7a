// The run controller in a scene with the player's campaign, energy, the squad's units and the real building's
// templates, for tests that start a run and play in it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../campaign/model/campaign_fixture.h"
#include "campaign/matching/matching_player_config.h"
#include "campaign/matching/matching_player_module.h"
#include "campaign/model/map_info.h"
#include "campaign/run/campaign_run_context.h"
#include "campaign/session/campaign_lobby_session.h"
#include "campaign/session/campaign_session_system.h"
#include "combat/battle/battle_turn_base_manager.h"
#include "combat/battle/group_unit.h"
#include "combat/templates/unit_templates.h"
#include "combat/units/agent_config.h"
#include "combat/units/unit_base.h"
#include "combat/units/unit_loader_so.h"
#include "combat/units/unit_manager.h"
#include "engine/anim/rig.h"
#include "engine/core/random.h"
#include "engine/render/atlas.h"
#include "engine/render/camera_component.h"
#include "engine/ui/canvas.h"
#include "foundation/config/config_helpers.h"
#include "foundation/core/pool_manager.h"
#include "foundation/core/prefab_manager.h"
#include "foundation/core/random_helper.h"
#include "foundation/player/game_resource.h"
#include "items/energy/energy_system.h"
#include "items/reward_data.h"
#include "map/level_map_templates.h"
#include "map/map_manager.h"
#include "map/room_map.h"
#include "map/templates/map_templates.h"
#include "platform/resource_store.h"
#include "progression/stats/player_statistics.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "run/templates/run_squad_templates.h"
#include "run/view/hp_bar.h"
#include "support/expect_log.h"

namespace marlow::testing {

class RunFixture : public CampaignFixture {
protected:
    RunFixture() {
        // Every run test plays in the same building with the same loot: the lobby's seed and the rolls come from here.
        engine::Random::Seed(RunSeed);
        RandomHelper::Seed(static_cast<int32_t>(RunSeed));
        Use(testing::SmallCampaign({{"Chapter_Apartment", 5}, {"Chapter_Hospital", 5}}));
        Place("Chapter_Apartment", 1);
        engine::Scene& scene = world.ActiveScene();
        // The squad's hero comes from the game's own unit templates.
        auto read = [](const std::string& path) { return platform::ResourceStore::Main().ReadText(path); };
        engine::render::PictureStore::Main().SetReader(read);
        engine::RigLibrary::Main().SetReader(read);
        RegisterUnitTemplates();
        ConfigManager::SetAgnetConfigs(
            ConfigHelpers<AgentConfig>::ReadDictFolderMergeFiles<AgentConfig>("AgentConfig"));
        UnitLoaderSO::SetInstance(nullptr);
        scene.CreateNode("Units").Add<UnitManager>();
        // The real building: its backdrop, rooms and doors come from the game's own templates.
        RegisterLevelMapTemplates();
        RegisterMapTemplates();
        // Every fighter wears an HP bar from the pooled templates, on a canvas where the main camera sees it.
        RegisterHpBarTemplate();
        PrefabManager::Instance().Init();
        engine::Node& eye = scene.CreateNode("Main Camera");
        eye.SetTag("MainCamera");
        eye.SetWorldPosition({0, 0, -15});
        eye.Add<engine::Camera>().SetPixelSize({540, 960});
        auto& canvas = scene.CreateNode("Canvas").Add<engine::ui::Canvas>();
        canvas.Refresh();
        world.Instantiate([&](engine::Node& root) {
            root.SetName("Pools");
            root.Add<PoolManager>().canvasUIContainer = engine::Ref<engine::ui::Canvas>(canvas);
        });
        map = &scene.CreateNode("MapManager").Add<MapManager>();
        RunSquadTemplates::Register();
        run = &scene.CreateNode("GamePlayManager").Add<GamePlayManager>();
        run->playerPrefab = std::string(RunSquadTemplates::MainPlayer);
        energy = EnergySystem::Instance();
        MatchingPlayerModule::ResetState();
        CampaignSessionSystem::Instance().ClearLobbySession();
    }
    ~RunFixture() override {
        UnitLoaderSO::SetInstance(nullptr);
        MatchingPlayerModule::ResetState();
        CampaignSessionSystem::Instance().ClearLobbySession();
    }

    std::shared_ptr<CampaignRunContext> Context(std::string chapterId, std::shared_ptr<MapInfo> mapInfo) {
        auto context = std::make_shared<CampaignRunContext>();
        // The chapter's building, rolled as the lobby rolls it.
        auto session = CampaignLobbySession::CreateAndRollChapter(CampaignSessionSystem::GetChapter(chapterId));
        if (session) {
            session->TryGetRolledLayout(chapterId, context->RolledLayout);
            context->MapSeed = session->GetMapSeedForChapter(chapterId);
        }
        context->ChapterId = std::move(chapterId);
        context->ResolvedMapInfo = std::move(mapInfo);
        return context;
    }
    // The room the squad started in.
    RoomMap* SpawnRoom() const {
        PlayerInstance* main = run->MainPlayer();
        return main && !main->VisitedNodeMaps().empty() ? main->VisitedNodeMaps().front().Get() : nullptr;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            world.Frame(1.0 / 60, false);
    }
    // The building is put up over several frames while the search shows.
    void FramesWhilePreloading() {
        for (int i = 0; i < 600 && run->IsBattlePreloadRunning(); ++i)
            world.Frame(1.0 / 60, false);
    }
    int PlayTimes() { return PlayerStatistics::GetStatistic(PlayerStatistics::Play_Times); }

    static constexpr uint64_t RunSeed = 20261229;

    MapManager* map = nullptr;
    RoomMap* doorRoom = nullptr;
    GamePlayManager* run = nullptr;
    EnergySystem* energy = nullptr;
};

} // namespace marlow::testing
