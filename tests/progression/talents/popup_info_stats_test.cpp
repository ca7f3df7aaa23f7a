// The stat list: Damage, Health and Armor on the basic panel, every other stat on the advanced one, rows alternating
// their shade from an unshaded first row, no row for NONE, and the list rebuilt on every fill.
#include <gtest/gtest.h>

#include "../../ui/hud/hud_fixture.h"
#include "combat/stats/stat.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "progression/talents/view/info_stats_views.h"
#include "progression/talents/view/popup_info_stats.h"
#include "ui/widgets/panel_item_layout.h"

namespace {

using marlow::PopupInfoStats;
using marlow::TextBar_Stat;

class InfoStats : public hudtest::HudFixture {
protected:
    // The views are registered before Open() asks for the popup by its name.
    InfoStats() { marlow::RegisterInfoStatsViews(); }
    PopupInfoStats& Open() {
        auto* popup = dynamic_cast<PopupInfoStats*>(Popups().ShowHUD(PopupInfoStats::HudName, false, true, {}, {}));
        EXPECT_NE(popup, nullptr);
        return *popup;
    }
    // Collects the rows directly in the layout's content, in the order in which the tests index
    // them.
    static std::vector<TextBar_Stat*> Rows(marlow::PanelItem_Layout& layout) {
        return layout.GetDirectContentItems<TextBar_Stat>();
    }
};

TEST_F(InfoStats, BasicAndAdvancedRowsAlternateAndNoneIsListedFirstAmongTheAdvanced) {
    PopupInfoStats& popup = Open();
    marlow::BaseStats stats;
    // Two stats are given values that show different number forms: 7250 is shortened to 7.25k, and
    // 0.25 becomes 25%. The others are left at their defaults.
    stats.Damage.SetBaseValue(7250);
    stats.CritChance.SetBaseValue(0.25f);
    popup.SetData(stats);
    Frame();

    auto basic = Rows(*popup.BasicStatsLayout);
    auto advanced = Rows(*popup.AdvancedStatsLayout);
    // The test stops here if a row is missing, because the rows are indexed below.
    ASSERT_EQ(basic.size(), 3u);
    EXPECT_EQ(advanced.size(), 45u) << "48 kinds, NONE among them, less the three basic ones";
    EXPECT_EQ(basic[0]->textNameStat->Text(), "Damage");
    EXPECT_EQ(basic[0]->textValueStat->Text(), "7.25k") << "damage and health in the short number form";
    EXPECT_EQ(basic[1]->textNameStat->Text(), "Health");
    EXPECT_EQ(basic[2]->textNameStat->Text(), "Armor");
    // Shading starts afresh on each panel, so row 0 is plain on both and row 1 is the first shaded
    // one.
    for (const auto* rows : {&basic, &advanced})
        for (size_t i = 0; i < rows->size(); ++i)
            EXPECT_EQ((*rows)[i]->highlightBG->Enabled(), i % 2 == 1) << i;
    // NONE does get a row, the first of the advanced ones. Its value of 0 is read as a multiplier,
    // and (0 - 1) * 100 gives -100%.
    EXPECT_EQ(advanced[0]->textNameStat->Text(), "Bonus");
    EXPECT_EQ(advanced[0]->textValueStat->Text(), "-100%") << "NONE is a multiplier: no stat, the value 0";
    EXPECT_EQ(advanced[4]->textNameStat->Text(), "Crit Chance");
    EXPECT_EQ(advanced[4]->textValueStat->Text(), "25%");
    EXPECT_EQ(popup.AdvancedStatsLayout->namePanel->Text(), "Advanced Stats");

    // No frame runs between this fill and the counts, so the old rows must be gone at once;
    // otherwise the basic panel would hold six.
    popup.SetData(stats);
    EXPECT_EQ(Rows(*popup.BasicStatsLayout).size(), 3u) << "a second fill replaces the rows";
    EXPECT_EQ(Rows(*popup.AdvancedStatsLayout).size(), 45u);
}

TEST_F(InfoStats, PanelFindsItsContainerAndKeepsPreplacedCells) {
    engine::Node& root = world.ActiveScene().CreateNode("Panel");
    auto& panel = root.Add<marlow::PanelItem_Layout>();
    // The container is looked for in steps: the assigned one unless it is the panel itself, then a
    // child named GridLayout, then the panel.
    EXPECT_EQ(&panel.ResolveContentContainer(), &root) << "without a container or a GridLayout child, the panel";
    engine::Node& grid = root.AddChild("GridLayout");
    EXPECT_EQ(&panel.ResolveContentContainer(), &grid);
    panel.contentContainer = engine::Ref<engine::Node>(root);
    EXPECT_EQ(&panel.ResolveContentContainer(), &grid) << "a container set to the panel itself does not count";

    grid.AddChild("Cell").Add<TextBar_Stat>();
    // With this flag InitPanel leaves the cells already in the container alone; without it, the
    // call further down removes them.
    panel.usePreplacedChildren = true;
    const std::string title = "Rates";
    // The title is passed by pointer, so that null can stand for no title.
    panel.InitPanel(&title);
    EXPECT_EQ(panel.GetDirectContentItems<TextBar_Stat>().size(), 1u);
    panel.usePreplacedChildren = false;
    panel.InitPanel(nullptr);
    EXPECT_TRUE(panel.GetDirectContentItems<TextBar_Stat>().empty()) << "emptied at once, not at the frame's end";
}

} // namespace
