// The bench of the cards' intro effects: fresh effects per replay in the chosen rarities, the drop to the cards'
// places on real time while the game stands still, and the keys.
#include <gtest/gtest.h>

#include "../../ui/hud/hud_fixture.h"
#include "engine/core/clock.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "foundation/sound/sound_manager.h"
#include "rooms/cards/view/card_intro_fx_preview.h"
#include "rooms/cards/view/cards_views.h"
#include "rooms/cards/view/ui_card_intro_fx.h"
#include "rooms/cards/view/ui_card_roguelike.h"

namespace {

using marlow::CardIntroFXPreview;
using marlow::Rarity;

bool Same(const engine::render::Region& a, const engine::render::Region& b) {
    return a.Texture == b.Texture && a.UvMin == b.UvMin && a.UvMax == b.UvMax;
}

class CardFxBench : public hudtest::HudFixture {
protected:
    CardFxBench() {
        marlow::RegisterCardViews();
        engine::Node* node = world.Instantiate(marlow::CardIntroFXPreviewTemplatePath, &world.ActiveScene().Root());
        bench = node ? node->Get<CardIntroFXPreview>() : nullptr;
        Frame();
    }
    std::vector<Rarity> EffectRarities() const {
        std::vector<Rarity> rarities;
        for (const auto& fx : bench->Spawned())
            rarities.push_back(fx ? fx->Rarity() : Rarity::None);
        return rarities;
    }

    CardIntroFXPreview* bench = nullptr;
};

TEST_F(CardFxBench, EachReplayGivesTheCardsFreshEffectsInTheLayoutsRarities) {
    ASSERT_NE(bench, nullptr);
    ASSERT_EQ(bench->cards.size(), 3u);
    EXPECT_EQ(EffectRarities(), (std::vector<Rarity>{Rarity::Common, Rarity::Rare, Rarity::Epic}));
    EXPECT_EQ(engine::Clock::Main().TimeScale(), 0) << "frozen as under a popup";
    EXPECT_TRUE(Same(bench->cards[2]->BackgroundSprite(), bench->epicBG));
    EXPECT_FALSE(Same(bench->epicBG, bench->commonBG));

    // A layout shorter than the row repeats its last rarity; the replay under way starts again with new effects.
    engine::Ref<marlow::UI_CardIntroFX> first = bench->Spawned()[0];
    bench->SetLayout({Rarity::Rare});
    Frame();
    EXPECT_FALSE(first) << "the old effect is gone";
    EXPECT_EQ(EffectRarities(), (std::vector<Rarity>{Rarity::Rare, Rarity::Rare, Rarity::Rare}));
    EXPECT_TRUE(Same(bench->cards[0]->BackgroundSprite(), bench->rareBG));

    // The drop runs on real time: the cards land in their places though the game's clock stands.
    Run(1.5);
    EXPECT_FALSE(bench->Replaying());
    for (const auto& card : bench->cards) {
        EXPECT_NEAR(card->Pivol()->AnchoredPosition().y, 0, 0.01f);
        EXPECT_FLOAT_EQ(card->Pivol()->GetNode().LocalScale().x, 1);
    }

    events.GetInput().KeyDown('4');
    Frame();
    events.GetInput().KeyUp('4');
    Frame();
    EXPECT_EQ(EffectRarities(), (std::vector<Rarity>{Rarity::Epic, Rarity::Epic, Rarity::Epic}));

    bench->ToggleFreezeTimeScale();
    bench->Replay();
    EXPECT_EQ(engine::Clock::Main().TimeScale(), 1);
    bench->ToggleFreezeTimeScale();
    bench->Replay();
    bench->GetNode().Destroy();
    Frame();
    EXPECT_EQ(engine::Clock::Main().TimeScale(), 1) << "the game's time comes back with the bench's end";
}

TEST_F(CardFxBench, AReplayBeforeTheFirstEffectFiresShinesEachFreshEffectOnceOnTime) {
    ASSERT_NE(bench, nullptr);
    if (!marlow::SoundManager::Instance()) world.ActiveScene().CreateNode("Sound").Add<marlow::SoundManager>();
    std::vector<double> shines;
    const auto token = marlow::SoundManager::OnSoundFXRequested.Add([&](marlow::SoundFXID id) {
        if (id == marlow::SoundFXID::SOUND_FX_Roguelike_CardShine) shines.push_back(engine::Clock::Main().RealTime());
    });
    Run(0.1); // the first card's effect fires 0.175 s into its drop
    bench->Replay();
    const double replayed = engine::Clock::Main().RealTime();
    Run(1.5);
    marlow::SoundManager::OnSoundFXRequested.Remove(token);
    ASSERT_EQ(shines.size(), 3u) << "one shine for each fresh effect, none for the old ones";
    // The new drop begins a frame after the replay; each effect fires 0.175 s into its card's drop, 0.15 s apart
    // (every wait ends on a frame of 1/60 s).
    for (size_t i = 0; i < shines.size(); ++i)
        EXPECT_NEAR(shines[i] - replayed, 0.175 + 0.15 * double(i), 0.03 + 0.025 * double(i)) << i;
}

TEST_F(CardFxBench, ThePanelIsABoxOf260By400PixelsScaledUpForTallScreens) {
    ASSERT_NE(bench, nullptr);
    ASSERT_TRUE(bench->panel);
    for (glm::ivec2 screen : {glm::ivec2(540, 960), glm::ivec2(1080, 1920), glm::ivec2(1440, 2560)}) {
        engine::ui::Screen::SetSize(screen);
        Frame();
        Frame();
        const engine::ui::RectTransform& box = *bench->panel;
        const float pixelsPerUnit = engine::ui::Canvas::Of(box.GetNode())->ScaleFactor();
        const float pixels = box.GetNode().LocalScale().x * pixelsPerUnit;
        EXPECT_NEAR(pixels, std::max(1.0f, float(screen.y) / 1080), 1e-4f) << screen.y;
        EXPECT_EQ(box.SizeDelta(), glm::vec2(260, 400));
        EXPECT_NEAR(box.AnchoredPosition().x * pixelsPerUnit, 10 * pixels, 1e-3f);
    }
    engine::ui::Screen::SetSize({1080, 1920});
}

TEST_F(CardFxBench, TheGlowsOfEachRarityGoWithTheirEffects) {
    ASSERT_NE(bench, nullptr);
    // A size for each rarity: kept in the atlas, each would hold its place there for the rest of the game.
    std::vector<std::weak_ptr<engine::render::Texture>> shown;
    for (Rarity rarity : {Rarity::Common, Rarity::Rare, Rarity::Epic, Rarity::Legendary}) {
        SCOPED_TRACE(int(rarity));
        bench->SetLayout({rarity});
        Frame();
        const marlow::UI_CardIntroFX* fx = bench->Spawned().at(0).Get();
        ASSERT_NE(fx, nullptr);
        ASSERT_TRUE(fx->bloom);
        for (const auto& graphic : {fx->bloom, fx->raysA, fx->raysB}) {
            if (!graphic) continue;
            const auto* image = dynamic_cast<const engine::ui::Image*>(graphic.Get());
            ASSERT_TRUE(image && image->Sprite);
            EXPECT_EQ(image->Sprite.Texture->Width(), int(image->Sprite.PixelSize.x)) << "a texture of its own";
            shown.push_back(image->Sprite.Texture);
        }
    }
    bench->GetNode().Destroy();
    Frame();
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_TRUE(shown[i].expired()) << i;
}

} // namespace
