// Reward flights: how many icons fly, when they land, what the hold keeps back and what each landing counts up.
#include "ui/effects/effects_fixture.h"

#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "ui/kit/kit.h"

namespace effectstest {
namespace {

// Checks reward flights from the granted amount to the number on the resource bar. Most tests
// follow one order: set the balance, show the bar, grant the reward, then take a hold, which keeps
// the bar at the old number although the balance has already grown. A flight is given that hold,
// and its first landing lets the bar count up to the real balance. Flights that are refused or
// killed must let go of the hold too, or the bar would stay behind the balance. Time is stepped in
// real seconds, so the checks fall just before or after a known landing.
RewardData Resource(std::string code, float value) {
    RewardData reward;
    reward.RewardType = RewardType::Resource;
    reward.CodeReward = std::move(code);
    reward.RewardValue = value;
    return reward;
}

RewardData Item(std::string code, float value = 1) {
    RewardData reward;
    reward.RewardType = RewardType::Item;
    reward.CodeReward = std::move(code);
    reward.RewardValue = value;
    return reward;
}

// Searches the whole subtree, the given node included. A node already marked for destruction can
// still hang in the tree, so it is not counted itself, though its children are still visited.
int CountNamed(const engine::Node& node, std::string_view name) {
    int count = node.Name() == name && !node.IsDestroying() ? 1 : 0;
    for (size_t i = 0; i < node.ChildCount(); ++i)
        count += CountNamed(node.Child(i), name);
    return count;
}

class CollectFly : public EffectsFixture {
protected:
    engine::render::Region CoinIcon() { return kit::Picture(kit::art::Icon("coin"), {96, 96}); }
    // Counts from the scene's root, so icons are found whichever layer or canvas they fly on.
    int Icons() { return CountNamed(canvasNode->GetScene().Root(), "CollectFlyIcon"); }
};

TEST_F(CollectFly, IconCountsAndCountUpLengthsFollowTheAmount) {
    struct Case {
        float Amount;
        int Icons;
    };
    // The expected counts fit the square root of the amount, kept between 3 and 6: 16 gives 4, 25
    // gives 5, and 100 would give 10 but stops at 6. The root of 12 is 3.46 and gives 3, so it is
    // not rounded up.
    for (Case c : {Case{0, 3}, Case{1, 3}, Case{12, 3}, Case{16, 4}, Case{25, 5}, Case{100, 6}, Case{10000, 6}})
        EXPECT_EQ(UI_CollectFlyFXSystem::GetResourceIconCount(c.Amount), c.Icons) << c.Amount;
    // The argument is the number of icons. The values fit 0.2 s plus 0.05 s an icon with a floor
    // of 0.25 s: 3 icons give 0.35, 6 give 0.5, and 0 would give 0.2 but is raised to 0.25.
    EXPECT_FLOAT_EQ(UI_CollectFlyFXSystem::GetCounterDuration(3), 0.35f);
    EXPECT_FLOAT_EQ(UI_CollectFlyFXSystem::GetCounterDuration(6), 0.5f);
    EXPECT_FLOAT_EQ(UI_CollectFlyFXSystem::GetCounterDuration(0), 0.25f);
}

// Held is the bar amount a reward keeps back, and Flies is the bar icon it flies to. Both come
// from static functions on plain data, so no fixture is needed.
TEST(CollectFlyCounts, OnlyCoinsGemsAndTicketsAreHeldAndEnergyFliesToItsIcon) {
    struct Case {
        RewardData Reward;
        std::optional<GameResourceType> Held;
        std::optional<GameResourceType> Flies;
    };
    // Besides the plain codes, the table pins three edge cases: "gem" matches whatever its letter
    // case, "99" must not pass as a resource by its number, and an item whose code is "Coin" is
    // not a coin resource, because the reward's type counts as well.
    const std::vector<Case> cases{
        {Resource("Coin", 5), GameResourceType::Coin, GameResourceType::Coin},
        {Resource("gem", 5), GameResourceType::Gem, GameResourceType::Gem},
        {Resource("SkipAdsTicket", 1), GameResourceType::SkipAdsTicket, GameResourceType::SkipAdsTicket},
        {Resource("Gold", 5), std::nullopt, std::nullopt},
        {Resource("Shard", 5), std::nullopt, std::nullopt},
        {Resource("Hammer", 5), std::nullopt, std::nullopt},
        {Resource("Energy", 5), std::nullopt, GameResourceType::Energy},
        {Resource("99", 5), std::nullopt, std::nullopt},
        {Resource("ChestKey", 1), std::nullopt, std::nullopt},
        {Item("Coin"), std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UI_CollectFlyFXSystem::TryGetBarResourceType(c.Reward), c.Held) << c.Reward.CodeReward;
        EXPECT_EQ(UI_CollectFlyFXSystem::TryGetBarFlyTargetType(c.Reward), c.Flies) << c.Reward.CodeReward;
    }
}

TEST_F(CollectFly, AHundredCoinsFlySixIconsAndTheBarCountsFromTheFirstLandingOnRealTime) {
    data.Coin.Value = 500;
    ResourceBar& bar = ShownBar();
    // The grant comes before the hold, so the balance is already 600 while the held 100 keeps the
    // label at 500.
    Grant(data.Coin, 100);
    const RewardData reward = Resource("Coin", 100);
    auto hold = RewardFlyHold::HoldGrantedRewards(std::span(&reward, 1));
    ASSERT_TRUE(hold);
    EXPECT_EQ(Text(bar.coinText), "500");

    // With game time stopped, the flight and the count-up can only finish if they run on real
    // time.
    engine::Clock::Main().SetTimeScale(0);
    auto flight =
        UI_CollectFlyFXSystem::FlyResource(CoinIcon(), {540, 900, 0}, nullptr, GameResourceType::Coin, 100, hold);
    ASSERT_TRUE(flight.Valid());
    Frame(0);
    EXPECT_EQ(Icons(), 6);
    // The first icon lands at 0.18 + 0.5 = 0.68 s, the last at 0.93 s; the label counts until 0.68 + 0.5 s.
    RunRealSeconds(0.65);
    EXPECT_EQ(Text(bar.coinText), "500");
    // This reaches 0.85 s, which is 0.17 s into the half-second count, so the label must be
    // strictly between the two balances.
    RunRealSeconds(0.2);
    const int counting = std::stoi(Text(bar.coinText));
    EXPECT_GT(counting, 500);
    EXPECT_LT(counting, 600);
    EXPECT_FLOAT_EQ(hold->HeldAmount(GameResourceType::Coin), 0) << "the hold let the bar count it";
    // At 1.25 s both the last landing at 0.93 s and the end of the count at 1.18 s have passed.
    RunRealSeconds(0.4);
    EXPECT_EQ(Text(bar.coinText), "600");
    EXPECT_EQ(Icons(), 0) << "every icon is gone once landed";
    EXPECT_TRUE(flight.Done());
    hold->Release(); // after every arrival: nothing to do
    EXPECT_EQ(Text(bar.coinText), "600");
    engine::Clock::Main().SetTimeScale(1);
}

TEST_F(CollectFly, TwoCoinCardsAreHeldAsOneAmountAndCountedOnce) {
    data.Coin.Value = 50;
    ResourceBar& bar = ShownBar();
    // The two coin rewards add up to 30 + 20 = 50. The others must leave no trace in the hold:
    // gems of zero and below, energy, and an item.
    const std::vector<RewardData> rewards{Resource("Coin", 30), Resource("Coin", 20),  Resource("Gem", 0),
                                          Resource("Gem", -4),  Resource("Energy", 5), Item("Weapon_1_Bat")};
    Grant(data.Coin, 50);
    auto hold = RewardFlyHold::HoldGrantedRewards(rewards);
    ASSERT_TRUE(hold);
    EXPECT_FLOAT_EQ(hold->HeldAmount(GameResourceType::Coin), 50);
    EXPECT_EQ(hold->GetBar(GameResourceType::Gem), nullptr) << "nothing above 0 is not held";
    EXPECT_EQ(hold->GetBar(GameResourceType::Energy), nullptr) << "energy is never held";
    EXPECT_EQ(Text(bar.coinText), "50");
    // Only the first arrival of a resource releases its amount and starts the count, here over 0.1
    // s. The return value tells whether this call was the one that did so.
    EXPECT_TRUE(hold->Arrive(GameResourceType::Coin, 0.1f));
    EXPECT_FALSE(hold->Arrive(GameResourceType::Coin, 0.1f)) << "later coin arrivals do nothing";
    RunRealSeconds(0.2);
    EXPECT_EQ(Text(bar.coinText), "100");
}

TEST_F(CollectFly, WithoutABarNothingIsHeldAndAFlightReleasesItsHold) {
    const RewardData reward = Resource("Coin", 10);
    EXPECT_EQ(RewardFlyHold::HoldGrantedRewards(std::span(&reward, 1)), nullptr) << "no bar shown";
    EXPECT_EQ(RewardFlyHold::HoldGrantedRewards({}), nullptr);
    EXPECT_EQ(RewardFlyHold::HoldGrantedDeltas(nullptr), nullptr);

    data.Gem.Value = 7;
    ResourceBar& bar = ShownBar({.gems = true});
    Grant(data.Gem, 3);
    const std::map<GameResourceType, float> deltas{{GameResourceType::Gem, 3}};
    auto hold = RewardFlyHold::HoldGrantedDeltas(&deltas);
    EXPECT_EQ(Text(bar.gemText), "7");
    bar.SetEnabled(false);
    // With its bar disabled the flight has no target and is refused. It must still release the
    // hold it was given, or the label would stay at 7 while the player owns 10.
    EXPECT_FALSE(UI_CollectFlyFXSystem::FlyResource(CoinIcon(), {}, nullptr, GameResourceType::Gem, 3, hold).Valid());
    EXPECT_EQ(Text(bar.gemText), "10") << "the abandoned flight let go of the held gems";
    bar.SetEnabled(true);
    EXPECT_FALSE(UI_CollectFlyFXSystem::FlyResource({}, {}, nullptr, GameResourceType::Gem, 3).Valid())
        << "no icon: nothing plays";
}

TEST_F(CollectFly, ARequestPlaysAtLeastOneIconAndCallsItsArrivalsInOrder) {
    std::vector<std::string> calls;
    engine::Node& target = canvasNode->AddChild("Target");
    CollectFlyRequest request;
    request.Icon = CoinIcon();
    request.Target = [] { return glm::vec3(100, 100, 0); };
    // A count of zero is raised to one icon, which is both the first and the last to land. Both
    // callbacks therefore run, in that order, and the end time is that of a single icon: 0.18 +
    // 0.5 = 0.68 s.
    request.Count = 0;
    request.PunchTarget = &target;
    request.OnFirstArrived = [&] { calls.push_back("first"); };
    request.OnLastArrived = [&] { calls.push_back("last"); };
    float endTime = 0;
    EXPECT_TRUE(UI_CollectFlyFXSystem::Play(request, endTime).Valid());
    EXPECT_FLOAT_EQ(endTime, 0.68f);
    Frame(0);
    EXPECT_EQ(Icons(), 1);
    RunRealSeconds(0.75);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "last"}));
    // Only about 0.07 s have passed since the landing, so the bounce is still under way.
    EXPECT_TRUE(engine::tween::IsTweening(&target)) << "the target bounces";

    // A request without a target cannot play. The end time is set back to 0 and does not keep the
    // 0.68 of the previous call.
    request.Target = nullptr;
    EXPECT_FALSE(UI_CollectFlyFXSystem::Play(request, endTime).Valid());
    EXPECT_FLOAT_EQ(endTime, 0);
}

