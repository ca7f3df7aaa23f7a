// The collection detail's footprint: the item's picture covers exactly the grid cells of its shape, on whole rows
// and columns of the grid it is shown over, at its own proportions; and the list's and the detail's item pictures
// are drawn at the size they are shown.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "../../ui/hud/hud_fixture.h"
#include "battlebag/battle_bag_item_so.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_view.h"
#include "foundation/config/config_manager.h"
#include "progression/collection/collection_config.h"
#include "progression/collection/view/popup_collection_list.h"
#include "support/drawn_sizes.h"

namespace {

using namespace marlow;

struct Box {
    glm::vec2 Min, Max;
};

Box BoxOf(const engine::Node& node) {
    const auto corners = engine::ui::RectTransform::Of(const_cast<engine::Node&>(node)).WorldCorners();
    return {glm::vec2(corners[0]), glm::vec2(corners[2])};
}

bool Near(glm::vec2 a, glm::vec2 b) { return glm::all(glm::lessThan(glm::abs(a - b), glm::vec2(0.5f))); }

class CollectionDetailFootprint : public hudtest::HudFixture {
protected:
    CollectionDetailFootprint() {
        auto config = std::make_shared<CollectionConfig>();
        CollectionConfig::ItemEntry rifle{"Rifle"};
        rifle.IconRotation = 45;
        config->Weapons = {{"Handgun"}, {"Shotgun"}, rifle};
        config->Valuables = {{"Cash"}};
        config->PassiveGears = {{"Armor"}};
        ConfigManager::SetCollectionConfig(config);
        RegisterCollectionViews();
    }
    ~CollectionDetailFootprint() override { ConfigManager::SetCollectionConfig(previous); }

    std::shared_ptr<CollectionConfig> previous = ConfigManager::CollectionConfig();
};

TEST_F(CollectionDetailFootprint, ThePictureCoversWholeCellsOfTheGrid) {
    struct Case {
        const char* code;
        glm::ivec2 cells; // columns and rows the picture covers
    };
    for (const Case& c :
         {Case{"Handgun", {2, 1}}, Case{"Shotgun", {3, 1}}, Case{"Cash", {1, 1}}, Case{"Armor", {2, 2}}}) {
        PopupCollectionDetail* popup = PopupCollectionDetail::Open(std::string(c.code) + "_1");
        ASSERT_NE(popup, nullptr) << c.code;
        Run(0.5);
        const engine::Node* picture = popup->GetNode().FindDeep(std::string("Footprint_") + c.code);
        ASSERT_NE(picture, nullptr) << c.code;
        ASSERT_TRUE(picture->ActiveInHierarchy()) << c.code;
        const Box box = BoxOf(*picture);

        // The picture's corners meet the outer corners of shown cells, and it spans as many cells as the shape.
        std::vector<Box> cells;
        const engine::Node& grid = popup->footprintCellGrid->GetNode();
        for (size_t i = 0; i < grid.ChildCount(); ++i)
            if (grid.Child(i).ActiveSelf()) cells.push_back(BoxOf(grid.Child(i)));
        const auto meets = [&](auto corner, glm::vec2 at) {
            return std::ranges::any_of(cells, [&](const Box& cell) { return Near(corner(cell), at); });
        };
        EXPECT_TRUE(meets([](const Box& b) { return glm::vec2(b.Min.x, b.Max.y); }, {box.Min.x, box.Max.y}))
            << c.code << ": the top-left corner is not a cell's";
        EXPECT_TRUE(meets([](const Box& b) { return glm::vec2(b.Max.x, b.Min.y); }, {box.Max.x, box.Min.y}))
            << c.code << ": the bottom-right corner is not a cell's";
        const glm::vec2 cell = cells.empty() ? glm::vec2(1) : cells.front().Max - cells.front().Min;
        const int covered = static_cast<int>(std::ranges::count_if(cells, [&](const Box& b) {
            const glm::vec2 centre = (b.Min + b.Max) * 0.5f;
            return glm::all(glm::greaterThan(centre, box.Min)) && glm::all(glm::lessThan(centre, box.Max));
        }));
        EXPECT_EQ(covered, c.cells.x * c.cells.y) << c.code;
        EXPECT_GT(box.Max.x - box.Min.x, (static_cast<float>(c.cells.x) - 0.5f) * cell.x) << c.code;
        popup->OnButtonBack();
        Run(0.5);
    }
}

// A tier's picture is scaled to fit its cell (to 0.976 for a square one) and drawn at that size; the detail's picture
// at its own size times the item's presentation scale.
TEST_F(CollectionDetailFootprint, TheItemsPicturesAreDrawnAtTheSizeTheyAreShown) {
    PopupCollectionList* list = PopupCollectionList::Open();
    ASSERT_NE(list, nullptr);
    Run(0.5);
    std::vector<CollectionTierUI*> tiers;
    list->GetNode().GetAllInChildren(tiers);
    const auto shownIcons = std::ranges::count_if(tiers, [](const CollectionTierUI* tier) {
        return tier->icon && tier->icon->GetNode().ActiveInHierarchy() && tier->icon->Sprite;
    });
    ASSERT_GT(shownIcons, 0) << "the rows show their items' pictures";
    EXPECT_THAT(testsupport::PicturesNotDrawnAtTheirShownSize(list->scrollRect->Content->GetNode()),
                ::testing::IsEmpty());
    // The long rifle, turned, is scaled by its own outline, not a square's: the turned outline just fits the cell
    // and stays centred in it.
    const auto rifle = std::ranges::find_if(
        tiers, [](const CollectionTierUI* tier) { return tier->Item() && tier->Item()->ConfigId() == "Rifle_1"; });
    ASSERT_NE(rifle, tiers.end());
    engine::Node& icon = (*rifle)->icon->GetNode();
    const glm::vec2 cellSize = engine::ui::RectTransform::Of(*icon.Parent()).SizeDelta();
    glm::vec2 centre, half;
    ASSERT_TRUE((*rifle)->TryGetIconShape(engine::ui::RectTransform::Of(icon).SizeDelta(), 45, centre, half));
    const float scale = icon.LocalScale().x;
    EXPECT_LE(half.x * scale, (*rifle)->iconFitPadding * cellSize.x * 0.5f + 0.01f);
    EXPECT_LE(half.y * scale, (*rifle)->iconFitPadding * cellSize.y * 0.5f + 0.01f);
    const float filled = std::max(half.x * scale / ((*rifle)->iconFitPadding * cellSize.x * 0.5f),
                                  half.y * scale / ((*rifle)->iconFitPadding * cellSize.y * 0.5f));
    EXPECT_NEAR(filled, 1.0f, 0.01f);
    EXPECT_TRUE(Near(engine::ui::RectTransform::Of(icon).AnchoredPosition(), -centre * scale));
    list->OnButtonBack();
    Run(0.5);

    PopupCollectionDetail* detail = PopupCollectionDetail::Open("Handgun_1");
    ASSERT_NE(detail, nullptr);
    Run(0.5);
    ASSERT_TRUE(detail->itemIcon && detail->itemIcon->Sprite);
    EXPECT_THAT(testsupport::PicturesNotDrawnAtTheirShownSize(detail->itemIcon->GetNode()), ::testing::IsEmpty());
}

} // namespace
