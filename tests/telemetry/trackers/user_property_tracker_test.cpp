// The user properties sent when they change, where pack offers were shown, and the gear part of the progression
// snapshot: with the publisher SDK and the analytics manager started over a game manager with a fresh profile.
#include <gtest/gtest.h>

#include "../../campaign/model/campaign_fixture.h"
#include "../../publisher_sdk/core/sdk_test_support.h"
#include "engine/ui/canvas.h"
#include "foundation/core/pool_manager.h"
#include "foundation/core/prefab_manager.h"
#include "items/gear/gear_slot_upgrade_service.h"
#include "items/item_data.h"
#include "platform/vendors/game_analytics/game_analytics.h"
#include "telemetry/analytics/firebase_manager.h"
#include "telemetry/trackers/iap_location_tracker.h"
#include "telemetry/trackers/player_progression_tracker.h"
#include "telemetry/trackers/user_property_tracker.h"

namespace marlow {
namespace {

using testsupport::KSEvent;
using testsupport::KSInitState;
using testsupport::KSInitStateMachine;

// Records each user property the SDK is asked to send, so a test can compare the whole list in
// order. The constructor only prepares the world and the handlers; a test that expects anything to
// be sent calls StartAnalytics itself, which leaves room to check what happens before that.
class Trackers : public testing::CampaignFixture {
protected:
    Trackers() {
        testsupport::ResetSdkState();
        testsupport::KSMainThreadDispatcher::Bootstrap();
        platform::vendors::GameAnalytics::ClearRecent();
        // The handler captures this fixture and writes to its list, which is why the destructor
        // has to clear the event: a later send would otherwise write into a destroyed object.
        KSEvent::Tracking::SetUserProperties.Add([this](const testsupport::KSParams& properties) {
            for (const auto& [key, value] : properties)
                sent.push_back(key + "=" + KestrelSDK::KSValueText(value));
        });
        // Ads and analytics are marked ready as soon as their events fire, so the start-up
        // sequence can go on without real services behind it.
        KSEvent::InitEvent::ConsentInitComplete.Add([](bool) { KSInitStateMachine::SetReady(KSInitState::Ads); });
        KSEvent::Tracking::OnInitTracking.Add([](bool, bool) { KSInitStateMachine::SetReady(KSInitState::Analystic); });
        IapLocationTracker::Reset();
        // The game manager finishes starting once the scene's pools are built.
        PrefabManager::Instance().Init();
        // The canvas comes first because the pool manager is handed a reference to it while its
        // node is being set up.
        auto& canvas = world.ActiveScene().CreateNode("Canvas").Add<engine::ui::Canvas>();
        world.Instantiate([&](engine::Node& root) {
            root.SetName("Pools");
            root.Add<PoolManager>().canvasUIContainer = engine::Ref<engine::ui::Canvas>(canvas);
        });
    }
    ~Trackers() override {
        KSEvent::Tracking::SetUserProperties.Clear();
        // Locations are static, so they are reset on both sides of a test; otherwise the last
        // location of one test would answer for an unplaced product in the next.
        IapLocationTracker::Reset();
    }

    // Brings up the SDK, then the analytics manager, with frames between the steps so that work
    // spread over frames can finish. The ready flag is set before the completion event is raised,
    // and remote config is switched off before the manager's first frame.
    void StartAnalytics() {
        KSEvent::InitEvent::FirebaseReady = true;
        world.ActiveScene().CreateNode("KSSDK").Add<testsupport::KSSDK>();
        KSEvent::InitEvent::FirebaseInitComplete();
        Frames(3);
        auto& analytics = world.ActiveScene().CreateNode("FirebaseManager").Add<FirebaseManager>();
        analytics.FirebaseRemoteconfig = false;
        Frames(1);
        analytics.Init();
        Frames(4);
        EXPECT_TRUE(GameManager::Instance()->IsInitialized());
        // Drops whatever start-up itself sent, so that a test sees only what its own calls cause.
        sent.clear();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            world.Frame(1.0 / 60, false);
    }
    static ItemDataPtr Gear(std::string code, Rarity rarity) { return ItemData::Create(std::move(code), 1, rarity); }

