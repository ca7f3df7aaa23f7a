// A world with the UI, one screen canvas, the kit's pictures and a profile of its own, for the resource bar and the
// reward flights.
#pragma once

#include <gtest/gtest.h>

#include "engine/anim/tween.h"
#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/render/atlas.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_fixture.h"
#include "foundation/player/player_data.h"
#include "platform/resource_store.h"
#include "ui/effects/collect_fly_fx_system.h"
#include "ui/effects/resource_bar.h"
#include "ui/effects/reward_fly_hold.h"
#include "ui/effects/view/resource_bar_view.h"

namespace effectstest {

using namespace marlow;

class EffectsFixture : public uitest::UiFixture {
protected:
    EffectsFixture() {
        engine::render::PictureStore::Main().SetReader(
            [](const std::string& path) { return platform::ResourceStore::Main().ReadText(path); });
        ResourceBar::SetPlayerDataSource([this] { return &data; });
        engine::Random::Seed(7);
    }
    ~EffectsFixture() override { ResourceBar::SetPlayerDataSource(nullptr); }

    ResourceBar& ShownBar(ResourceBarOptions options = {}) {
        ResourceBar& bar = BuildResourceBar(*canvasNode, options);
        bar.Show();
        Frame();
        return bar;
    }

    // Changes a resource as the player model does: the value, then its observers.
    void Grant(GameResource& resource, float amount) {
        resource.Value += amount;
        resource.SetChanged();
    }

    static std::string Text(const engine::Ref<engine::ui::Label>& label) { return label ? label->Text() : "<none>"; }

    void RunRealSeconds(double seconds, double step = 1.0 / 60) {
        for (double t = 0; t < seconds - 1e-9; t += step)
            Frame(step);
    }

    PlayerData data;
};

} // namespace effectstest
