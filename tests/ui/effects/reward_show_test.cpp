// The reward show drawn offscreen: a reward popup's cards fly to the resource bar, which holds its old numbers until
// the icons land and then counts up to the model's; and the floating battle and run texts. Each stage is saved as a
// picture in the test's temporary folder (reward_*.png, floating_texts.png) to look at beside the style sheet.
#include "ui/effects/effects_fixture.h"

#include "engine/render/camera_component.h"
#include "engine/render/device.h"
#include "engine/render/scene_renderer.h"
#include "engine/scene/scene.h"
#include "engine/text/text_layout.h"
#include "engine/text/text_mesh.h"
#include "engine/ui/canvas.h"
#include "foundation/core/object_manager.h"
#include "foundation/core/prefab_manager.h"
#include "foundation/core/spawn.h"
#include "items/energy/energy_system.h"
#include "platform/window.h"
#include "ui/effects/text_popup.h"
#include "ui/effects/ui_popup_text.h"
#include "ui/kit/kit.h"

namespace effectstest {
namespace {

constexpr glm::ivec2 ShotSize{540, 960};

RewardData Reward(RewardType type, std::string code, float value) {
    RewardData reward;
    reward.RewardType = type;
    reward.CodeReward = std::move(code);
    reward.RewardValue = value;
    return reward;
}

// Adds a window of fixed size and a scene renderer to the effects fixture, so that a test can
// advance the show and save what it looks like at chosen moments. The text hooks set here are
// shared by the whole process, which is why the destructor clears them.
class RewardShow : public EffectsFixture {
protected:
    RewardShow() {
        std::string error;
        window = platform::Window::Open({.FixedSize = ShotSize}, error);
        EXPECT_TRUE(window) << error;
        // A constructor can't use the ASSERT macros, so a window that fails to open is recorded
        // above and the renderer stays null. The tests check the renderer first and stop there.
        if (!window) return;
        renderer = std::make_unique<engine::render::SceneRenderer>(*window);
        engine::ui::Screen::SetSize(window->DrawableSize());
        canvas->Refresh();
        auto& pictures = engine::render::PictureStore::Main();
        pictures.Clear();
        // Pictures are rasterised for the shot's height instead of the design height. With a
        // design height of 1920 the scale would be 960 / 1920 = 0.5.
        pictures.SetScale(float(ShotSize.y) / kit::DesignSize.y);
        // Sprite names in texts and reward codes are capitalised while the icon files are lower
        // case, so "Coin" has to become "coin" before the path is built. The cast to unsigned char
        // matters because tolower is undefined for negative values.
        engine::text::SetDefaultSpriteResolver([](std::string_view name) {
            std::string lower(name);
            for (char& c : lower)
                c = char(std::tolower(static_cast<unsigned char>(c)));
            return kit::Picture(kit::art::Icon(lower), {64, 64});
        });
        // Gives words to the dialog's title and button keys; other keys come back unchanged.
        kit::SetTextLookup([](std::string_view key) -> std::string {
            if (key == "show_rewards") return "Rewards";
            if (key == "show_claim") return "Claim";
            return std::string(key);
        });
        engine::Node& eye = world.ActiveScene().CreateNode("Camera");
        eye.SetLocalPosition({0, 0, -10});
        auto& camera = eye.Add<engine::Camera>();
        camera.SetKind(engine::render::Projection::Orthographic);
        camera.SetOrthographicSize(8);
        camera.SetBackgroundColor(kit::Backdrop);
    }
    ~RewardShow() override {
        kit::SetTextLookup(nullptr);
        engine::text::SetDefaultSpriteResolver(nullptr);
    }

    // ASSERT leaves this helper and not the calling test, so after a failed capture the test goes
    // on with its remaining checks.
    void Shot(const std::string& name) {
        std::vector<uint8_t> pixels;
        glm::ivec2 size;
        ASSERT_TRUE(renderer->Capture(pixels, size));
        std::string error;
        ASSERT_TRUE(engine::render::SavePng(testing::TempDir() + name, size, pixels, error)) << error;
    }

