#include <string>
#include <vector>

#include "campaign/home/view/home_views.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "offers/shop/view/shop_views.h"
#include "support/expect_log.h"
#include "ui/hud/base_hud.h"
#include "ui/hud/hud_fixture.h"

namespace {

using namespace marlow;

// A HUD of the test's own that counts its hooks.
class TestHud : public BaseHUD {
public:
    // Must match the name registered in RegisterTestHuds: the typed calls, such as
    // ShowHUD<TestHud>(), are expected to reach the same instance as ShowHUD("TestHud").
    static constexpr const char* HudName = "TestHud";
    std::vector<std::string> calls;
    HudArgs lastArgs;
    void PreInit(const std::string& hudName, const HudArgs& args) override {
        // The base class goes first so that the HUD has its name and state before the call is
        // recorded. Keeping the arguments of the latest call lets a test see that a second show
        // replaces them.
        BaseHUD::PreInit(hudName, args);
        lastArgs = args;
        calls.push_back("PreInit");
    }
    void OnShowComplete() override { calls.push_back("OnShowComplete"); }
    void OnHideComplete() override { calls.push_back("OnHideComplete"); }
};

// Has no behaviour of its own and also stands in for HUDShop and HUDMainGame, where only the order
// and visibility matter.
class OtherHud : public BaseHUD {
public:
    static constexpr const char* HudName = "OtherHud";
};

void RegisterTestHuds() {
    // The lambda keeps the bare pointer, which stays valid when the template is built later
    // because it points to a string literal.
    for (const char* name : {"TestHud", "OtherHud", "HUDShop", "HUDMainGame"})
        engine::World::RegisterTemplate(std::string("HUD/") + name, [name](engine::Node& root) {
            engine::ui::RectTransform::Of(root).Stretch();
            root.Add<engine::ui::CanvasGroup>();
            if (std::string(name) == "TestHud")
                root.Add<TestHud>();
            else
                root.Add<OtherHud>();
        });
}

// The stand-ins take two of the game's own screen names (the sibling table lists them): the game's builders are put
// back after each test, so that the tests after it in the process build the real screens.
class HudFramework : public hudtest::HudFixture {
protected:
    HudFramework() {
        RegisterHomeViews();
        RegisterShopViews();
        for (const char* name : {"HUDShop", "HUDMainGame"}) {
            const std::string path = std::string(BaseManagerHUD::TemplateFolder) + name;
            gameBuilders_.emplace_back(path, engine::World::FindTemplate(path));
        }
        RegisterTestHuds();
    }
    ~HudFramework() override {
        for (auto& [path, builder] : gameBuilders_)
            engine::World::RegisterTemplate(path, std::move(builder));
    }
    static float Alpha(const BaseHUD& hud) { return hud.CanvasGroup()->Alpha(); }

    std::vector<std::pair<std::string, engine::TemplateBuilder>> gameBuilders_;
};

TEST_F(HudFramework, AHudIsBuiltOnceAndAnInstantShowCompletesInsideTheCall) {
    int completions = 0;
    BaseHUD* shown = Popups().ShowHUD("TestHud", false, true, [&](BaseHUD&) { ++completions; }, {std::string("a")});
    ASSERT_NE(shown, nullptr);
    auto* hud = dynamic_cast<TestHud*>(shown);
    ASSERT_NE(hud, nullptr);
    // No frame has run since the call, so the callback and both hooks must have run inside ShowHUD
    // itself.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ((std::vector<std::string>{"PreInit", "OnShowComplete"}), hud->calls);
    EXPECT_EQ(hud->HUDName(), "TestHud");
    EXPECT_TRUE(hud->IsShowing());
    EXPECT_TRUE(hud->IsPopupSound());
    EXPECT_EQ(Popups().CurrentHUD(), hud);

    // Hidden, it stays loaded and active; the same instance comes back with new arguments.
    Popups().HideHUD<TestHud>(true, {});
    EXPECT_FALSE(hud->IsShowing());
    EXPECT_TRUE(hud->GetNode().ActiveSelf());
    // The node stays active, so blocking raycasts has to be turned off or the invisible HUD would
    // go on catching taps.
    EXPECT_FALSE(hud->CanvasGroup()->BlocksRaycasts());
    EXPECT_EQ(Popups().ShowHUD<TestHud>(), hud);
    // The first show passed "a" and this one passed nothing, so an empty list proves that PreInit
    // ran again with the new arguments.
    EXPECT_TRUE(hud->lastArgs.empty());
    EXPECT_EQ(Popups().GetHUD<OtherHud>(), nullptr); // never shown
    EXPECT_EQ(Popups().GetHUD("TestHud"), hud);
    EXPECT_TRUE(Popups().HasAnyShowingHUD());
    EXPECT_FALSE(Screens().IsHUDShowing("TestHud")); // each manager keeps its own HUDs
}

TEST_F(HudFramework, AMissingTemplateIsLoggedEachTimeAndNothingIsCached) {
    bool called = false;
    EXPECT_EQ(Popups().ShowHUD("PopupNowhere", false, true, [&](BaseHUD&) { called = true; }, {}), nullptr);
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "Can't load HUD: HUD/PopupNowhere"));
    EXPECT_FALSE(called);
    EXPECT_EQ(Popups().GetHUD("PopupNowhere"), nullptr);
    // Hiding a name that was never built returns null and leaves its callback uncalled, just as
    // the failed show did.
    EXPECT_EQ(Popups().HideHUD("PopupNowhere", false, [&](bool) { called = true; }), nullptr);
    EXPECT_FALSE(called);
    EXPECT_FALSE(Popups().HasAnyShowingHUD());
}