TEST_F(CollectFly, TheFirstFlightMakesItsOwnCanvasWhenNoScreenCanvasIsShown) {
    // Hiding the fixture's canvas leaves no shown canvas to use. Asking for the instance is then
    // enough to build the fallback canvas and its layer, and no flight has to play. Asking again
    // returns the same system.
    canvasNode->SetActive(false);
    UI_CollectFlyFXSystem& system = UI_CollectFlyFXSystem::Instance();
    engine::ui::Canvas* canvas = engine::ui::Canvas::Of(system.GetNode());
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->GetNode().Name(), "CollectFlyCanvas");
    EXPECT_EQ(canvas->SortOrder(), 5000);
    ASSERT_NE(UI_CollectFlyFXSystem::DefaultLayer(), nullptr);
    EXPECT_EQ(UI_CollectFlyFXSystem::DefaultLayer()->GetNode().Name(), "FlyLayer");
    EXPECT_EQ(&UI_CollectFlyFXSystem::Instance(), &system);
}

TEST_F(CollectFly, CardsFlyTheirPicturesOrAGhostAndTheLastToEndIsReturned) {
    data.Coin.Value = 0;
    ResourceBar& bar = ShownBar();
    engine::Node& popup = canvasNode->AddChild("Popup");
    engine::ui::RectTransform::Of(popup).Stretch();
    engine::Node& coinCard = kit::ItemFrame(popup, {.at = kit::Centre(-200), .icon = "coin", .quantity = "x40"});
    engine::Node& gearCard = kit::ItemFrame(popup, {.at = kit::Centre(200), .style = kit::Blue});
    engine::ui::Image* coinImage = coinCard.Find("Icon")->Get<engine::ui::Image>();
    ASSERT_NE(coinImage, nullptr);
    auto& layer = UI_CollectFlyFXSystem::CreateLayer(popup, "PopupFlyLayer");
    Frame();

    const std::vector<RewardData> rewards{Resource("Coin", 40), Item("Weapon_1_Bat")};
    Grant(data.Coin, 40);
    auto hold = RewardFlyHold::HoldGrantedRewards(rewards);
    // The cards stand in the same order as the rewards. The coin card has a picture to send out as
    // icons, while the gear frame was made without one.
    const std::vector<FlyCard> cards{{&coinCard, coinImage},
                                     {&gearCard, gearCard.Find("Icon")->Get<engine::ui::Image>()}};
    auto last = UI_CollectFlyFXSystem::FlyRewardCards(cards, rewards, &layer, hold);
    ASSERT_TRUE(last.Valid());
    EXPECT_EQ(gearCard.LocalScale(), glm::vec3(0)) << "the card without a picture flies as a copy at once";
    // The copy keeps the card's name, so the count is limited to the layer; a wider search would
    // also find the original card.
    EXPECT_EQ(CountNamed(layer.GetNode(), gearCard.Name()), 1);
    EXPECT_EQ(Text(bar.coinText), "0");
    RunRealSeconds(0.2);
    EXPECT_LT(coinCard.LocalScale().x, 0.5f) << "the card shrinks as its icons leave";
    RunRealSeconds(1.2);
    EXPECT_EQ(Text(bar.coinText), "40");
    EXPECT_TRUE(last.Done());
    EXPECT_EQ(CountNamed(layer.GetNode(), gearCard.Name()), 0) << "the copy is gone once landed";
    // With no cards, or with no layer to fly on, nothing plays and the returned flight is invalid.
    EXPECT_FALSE(UI_CollectFlyFXSystem::FlyRewardCards(std::span<const FlyCard>(), rewards, &layer).Valid());
    EXPECT_FALSE(UI_CollectFlyFXSystem::FlyRewardCards(cards, rewards, nullptr).Valid());
}

