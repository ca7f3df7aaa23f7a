// Play from a chapter's detail: a player without the energy for a run is offered energy and no search starts.
#include <gtest/gtest.h>

#include "../../ui/hud/hud_fixture.h"
#include "../campaign_fixture.h"
#include "campaign/matching/matching_player_module.h"
#include "campaign/matching/view/popup_matching_player.h"
#include "campaign/ui/popup_chapter_select.h"
#include "engine/ui/button.h"
#include "items/energy/energy_system.h"
#include "items/view/item_views.h"
#include "items/view/popup_buy_energy.h"

namespace {

using namespace marlow;

// Sets up a HUD with the chapter and item popups registered, a small campaign and a live energy
// system that reads the campaign's profile.
class ChapterDetailPlay : public hudtest::HudFixture {
protected:
    ChapterDetailPlay() {
        RegisterChapterSelectViews();
        RegisterItemViews();
        // Matching state is static, so it is cleared both here and in the destructor. A zone left
        // pending by another test would otherwise break the check on PendingZoneId.
        MatchingPlayerModule::ResetState();
        energy = &world.ActiveScene().CreateNode("EnergySystem").Add<EnergySystem>();
        // The profile source is set before the session is initialised. The lambda reads the
        // campaign member through this, so the energy system must not ask for the profile once the
        // fixture is gone.
        energy->SetProfileSource([this] { return &campaign.profile.Data(); });
        energy->InitializeForSession(true);
        Frame();
    }
    ~ChapterDetailPlay() override { MatchingPlayerModule::ResetState(); }

    template <class T>
    bool Showing() {
        // A popup that was never created gives null and counts as not showing, so the test can ask
        // about the search popup without opening it.
        auto* popup = Popups().GetHUD<T>();
        return popup && popup->IsShowing();
    }

    marlow::testing::SmallCampaign campaign;
    EnergySystem* energy = nullptr;
};

TEST_F(ChapterDetailPlay, PlayWithTooLittleEnergyOffersEnergyAndStartsNoSearch) {
    // One below the cost is the largest amount that still falls short, so this tests the edge of
    // the rule and not just an empty store.
    energy->SetEnergy(energy->GetLevelConsumeCost() - 1, engine::Clock::Main().UtcNow(), true);
    auto* popup =
        dynamic_cast<PopupChapterDetail*>(Popups().ShowHUD(PopupChapterDetail::HudName, false, false, {}, {}));
    ASSERT_NE(popup, nullptr);
    popup->SetZone("Chapter_Apartment", false, false);
    // The popup gets time to settle before the tap, since the tap is aimed at where the button's
    // centre is at that moment.
    Run(0.5);
    Tap(CentreOf(popup->playButton->GetNode()));
    Run(0.5);
    EXPECT_TRUE(Showing<PopupBuyEnergy>());
    EXPECT_FALSE(Showing<PopupMatchingPlayer>());
    EXPECT_TRUE(MatchingPlayerModule::PendingZoneId().empty());
    EXPECT_TRUE(popup->IsShowing()) << "the detail stays under the offer";
}

} // namespace