TEST_F(HudFramework, ATemplateWithoutAHudIsLoggedAtEachShowAndLeavesNothingBehind) {
    engine::World::RegisterTemplate("HUD/PopupWithoutHud", [](engine::Node& root) {
        engine::ui::RectTransform::Of(root).Stretch();
        root.Add<engine::ui::CanvasGroup>();
    });
    testsupport::AllowLoggedError("Can't load HUD: HUD/PopupWithoutHud");
    Frame();
    // Counted after a frame, and compared after another one, so that a removal put off to the end
    // of a frame has been carried out.
    const size_t children = Popups().GetNode().ChildCount();
    for (int show = 0; show < 2; ++show)
        EXPECT_EQ(Popups().ShowHUD("PopupWithoutHud", false, true, nullptr, {}), nullptr);
    Frame();
    int logged = 0;
    for (const auto& entry : engine::Log::History())
        logged += entry.Level == engine::LogLevel::Error && entry.Message == "Can't load HUD: HUD/PopupWithoutHud";
    // Two shows must give two entries: a failed build may not be remembered as a HUD or silence
    // the next attempt.
    EXPECT_EQ(logged, 2);
    EXPECT_EQ(Popups().GetNode().ChildCount(), children) << "no copy stays in the scene";
    EXPECT_EQ(Popups().GetHUD("PopupWithoutHud"), nullptr);
}

TEST_F(HudFramework, FadesRunOnRealTimeAndCompleteAfterTheirTime) {
    world.GetClock().SetTimeScale(0); // a popup has frozen the game
    bool shown = false;
    auto* hud = dynamic_cast<TestHud*>(Popups().ShowHUD("TestHud", false, false, [&](BaseHUD&) { shown = true; }, {}));
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(Alpha(*hud), 0);
    // Run rounds to whole frames: 0.1 s is 6 frames and the 0.15 s below is 9, so the fade must be
    // unfinished after 6 frames and complete after 15, or 0.25 s.
    Run(0.1);
    EXPECT_GT(Alpha(*hud), 0);
    EXPECT_LT(Alpha(*hud), 1);
    EXPECT_FALSE(shown);
    Run(0.15);
    EXPECT_EQ(Alpha(*hud), 1);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(hud->CanvasGroup()->BlocksRaycasts());

    bool hidden = false;
    hud->Hide(false, [&](bool done) { hidden = done; });
    EXPECT_TRUE(hud->CanvasGroup()->BlocksRaycasts()); // input stays on while it fades out
    Run(0.25);
    EXPECT_EQ(Alpha(*hud), 0);
    EXPECT_TRUE(hidden);
    EXPECT_FALSE(hud->CanvasGroup()->BlocksRaycasts());
}

TEST_F(HudFramework, AShowJustAfterAHideStaysVisibleAndAHideJustAfterAShowStaysHidden) {
    auto* hud = Popups().ShowHUD<TestHud>();
    ASSERT_NE(hud, nullptr);
    int hideCompletions = 0;
    hud->Hide(false, [&](bool) { ++hideCompletions; });
    // Three frames, well inside the fade, so the show below has to stop a hide that is still
    // running.
    Run(0.05);
    Popups().ShowHUD<TestHud>(); // within the hide's fade
    // 24 frames are longer than a whole fade, so a hide left running would have time to end, turn
    // the HUD transparent and raise the count.
    Run(0.4);
    EXPECT_EQ(Alpha(*hud), 1);
    EXPECT_TRUE(hud->CanvasGroup()->BlocksRaycasts());
    EXPECT_EQ(hideCompletions, 0); // the stopped fade never lands

    int showCompletions = 0;
    // Starts the reverse case from a fully hidden HUD, so that the show has a fade for the next
    // instant hide to interrupt.
    hud->Hide(true);
    hud->Show(false, [&](BaseHUD&) { ++showCompletions; });
    Run(0.05);
    hud->Hide(true);
    Run(0.4);
    EXPECT_EQ(Alpha(*hud), 0);
    EXPECT_EQ(showCompletions, 0);
}

