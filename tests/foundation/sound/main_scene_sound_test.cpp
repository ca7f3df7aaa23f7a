// The main scene speaks and plays: its texts are loaded, and the music starts on its first frame.
#include <gtest/gtest.h>

#include "../config/config_test_support.h"
#include "engine/audio/audio_clip.h"
#include "engine/scene/scene.h"
#include "foundation/localization/localization_manager.h"
#include "foundation/sound/sound_manager.h"
#include "foundation/startup/startup_scenes.h"
#include "support/first_run.h"

namespace marlow {
namespace {

TEST(MainSceneSound, OpensWithTheTextsAndTheMainTheme) {
    testsupport::RemoteScope remote;
    testsupport::SaveFirstRunWon();
    // LoadScene finds the scene by name, so the startup scenes are registered first.
    RegisterStartupScenes();
    engine::World world;
    ASSERT_TRUE(world.LoadScene(MainSceneName));
    // One second in 60 steps. A faded start begins at volume zero and climbs frame by frame, so
    // the volume check below needs these frames.
    for (int frame = 0; frame < 60; ++frame)
        world.Frame(1.0 / 60, false);

    // The order counts too, since the settings dropdown addresses languages by index.
    EXPECT_EQ(LocalizationManager::Instance().Languages(), (std::vector<std::string>{"en", "br", "ru"}));
    auto* sound = SoundManager::Instance();
    ASSERT_NE(sound, nullptr);
    // Fatal, because the next check reads the clip's name.
    ASSERT_TRUE(sound->MusicFXSource->Clip());
    EXPECT_EQ(sound->MusicFXSource->Clip()->Name(), "sounds/music/main_play");
    EXPECT_TRUE(sound->MusicFXSource->IsPlaying());
    EXPECT_GT(sound->MusicFXSource->Volume(), 0.0f);
}

} // namespace
} // namespace marlow
