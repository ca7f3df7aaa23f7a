// The level-up card pick in a started run: three cards drop in while the game is frozen, a tap applies one and the
// popup closes with time running again; a combat interruption after the pick captures nothing; a reroll keeps the
// rarity and spends the free use; "get all" is offered only below Epic; earned picks follow one another, and one
// with nothing to offer is dropped without a sound or a frozen game.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <fmt/format.h>

#include "../../run/view/run_screen_fixture.h"
#include "campaign/matching/matching_player_module.h"
#include "campaign/model/map_info.h"
#include "campaign/run/campaign_run_context.h"
#include "campaign/session/campaign_lobby_session.h"
#include "campaign/session/campaign_session_system.h"
#include "combat/templates/unit_templates.h"
#include "combat/units/agent_config.h"
#include "combat/units/unit_loader_so.h"
#include "combat/units/unit_manager.h"
#include "engine/anim/rig.h"
#include "engine/render/atlas.h"
#include "engine/render/camera_component.h"
#include "engine/render/scene_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "foundation/config/config_helpers.h"
#include "foundation/config/config_manager.h"
#include "foundation/core/pool_manager.h"
#include "foundation/core/prefab_manager.h"
#include "foundation/sound/sound_manager.h"
#include "map/level_map_templates.h"
#include "map/map_manager.h"
#include "map/templates/map_templates.h"
#include "platform/resource_store.h"
#include "power_up_catalogue.h"
#include "rooms/cards/view/cards_views.h"
#include "rooms/cards/view/popup_roguelike.h"
#include "rooms/cards/view/ui_card_intro_fx.h"
#include "rooms/cards/view/ui_card_roguelike.h"
#include "rooms/roguelike/power_up_config.h"
#include "rooms/roguelike/roguelike_system.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "run/templates/run_squad_templates.h"
#include "run/view/hp_bar.h"
#include "run/view/hud_battle.h"
#include "support/drawn_sizes.h"
#include "support/no_surface.h"
#include "tutorial/controllers/tut_controller_base.h"
#include "tutorial/controllers/tut_controller_pick_skill.h"
#include "tutorial/tut_manager.h"
#include "tutorial/tutorial_flags_config.h"
#include "tutorial/view/tutorial_templates.h"
#include "tutorial/view/ui_tut_click.h"
#include "ui/hud/base_manager_hud.h"

namespace {

using namespace marlow;

using marlow::testing::Boost;

// Starts a real run and readies its main player's roguelike state, so that the popup deals from a
// live pool. If the run gives no player, main stays null; tests that use it assert it first.
class CardPick : public marlow::testing::RunScreenFixture {
protected:
    CardPick() {
        RegisterCardViews();
        data->Energy = 100;
        run->PlayInternal(Context("Chapter_Apartment", std::make_shared<MapInfo>()));
        main = run->MainPlayer();
        if (main) main->Roguelike()->Init();
    }
    // The clock is global and the popup stops it. A test that ends with the cards still open, as
    // the reroll one does, would otherwise leave the next test frozen.
    ~CardPick() override { engine::Clock::Main().SetTimeScale(1); }
    // Opens the popup by its name with no arguments, so it has to find the run's main player by
    // itself. The result is null when no such popup comes back.
    PopupRoguelike* Open() {
        return dynamic_cast<PopupRoguelike*>(
            PopupManagerHUD::Instance()->ShowHUD(PopupRoguelike::HudName, false, true, {}, {}));
    }