    // Entries read "key=value", in the order they were sent.
    std::vector<std::string> sent;
};

TEST_F(Trackers, EachUserPropertyIsSentOnceItChangesAndTheGearRarityOnlyWithGear) {
    UserPropertyTracker tracker;
    tracker.TrySend();
    EXPECT_TRUE(sent.empty()) << "nothing before analytics runs";

    StartAnalytics();
    // The same tracker that was refused before start-up now sends both values, so the refused
    // attempt did not mark them as sent.
    tracker.TrySend();
    EXPECT_EQ(sent, (std::vector<std::string>{"is_payer=false", "premium_card_active=none"}))
        << "without any gear there is no gear rarity to tell";

    // Gear in the bag and on the hero: the highest rarity of both, whatever else the bag holds.
    data->itemInventory[0] = Gear("Weapon_2_Shotgun", Rarity::Rare);
    // Mythical outranks the armor's rarity, so the maximum would come out wrong if items that are
    // not gear were counted.
    data->itemInventory[1] = ItemData::Create("Gem", 5, Rarity::Mythical);
    data->EquippedItems[EquipmentType::Armor] = Gear("Armor_1", Rarity::EpicPlus1);
    EXPECT_EQ(UserPropertyTracker::GetMaxGearRarity(*model), Rarity::EpicPlus1);
    sent.clear();
    tracker.TrySend();
    // The repeated call adds nothing, and the payer and premium card values are missing from the
    // list because they have not changed since they were last sent.
    tracker.TrySend();
    EXPECT_EQ(sent, (std::vector<std::string>{"max_gear_rarity=epic+1"}));

    // A purchase makes a payer once; a second tracker (a restart) reads what was last sent and sends nothing new.
    UserPropertyTracker::MarkPayer();
    UserPropertyTracker::MarkPayer();
    EXPECT_TRUE(UserPropertyTracker::IsPayer());
    sent.clear();
    UserPropertyTracker again;
    // The new tracker sends only the changed payer value, and the older one then finds it already
    // sent: the last sent values are shared between trackers rather than kept in each.
    again.TrySend();
    tracker.TrySend();
    EXPECT_EQ(sent, (std::vector<std::string>{"is_payer=true"}));
}

TEST_F(Trackers, AnOfferRemembersWhereItWasShownAndTellsAnalyticsOnce) {
    const std::vector<std::pair<std::string, std::string>> sources{
        {"AutoShow", "home_popup"}, {"Shop", "home_shop"}, {"Chapter", "home_icon"}, {"", "home_icon"}};
    for (const auto& [source, location] : sources)
        EXPECT_EQ(IapLocationTracker::FromSource(source), location) << source;

    const IapProductKey none{"NONE", "com.game.none"};
    const IapProductKey starter{"StarterPack", "com.game.starter"};
    const IapProductKey chapter{"ChapterPack1", "com.game.chapter1"};
    // An unknown product falls back to the last location set, so asking for a different product
    // shows that this call did not change that fallback either.
    IapLocationTracker::SetLocation(none, "home_shop");
    EXPECT_EQ(IapLocationTracker::GetLocation(starter), "") << "no product leaves nothing behind";

    StartAnalytics();
    IapLocationTracker::OfferShown(starter, IapLocationTracker::HomePopup);
    // SetLocation only remembers the place, while OfferShown also reports an event; the count of 1
    // further down depends on that difference.
    IapLocationTracker::SetLocation(chapter, IapLocationTracker::IngameBooster);
    EXPECT_EQ(IapLocationTracker::GetLocation(starter), "home_popup");
    EXPECT_EQ(IapLocationTracker::GetLocation(chapter), "ingame_booster");
    EXPECT_EQ(IapLocationTracker::GetLocation({"GrowthFund", "com.game.fund"}), "ingame_booster")
        << "a product never placed takes the last location";

    const platform::vendors::GameAnalytics::Event* shown = nullptr;
    int count = 0;
    // Start-up may record events of its own, so the offer is picked out by name instead of by
    // position.
    for (const auto& event : platform::vendors::GameAnalytics::Recent())
        if (event.Name == "iap_offer_show") {
            shown = &event;
            ++count;
        }
    // Stops the test here if no event was found, since the pointer is dereferenced below.
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(count, 1) << "only a shown offer is an impression";
    // Both stay empty if their key is missing, so a lost parameter fails the comparisons below.
    std::string packId, location;
    for (const auto& [key, value] : shown->Parameters) {
        if (key == "pack_id") packId = value;
        if (key == "location") location = value;
    }
    EXPECT_EQ(packId, "com.game.starter");
    EXPECT_EQ(location, "home_popup");
}

// BuildData reads the model directly, so this test does not start analytics.
TEST_F(Trackers, TheProgressionSnapshotCountsEquippedGearByRarityAndReadsTheSlotsLevels) {
    data->EquippedItems[EquipmentType::Weapon] = Gear("Weapon_2_Shotgun", Rarity::Epic);
    data->EquippedItems[EquipmentType::Armor] = Gear("Armor_1", Rarity::LegendaryPlus2);
    data->EquippedItems[EquipmentType::Helmet] = Gear("Helmet_1_Cap", Rarity::Legendary); // a special item
    data->EquippedItems[EquipmentType::Gloves] = Gear("Gloves_1_Mitts", Rarity::Mythical);
    // A slot that is present but holds null must be skipped like one that was never filled.
    data->EquippedItems[EquipmentType::Boots] = nullptr;
    GearSlotUpgradeService::SetSlotLevel(EquipmentType::Weapon, 4);
    // The slot's level is raised although nothing is worn there, so the 0 expected below comes
    // from the empty slot and not from a missing level.
    GearSlotUpgradeService::SetSlotLevel(EquipmentType::Boots, 7);

    const PlayerProgressionData snapshot = PlayerProgressionTracker::BuildData(*model);
    EXPECT_EQ(snapshot.EpicGearEquipped, 1);
    EXPECT_EQ(snapshot.Legendary2GearEquipped, 1);
    EXPECT_EQ(snapshot.SGearEquipped, 1) << "a special item counts apart from its rarity";
    EXPECT_EQ(snapshot.LegendaryGearEquipped, 0);
    EXPECT_EQ(snapshot.CommonGearEquipped + snapshot.UncommonGearEquipped + snapshot.RareGearEquipped +
                  snapshot.Epic1GearEquipped + snapshot.Epic2GearEquipped + snapshot.Legendary1GearEquipped +
                  snapshot.Legendary3GearEquipped,
              0)
        << "a mythical item counts nowhere";
    EXPECT_EQ(snapshot.WeaponLevel, 4);
    // No level was set for this slot, so with an item equipped it reports 1, while the artifact
    // slot, which this test never fills, reports 0.
    EXPECT_EQ(snapshot.GlovesLevel, 1);
    EXPECT_EQ(snapshot.BootsLevel, 0) << "an empty slot has no level to tell";
    EXPECT_EQ(snapshot.ArtifactLevel, 0);
}

} // namespace
} // namespace marlow
