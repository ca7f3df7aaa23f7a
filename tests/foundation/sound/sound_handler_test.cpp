/*
 * Checks how sound handlers turn button presses and screens that show or hide into sound requests.
 * A listener on the sound manager's request event records the ids, so the tests count requests and
 * not audible output. A handler binds to its target when it starts, which makes the order of
 * adding, configuring and activating matter. A request needs a live sound manager, which the tests
 * therefore create themselves.
 */
#include <algorithm>
#include <vector>

#include "engine/render/atlas.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "foundation/sound/sound_handler.h"
#include "foundation/sound/sound_manager.h"
#include "platform/resource_store.h"
#include "support/expect_log.h"
#include "ui/hud/hud_fixture.h"
#include "ui/popups/popup_message.h"

namespace marlow {
namespace {

using ID = SoundFXID;

class SoundHandlers : public hudtest::HudFixture {
protected:
    SoundHandlers() {
        engine::render::PictureStore::Main().SetReader(
            [](const std::string& path) { return platform::ResourceStore::Main().ReadText(path); });
        // Bound to this fixture's vector, so the destructor removes it before the vector goes.
        token_ = SoundManager::OnSoundFXRequested.Add([this](ID id) { heard.push_back(id); });
    }
    ~SoundHandlers() override { SoundManager::OnSoundFXRequested.Remove(token_); }
    int Count(ID id) const { return int(std::count(heard.begin(), heard.end(), id)); }

    std::vector<ID> heard;
    engine::ListenerToken token_ = 0;
};

TEST_F(SoundHandlers, ButtonsClickAndScreensSoundAsTheyShowAndHide) {
    world.ActiveScene().CreateNode("Sound").Add<SoundManager>();
    auto* toast = Popups().ShowHUD<PopupMessage>();
    ASSERT_NE(toast, nullptr);
    // Added on its own, a handler starts at once as a button handler, before its fields could be
    // set. Building together lets the type and both sounds stand before it starts.
    world.BuildTogether([&] {
        auto& handler = toast->GetNode().Add<SoundHandler>();
        handler.componentType = SoundHandler::ComponentType::BaseHUD;
        handler.hudShowSound = ID::SOUND_FX_Win;
        handler.hudHideSound = ID::SOUND_FX_Lose;
    });
    toast->Hide(true);
    // The qualified call runs the base screen's Show itself and not one that PopupMessage may
    // declare.
    toast->BaseHUD::Show(true);
    EXPECT_EQ(Count(ID::SOUND_FX_Lose), 1);
    EXPECT_EQ(Count(ID::SOUND_FX_Win), 1);

    auto& buttonNode = toast->GetNode().AddChild("Hidden");
    auto& button = buttonNode.Add<engine::ui::Button>();
    // Hidden before the setup, to show that the search for buttons reaches inactive children as
    // well.
    buttonNode.SetActive(false);
    toast->GetNode().Get<SoundHandler>()->AutoSetupAllButtons();
    ASSERT_NE(buttonNode.Get<SoundHandler>(), nullptr);
    buttonNode.SetActive(true);
    button.Press();
    EXPECT_EQ(Count(ID::SOUND_FX_ButtonClick), 1);
    // Setting up again binds once, not twice.
    toast->GetNode().Get<SoundHandler>()->AutoSetupAllButtons();
    button.Press();
    // One more than before. A second binding would have added two and made it 3.
    EXPECT_EQ(Count(ID::SOUND_FX_ButtonClick), 2);

    buttonNode.Get<SoundHandler>()->Destroy();
    // The frame lets the removal take effect; after it the press must find nothing bound.
    Frame();
    button.Press();
    EXPECT_EQ(Count(ID::SOUND_FX_ButtonClick), 2);
}

// SetupSoundHandler may be called repeatedly: the second call finds the handler already there and
// adds no other.
TEST_F(SoundHandlers, AScreenSetsUpItsOwnHandlerOnce) {
    world.ActiveScene().CreateNode("Sound").Add<SoundManager>();
    auto* toast = Popups().ShowHUD<PopupMessage>();
    ASSERT_NE(toast, nullptr);
    EXPECT_FALSE(toast->HasSoundHandler());
    toast->SetupSoundHandler();
    toast->SetupSoundHandler();
    EXPECT_TRUE(toast->HasSoundHandler());
    std::vector<SoundHandler*> handlers;
    toast->GetNode().GetAll(handlers);
    // Fatal, since the next line reads the first handler.
    ASSERT_EQ(handlers.size(), 1u);
    EXPECT_EQ(handlers[0]->componentType, SoundHandler::ComponentType::BaseHUD);
    // The popup manager's own show sound is heard apart from the handler's.
    const int before = Count(ID::SOUND_FX_HUD_Show);
    toast->Hide(true);
    toast->BaseHUD::Show(true);
    EXPECT_EQ(Count(ID::SOUND_FX_HUD_Show), before + 1);
}

TEST_F(SoundHandlers, AMissingTargetIsReportedAndNothingBinds) {
    auto& node = world.ActiveScene().CreateNode("Nothing");
    // The node has no button, and adding the handler is enough to log the error, as it looks for
    // its target on starting.
    auto& handler = node.Add<SoundHandler>();
    EXPECT_TRUE(
        testsupport::Logged(engine::LogLevel::Error, "[SoundHandler] No target button is assigned or found on"));
    handler.componentType = SoundHandler::ComponentType::BaseHUD;
    // The type changed after the handler had started, so the search for a target is run again by
    // hand.
    handler.Initialize();
    EXPECT_TRUE(
        testsupport::Logged(engine::LogLevel::Error, "[SoundHandler] No target screen is assigned or found on"));
    handler.AutoSetupAllButtons();
    EXPECT_TRUE(testsupport::LoggedExactly(engine::LogLevel::Error, "Target HUD is not assigned."));

    // Without a sound manager a click is silent and harmless.
    auto& buttonNode = world.ActiveScene().CreateNode("Button");
    // The button comes before its handler, which looks for it on the same node as it starts.
    auto& button = buttonNode.Add<engine::ui::Button>();
    buttonNode.Add<SoundHandler>();
    button.Press();
    // This test creates no manager, so the press reaches the handler but raises no request.
    EXPECT_TRUE(heard.empty());
}

} // namespace
} // namespace marlow
