// The bag's grid and item views on a real canvas: the cell layout, the pointer mapping, dragging items with the
// mouse (place, nudge, swap, merge, undo), the lines to merge partners, and pictures of the bag for a look.
#include <gtest/gtest.h>

#include "../bag_fixture.h"
#include "battlebag/battle_bag_manager.h"
#include "battlebag/view/battle_bag_views.h"
#include "battlebag/view/popup_battle_bag_view.h"
#include "battlebag/view/ui_battle_bag_cells.h"
#include "battlebag/view/ui_battle_bag_grid_view.h"
#include "battlebag/view/ui_battle_bag_item_view.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "items/reward_data.h"
#include "support/expect_log.h"
#include "support/offscreen_shots.h"
#include "ui/sprites/sprite_store_config.h"

namespace {

using namespace marlow;
using engine::ui::RectTransform;

struct FakePlayer : engine::Component {};

class BagGridViewTest : public testsupport::OffscreenShots {
protected:
    void RegisterViews() override { RegisterBattleBagViews(); }

    void SetUp() override {
        OffscreenShots::SetUp();
        bagtest::UseBasicCatalogue();
        manager = BattleBagManager::Instance();
        owner = &world.ActiveScene().CreateNode("Hero").Add<FakePlayer>();
        BattleBagManager::SetRunLink(
            {[this] { return std::optional(BattleBagRunLink::MapBagSize{size.x, size.y}); }, [this] { return owner; }});
        engine::Node& screen = world.ActiveScene().CreateNode("BagScreen");
        screen.Add<engine::ui::Canvas>().SetSortOrder(10);
        screen.Add<engine::ui::CanvasScaler>().MatchWidthOrHeight = 0.5f;
        host = &kit::Well(screen, {.at = kit::Centre(0, 200), .size = {400, 400}});
        engine::Node* made = world.Instantiate(UI_BattleBagGridView::TemplatePath, host);
        view = made->Get<UI_BattleBagGridView>();
        view->ConfigureHostedGridLayout(&RectTransform::Of(*host), {24, 24, 24, 24}, 0.3f);
        engine::Node& ghosts = screen.AddChild("DragGhostRoot");
        RectTransform::Of(ghosts).Stretch();
    }
    void TearDown() override {
        BattleBagManager::SetRunLink({});
        OffscreenShots::TearDown();
    }

    BattleBagGridRef Bind(int w, int h) {
        size = {w, h};
        grid = std::make_shared<BattleBagGrid>(std::make_shared<BattleBagData>(w, h));
        view->Bind(grid);
        Frames(3);
        return grid;
    }
    // "Dot_2" is a Dot of tier 2.
    BattleBagItemRef Put(const std::string& key, BagCell at) {
        const size_t cut = key.rfind('_');
        auto item = bagtest::Item(key.substr(0, cut), std::stoi(key.substr(cut + 1)), at);
        EXPECT_TRUE(grid->TryPlace(item)) << key;
        Frames(1);
        return item;
    }

    // The screen point of a cell's centre, and a point offset from it by design units.
    glm::vec2 CellPoint(BagCell cell, glm::vec2 offsetUnits = {0, 0}) {
        glm::vec2 point{0};
        EXPECT_TRUE(view->TryGetSlotCenterScreenPoint(cell, point));
        return point + offsetUnits * Scale();
    }
    float Scale() { return engine::ui::Canvas::Of(view->GetNode())->ScaleFactor(); }

    void Drag(glm::vec2 from, glm::vec2 to) {
        auto& in = events.GetInput();
        in.PointerDown(engine::input::MousePointerId, from);
        Frames(2);
        for (int step = 1; step <= 6; ++step) {
            in.PointerMove(engine::input::MousePointerId, from + (to - from) * (float(step) / 6));
            Frames(2);
        }
        Frames(12); // the ghost catches up with the pointer
        in.PointerUp(engine::input::MousePointerId, to);
        Frames(30);
    }