TEST_F(CollectFly, ALabelRisesBeforeTheIconsLeaveAndReleasesItsHoldWhenCutShort) {
    data.Gem.Value = 10;
    ResourceBar& bar = ShownBar();
    Grant(data.Gem, 25);
    const RewardData reward = Resource("Gem", 25);
    auto hold = RewardFlyHold::HoldGrantedRewards(std::span(&reward, 1));
    auto flight = UI_CollectFlyFXSystem::FlyResourceWithLabel(kit::Picture(kit::art::Icon("gem"), {96, 96}),
                                                              {540, 600, 0}, nullptr, GameResourceType::Gem, 25, hold);
    ASSERT_TRUE(flight.Valid());
    engine::Node* label = UI_CollectFlyFXSystem::DefaultLayer()->GetNode().Find("CollectFlyLabel");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Get<engine::ui::Label>()->Text(), "+25 <sprite name=Gem>");
    RunRealSeconds(0.5);
    EXPECT_EQ(Icons(), 0) << "icons leave only after the label has shown";
    RunRealSeconds(0.1);
    EXPECT_EQ(Icons(), 5);
    // The icons have left by 0.6 s, so the first lands by 1.28 s, and five icons make the label
    // count for 0.45 s, until 1.73 s at the latest. The check comes at 2.1 s.
    RunRealSeconds(1.5);
    EXPECT_EQ(Text(bar.gemText), "35");

    Grant(data.Gem, 5);
    const RewardData more = Resource("Gem", 5);
    auto cut = RewardFlyHold::HoldGrantedRewards(std::span(&more, 1));
    auto second = UI_CollectFlyFXSystem::FlyResourceWithLabel(kit::Picture(kit::art::Icon("gem"), {96, 96}), {},
                                                              nullptr, GameResourceType::Gem, 5, cut);
    EXPECT_EQ(Text(bar.gemText), "35");
    // The kill comes while the label is still rising, before any icon could land and release the 5
    // gems, so ending the flight has to do it.
    second.Kill();
    EXPECT_EQ(Text(bar.gemText), "40") << "killed before the icons left: the hold is released";
}

} // namespace
} // namespace effectstest
