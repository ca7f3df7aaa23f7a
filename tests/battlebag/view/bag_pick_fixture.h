// A run's bag and its pick popup on the HUD fixture: the basic catalogue, the bag's and the pick popup's views, the
// pool the merge effect is spawned from, and a squad that owns a 4x3 bag.
#pragma once

#include "../../ui/hud/hud_fixture.h"
#include "../bag_fixture.h"
#include "battlebag/battle_bag_craft.h"
#include "battlebag/battle_bag_manager.h"
#include "battlebag/view/battle_bag_pick_views.h"
#include "battlebag/view/battle_bag_views.h"
#include "engine/ui/canvas.h"
#include "foundation/core/pool_manager.h"
#include "run/player_instance.h"

namespace bagtest {

class BagPickFixture : public hudtest::HudFixture {
protected:
    void SetUp() override {
        UseBasicCatalogue();
        marlow::RegisterBattleBagViews();
        marlow::RegisterBattleBagPickViews();
        marlow::BuildingRecycleRunState::Clear();
        world.ActiveScene().CreateNode("PoolManager").Add<marlow::PoolManager>().canvasUIContainer =
            engine::Ref<engine::ui::Canvas>(engine::ui::Canvas::Of(Popups().GetNode()));
        bags = marlow::BattleBagManager::Instance();
        marlow::BattleBagManager::SetRunLink({[] { return std::optional(marlow::BattleBagRunLink::MapBagSize{4, 3}); },
                                              [this]() -> marlow::BagOwner* { return owner; }});
        owner = &world.ActiveScene().CreateNode("RunSquad").Add<marlow::PlayerInstance>();
    }
    void TearDown() override {
        marlow::BattleBagManager::SetRunLink({});
        marlow::BuildingRecycleRunState::Clear();
    }

    marlow::BattleBagManager* bags = nullptr;
    marlow::PlayerInstance* owner = nullptr;
};

} // namespace bagtest