    // Corners 0 and 2 are opposite, so their midpoint is the centre: (100, 200) and (300, 600)
    // give (200, 400).
    static glm::vec2 CentreOf(engine::Node& node) {
        const auto corners = engine::ui::RectTransform::Of(node).WorldCorners();
        return (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    }

    // As a member it is built before the constructor's body runs, so it is in place when the body
    // starts the run and calls Init, and it goes after the destructor's body.
    marlow::testing::CommonPowerUps powerUps;
    PlayerInstance* main = nullptr;
};

TEST_F(CardPick, APickAppliesOneCardAndAnInterruptAfterItCapturesNothing) {
    ASSERT_NE(main, nullptr);
    PopupRoguelike* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_FLOAT_EQ(engine::Clock::Main().TimeScale(), 0) << "the game pauses under the cards";
    ASSERT_EQ(popup->Cards().size(), 3u);
    // Lets the cards finish dropping in. The game's clock stands at 0 meanwhile, so the popup
    // can't depend on scaled time to get there.
    Run(1.2);
    std::vector<RewardPowerUp> captured;
    PlayerInstance* owner = nullptr;
    EXPECT_TRUE(popup->TryCaptureForCombatInterrupt(captured, owner)) << "before a pick the offers can come back";
    EXPECT_EQ(captured.size(), 3u);
    EXPECT_EQ(owner, main);

    const std::string picked = popup->Cards()[1]->Reward().powerUpID;
    popup->SelectCard(popup->Cards()[1].Get());
    // No frame runs between the two calls, so the popup must refuse the second card from the
    // moment of the first pick and not from the end of its outro.
    popup->SelectCard(popup->Cards()[0].Get());
    EXPECT_EQ(main->Roguelike()->GetPickedPowerUpCount(), 1) << "a second tap during the outro does nothing";
    std::vector<std::string> ids;
    main->Roguelike()->CollectPickedPowerUpIds(ids);
    EXPECT_EQ(ids, std::vector<std::string>{picked}) << "the tapped card is the one applied";
    // The vector still holds the three offers of the first capture, so the check after this one
    // shows that a refused capture also empties it. A caller can't restore stale offers by
    // mistake.
    EXPECT_FALSE(popup->TryCaptureForCombatInterrupt(captured, owner)) << "the taken pick is not granted twice";
    EXPECT_TRUE(captured.empty());

    Run(1.0);
    EXPECT_FALSE(popup->IsShowing());
    EXPECT_FLOAT_EQ(engine::Clock::Main().TimeScale(), 1) << "taps and time work again";
}

// Every picture of the dealt cards is drawn at the size it is shown: a rarity's frame is stretched over the card,
// which is taller than the frame's own shape, and drawn so at the card's size; its intro's flash, shaped by the
// frame, is the same picture over the same rectangle.
TEST_F(CardPick, TheCardsAndTheirIntroFlashesAreDrawnAtTheSizeTheyAreShown) {
    PopupRoguelike* popup = Open();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->Cards().size(), 3u);
    Run(1.2);
    for (const auto& card : popup->Cards()) {
        ASSERT_TRUE(card);
        EXPECT_THAT(testsupport::PicturesNotDrawnAtTheirShownSize(card->GetNode()), ::testing::IsEmpty());
    }
    // The effects are found by searching the popup's nodes, as the cards don't hand them out here;
    // three means one for each card.
    std::vector<UI_CardIntroFX*> intros;
    popup->GetNode().GetAllInChildren(intros);
    ASSERT_EQ(intros.size(), 3u);
    const float scale = engine::render::PictureStore::Main().Scale();
    for (UI_CardIntroFX* intro : intros) {
        ASSERT_TRUE(intro->flash && intro->flash->Sprite);
        // A texture has whole pixels, so the shown size is rounded after scaling: 333 units at a
        // scale of 0.75 give 249.75, drawn as 250.
        EXPECT_EQ(intro->flash->Sprite.PixelSize,
                  glm::round(engine::ui::RectTransform::Of(intro->flash->GetNode()).Size() * scale))
            << intro->flash->Sprite.Key->Path;
    }
}

TEST_F(CardPick, ARerollKeepsTheRarityAndSpendsTheFreeUse) {
    ASSERT_NE(main, nullptr);
    // Given before the popup opens, because the button's count and caption are read from it
    // afterwards: one use left reads "1" and "Free Reroll".
    main->Roguelike()->FreeReroll.Restore(1, 0);
    PopupRoguelike* popup = Open();
    ASSERT_NE(popup, nullptr);
    Run(1.2);
    ASSERT_TRUE(popup->rerollButton.button->GetNode().ActiveInHierarchy());
    EXPECT_EQ(popup->rerollButton.countText->Text(), "1");
    EXPECT_EQ(popup->rerollButton.captionText->Text(), "Free Reroll");
    EXPECT_FALSE(popup->rerollButton.adIcon->ActiveSelf()) << "a free use shows no ad icon";
    // The button depends on an unlock as well as on the rarity, so a hidden one is accepted while
    // that unlock is missing.
    EXPECT_TRUE(popup->getAllButton.button->GetNode().ActiveSelf() || !PopupRoguelike::IsRoguelikeIaaUnlocked())
        << "commons may all be taken at once";

    // Calls the button's listeners directly, with no pointer involved. The use is spent and the
    // new offers are dealt within the call, so both are checked without running a frame.
    popup->rerollButton.button->OnClick.Invoke();
    EXPECT_EQ(main->Roguelike()->FreeReroll.Remaining(), 0);
    ASSERT_EQ(popup->CurrentOptions().size(), 3u);
    for (const RewardPowerUp& offer : popup->CurrentOptions())
        EXPECT_EQ(RoguelikeSystem::GetOfferRarity(offer), Rarity::Common);
}

TEST_F(CardPick, GetAllIsAbsentOnEpicCards) {
    ASSERT_NE(main, nullptr);
    auto catalogue = std::make_shared<ConfigDict<PowerUpConfig>>();
    for (auto [id, stat] : {std::pair{"Fury", StatType::DamagePercent}, std::pair{"Wall", StatType::ArmorPercent},
                            std::pair{"Eye", StatType::CritChance}})
        (*catalogue)[id] = Boost(Rarity::Epic, stat);
    ConfigManager::SetPowerUpConfig(catalogue);
    // Init again, now that the catalogue has changed: the fixture called it with the common
    // power-ups, and this pick must deal from the epic ones.
    main->Roguelike()->Init();
    main->Roguelike()->FreeGetAll.Restore(2, 0);
    PopupRoguelike* popup = Open();
    ASSERT_NE(popup, nullptr);
    ASSERT_FALSE(popup->CurrentOptions().empty());
    Run(1.2);
    EXPECT_FALSE(popup->getAllButton.button->GetNode().ActiveSelf()) << "even with a free get-all left";
}

// The effects an intro drew, by picture and size, with their pixels.
std::map<std::tuple<std::string, int, int>, std::vector<uint8_t>> IntroEffects(const PopupRoguelike& popup) {
    // Pixels are keyed by path and size, so the same picture on three cards makes one entry: nine
    // graphics of an epic deal come down to three. The bytes are copied, which keeps the result
    // comparable after the textures have dropped theirs.
    std::vector<UI_CardIntroFX*> intros;
    popup.GetNode().GetAllInChildren(intros);
    std::map<std::tuple<std::string, int, int>, std::vector<uint8_t>> effects;
    for (UI_CardIntroFX* intro : intros)
        for (const engine::Ref<engine::ui::Graphic>& graphic : {intro->bloom, intro->raysA, intro->raysB}) {
            const auto* image = dynamic_cast<const engine::ui::Image*>(graphic.Get());
            if (!image || !image->Sprite.Texture) continue;
            const engine::render::Texture& texture = *image->Sprite.Texture;
            effects[{std::string(image->Sprite.Key ? image->Sprite.Key->Path : ""), texture.Width(),
                     texture.Height()}] = std::vector<uint8_t>(texture.Pixels().begin(), texture.Pixels().end());
        }
    return effects;
}

// A pick's cards stay in the hidden popup until the next level-up deals new ones. Their intro effects, drawn at
// their rarity's size in textures of their own, keep none of their pixels, packed or not, once no frame has shown
// them for a while; the next pick asks for them again and its intros draw them as before.
TEST_F(CardPick, TheLastPicksHiddenIntroEffectsKeepNoPixelsAndTheNextPickDrawsThemAsBefore) {
    ASSERT_NE(main, nullptr);
    auto catalogue = std::make_shared<ConfigDict<PowerUpConfig>>();
    // Four power-ups, one more than a deal: with one taken, the second pick can still fill three
    // cards, and its effects have the same rarity and size as the first's.
    for (auto [id, stat] : {std::pair{"Fury", StatType::DamagePercent}, std::pair{"Wall", StatType::ArmorPercent},
                            std::pair{"Eye", StatType::CritChance}, std::pair{"Vigour", StatType::HealthPercent}})
        (*catalogue)[id] = Boost(Rarity::Epic, stat);
    ConfigManager::SetPowerUpConfig(catalogue);
    main->Roguelike()->Init();
    engine::render::PictureStore& store = engine::render::PictureStore::Main();
    // Sets the workers back to 0 on any way out of the test, including a failed ASSERT, which
    // returns early. Being declared before the surface and the renderer, it is destroyed after
    // them.
    struct Restore {
        engine::render::PictureStore& Store;
        ~Restore() { Store.SetWorkers(0); }
    } restore{store};
    store.SetWorkers(2);
    testsupport::NoSurface surface;
    engine::render::SceneRenderer renderer(surface);
    // Steps the world and has the renderer collect and finish its pictures after each step, as the
    // store's forgetting goes by what frames have shown. The step is chosen by the caller: 1.2 s
    // at 1/60 s is about 72 frames, while a long wait can go by in quarters of a second.
    const auto drawnFor = [&](double seconds, double step) {
        for (double passed = 0; passed < seconds; passed += step) {
            world.Frame(step, false);
            renderer.Collect({1080, 1920});
            renderer.FinishPictures();
        }
    };

    PopupRoguelike* popup = Open();
    ASSERT_NE(popup, nullptr);
    drawnFor(1.2, 1.0 / 60);
    const auto played = IntroEffects(*popup);
    ASSERT_EQ(played.size(), 3u) << "a glow and two ray fans at the epic size";
    ASSERT_EQ(popup->Cards().size(), 3u);
    // Measured after the drop, when the card is in its place; taken earlier, the point could miss
    // it. This pick goes through the pointer and not through SelectCard.
    const glm::vec2 card = CentreOf(popup->Cards()[1]->GetNode());
    events.GetInput().PointerDown(engine::input::MousePointerId, card);
    events.GetInput().PointerUp(engine::input::MousePointerId, card);
    drawnFor(1.0, 1.0 / 60);
    ASSERT_EQ(main->Roguelike()->GetPickedPowerUpCount(), 1);
    ASSERT_FALSE(popup->IsShowing());

    // One second past the store's limit, so that the effects are surely over it. Nothing needs to
    // move smoothly while the popup is hidden, so coarse steps do.
    drawnFor(engine::render::PictureStore::ForgetAfterSeconds + 1, 0.25);
    int effects = 0;
    for (const auto& picture : store.Held().Pictures) {
        // Pictures with a page number lie in a shared atlas page. The test is about the effects
        // with a texture of their own, so the others are passed over.
        if (!picture.Path.starts_with("effects/cards/") || picture.Page >= 0) continue;
        SCOPED_TRACE(fmt::format("{} {}x{}", picture.Path, picture.Width, picture.Height));
        ++effects;
        EXPECT_TRUE(picture.LetGo);
        EXPECT_EQ(picture.CpuBytes, 0u);
        EXPECT_EQ(picture.PackedBytes, 0u);
    }
    // The entries themselves must still be there with no bytes behind them. Without this count the
    // loop would also pass if it had found no effect at all.
    EXPECT_EQ(effects, 3) << "the hidden cards still hold them";

    // The same popup object comes back, so this is the hidden one with its old cards being dealt
    // anew and not a fresh copy.
    ASSERT_EQ(Open(), popup);
    drawnFor(1.2, 1.0 / 60);
    // Compares paths, sizes and each byte of the pixels, so an effect drawn again at another size
    // or with a changed picture fails.
    EXPECT_EQ(IntroEffects(*popup), played);
}

TEST_F(CardPick, EarnedPicksFollowOneAnotherAndOneWithNothingToOfferIsDropped) {
    ASSERT_NE(main, nullptr);
    world.ActiveScene().CreateNode("Sound").Add<SoundManager>();
    std::vector<SoundFXID> heard;
    const auto token = SoundManager::OnSoundFXRequested.Add([&](SoundFXID id) { heard.push_back(id); });
    // Counts from the start of the test and is not reset, so the later expectation of 1 also says
    // that the empty picks before it made no sound.
    auto shows = [&] { return std::count(heard.begin(), heard.end(), SoundFXID::SOUND_FX_HUD_Show); };
    RoguelikeSystem& roguelike = *main->Roguelike();
    PopupManagerHUD& popups = *PopupManagerHUD::Instance();
    // Keeps the filled catalogue alive while the empty one stands in for it, so that it can be put
    // back for the second part.
    const auto catalogue = ConfigManager::PowerUpConfig();
    const auto nothing = std::make_shared<ConfigDict<PowerUpConfig>>();

    // Every power-up taken or locked: nothing can be dealt.
    ConfigManager::SetPowerUpConfig(nothing);
    roguelike.Init();
    roguelike.RegisterPendingCardPick();
    roguelike.RegisterPendingCardPick();
    BaseHUD* current = popups.CurrentHUD();
    EXPECT_FALSE(roguelike.CheckShowPowerUpPopup()) << "nothing shows, so the caller goes on as after a pick";
    EXPECT_EQ(roguelike.PendingCardPicks(), 0) << "both picks would find the same empty pool";
    EXPECT_EQ(shows(), 0) << "no popup sound for a popup that never opens";
    EXPECT_EQ(popups.CurrentHUD(), current);
    EXPECT_FALSE(popups.IsHUDShowing(PopupRoguelike::HudName));
    EXPECT_FLOAT_EQ(engine::Clock::Main().TimeScale(), 1);

    ConfigManager::SetPowerUpConfig(catalogue);
    roguelike.Init();
    roguelike.RegisterPendingCardPick();
    roguelike.RegisterPendingCardPick();
    // Opens one pick of the two. Closing it must open the other without another call from here.
    ASSERT_TRUE(roguelike.CheckShowPowerUpPopup());
    EXPECT_EQ(shows(), 1);
    auto* popup = popups.GetHUD<PopupRoguelike>();
    ASSERT_NE(popup, nullptr);
    Run(1.2);
    popup->SelectCard(popup->Cards()[0].Get());
    Run(1.0);
    EXPECT_TRUE(popup->IsShowing()) << "closing the first pick offers the next";
    // The second pick is still on screen, yet the count is 0: a pick leaves the count when it is
    // offered, not when a card is chosen.
    EXPECT_EQ(roguelike.PendingCardPicks(), 0);
    ASSERT_EQ(popup->Cards().size(), 3u);
    // The cards are read from the popup again, because the second pick dealt new ones.
    popup->SelectCard(popup->Cards()[0].Get());
    Run(1.0);
    ASSERT_FALSE(popup->IsShowing());
    EXPECT_EQ(roguelike.GetPickedPowerUpCount(), 2);

    // Opened by its name with nothing to deal: it closes at once, as after a pick, and the run takes taps again.
    ConfigManager::SetPowerUpConfig(nothing);
    roguelike.Init();
    roguelike.RegisterPendingCardPick();
    // Locked beforehand so that the check at the end means something: the flag can only be true
    // again if closing the popup went on to the steps that follow a pick.
    run->SetCanInteractRoom(false);
    // Goes past CheckShowPowerUpPopup, which would have dropped the pick before opening anything.
    // Here the popup itself has to notice that it has no cards, take the pick off the count and
    // close.
    Open();
    Run(0.5);
    EXPECT_FALSE(popup->IsShowing());
    EXPECT_EQ(roguelike.PendingCardPicks(), 0);
    EXPECT_TRUE(run->CanInteractRoom) << "the win check after the close ran";
    EXPECT_FLOAT_EQ(engine::Clock::Main().TimeScale(), 1);
    // The handler writes to the local list of sounds, so it has to be removed before that list
    // goes out of scope.
    SoundManager::OnSoundFXRequested.Remove(token);
}

} // namespace

