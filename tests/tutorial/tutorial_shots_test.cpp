// Photographs the lesson overlay over the game's own home screen (to $MARLOW_SHOT_DIR when set, else the test's
// temporary folder): a step with its dim, the hole and ring over the Play button, the finger and the bubble; then a
// drag step whose hand glides with the item it carries. Checks that the dim darkens the screen but not the hole.
#include <gtest/gtest.h>

#include "../foundation/config/config_test_support.h"
#include "foundation/game/game_manager.h"
#include "foundation/startup/startup_scenes.h"
#include "support/first_run.h"
#include "support/offscreen_shots.h"
#include "tutorial/controllers/tut_controller_base.h"
#include "tutorial/tut_manager.h"
#include "tutorial/tutorial_anchor.h"
#include "tutorial/tutorial_controllers_config.h"
#include "tutorial/view/ui_tut_hand.h"

namespace {

using namespace marlow;

class TutorialShots : public testsupport::OffscreenShots {
protected:
    void SetUp() override {
        OffscreenShots::SetUp();
        testsupport::SaveFirstRunWon();
        RegisterStartupScenes();
        ASSERT_TRUE(world.LoadScene(MainSceneName));
        Frames(90);
        ASSERT_NE(TutManager::Instance(), nullptr);
        play = world.FindNode("ScreenManagerHUD/HUDMainGame/StartBattleButton");
        if (!play) play = FindByName("StartBattleButton");
        ASSERT_NE(play, nullptr);
        TutorialAnchor::Ensure(*play, "TUT_Shot_Play");
    }
    engine::Node* FindByName(const char* name) {
        for (engine::Scene* scene : {&world.ActiveScene(), &world.PersistentScene()})
            for (size_t i = 0; i < scene->RootCount(); ++i)
                if (engine::Node* found = scene->RootAt(i).FindDeep(name)) return found;
        return nullptr;
    }
    void Open(TutorialId id, TutStepRecord step) {
        auto catalogue = std::make_shared<TutorialControllersConfigSO>();
        catalogue->controllers.emplace();
        TutorialTemplateRecord lesson;
        lesson.Steps.push_back(std::move(step));
        (*catalogue->controllers)[id] = lesson;
        TutManager::Instance()->controllersConfig = catalogue;
        ASSERT_TRUE(TutManager::Instance()->CheckOpenTut(id));
    }
    // The middle of a node's rectangle, in the picture's pixels (rows from the top).
    glm::ivec2 PixelOf(engine::Node& node) {
        const auto corners = engine::ui::RectTransform::Of(node).WorldCorners();
        const glm::vec3 middle = (corners[0] + corners[2]) * 0.5f;
        return {int(middle.x), ShotSize.y - 1 - int(middle.y)};
    }

    testsupport::RemoteScope remoteScope;
    engine::Node* play = nullptr;
};

TEST_F(TutorialShots, AStepDimsTheHomeScreenAroundItsHoleWithTheFingerAndTheBubble) {
    const auto before = Shot("tutorial_none");
    const glm::ivec2 onPlay = PixelOf(*play);
    // Sky, clear of the feature buttons beside the tower.
    const glm::ivec2 aside{20, 140};
    TutStepRecord step;
    step.Click.emplace();
    step.Click->ArchorID = "TUT_Shot_Play";
    step.Click->Width = 500;
    step.Click->Height = 200;
    step.Dialogue.emplace();
    step.Dialogue->Text = "tut_entergame_welcome";
    step.Dialogue->Place = TutScreenPlace::Top;
    step.Dialogue->Offset = glm::vec3(0, 300, 0);
    step.Dialogue->Hand = true;
    Open(TutorialId::TUT_LootBagAI, step);
    Frames(40);
    const auto lesson = Shot("tutorial_hole_pointer_bubble");
    const glm::u8vec4 playBefore = PixelAt(before, onPlay), playNow = PixelAt(lesson, onPlay);
    EXPECT_NEAR(playNow.r, playBefore.r, 12) << "the hole shows the Play button as it is";
    EXPECT_LT(PixelAt(lesson, aside).r + PixelAt(lesson, aside).g, PixelAt(before, aside).r + PixelAt(before, aside).g)
        << "around it the screen is dimmed";
}

TEST_F(TutorialShots, ADragStepLeavesTheScreenLitAndTheHandCarriesTheItem) {
    // From the boss figure down to the Play button.
    engine::Node* boss = FindByName("BossImage");
    ASSERT_NE(boss, nullptr);
    TutorialAnchor::Ensure(*boss, "TUT_Shot_From");
    TutStepRecord step;
    step.Dim = false;
    step.Hand.emplace();
    step.Hand->ArchorID = "TUT_Shot_From";
    step.Hand->EndArchorID = "TUT_Shot_Play";
    step.Hand->ItemPreview = true;
    step.Hand->AnimateItemPreview = true;
    step.Dialogue.emplace();
    step.Dialogue->Text = "tut_dragitem";
    step.Dialogue->Place = TutScreenPlace::Top;
    step.Dialogue->Offset = glm::vec3(0, 300, 0);
    step.Dialogue->Height = 200;
    step.Dialogue->TapToContinue = false;
    Open(TutorialId::TUT_LootBagAI, step);
    Frames(2);
    auto* hand = TutManager::Instance()->CurrentTutController()->TryGetUITut<UI_TutHand>();
    ASSERT_NE(hand, nullptr);
    if (auto* preview = hand->ResolveItemPreview())
        if (auto* image = preview->GetNode().Get<engine::ui::Image>())
            image->Sprite = kit::Picture("items/Weapon_2_Shotgun.svg", {140, 140});
    Frames(60); // half a second of waiting while the item grows, then half way along the glide
    Shot("tutorial_drag_hand");
    EXPECT_EQ(hand->Phase(), DragHandPhase::Moving);
}

} // namespace
