// Draws every power-up's picture in a frame of its rarity, offscreen (to $MARLOW_SHOT_DIR when set, else the test's
// temporary folder), for a look beside the game's style sheet; each picture must load.
#include <gtest/gtest.h>

#include "engine/json/json.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "foundation/config/config_helpers.h"
#include "rooms/roguelike/power_up_config.h"
#include "support/offscreen_shots.h"

namespace {

using namespace marlow;

class PowerUpIconShots : public testsupport::OffscreenShots {};

TEST_F(PowerUpIconShots, EveryPowerUpHasAPictureThatLoads) {
    auto text = platform::ResourceStore::Main().ReadText("Configs/PowerUpConfig.json");
    ASSERT_TRUE(text);
    engine::json::Value document;
    ASSERT_TRUE(engine::json::Parse(*text, document, "PowerUpConfig"));
    // Unlike the content test, this one fills a local dictionary and asserts on each step, so a
    // load failure names the step that failed.
    ConfigDict<PowerUpConfig> catalogue;
    ASSERT_TRUE(engine::json::Populate(catalogue, document.Read(), "PowerUpConfig"));

    engine::Node& screen = world.ActiveScene().CreateNode("Icons");
    screen.Add<engine::ui::Canvas>();
    screen.Add<engine::ui::CanvasScaler>().MatchWidthOrHeight = 0.5f;
    constexpr int PerRow = 7;
    constexpr float FrameSize = 136, Step = 150;
    int placed = 0;
    for (const auto& [id, config] : catalogue) {
        // Places the frames row by row, seven to a row. The tenth power-up (placed = 9) gets
        // column 2 and row 1, so x = 15 + 300 = 315 and y = 150 + 150 = 300. A step of 150 leaves
        // 14 between frames of 136.
        const kit::At at = kit::TopLeft(15 + Step * float(placed % PerRow), 150 + Step * float(placed / PerRow));
        ++placed;
        const std::string picture = SpriteStoreConfig::GetPowerUpIcon(config->Icon);
        ASSERT_FALSE(picture.empty()) << id;
        // The frame is built with the star icon, and the sprite of its Icon child is then replaced
        // by the power-up's own picture, sized to that child's rectangle.
        engine::Node& frame = kit::ItemFrame(
            screen,
            {.at = at, .size = FrameSize, .style = kit::RarityStyle(config->ResolvePoolRarity()), .icon = "star"});
        engine::Node* icon = frame.Find("Icon");
        ASSERT_NE(icon, nullptr);
        auto& image = *icon->Get<engine::ui::Image>();
        image.Sprite = kit::Picture(picture, engine::ui::RectTransform::Of(*icon).Size());
        // This does not stop the loop, so all pictures that fail to load are reported in one run,
        // and the shot is still taken.
        EXPECT_TRUE(image.Sprite) << id << ": " << picture;
    }
    Frames(5);
    Shot("power_up_icons");
}

} // namespace