    std::unique_ptr<platform::Window> window;
    std::unique_ptr<engine::render::SceneRenderer> renderer;
};

TEST_F(RewardShow, CardsFlyToTheBarWhichHoldsItsOldNumbersAndCountsUpToTheModel) {
    ASSERT_TRUE(renderer);
    // A fixed date replaces the wall clock, so the result doesn't depend on the day the test runs.
    engine::Clock::Main().UseVirtualUtc(std::chrono::sys_days{std::chrono::year{2025} / 3 / 14});
    auto& energy = world.ActiveScene().CreateNode("EnergySystem").Add<EnergySystem>();
    energy.SetProfileSource([this] { return &data; });
    energy.InitializeForSession(true);
    energy.UseEnergy(5);
    // Chosen so that the counter's text changes visibly: 12400 reads "12.4K" and 12400 + 600 =
    // 13000 reads "13K". The gems go from 320 to 345.
    data.Coin.Value = 12400;
    data.Gem.Value = 320;
    // The bar stays on its own canvas above the popup's dim, where the player watches it count.
    engine::Node& top = world.ActiveScene().CreateNode("TopBar");
    top.Add<engine::ui::Canvas>().SetSortOrder(10);
    top.Add<engine::ui::CanvasScaler>();
    ResourceBar& bar = BuildResourceBar(top, {.at = kit::Top(40)});
    bar.Show();

    engine::Node& popup = kit::Dialog(*canvasNode, {.title = "show_rewards", .size = {900, 760}, .closable = false});
    engine::Node& cardsRow = kit::Row(popup, {.at = kit::Centre(0, 60), .gap = 40});
    engine::Node& coins =
        kit::ItemFrame(cardsRow, {.size = 200, .style = kit::Yellow, .icon = "coin", .quantity = "x600"});
    engine::Node& gems = kit::ItemFrame(cardsRow, {.size = 200, .style = kit::Blue, .icon = "gem", .quantity = "x25"});
    engine::Node& key = kit::ItemFrame(cardsRow, {.size = 200, .style = kit::Purple, .icon = "key", .quantity = "x1"});
    kit::Button(popup, "show_claim", kit::Green, {.at = kit::Bottom(70), .size = {380, 140}});
    Frames(10);
    EXPECT_EQ(Text(bar.coinText), "12.4K");

    // Listed in the same order as the cards passed to the flight below: coins, gems, key.
    const std::vector<RewardData> rewards{Reward(RewardType::Resource, "Coin", 600),
                                          Reward(RewardType::Resource, "Gem", 25),
                                          Reward(RewardType::Resource, "ChestKey", 1)};
    // The popup grants first, then holds the bars in the same frame.
    Grant(data.Coin, 600);
    Grant(data.Gem, 25);
    const RewardFlyTarget target(&bar);
    // The model already holds 13000 coins and 345 gems here. The two frames that follow give the
    // bar time to pick those up, and the checks after them prove that the hold keeps 12.4K and 320
    // on show.
    auto hold = RewardFlyHold::HoldGrantedRewards(rewards, &target);
    ASSERT_TRUE(hold);
    Frames(2);
    EXPECT_EQ(Text(bar.coinText), "12.4K");
    EXPECT_EQ(Text(bar.gemText), "320");
    Shot("reward_popup.png");

    // With game time stopped, the flight and the count can finish only if they run on real time,
    // which is what RunRealSeconds advances.
    engine::Clock::Main().SetTimeScale(0); // the popup froze the game
    std::vector<FlyCard> cards;
    for (engine::Node* card : {&coins, &gems, &key})
        cards.push_back({card, card->Find("Icon")->Get<engine::ui::Image>()});
    auto last =
        UI_CollectFlyFXSystem::FlyRewardCards(cards, rewards, UI_CollectFlyFXSystem::DefaultLayer(), hold, &target);
    ASSERT_TRUE(last.Valid());
    RunRealSeconds(0.45);
    EXPECT_EQ(Text(bar.coinText), "12.4K") << "no icon landed yet";
    Shot("reward_flight.png");

    // This is 0.95 s into the flight. The numbers may be anywhere between old and new, so a
    // picture is taken and no text is checked.
    RunRealSeconds(0.5);
    Shot("reward_countup.png");
    // By 1.95 s the count must have reached the model and the returned handle must report that it
    // is done.
    RunRealSeconds(1.0);
    EXPECT_EQ(Text(bar.coinText), "13K");
    EXPECT_EQ(Text(bar.gemText), "345");
    EXPECT_TRUE(last.Done());
    hold->Release();
    Shot("reward_landed.png");
    // The main clock is shared, so game time is set running again for whatever uses it next.
    engine::Clock::Main().SetTimeScale(1);
}

TEST_F(RewardShow, FloatingTextsOverUnitsAndOnTheScreen) {
    ASSERT_TRUE(renderer);
    // Both templates must be registered before the spawns below, which look them up by their path
    // under the prefab folder.
    RegisterTextPopupTemplates();
    RegisterPopupTextTemplate();
    world.ActiveScene().CreateNode("PoolManager").Add<PoolManager>().canvasUIContainer =
        engine::Ref<engine::ui::Canvas>(canvas);
    Frame();
    struct Number {
        const char* Text;
        glm::vec4 Color;
        glm::vec3 At;
        int Sign;
    };
    const Number numbers[] = {
        {"-48", {1, 0.92f, 0.02f, 1}, {-2.5f, 1, 0}, 1},
        {"-126", {1, 0.25f, 0.2f, 1}, {1.5f, 2, 0}, -1},
        {"+30", {0.37f, 0.83f, 0.37f, 1}, {-1, -3, 0}, 0},
        {"Miss", {0, 0, 0, 0}, {2.5f, -2, 0}, 0},
    };
    for (const Number& n : numbers) {
        engine::Node* node = Spawn(std::string(PrefabManager::Folder) + "TextDamage", n.At);
        ASSERT_NE(node, nullptr);
        node->Get<TextDamage>()->Setup(n.Text, n.Color, 0, n.Sign);
    }
    engine::Node* popupText =
        SpawnUI(std::string(PrefabManager::Folder) + "UI_PopupText", {270, 300, 0}, false, canvasNode);
    ASSERT_NE(popupText, nullptr);
    // The sprite tag goes through the resolver set in the fixture, which turns "Coin" into the
    // coin icon.
    popupText->Get<UI_PopupText>()->Setup("+12 <sprite name=Coin>", UI_PopupText::GetColorType(PopupTextType::Damage),
                                          true);
    // The object manager is ticked by hand with the same step as the world. Eight steps of 1/30 s
    // put the picture about 0.27 s after the spawns, while the texts are on their way.
    for (int i = 0; i < 8; ++i) {
        ObjectManager::Instance().OnTick(1.0f / 30);
        Frame(1.0 / 30);
    }
    Shot("floating_texts.png");
}

} // namespace
} // namespace effectstest
