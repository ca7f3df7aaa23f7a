/*
 * Loads the localization, connects the kit's hooks, and checks that keyed text goes through the
 * language manager and that a tap comes out as a sound request. A language change has to reach a
 * label through its key alone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/scene.h"
#include "engine/ui/label.h"
#include "foundation/localization/kit_hooks.h"
#include "foundation/localization/localization_manager.h"
#include "foundation/sound/sound_manager.h"
#include "ui/kit/hooks.h"
#include "ui/kit/text_key.h"

namespace marlow {
namespace {

TEST(KitHooks, KeyedLabelsSpeakThePlayersLanguageAndTapsClick) {
    auto& loc = LocalizationManager::Instance();
    loc.Load();
    loc.SetLanguage("en", false);
    ConnectKitHooks();
    EXPECT_EQ(kit::Text("setting_music"), "Music");

    engine::World world;
    auto& node = world.ActiveScene().CreateNode("Music");
    auto& label = node.Add<engine::ui::Label>();
    label.SetText(kit::Text("setting_music"));
    // The key sits on the label's own node; the language change rewrites the label from it, with
    // no second SetText.
    node.Add<kit::TextKey>().Key = "setting_music";
    loc.SetLanguage("br", false);
    EXPECT_EQ(label.Text(), "Música");

    world.ActiveScene().CreateNode("Sound").Add<SoundManager>();
    std::vector<SoundFXID> heard;
    const auto token = SoundManager::OnSoundFXRequested.Add([&](SoundFXID id) { heard.push_back(id); });
    kit::PlayTap();
    EXPECT_EQ(heard, std::vector<SoundFXID>{SoundFXID::SOUND_FX_ButtonClick});
    // The handler captures the local list by reference, so it must be gone before the test
    // returns.
    SoundManager::OnSoundFXRequested.Remove(token);
    loc.SetLanguage("en", false);
}

} // namespace
} // namespace marlow