namespace marlow::testing {
namespace {

// The first level-up's lesson over the real popup.
class CardPickLesson : public CardPick {
protected:
    // Runs after CardPick has started the run. The lesson is enabled and the first play marked as
    // done before the tutorial objects are added, and a short run follows so that they are up
    // before a test opens the popup.
    CardPickLesson() {
        auto flags = std::make_shared<TutorialFlagsConfig>();
        (*flags->Enabled)["TUT_PickSkill"] = true;
        ConfigManager::SetTutorialFlagsConfig(flags);
        data->TutorialFirstPlayCompleted = true;
        AddTutorialObjects(world.ActiveScene());
        Run(0.1);
    }
    // The flags are global like the catalogue, so they are cleared to keep the lesson from
    // starting over the popups of other tests.
    ~CardPickLesson() override { ConfigManager::SetTutorialFlagsConfig(nullptr); }
    // Presses and releases at one point, then runs a few frames so that the tap's effects are
    // there when it returns.
    void TapAt(glm::vec2 at) {
        events.GetInput().PointerDown(engine::input::MousePointerId, at);
        events.GetInput().PointerUp(engine::input::MousePointerId, at);
        Run(0.05);
    }
    static glm::vec2 Centre(engine::Node& node) {
        const auto corners = engine::ui::RectTransform::Of(node).WorldCorners();
        return (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    }
};

TEST_F(CardPickLesson, TheMiddleCardIsLitTheDimTakesNoTapsAndPickingItEndsTheLesson) {
    ASSERT_NE(main, nullptr);
    TutManager& tutorial = *TutManager::Instance();
    PopupRoguelike* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(tutorial.IsShowingTut(TutorialId::TUT_PickSkill));
    ASSERT_EQ(popup->Cards().size(), 3u);
    UI_CardRoguelike* middle = popup->Cards()[1].Get();
    engine::Node* anchor = tutorial.TryGetTutorialAnchor(TutController_PickSkill::AnchorSkillCard);
    ASSERT_NE(anchor, nullptr);
    // The anchor is the card's inner node, the one the drop moves, and not the card's root, so the
    // hole follows the picture the player sees.
    EXPECT_EQ(anchor, &middle->Pivol()->GetNode());
    // The lesson starts as soon as the popup opens, with the cards still on their way. The mask is
    // compared with the anchor once the drop is over.
    Run(1.2);
    auto* mask = tutorial.CurrentTutController()->TryGetUITut<UI_TutClick>();
    ASSERT_NE(mask, nullptr);
    EXPECT_LT(glm::distance(Centre(mask->MaskArea->GetNode()), Centre(*anchor)), 2.0f) << "the hole is on the card";

    // A tap on the dim, over another card, reaches nothing.
    TapAt(Centre(popup->Cards()[0]->GetNode()));
    EXPECT_EQ(main->Roguelike()->GetPickedPowerUpCount(), 0);
    EXPECT_TRUE(tutorial.IsShowingTut(TutorialId::TUT_PickSkill));

    const std::string picked = middle->Reward().powerUpID;
    // Goes through the hole to the card beneath. This one tap must both apply the card and
    // complete the lesson, as nothing else is pressed before the checks.
    TapAt(Centre(*anchor));
    EXPECT_EQ(main->Roguelike()->GetPickedPowerUpCount(), 1);
    std::vector<std::string> ids;
    main->Roguelike()->CollectPickedPowerUpIds(ids);
    EXPECT_EQ(ids, std::vector<std::string>{picked});
    EXPECT_FALSE(tutorial.IsInTut());
    EXPECT_TRUE(tutorial.IsCompleted(TutorialId::TUT_PickSkill));
}

} // namespace
} // namespace marlow::testing
