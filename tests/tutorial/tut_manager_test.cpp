// The tutorial manager: the flags document, opening and completing lessons, one lesson at a time, the profile's
// record of them across a restart, the save block and the anchor registry.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../foundation/config/config_test_support.h"
#include "foundation/game/game_manager.h"
#include "foundation/save/saving_system.h"
#include "foundation/startup/startup_scenes.h"
#include "support/expect_log.h"
#include "support/first_run.h"
#include "tutorial_fixture.h"

namespace tuttest {
namespace {

using marlow::TutorialFlagsConfig;

// ---- the flags document

TEST(TutorialFlagsConfigTest, MissingKeysAreOffAndTheDefaultsFillTheRest) {
    TutorialFlagsConfig flags;
    // One known key and one that names no lesson. The 16 keys expected below are the 15 lessons,
    // TUT_DragItem among them, plus the stray one.
    flags.Enabled = tsl::ordered_map<std::string, bool>{{"TUT_DragItem", true}, {"TUT_Unknown", true}};
    // Both sections are removed, as in a document that lacks them, so that NormalizeAfterLoad has
    // to create them.
    flags.TimeLineRuns.reset();
    flags.UseEquipment.reset();
    flags.NormalizeAfterLoad();
    EXPECT_EQ(flags.Enabled->size(), 16u) << "every tutorial gets a key; a stray key stays";
    EXPECT_TRUE(flags.IsEnabled(TutorialId::TUT_DragItem));
    // A key the document lacks is added as off, so a lesson runs only where it is switched on by
    // name.
    EXPECT_FALSE(flags.IsEnabled(TutorialId::TUT_MergeItem));
    EXPECT_FALSE(flags.IsEnabled(TutorialId::None));
    // ASSERT, because the next lines read through both optionals.
    ASSERT_TRUE(flags.TimeLineRuns && flags.UseEquipment);
    EXPECT_TRUE(flags.TimeLineRuns->empty());
    EXPECT_EQ(flags.GetUseEquipmentGrantItemCode(), "Armor_1");

    auto onlyEnterGame = TutorialFlagsConfig::CreateDefaultOnlyEnterGameEnabled();
    EXPECT_TRUE(onlyEnterGame->IsEnabled(TutorialId::TUT_EnterGame));
    EXPECT_FALSE(onlyEnterGame->IsEnabled(TutorialId::TUT_UseEquipment));
}

TEST(TutorialFlagsConfigTest, TimeLineRunsAndTheGrantedGearAreReadStrictly) {
    TutorialFlagsConfig flags;
    // The last two rows can never match. The cases below ask for exactly these values, an empty
    // chapter with level 1 and Chapter_Mall with level 0, and still expect false; a plain
    // comparison of the rows would say true.
    flags.TimeLineRuns = {{"Chapter_Apartment", 2}, {"", 1}, {"Chapter_Mall", 0}};
    struct Case {
        const char* chapter;
        int level;
        bool matches;
    };
    // The chapter is compared with its case, so "chapter_apartment" does not match
    // "Chapter_Apartment", and the level has to be equal as well.
    for (const Case& c : {Case{"Chapter_Apartment", 2, true}, Case{"chapter_apartment", 2, false},
                          Case{"Chapter_Apartment", 1, false}, Case{"", 1, false}, Case{"Chapter_Mall", 0, false}})
        EXPECT_EQ(flags.MatchesTimeLineRun(c.chapter, c.level), c.matches) << c.chapter << " " << c.level;

    struct Grant {
        const char* code;
        const char* rarity;
        const char* wantCode;
        marlow::Rarity wantRarity;
    };
    // The code is trimmed, and a blank one falls back to Armor_1. The rarity is read by name
    // whatever its case, so "epic" gives Epic; blank or unknown text gives Common. So does "3",
    // since a number is not taken as a position in the enum.
    for (const Grant& g : {Grant{"  Helmet_3 ", "epic", "Helmet_3", marlow::Rarity::Epic},
                           Grant{"   ", "  ", "Armor_1", marlow::Rarity::Common},
                           Grant{"Armor_1", "Shiny", "Armor_1", marlow::Rarity::Common},
                           Grant{"Armor_1", "3", "Armor_1", marlow::Rarity::Common}}) {
        flags.UseEquipment = marlow::TutorialUseEquipmentSettings{g.code, g.rarity};
        EXPECT_EQ(flags.GetUseEquipmentGrantItemCode(), g.wantCode);
        EXPECT_EQ(flags.GetUseEquipmentGrantRarity(), g.wantRarity) << g.rarity;
    }
}

// ---- opening and completing, without a profile

class TutManagerTest : public TutorialFixture {};

// A lesson that notes its closing.
class ClosingController : public marlow::TutControllerBase {
public:
    inline static int closings = 0;
    void OnTutorialClosing() override { ++closings; }
};

TEST_F(TutManagerTest, OpeningFollowsTheFlagsThePrerequisitesAndTheCatalogue) {
    for (TutorialId id : {TutorialId::TUT_DragItem, TutorialId::TUT_MergeItem, TutorialId::TUT_FullBag})
        AddLesson(id, Lesson({TapStep()}));
    // With no lesson open, None is the one that counts as showing, yet it can never be opened.
    EXPECT_TRUE(Manager().IsShowingTut(TutorialId::None));
    EXPECT_FALSE(Manager().CheckOpenTut(TutorialId::None));
    EXPECT_FALSE(Manager().CheckOpenTut(TutorialId::TUT_MergeItem)) << "merging comes after dragging";
    ASSERT_TRUE(Manager().CheckOpenTut(TutorialId::TUT_DragItem));
    EXPECT_TRUE(Manager().IsShowingTut(TutorialId::TUT_DragItem));
    marlow::TutControllerBase* first = Live();
    // A repeated call is refused and does not rebuild the lesson; the controller checked below is
    // the same object.
    EXPECT_FALSE(Manager().CheckOpenTut(TutorialId::TUT_DragItem)) << "already open";
    EXPECT_EQ(Live(), first);

    // A switched-off lesson counts as done everywhere.
    (*marlow::ConfigManager::TutorialFlagsConfig()->Enabled)["TUT_MergeItem"] = false;
    // Lessons that wait for a switched-off one would otherwise be locked for good. Here the merge
    // lesson was never opened, and its flag alone unlocks the full bag.
    EXPECT_TRUE(Manager().IsCompleted(TutorialId::TUT_MergeItem));
    EXPECT_FALSE(Manager().CheckOpenTut(TutorialId::TUT_MergeItem));
    // The drag lesson is still open and uncompleted at this point. Neither fact counts against the
    // full bag: only its direct prerequisite is asked for.
    EXPECT_TRUE(Manager().CanOpenTut(TutorialId::TUT_FullBag)) << "the full bag waits only for the merge lesson";
    // An open lesson does not hold back saving in itself; the drag lesson leaves it running,
    // unlike the full bag lesson tested further down.
    EXPECT_FALSE(Manager().IsBlockingGameplayPersistence());
}

TEST_F(TutManagerTest, ALessonWithoutATemplateDoesNotOpen) {
    // Its flag and prerequisites are no obstacle, but no AddLesson gave it a template. The failed
    // opening must not leave it behind as the current lesson.
    EXPECT_FALSE(Manager().CheckOpenTut(TutorialId::TUT_TalentTree));
    EXPECT_TRUE(
        testsupport::Logged(engine::LogLevel::Error, "[TutManager] Missing tut controller prefab for TUT_TalentTree"));
    EXPECT_FALSE(Manager().IsInTut());
    EXPECT_EQ(Live(), nullptr);
}

TEST_F(TutManagerTest, ATemplateWithoutAControllerOpensNothingAndLeavesTheOpenLessonAlone) {
    // The factory adds nothing to the root, so the template exists but yields no controller.
    engine::World::RegisterTemplate("Test/Tutorial/Empty", [](engine::Node&) {});
    auto empty = Lesson({});
    empty.Template = "Test/Tutorial/Empty";
    AddLesson(TutorialId::TUT_BossAppear, empty);
    AddLesson(TutorialId::TUT_LootBagAI, Lesson({TapStep()}));
    ASSERT_TRUE(Manager().CheckOpenTut(TutorialId::TUT_LootBagAI));
    Frame();
    // A Ref turns false once its object is destroyed, so it can be tested safely after the frame,
    // where a raw pointer could dangle.
    engine::Ref<marlow::TutControllerBase> first(Live());
    // The new lesson's controller has to be found before the open lesson is closed. In the other
    // order, a broken template would cost the player the lesson in progress.
    EXPECT_FALSE(Manager().CheckOpenTut(TutorialId::TUT_BossAppear));
    EXPECT_TRUE(
        testsupport::Logged(engine::LogLevel::Error, "[TutManager] The template of TUT_BossAppear has no controller"));
    Frame();
    EXPECT_TRUE(Manager().IsShowingTut(TutorialId::TUT_LootBagAI));
    EXPECT_TRUE(first);
    EXPECT_FALSE(testsupport::Logged(engine::LogLevel::Info, "TUT_LootBagAI closed uncompleted"));
}

TEST_F(TutManagerTest, OpeningAnotherLessonClosesTheOpenOneFirst) {
    // The fixture does not know this counter, so the test resets it itself.
    ClosingController::closings = 0;
    engine::World::RegisterTemplate("Test/Tutorial/Closing", [](engine::Node& root) {
        marlow::BuildTutorialSteps(root, root.Add<ClosingController>(), TutorialId::TUT_LootBagAI, Lesson({TapStep()}));
    });
    // The record's own step list stays empty because the factory supplies the tap step. Without
    // that step the lesson would complete inside its opening and there would be nothing to close.
    auto closing = Lesson({});
    closing.Template = "Test/Tutorial/Closing";
    AddLesson(TutorialId::TUT_LootBagAI, closing);
    AddLesson(TutorialId::TUT_BossAppear, Lesson({TapStep()}));
    ASSERT_TRUE(Manager().CheckOpenTut(TutorialId::TUT_LootBagAI));
    Frame();
    engine::Ref<marlow::TutControllerBase> first(Live());
    ASSERT_TRUE(Manager().CheckOpenTut(TutorialId::TUT_BossAppear));
    // The closing hook runs within the second opening, before any frame; the old overlay is gone
    // after the next one.
    EXPECT_EQ(ClosingController::closings, 1) << "the first lesson is told it closes";
    EXPECT_TRUE(Manager().IsShowingTut(TutorialId::TUT_BossAppear));
    Frame();
    EXPECT_FALSE(first) << "and its overlay is gone";
    // Being displaced is not completion, so this lesson may open again later.
    EXPECT_FALSE(Manager().IsCompleted(TutorialId::TUT_LootBagAI));
    // A late completion from the closed lesson changes nothing.
    Manager().CompleteTut(TutorialId::TUT_LootBagAI);
    EXPECT_TRUE(Manager().IsShowingTut(TutorialId::TUT_BossAppear));
}

TEST_F(TutManagerTest, TheAttackLessonLeavesAFlagForTheNextBattle) {
    AddLesson(TutorialId::TUT_AttackPlayerOther, Lesson({TapStep()}));
    AddLesson(TutorialId::TUT_BossAppear, Lesson({TapStep()}));
    // Another lesson is completed first to show that the flag belongs to the attack lesson alone.
    ASSERT_TRUE(Manager().CheckOpenTut(TutorialId::TUT_BossAppear));
    Manager().CompleteTut(TutorialId::TUT_BossAppear);
    EXPECT_FALSE(Manager().JustFinishedAttackPlayerOtherTutorial());
    ASSERT_TRUE(Manager().CheckOpenTut(TutorialId::TUT_AttackPlayerOther));
    Manager().CompleteTut(TutorialId::TUT_AttackPlayerOther);
    EXPECT_TRUE(Manager().JustFinishedAttackPlayerOtherTutorial());
    // The flag is cleared by this call, so whoever acts on it has to consume it, or the next
    // battle would find it still set.
    Manager().ConsumeJustFinishedAttackPlayerOtherTutorial();
    EXPECT_FALSE(Manager().JustFinishedAttackPlayerOtherTutorial());
}

TEST_F(TutManagerTest, AnchorsRegisterWhileActiveAndKeepAnOldIdWhenGivenANewOne) {
    engine::Node& node = world.ActiveScene().CreateNode("Chest");
    auto& anchor = node.Add<marlow::TutorialAnchor>();
    EXPECT_EQ(Manager().TryGetTutorialAnchor("Chest"), &node) << "the node's name serves as the id";
    // The new id is added next to the old one, so both lead to the node and a lesson that still
    // names the old id keeps working.
    anchor.SetArchorID("TUT_OpenChest");
    EXPECT_EQ(Manager().TryGetTutorialAnchor("TUT_OpenChest"), &node);
    EXPECT_EQ(Manager().TryGetTutorialAnchor("Chest"), &node);
    node.SetActive(false);
    EXPECT_EQ(Manager().TryGetTutorialAnchor("TUT_OpenChest"), nullptr);
    node.SetActive(true);
    EXPECT_EQ(Manager().TryGetTutorialAnchor("TUT_OpenChest"), &node);
    // The id is the anchor's: switching it off clears the entry even after another object took the id.
    engine::Node& taker = world.ActiveScene().CreateNode("Taker");
    Manager().AddTutorialAnchor("TUT_OpenChest", &taker);
    node.SetActive(false);
    EXPECT_EQ(Manager().TryGetTutorialAnchor("TUT_OpenChest"), nullptr);
    node.SetActive(true);

    engine::Node& other = world.ActiveScene().CreateNode("Other");
    // Registered by hand, with no TutorialAnchor on the node to take the entry out again. The
    // registry itself must therefore stop returning the node once it is destroyed.
    Manager().AddTutorialAnchor("TUT_Other", &other);
    Manager().AddTutorialAnchor("", &other);
    Manager().AddTutorialAnchor("TUT_Null", nullptr);
    EXPECT_EQ(Manager().TryGetTutorialAnchor("TUT_Null"), nullptr);
    other.Destroy();
    Frame();
    EXPECT_EQ(Manager().TryGetTutorialAnchor("TUT_Other"), nullptr);
}

// ---- with the game's profile

class TutManagerProfileTest : public testing::Test {
protected:
    TutManagerProfileTest() {
        // The save and the scene list have to be in place before Start() loads the main scene.
        testsupport::SaveFirstRunWon();
        marlow::RegisterStartupScenes();
    }
    ~TutManagerProfileTest() override {
        if (world) world->Shutdown(true);
    }
    void Start() {
        if (world) world->Shutdown(true);
        // The old world is destroyed before the new one is built. Assigning straight from
        // make_unique would construct the new world while the old one still existed.
        world.reset();
        world = std::make_unique<engine::World>();
        ASSERT_TRUE(world->LoadScene(marlow::MainSceneName));
        world->Frame(1.0 / 60, false);
        ASSERT_NE(marlow::TutManager::Instance(), nullptr);
    }
    // Looked up on every call, because Start() replaces the world; a reference kept across a
    // restart would point into the old one.
    marlow::TutManager& Manager() { return *marlow::TutManager::Instance(); }
    marlow::PlayerData& Profile() { return marlow::GameManager::Instance()->PlayerModel()->playerData; }
    // Reads the file on disk and not the profile in memory, so the tests see what was really
    // written. A file that cannot be opened gives an empty string.
    static std::string SavedText() {
        std::ifstream in(marlow::SavingSystem::GetGameSavePath());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Declared before the world, so it is destroyed after it: members go in reverse order.
    testsupport::RemoteScope remoteScope;
    std::unique_ptr<engine::World> world;
};

TEST_F(TutManagerProfileTest, AnInterruptedLessonOpensAgainAfterARestartAndACompletedOneNever) {
    Start();
    // The shipped flags: every lesson on.
    EXPECT_TRUE(Manager().IsTutorialEnabled(TutorialId::TUT_LootBagAI));
    ASSERT_TRUE(Manager().CheckOpenTut(TutorialId::TUT_LootBagAI));
    // Opening already records the lesson, as false. Thus "opened but not finished" is written to
    // the save and remains different from "completed".
    EXPECT_FALSE(Profile().TutData.at(TutorialId::TUT_LootBagAI));
    marlow::GameManager::Instance()->SaveGameNow();

    Start(); // the app was closed during the lesson
    // A restart does not resume the lesson by itself; it only leaves it free to be opened again.
    EXPECT_FALSE(Manager().IsInTut());
    EXPECT_FALSE(Manager().IsCompleted(TutorialId::TUT_LootBagAI));
    ASSERT_TRUE(Manager().CheckOpenTut(TutorialId::TUT_LootBagAI));
    Manager().CompleteTut(TutorialId::TUT_LootBagAI);
    EXPECT_TRUE(Profile().TutData.at(TutorialId::TUT_LootBagAI));
    // Completed from outside, unopened: recorded, nothing else.
    Manager().ForceCompleteTut(TutorialId::TUT_TalentTree);
    marlow::GameManager::Instance()->SaveGameNow();

    Start();
    EXPECT_TRUE(Manager().IsCompleted(TutorialId::TUT_LootBagAI));
    EXPECT_TRUE(Manager().IsCompleted(TutorialId::TUT_TalentTree));
    EXPECT_FALSE(Manager().CheckOpenTut(TutorialId::TUT_LootBagAI));
}

TEST_F(TutManagerProfileTest, NothingIsSavedWhileTheFullBagLessonRunsAndItsEndSavesAll) {
    Start();
    // The full bag lesson needs the merge lesson done. Forcing both records them without opening
    // either.
    Manager().ForceCompleteTut(TutorialId::TUT_DragItem);
    Manager().ForceCompleteTut(TutorialId::TUT_MergeItem);
    marlow::GameManager::Instance()->SaveGameNow();
    ASSERT_TRUE(Manager().CheckOpenTut(TutorialId::TUT_FullBag));
    EXPECT_TRUE(Manager().IsBlockingGameplayPersistence());
    const std::string before = SavedText();
    // The change is made in memory only. An explicit save must leave the file as it was, and the
    // number is easy to find in the text afterwards.
    Profile().TutorialBattleBagPickOpenCount = 4321;
    marlow::GameManager::Instance()->SaveGameNow();
    EXPECT_EQ(SavedText(), before);
    // The test calls no save after this, so the number can reach the file only through the
    // completion itself. The block has to be lifted before that write.
    Manager().CompleteTut(TutorialId::TUT_FullBag);
    EXPECT_FALSE(Manager().IsBlockingGameplayPersistence());
    EXPECT_NE(SavedText().find("4321"), std::string::npos) << "the lesson's end writes the whole profile";
}

TEST_F(TutManagerProfileTest, WithoutTheFlagsDocumentOnlyTheEnterGameLessonRuns) {
    Start();
    // Set after Start(), since the shipped flags are in place once the main scene has loaded.
    marlow::ConfigManager::SetTutorialFlagsConfig(nullptr);
    EXPECT_TRUE(Manager().IsTutorialEnabled(TutorialId::TUT_EnterGame));
    for (TutorialId id : {TutorialId::TUT_DragItem, TutorialId::TUT_OpenChest, TutorialId::TUT_UseEquipment}) {
        // Without the document these lessons count as done and not as pending, so nothing that
        // waits for them is held up.
        EXPECT_TRUE(Manager().IsCompleted(id));
        EXPECT_FALSE(Manager().CheckOpenTut(id));
    }
    EXPECT_FALSE(marlow::TutManager::IsTimeLineTutorialRun());
}

} // namespace
} // namespace tuttest
