// The lessons as shipped: every tutorial switched on and given a template with the steps its lesson expects, every
// bubble's text in every language, the overlay's pictures, and no tap that could end a drag lesson early.
#include <gtest/gtest.h>

#include <map>

#include "engine/json/json.h"
#include "foundation/localization/localization_manager.h"
#include "platform/resource_store.h"
#include "tutorial/tutorial_controllers_config.h"
#include "tutorial/tutorial_flags_config.h"

namespace {

using marlow::TutorialId;

// Fills a default-built record from a shipped JSON file. A missing or unreadable file fails the
// test but still returns the record, so callers go on with whatever was filled in.
template <class T>
T Read(const std::string& file) {
    T record;
    auto text = platform::ResourceStore::Main().ReadText(file);
    EXPECT_TRUE(text) << file;
    if (text) EXPECT_TRUE(engine::json::Populate(record, *text, file).Ok()) << file;
    return record;
}

std::vector<TutorialId> AllTutorials() {
    std::vector<TutorialId> ids;
    // Walks the enum by number, so it relies on the ids between these two being contiguous. A
    // lesson numbered outside them is not visited until the bounds move.
    for (int id = int(TutorialId::TUT_EnterGame); id <= int(TutorialId::TUT_UseEquipment); ++id)
        ids.push_back(TutorialId(id));
    return ids;
}

TEST(TutorialContent, EveryLessonIsOnAndHasATemplateWithTheStepsItsLessonExpects) {
    auto flags = Read<marlow::TutorialFlagsConfig>("Configs/TutorialFlagsConfig.json");
    // Read only fills the fields in, so the normalising step is called by hand before the flags
    // are asked anything.
    flags.NormalizeAfterLoad();
    const auto catalogue = Read<marlow::TutorialControllersConfigSO>("Configs/TutorialControllersConfig.json");
    // Lessons with a fixed step count. One that is not in this map just has to have at least one
    // step.
    const std::map<TutorialId, size_t> expectedSteps{{TutorialId::TUT_EnterGame, 3},
                                                     {TutorialId::TUT_FullBag, 4},
                                                     {TutorialId::TUT_OpenChest, 10},
                                                     {TutorialId::TUT_TalentTree, 2},
                                                     {TutorialId::TUT_UseEquipment, 3}};
    for (TutorialId id : AllTutorials()) {
        EXPECT_TRUE(flags.IsEnabled(id)) << engine::EnumName(id);
        const marlow::TutorialTemplateRecord* lesson = catalogue.Find(id);
        // Fatal, because the lesson is dereferenced below; the other checks let the loop go on to
        // the next lesson.
        ASSERT_NE(lesson, nullptr) << engine::EnumName(id);
        EXPECT_FALSE(lesson->Steps.empty()) << engine::EnumName(id);
        if (auto found = expectedSteps.find(id); found != expectedSteps.end())
            EXPECT_EQ(lesson->Steps.size(), found->second) << engine::EnumName(id);
    }
    EXPECT_EQ(flags.GetUseEquipmentGrantItemCode(), "Armor_1");
    EXPECT_EQ(flags.GetUseEquipmentGrantRarity(), marlow::Rarity::Common);
}

TEST(TutorialContent, EveryBubbleReadsInEveryLanguageAndTheOverlayHasItsPictures) {
    auto& texts = marlow::LocalizationManager::Instance();
    // The texts have to be loaded before the lookups below can find a key.
    texts.Load();
    const auto catalogue = Read<marlow::TutorialControllersConfigSO>("Configs/TutorialControllersConfig.json");
    // The list starts with the one key that is asked for by name here; the others come from the
    // steps that have a dialogue.
    std::vector<std::string> keys{"tut_tap_to_continue"};
    for (const auto& [id, lesson] : *catalogue.controllers)
        for (const marlow::TutStepRecord& step : lesson.Steps)
            if (step.Dialogue) keys.push_back(step.Dialogue->Text);
    for (const std::string& key : keys) {
        std::string text;
        EXPECT_TRUE(marlow::Loc::TryGet(key, text)) << key;
        // A text equal to its own key would put the raw key in the bubble, so a successful lookup
        // is not enough.
        EXPECT_NE(text, key);
    }
    for (const char* picture :
         {"ui/tutorial/bubble.svg", "ui/tutorial/hole.svg", "ui/tutorial/hand.svg", "ui/tutorial/pointer.svg"})
        EXPECT_TRUE(platform::ResourceStore::Main().ReadText(picture)) << picture;
}

TEST(TutorialContent, NothingOnTheLastStepOfADragLessonTakesATap) {
    // A tap would end the lesson before the drag it teaches.
    const auto catalogue = Read<marlow::TutorialControllersConfigSO>("Configs/TutorialControllersConfig.json");
    for (TutorialId id : {TutorialId::TUT_DragItem, TutorialId::TUT_MergeItem}) {
        const marlow::TutorialTemplateRecord* lesson = catalogue.Find(id);
        // Fatal, since back() on an empty list of steps is undefined.
        ASSERT_TRUE(lesson && !lesson->Steps.empty());
        const marlow::TutStepRecord& last = lesson->Steps.back();
        // Click and Dialogue may both be absent. A step passes without a Click, or with one that
        // highlights nothing; the same goes for Dialogue and its tap to continue.
        EXPECT_FALSE(last.Click && last.Click->Highlight) << engine::EnumName(id);
        EXPECT_FALSE(last.Dialogue && last.Dialogue->TapToContinue) << engine::EnumName(id);
        EXPECT_FALSE(last.Dim) << engine::EnumName(id) << ": the offers and the bag stay in reach";
        EXPECT_TRUE(last.Hand) << engine::EnumName(id);
    }
}

} // namespace