TEST_F(HudFramework, AFadedHideOfAHiddenHudStaysTransparentButStillReportsIt) {
    auto* hud = Popups().ShowHUD<TestHud>();
    ASSERT_NE(hud, nullptr);
    hud->Hide(true);
    int onHide = 0;
    hud->OnHide.Add([&] { ++onHide; });
    bool completed = false;
    // Drops the hooks recorded by the first show and hide, so that the final list holds just those
    // of the second hide.
    hud->calls.clear();
    hud->Hide(false, [&](bool done) { completed = done; });
    float brightest = Alpha(*hud);
    // Samples the alpha after each of 20 frames, about 0.33 s, because a flash back to visible
    // would be gone by the end and a single last check would miss it.
    for (int i = 0; i < 20; ++i) {
        Frame();
        brightest = std::max(brightest, Alpha(*hud));
    }
    EXPECT_EQ(brightest, 0);
    EXPECT_EQ(onHide, 1);
    EXPECT_TRUE(completed);
    EXPECT_EQ((std::vector<std::string>{"OnHideComplete"}), hud->calls);
}

TEST_F(HudFramework, EveryShowAndHideIsAnnouncedToTheScreenTracker) {
    std::vector<std::pair<BaseHUD*, bool>> seen;
    auto token =
        BaseHUD::AnyVisibilityChanged.Add([&](BaseHUD* hud, bool showing) { seen.emplace_back(hud, showing); });
    auto* hud = Popups().ShowHUD<TestHud>();
    hud->Hide(true);
    // The event is static and the listener holds a reference to the local list, so it must be
    // removed before the test returns.
    BaseHUD::AnyVisibilityChanged.Remove(token);
    EXPECT_EQ((std::vector<std::pair<BaseHUD*, bool>>{{hud, true}, {hud, false}}), seen);
}

TEST_F(HudFramework, TheSiblingTableKeepsListedHudsInPlaceAfterEveryShow) {
    // Only the main screen has a fixed place. The shop is not listed and ends up after it, at
    // index 1.
    Screens().dictSiblingIndex = {{EnumHUD::HUDMainGame, 0}};
    BaseHUD* main = Screens().ShowHUD(EnumHUD::HUDMainGame, false, true, {}, {});
    BaseHUD* shop = Screens().ShowHUD(EnumHUD::HUDShop, false, true, {}, {});
    ASSERT_TRUE(main && shop);
    EXPECT_EQ(main->GetNode().SiblingIndex(), 0u);
    Screens().ShowHUD(EnumHUD::HUDMainGame, false, true, {}, {}); // put last, then back to its place
    EXPECT_EQ(main->GetNode().SiblingIndex(), 0u);
    EXPECT_EQ(shop->GetNode().SiblingIndex(), 1u);
    EXPECT_FALSE(main->IsPopupSound()); // screens play no popup sounds
    EXPECT_TRUE(Screens().IsHUDShowing(EnumHUD::HUDShop));
}

TEST_F(HudFramework, ASecondManagerOfAKindGivesUpItsManagerAndKeepsItsObject) {
    engine::Node& extra = world.ActiveScene().CreateNode("ExtraPopups");
    extra.Add<engine::ui::Canvas>();
    extra.Add<PopupManagerHUD>();
    Frame();
    // Only the surplus manager component goes away; the node and its canvas remain, and Instance
    // still returns the first manager.
    EXPECT_EQ(extra.Get<PopupManagerHUD>(), nullptr);
    EXPECT_NE(extra.Get<engine::ui::Canvas>(), nullptr);
    EXPECT_NE(&Popups().GetNode(), &extra);
}

TEST_F(HudFramework, TheContentPanelIsFittedToTheSafeArea) {
    auto* hud = Popups().ShowHUD<TestHud>();
    engine::Node& panel = hud->GetNode().AddChild("Panel");
    hud->_panelRect = engine::Ref<engine::ui::RectTransform>(&engine::ui::RectTransform::Of(panel));
    // The rectangle is a corner and a size: it runs from y = 96 to 96 + 1728 = 1824. Divided by
    // the screen height of 1920 that gives anchors of 0.05 and 0.95.
    engine::ui::Screen::SetSafeArea(engine::ui::Rect{{0, 96}, {1080, 1728}}); // a notch and a home bar
    hud->Show(true);
    // Reset at once because the screen settings are shared. The anchors read below are those set
    // during the show.
    engine::ui::Screen::SetSafeArea(std::nullopt);
    EXPECT_FLOAT_EQ(hud->_panelRect->AnchorMin().y, 96.0f / 1920);
    EXPECT_FLOAT_EQ(hud->_panelRect->AnchorMax().y, 1824.0f / 1920);
}

} // namespace