    BattleBagManager* manager = nullptr;
    BagOwner* owner = nullptr;
    engine::Node* host = nullptr;
    UI_BattleBagGridView* view = nullptr;
    BattleBagGridRef grid;
    glm::ivec2 size{3, 2};
};

TEST(BagCellCover, EveryMaximalRectangleOnceInTheOrderFound) {
    struct Case {
        const char* name;
        std::vector<BagCell> cells;
        std::vector<BagCellRect> rects;
    };
    const Case cases[] = {
        {"one cell", {{0, 0}}, {{0, 0, 1, 1}}},
        {"square", {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, {{0, 0, 2, 2}}},
        {"L", {{0, 0}, {1, 0}, {0, 1}}, {{0, 0, 1, 2}, {0, 0, 2, 1}}},
        {"plus", {{1, 0}, {0, 1}, {1, 1}, {2, 1}, {1, 2}}, {{1, 0, 1, 3}, {0, 1, 3, 1}}},
        {"bar", {{3, 2}, {4, 2}, {5, 2}}, {{3, 2, 3, 1}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UI_BattleBagGridView::CoverOccupiedWithRects(c.cells), c.rects) << c.name;
}

TEST_F(BagGridViewTest, CellsBlocksAndFrameFollowTheGrid) {
    view->ConfigureHostedGridLayout(&RectTransform::Of(*host), {10, 10, 20, 0}, 0.3f);
    Bind(3, 2);
    EXPECT_EQ(RectTransform::Of(view->GetNode()).Size(), glm::vec2(384, 252));
    EXPECT_EQ(RectTransform::Of(*host).Size(), glm::vec2(404, 272));
    UI_BattleBagHitCell* hit = nullptr;
    ASSERT_TRUE(view->TryGetHitCell({2, 1}, hit));
    EXPECT_EQ(RectTransform::Of(hit->GetNode()).AnchoredPosition(), glm::vec2(324, 192));

    Put("Bar_1", {1, 1});
    Put("L_1", {0, 0});
    engine::Node* visuals = view->GetNode().Find("VisualRoot");
    ASSERT_NE(visuals, nullptr);
    std::vector<glm::vec2> blocks;
    for (size_t i = 0; i < visuals->ChildCount(); ++i)
        if (visuals->Child(i).Name().starts_with("OccupiedVisual_") && visuals->Child(i).ActiveSelf())
            blocks.push_back(RectTransform::Of(visuals->Child(i)).SizeDelta());
    // The bar is one block across its gap; the L two overlapping ones.
    EXPECT_EQ(blocks, (std::vector<glm::vec2>{{252, 120}, {120, 252}, {252, 120}}));

    UI_BattleBagItemView* bar = nullptr;
    ASSERT_TRUE(view->TryGetItemView(grid->GetOccupantUid({1, 1}), bar));
    EXPECT_EQ(RectTransform::Of(bar->GetNode()).AnchoredPosition(), glm::vec2(126 + 132, 60 + 132));
    EXPECT_EQ(RectTransform::Of(bar->GetNode()).SizeDelta(), glm::vec2(252, 120));

    // An item that leaves the grid loses its view; a bigger grid rebuilds the cells.
    const std::string barUid = grid->GetOccupantUid({1, 1});
    grid->Remove(barUid);
    Frames(1);
    EXPECT_FALSE(view->TryGetItemView(barUid, bar));
    Bind(4, 3);
    EXPECT_TRUE(view->TryGetHitCell({3, 2}, hit));
}

TEST_F(BagGridViewTest, APointerMapsToTheNearestCellWithinItsSlop) {
    Bind(3, 2);
    struct Case {
        BagCell cell;
        glm::vec2 offset;
        bool found;
        BagCell expected;
    };
    const Case cases[] = {
        {{0, 0}, {0, 0}, true, {0, 0}},
        {{0, 0}, {-60 - 30, 0}, true, {0, 0}}, // 30 units left of the left edge: inside the slop
        {{0, 0}, {-60 - 40, 0}, false, {}},    // 40 units: outside the slop and the layer
        {{0, 0}, {66, 0}, true, {0, 0}},       // halfway between two cells: the earlier in row order
        {{2, 1}, {0, 64}, true, {2, 1}},       // just above the top row
        {{1, 0}, {0, 66}, true, {1, 0}},       // halfway up: the lower row
    };
    for (const Case& c : cases) {
        BagCell got{-9, -9};
        EXPECT_EQ(view->TryScreenToGrid(CellPoint(c.cell, c.offset), got), c.found) << c.offset.x << "," << c.offset.y;
        if (c.found) EXPECT_EQ(got, c.expected) << c.offset.x << "," << c.offset.y;
    }
}

TEST_F(BagGridViewTest, DroppingAnItemPlacesNudgesSwapsMergesOrPutsItBack) {
    constexpr BagCell Gone{-1, -1}, Moved{-2, -2};
    struct Case {
        const char* name;
        glm::ivec2 gridSize;
        std::vector<std::pair<const char*, BagCell>> items; // the first is dragged
        BagCell dropOn;
        glm::vec2 offsetUnits;
        // Where each item's anchor ends, by index (Gone: merged away; Moved: anywhere but where it was).
        std::vector<BagCell> anchors;
        int levelAtDrop;
    };
    const Case cases[] = {
        {"to a free cell", {4, 2}, {{"Dot_1", {0, 0}}}, {3, 1}, {0, 0}, {{3, 1}}, 1},
        {"onto one item, which is nudged aside",
         {4, 2},
         {{"Dot_1", {0, 0}}, {"Bar_1", {1, 1}}},
         {1, 1},
         {0, 0},
         {{1, 1}, Moved},
         1},
        {"onto one item with no room to nudge: the two swap",
         {4, 1},
         {{"Dot_1", {0, 0}}, {"Dot_2", {2, 0}}, {"Dot_3", {1, 0}}, {"Dot_3", {3, 0}}},
         {2, 0},
         {0, 0},
         {{2, 0}, {0, 0}, {1, 0}, {3, 0}},
         1},
        {"onto its twin: merged", {4, 2}, {{"Dot_1", {0, 0}}, {"Dot_1", {3, 0}}}, {3, 0}, {0, 0}, {Gone, Gone}, 2},
        {"off the grid: back where it was", {4, 2}, {{"Dot_1", {1, 0}}}, {1, 0}, {0, -320}, {{1, 0}}, 1},
    };
    for (const Case& c : cases) {
        Bind(c.gridSize.x, c.gridSize.y);
        std::vector<BattleBagItemRef> items;
        std::vector<BagCell> before;
        for (const auto& [id, at] : c.items) {
            items.push_back(Put(id, at));
            before.push_back(at);
        }
        Drag(CellPoint(items[0]->gridPosition), CellPoint(c.dropOn, c.offsetUnits));
        for (size_t i = 0; i < items.size(); ++i) {
            auto inGrid = grid->GetItemData(items[i]->uid);
            const BagCell at = inGrid ? inGrid->gridPosition : Gone;
            if (c.anchors[i] == Moved) {
                EXPECT_TRUE(inGrid && at != before[i]) << c.name << ": item " << i;
            } else {
                EXPECT_EQ(at, c.anchors[i]) << c.name << ": item " << i;
            }
        }
        const BagCell probe = c.offsetUnits == glm::vec2(0) ? c.dropOn : items[0]->gridPosition;
        auto atDrop = grid->GetItemData(grid->GetOccupantUid(probe));
        ASSERT_NE(atDrop, nullptr) << c.name;
        EXPECT_EQ(atDrop->level, c.levelAtDrop) << c.name;
        EXPECT_EQ(int(grid->Data().items.size()), int(items.size()) - (c.levelAtDrop == 2 ? 1 : 0)) << c.name;
        EXPECT_FALSE(view->IsPreviewActive()) << c.name;
    }
}

TEST_F(BagGridViewTest, LiftingAnItemDrawsLinesToItsTwinsUntilItIsDropped) {
    Bind(4, 2);
    auto dragged = Put("Dot_1", {0, 0});
    Put("Dot_1", {3, 1});
    Put("Dot_1", {2, 0});
    Put("Bar_1", {1, 1});
    auto& in = events.GetInput();
    in.PointerDown(engine::input::MousePointerId, CellPoint({0, 0}));
    Frames(2);
    in.PointerMove(engine::input::MousePointerId, CellPoint({0, 1}));
    Frames(10);
    auto activeLines = [&] {
        int count = 0;
        engine::Node* ghosts = world.ActiveScene().Root().FindDeep("DragGhostRoot");
        for (size_t i = 0; ghosts && i < ghosts->ChildCount(); ++i)
            if (ghosts->Child(i).Name().starts_with("MergeHintLine_") && ghosts->Child(i).ActiveSelf()) ++count;
        return count;
    };
    EXPECT_EQ(activeLines(), 2); // to the two twins, not to the bar
    EXPECT_TRUE(view->IsPreviewActive());
    Shot("bag_drag_merge_lines");
    in.PointerUp(engine::input::MousePointerId, CellPoint({0, 1}));
    Frames(30);
    EXPECT_EQ(activeLines(), 0);
    EXPECT_EQ(grid->GetItemData(dragged->uid)->gridPosition, (BagCell{0, 1}));
}

TEST_F(BagGridViewTest, TheWidestBagIsDrawnSmallerToFitTheScreen) {
    Bind(6, 4);
    EXPECT_EQ(host->LocalScale().x, 1.0f);
    Bind(13, 8); // wider than any shipped bag with every expansion and bonus cell
    const float width = RectTransform::Of(*host).Size().x * host->LocalScale().x;
    EXPECT_LE(width, 1040.5f);
    EXPECT_GT(host->LocalScale().x, 0.5f);
    BagCell got;
    EXPECT_TRUE(view->TryScreenToGrid(CellPoint({12, 7}), got));
    EXPECT_EQ(got, (BagCell{12, 7}));
}

TEST_F(BagGridViewTest, PictureOfAFilledBag) {
    BattleBagItemSO::ReloadFromResources();
    Bind(6, 4);
    Put("Rifle_1", {0, 3});
    Put("Bat_2", {0, 0});
    Put("Handgun_3", {2, 2});
    Put("Watch_1", {5, 0});
    Put("Fire_4", {3, 0});
    grid->SetSkillCellBuff({4, 3}, SkillCellBuffType::Attack, 2);
    view->RefreshSkillCellBorders();
    Frames(3);
    Shot("bag_grid_items");
}

} // namespace

namespace {

// An item is its icon over the grid's blocks of its cells: the blocks take the empty cell's colour and nothing of
// the view but the icon is drawn, at any tier.
TEST_F(BagGridViewTest, AnItemShowsOnlyItsIconOverTheGridsBlocksAtAnyTier) {
    BattleBagItemSO::ReloadFromResources();
    Bind(6, 4);
    const BattleBagItemRef items[] = {Put("Handgun_1", {0, 0}), Put("Handgun_3", {0, 2}), Put("Rifle_5", {2, 0})};
    Frames(2);
    for (const BattleBagItemRef& item : items) {
        UI_BattleBagItemView* itemView = nullptr;
        ASSERT_TRUE(view->TryGetItemView(item->uid, itemView)) << item->itemKeyConfig();
        std::vector<engine::ui::Image*> images;
        itemView->GetNode().GetAllInChildren(images);
        std::vector<engine::ui::Image*> drawn;
        for (engine::ui::Image* image : images)
            if (image->Enabled() && image->Color.a > 0) drawn.push_back(image);
        EXPECT_EQ(drawn, std::vector<engine::ui::Image*>{itemView->icon.Get()}) << item->itemKeyConfig();
    }
    engine::Node* visuals = view->GetNode().Find("VisualRoot");
    ASSERT_NE(visuals, nullptr);
    int blocks = 0;
    for (size_t i = 0; i < visuals->ChildCount(); ++i)
        if (visuals->Child(i).Name().starts_with("OccupiedVisual_") && visuals->Child(i).ActiveSelf()) {
            ++blocks;
            const auto* image = visuals->Child(i).GetInChildren<engine::ui::Image>();
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(image->Color, SpriteStoreConfig::GetBagColors().EmptyCell()) << visuals->Child(i).Name();
        }
    EXPECT_EQ(blocks, 3);
}

TEST(BagItemTemplate, HoldsEnoughHitRectanglesForEveryShippedShape) {
    marlow::BattleBagItemSO::ReloadFromResources();
    size_t worst = 0;
    std::string worstId;
    for (const marlow::BattleBagItemSO* definition : marlow::BattleBagItemSO::All()) {
        const size_t needed = marlow::UI_BattleBagGridView::CoverOccupiedWithRects(definition->GetShapeCopy()).size();
        if (needed > worst) {
            worst = needed;
            worstId = definition->itemId;
        }
    }
    // The item view template's CellHitTargets holds eight.
    EXPECT_LE(worst, 8u) << worstId;
    EXPECT_GE(worst, 1u);
}

} // namespace

namespace {

using namespace marlow;

TEST_F(BagGridViewTest, TheBagGrowsByGlidingItsOldCellsToTheirNewPlaces) {
    Bind(3, 3);
    auto& layer = RectTransform::Of(*view->GetNode().Find("VisualRoot"));
    auto& content = RectTransform::Of(view->GetNode());
    const glm::vec2 base = layer.AnchoredPosition();
    int completed = 0;
    const BagUpgradeAnimationState from = view->CaptureUpgradeAnimationState();
    EXPECT_EQ(from.GridWidth, 3);
    view->BeginUpgradeAnimation();
    view->Refresh(); // ignored while the bag grows
    view->PlayUpgradeExpansionAnimation(from, 4, 3, {1, 0}, {{0, 0}, {0, 1}, {0, 2}}, [&] { ++completed; });
    Frames(8);
    ASSERT_TRUE(view->IsUpgradeAnimating());
    // With the content growing about its centre, the shift of one step is eased in exactly as the width grows.
    const float grown = content.Size().x - 384;
    EXPECT_GT(grown, 1);
    EXPECT_LT(grown, 131);
    EXPECT_NEAR(layer.AnchoredPosition().x - base.x, grown, 0.05f);
    Frames(30);
    EXPECT_FALSE(view->IsUpgradeAnimating());
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(layer.AnchoredPosition(), base);

    // Put away in the middle of a glide: the completion still comes, once, and the layers go home.
    view->BeginUpgradeAnimation();
    view->PlayUpgradeExpansionAnimation(view->CaptureUpgradeAnimationState(), 4, 4, {0, 1}, {}, [&] { ++completed; });
    Frames(4);
    view->GetNode().SetActive(false);
    EXPECT_EQ(completed, 2);
    EXPECT_FALSE(view->IsUpgradeAnimating());
    EXPECT_EQ(layer.AnchoredPosition(), base);
    view->GetNode().SetActive(true);
    Frames(30);
    EXPECT_EQ(completed, 2);
}

TEST_F(BagGridViewTest, ASkillCellBorderFadesInBlinksThriceAndCallsBackOnce) {
    Bind(3, 2);
    grid->SetSkillCellBuff({1, 1}, SkillCellBuffType::Gold, 2);
    int done = 0;
    view->PlaySkillCellBorderReveal({1, 1}, SkillCellBuffType::Gold, [&] { ++done; });
    auto* border = view->GetNode().FindDeep("Skill_1_1")->FindDeep("Border")->Get<engine::ui::Image>();
    Frames(10);
    EXPECT_LT(border->Color.a, 1.0f);
    EXPECT_EQ(done, 0);
    Frames(60); // 0.35 s of fade and 3 x 0.24 s of blinks
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(border->Color.a, 1.0f);
    view->PlaySkillCellBorderReveal({7, 7}, SkillCellBuffType::Gold, [&] { ++done; }); // outside: at once
    EXPECT_EQ(done, 2);

    // A border destroyed while it fades in still ends its reveal, once, so the popup waiting on it goes on.
    view->PlaySkillCellBorderReveal({1, 1}, SkillCellBuffType::Gold, [&] { ++done; });
    Frames(5);
    border->GetNode().Destroy();
    Frames(60);
    EXPECT_EQ(done, 3);
}

TEST(BagOfferGesture, ASidewaysSwipeScrollsTheListAndAnythingClearlyUpwardLifts) {
    struct Case {
        glm::vec2 travel;
        bool hasList;
        bool scrolls;
    };
    const Case cases[] = {
        {{20, 3}, true, true},   // nearly flat
        {{100, 8}, true, false}, // eight up is enough to lift
        {{-40, 7.9f}, true, true}, {{0, 20}, true, false},
        {{16, 0}, true, true},     {{20, 3}, false, false}, // no list to scroll
    };
    for (const Case& c : cases)
        EXPECT_EQ(UI_BattleBagItemView::ShouldScrollNotLift(c.travel, c.hasList), c.scrolls)
            << c.travel.x << "," << c.travel.y;
}

} // namespace

namespace {

using namespace marlow;

TEST_F(BagGridViewTest, AWideOfferGivesUpAQuarterOfItsWidthInTheRowButKeepsItsLook) {
    Bind(4, 2);
    engine::Node& row = world.ActiveScene().Root().FindDeep("BagScreen")->AddChild("Row");
    RectTransform::Of(row).Place({0.5f, 0.2f}, {0, 0}, {900, 240});
    struct Case {
        const char* key;
        float width, stackExtra;
    };
    const Case cases[] = {{"Bar_1", 240 * 0.75f, 60}, {"Dot_1", 120, 0}, {"L_1", 240 * 0.75f, 60}};
    for (const Case& c : cases) {
        engine::Node* made = world.Instantiate(UI_BattleBagItemView::TemplatePath, &row);
        auto* offer = made->Get<UI_BattleBagItemView>();
        const std::string key = c.key;
        offer->ApplyPickOffer(bagtest::Item(key.substr(0, key.rfind('_')), 1), view, nullptr);
        ASSERT_TRUE(offer->IsPickListOffer()) << c.key;
        EXPECT_FLOAT_EQ(offer->PreferredSize(0), c.width) << c.key;
        EXPECT_FLOAT_EQ(offer->ItemStackRect()->SizeDelta().x, c.stackExtra) << c.key;
        EXPECT_NE(offer->Data()->uid, "") << c.key;
    }
}

} // namespace

namespace {

using namespace marlow;

// A merge partner counts as on screen only inside what clips it: a mask above its scroll list clips it even where
// the list's own viewport still reaches.
TEST_F(BagGridViewTest, AMergePartnerOutsideTheMaskAboveItsListIsOffScreen) {
    Bind(3, 2);
    engine::Node& screen = *world.ActiveScene().Root().FindDeep("BagScreen");
    engine::Node& masked = screen.AddChild("Masked");
    RectTransform::Of(masked).Place({0.5f, 0.5f}, {0, 0}, {300, 300});
    masked.Add<engine::ui::RectMask>();
    engine::Node& list = masked.AddChild("List");
    RectTransform::Of(list).Place({0.5f, 0.5f}, {0, 0}, {1000, 300});
    list.Add<engine::ui::ScrollView>();
    engine::Node& content = list.AddChild("Content");
    RectTransform::Of(content).Stretch();
    engine::Node* made = world.Instantiate(UI_BattleBagItemView::TemplatePath, &content);
    auto* offer = made->Get<UI_BattleBagItemView>();
    offer->ApplyPickOffer(bagtest::Item("Dot", 1), view, nullptr);
    struct Case {
        float x;
        bool visible;
    };
    for (const Case c : {Case{0, true}, Case{400, false}, Case{-400, false}, Case{100, true}}) {
        RectTransform::Of(*made).Place({0.5f, 0.5f}, {c.x, 0}, {100, 100});
        Frames(1);
        EXPECT_EQ(view->IsItemInVisibleClip(offer), c.visible) << c.x;
    }
}

} // namespace

namespace {

using namespace marlow;

// A broken item greys over its fade and its cells turn the broken colour at the end, whether anyone waits for the
// fade or not.
TEST_F(BagGridViewTest, AnItemTurningGreyPaintsItsCellsBrokenAtTheEnd) {
    Bind(4, 3);
    const BattleBagItemRef dot = Put("Dot_1", {1, 1});
    Frames(2);
    UI_BattleBagItemView* itemView = nullptr;
    ASSERT_TRUE(view->TryGetItemView(dot->uid, itemView));
    engine::Node* visuals = view->GetNode().Find("VisualRoot");
    ASSERT_NE(visuals, nullptr);
    auto blockColors = [&] {
        std::vector<glm::vec4> colors;
        for (size_t i = 0; i < visuals->ChildCount(); ++i)
            if (visuals->Child(i).Name().starts_with("OccupiedVisual_") && visuals->Child(i).ActiveSelf())
                if (const auto* image = visuals->Child(i).GetInChildren<engine::ui::Image>())
                    colors.push_back(image->Color);
        return colors;
    };
    ASSERT_EQ(blockColors(), std::vector<glm::vec4>{SpriteStoreConfig::GetBagColors().EmptyCell()});
    itemView->SetGrayImage(nullptr);
    Frames(40);
    EXPECT_EQ(blockColors(), std::vector<glm::vec4>{SpriteStoreConfig::GetBagColors().BrokenFootprint()});
}

// A copy of an item that flies off (a merge hint, a collected reward) starts at the item's icon whenever the icon is
// on, even while the item's pictures are hidden; with the icon off it starts at the view itself.
TEST_F(BagGridViewTest, AFlyingCopyStartsAtTheIconWhileTheIconIsOn) {
    Bind(4, 3);
    const BattleBagItemRef dot = Put("Dot_1", {1, 1});
    Frames(2);
    UI_BattleBagItemView* itemView = nullptr;
    ASSERT_TRUE(view->TryGetItemView(dot->uid, itemView));
    ASSERT_TRUE(itemView->icon);
    ASSERT_TRUE(itemView->itemStack);
    itemView->icon->SetEnabled(true); // the test catalogue's items have no pictures
    engine::Node& icon = itemView->icon->GetNode();
    icon.SetLocalPosition(icon.LocalPosition() + glm::vec3(30, 20, 0));
    itemView->itemStack->GetNode().SetActive(false);
    EXPECT_EQ(itemView->GetFlyFromWorldPosition(), icon.WorldPosition());
    EXPECT_NE(icon.WorldPosition(), itemView->GetNode().WorldPosition());
    itemView->icon->SetEnabled(false);
    EXPECT_EQ(itemView->GetFlyFromWorldPosition(), itemView->GetNode().WorldPosition());
}

// Reward gear whose picture the sprite store lacks shows no icon, and the store says which one is missing.
TEST_F(BagGridViewTest, RewardGearWithoutAPictureShowsNoIconAndTheStoreNamesIt) {
    auto catalogue = bagtest::BasicCatalogue();
    catalogue.push_back(bagtest::Def("Gear"));
    BattleBagItemSO::UseDefinitions(catalogue);
    Bind(4, 3);
    auto gear = bagtest::Item("Gear", 1, {2, 1});
    gear->isReward = true;
    gear->rewardData = std::make_shared<RewardData>();
    gear->rewardData->CodeReward = "NoSuchGear";
    ASSERT_TRUE(grid->TryPlace(gear));
    Frames(2);
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "Item icon not found: NoSuchGear"));
    UI_BattleBagItemView* itemView = nullptr;
    ASSERT_TRUE(view->TryGetItemView(gear->uid, itemView));
    ASSERT_NE(itemView->icon.Get(), nullptr);
    EXPECT_FALSE(itemView->icon->Enabled());
}

} // namespace
