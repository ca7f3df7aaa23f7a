#include "map/map_walker_loot_marker.h"
#include "map/templates/map_template_paths.h"
#include "support/offscreen_shots.h"

namespace {

class LootMarkerShots : public testsupport::OffscreenShots {
protected:
    void RegisterViews() override {
        engine::World::RegisterTemplate(std::string(marlow::MapTemplatePaths::LootMarker),
                                        marlow::BuildNotifyLootMarker);
    }
};

TEST_F(LootMarkerShots, TheRingFillsClockwiseFromTheTopRoundTheSack) {
    engine::Node* canvas = world.FindNode("Home");
    ASSERT_TRUE(canvas);
    engine::Node* node = world.Instantiate(std::string(marlow::MapTemplatePaths::LootMarker));
    ASSERT_TRUE(node);
    node->SetParent(canvas, false);
    auto* marker = node->Get<marlow::UI_NotifyLoot>();
    ASSERT_TRUE(marker);
    marker->StatProgress(nullptr);
    Frames(54); // 0.9 of the 1.5 s
    const auto pixels = Shot("loot_marker");
    // The middle of the screen is the ring's centre (150 units are 75 pixels here): filled on the right of the ring
    // (a quarter turn from the top), still the dark track on its upper left.
    const glm::u8vec4 right = PixelAt(pixels, {270 + 29, 480});
    const glm::u8vec4 upperLeft = PixelAt(pixels, {270 - 21, 480 - 21});
    EXPECT_GT(right.r, 200) << "yellow";
    EXPECT_LT(upperLeft.r, 120) << "dark";
    marker->Complete();
}

} // namespace
