/*
 * Checks how the boss preview picks an idle animation from a rig and how it shows a template on
 * its renderer. RigWith builds rigs that hold nothing but a root part and named animations, used
 * both directly and inside a registered template. The fixture clears the preview's source cache
 * before each test, builds a host with or without a rig renderer below it, and runs one frame
 * before a test calls ShowPreview.
 */
#include <gtest/gtest.h>

#include <memory>

#include "campaign/home/ui_campaign_boss_preview.h"
#include "engine/anim/rig.h"
#include "engine/anim/rig_player.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_rig.h"

namespace {

using marlow::UI_CampaignBossPreview;

// Finish is called last, once the part and all the animations are in. An empty list gives a rig
// with no animations, which is the last case in the name test.
std::shared_ptr<engine::RigDefinition> RigWith(std::vector<std::string> animations) {
    auto rig = std::make_shared<engine::RigDefinition>();
    rig->Parts.push_back({});
    rig->Parts.back().Name = "root";
    for (auto& name : animations) {
        rig->Animations.push_back({});
        rig->Animations.back().Name = name;
        rig->Animations.back().Duration = 1;
    }
    rig->Finish();
    return rig;
}

TEST(BossPreview, TheIdleAnimationIsFoundByNameThenByPartThenFirst) {
    struct Case {
        std::vector<std::string> animations;
        std::string idle;
    };
    // An exact "Idle" wins even when "idle" stands before it in the list. "BossIDLE_2" matches by
    // containing the word in any case, and with no match the first animation, "Run", is taken.
    for (const Case& c : {Case{{"Run", "idle", "Idle"}, "Idle"}, Case{{"Run", "idle"}, "idle"},
                          Case{{"Run", "BossIDLE_2"}, "BossIDLE_2"}, Case{{"Run", "Hit"}, "Run"}, Case{{}, ""}})
        EXPECT_EQ(UI_CampaignBossPreview::ResolveIdleAnimationName(RigWith(c.animations).get()), c.idle);
    EXPECT_EQ(UI_CampaignBossPreview::ResolveIdleAnimationName(nullptr), "");
}

class BossPreviewShow : public testing::Test {
protected:
    BossPreviewShow() {
        UI_CampaignBossPreview::ClearSourceCache();
        // Templates outlive a single test while this constructor runs for each one, so the check
        // keeps the registration to once.
        if (!engine::World::HasTemplate("Test/Boss"))
            engine::World::RegisterTemplate("Test/Boss", [](engine::Node& root) {
                // The player sits on a child, not on the template's root, so the preview has to
                // search below the root to find the rig.
                root.AddChild("Deep").Add<engine::RigPlayer>().SetRig(
                    std::shared_ptr<const engine::RigDefinition>(RigWith({"Attack", "Idle"})));
            });
    }
    UI_CampaignBossPreview& Preview(bool withRenderer) {
        engine::Node& host = world.ActiveScene().CreateNode("Boss");
        engine::ui::RectTransform::Of(host);
        host.Add<engine::ui::Image>();
        if (withRenderer) {
            engine::Node& figure = host.AddChild("Figure");
            figure.Add<engine::RigPlayer>();
            figure.Add<engine::ui::UiRig>();
        }
        auto& preview = host.Add<UI_CampaignBossPreview>();
        world.Frame(1.0 / 60, false);
        return preview;
    }
    engine::World world;
};

TEST_F(BossPreviewShow, TheSameTemplateIsPutOnTheRendererOnceUntilCleared) {
    UI_CampaignBossPreview& preview = Preview(true);
    preview.ShowPreview("Test/Boss");
    preview.ShowPreview("Test/Boss");
    // The second call with the same name does not initialise again. Clear forgets the name, so the
    // third call further down brings the count to 2.
    EXPECT_EQ(preview.InitialiseCount(), 1);
    auto* player = preview.GetNode().Find("Figure")->Get<engine::RigPlayer>();
    ASSERT_NE(player->Current(), nullptr);
    EXPECT_EQ(player->Current()->Name(), "Idle");
    EXPECT_FALSE(preview.GetNode().Get<engine::ui::Image>()->Enabled());
    preview.Clear();
    EXPECT_FALSE(preview.GetNode().ActiveSelf());
    EXPECT_TRUE(preview.GetNode().Get<engine::ui::Image>()->Enabled());
    preview.ShowPreview("Test/Boss");
    EXPECT_EQ(preview.InitialiseCount(), 2);
    EXPECT_TRUE(preview.GetNode().ActiveSelf());
}

TEST_F(BossPreviewShow, WithoutARendererAnyTemplateHidesThePreview) {
    UI_CampaignBossPreview& preview = Preview(false);
    preview.ShowPreview("Test/Boss");
    EXPECT_FALSE(preview.GetNode().ActiveSelf());
    EXPECT_EQ(preview.InitialiseCount(), 0);
}

} // namespace
