/*
 * Follows two labels, one with a key in the table and one without, through language changes, a key
 * change and hiding. The component takes its text from the shared manager: it updates on each
 * change while its node is active, and reads the current language again on activation.
 */
#include <gtest/gtest.h>

#include "engine/scene/scene.h"
#include "engine/ui/label.h"
#include "foundation/localization/localization_manager.h"
#include "foundation/localization/localized_text.h"
#include "support/temp_resources.h"

namespace marlow {
namespace {

TEST(LocalizedText, FollowsTheLanguageWhileEnabledAndKeepsAuthoredWords) {
    testsupport::TempResources resources;
    resources.Write("Localization/Localization.csv", "Key,en,ru\nhello,Hello,Привет\nbye,Bye,Пока\n");
    auto& loc = LocalizationManager::Instance();
    loc.Load("Localization/Localization", "Localization/LocalizationSettings");
    loc.SetLanguage("en", false);

    engine::World world;
    engine::ui::Label* label = nullptr;
    LocalizedText* localized = nullptr;
    engine::ui::Label* missingLabel = nullptr;
    world.Instantiate([&](engine::Node& root) {
        label = &root.AddChild("Hello").Add<engine::ui::Label>();
        localized = &label->GetNode().Add<LocalizedText>();
        // The key is assigned after Add but still inside the Instantiate callback; the text is
        // expected only once Instantiate has returned.
        localized->key = "hello";
        auto& missing = root.AddChild("Missing");
        missingLabel = &missing.Add<engine::ui::Label>();
        // An unknown key must leave this text alone, unlike Loc::Get, which would show the key
        // itself.
        missingLabel->SetText("Authored");
        missing.Add<LocalizedText>().key = "not_in_the_table";
    });
    EXPECT_EQ(label->Text(), "Hello");
    EXPECT_EQ(missingLabel->Text(), "Authored");

    loc.SetLanguage("ru", false);
    EXPECT_EQ(label->Text(), "Привет");
    EXPECT_EQ(missingLabel->Text(), "Authored");

    // A new key takes effect at once, in the current language, without waiting for a language
    // change.
    localized->SetKey("bye");
    EXPECT_EQ(label->Text(), "Пока");
    EXPECT_EQ(localized->Key(), "bye");

    // A hidden label stops listening, and catches up when shown again.
    label->GetNode().SetActive(false);
    loc.SetLanguage("en", false);
    EXPECT_EQ(label->Text(), "Пока");
    label->GetNode().SetActive(true);
    EXPECT_EQ(label->Text(), "Bye");
}

} // namespace
} // namespace marlow
