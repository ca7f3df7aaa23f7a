// The new-weapon popup that a run opens at its start for a highlighted weapon.
#include <gtest/gtest.h>

#include "../../ui/hud/hud_fixture.h"
#include "../campaign_fixture.h"
#include "campaign/home/view/campaign_popup_views.h"
#include "campaign/home/view/popup_new_weapon.h"
#include "campaign/model/weapon_pool_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"

namespace {

using namespace marlow;

class NewWeaponPopup : public hudtest::HudFixture {
protected:
    // The views are registered in the constructor, before a test body runs, because Open finds the
    // popup by its HUD name.
    NewWeaponPopup() { RegisterCampaignPopupViews(); }
    PopupNewWeapon& Open() {
        auto* popup = dynamic_cast<PopupNewWeapon*>(Popups().ShowHUD(PopupNewWeapon::HudName, false, false, {}, {}));
        EXPECT_NE(popup, nullptr);
        Frame();
        return *popup;
    }
    // Counts the grid's active children, not all of them, since cells that a small weapon does not
    // need stay in the grid and are merely switched off. ActiveSelf looks at the cell's own flag,
    // so a hidden parent does not change the count.
    static int ShownCells(const PopupNewWeapon& popup) {
        const engine::Node& cells = popup.footprintCellGrid->GetNode();
        int shown = 0;
        for (size_t i = 0; i < cells.ChildCount(); ++i)
            shown += cells.Child(i).ActiveSelf() ? 1 : 0;
        return shown;
    }
    marlow::testing::SmallCampaign campaign;
};

TEST_F(NewWeaponPopup, FootprintsFollowTheWeaponWhateverItsCase) {
    PopupNewWeapon& popup = Open();
    struct Case {
        const char* id;
        int size;
    };
    // The grid is a square with the given side: 3 shows 9 cells and 2 shows 4. One popup serves
    // all the cases, so going from the bat to the knife also proves that the 5 surplus cells are
    // hidden again.
    for (const Case& c :
         {Case{"SMG", 3}, Case{"smg", 3}, Case{"rIfLe", 3}, Case{"Shotgun", 3}, Case{"Bat", 3}, Case{"Knife", 2}}) {
        popup.SetWeapon(c.id);
        EXPECT_EQ(ShownCells(popup), c.size * c.size) << c.id;
    }
}

// The weapon's own footprint picture lies over exactly the cells it takes (64 units, 6 apart), centred in the grid
// along the side that it does not fill; every other weapon's stays hidden.
TEST_F(NewWeaponPopup, ShowsOnlyTheWeaponsFootprintOverTheCellsItTakes) {
    PopupNewWeapon& popup = Open();
    ASSERT_GE(popup.weaponFootprintImages.size(), 8u);
    struct Case {
        const char* id;
        const char* shown;
        glm::vec2 size, at;
    };
    // Three cells of 64 with two gaps of 6 make 3 x 64 + 2 x 6 = 204, and a single cell is 64. The
    // rifle therefore lies across at 204 by 64 and the bat stands upright at 64 by 204, both
    // centred at zero.
    for (const Case& c : {Case{"Rifle", "Rifle", {204, 64}, {0, 0}}, Case{"bat", "Bat", {64, 204}, {0, 0}}}) {
        popup.SetWeapon(c.id);
        int shown = 0;
        for (const WeaponFootprintImageEntry& entry : popup.weaponFootprintImages) {
            if (!entry.image->GetNode().ActiveSelf()) continue;
            ++shown;
            // The entry keeps its own spelling, so asking for "bat" must bring up the entry named
            // "Bat".
            EXPECT_EQ(entry.weaponId, c.shown);
            const auto& rect = engine::ui::RectTransform::Of(entry.image->GetNode());
            EXPECT_EQ(rect.SizeDelta(), c.size) << c.id;
            EXPECT_EQ(rect.AnchoredPosition(), c.at) << c.id;
        }
        EXPECT_EQ(shown, 1) << c.id;
    }
}

TEST_F(NewWeaponPopup, ShowsTheWeaponAndCountsAsShownOnlyWhenClosed) {
    PopupNewWeapon& popup = Open();
    popup.SetWeapon("Rifle");
    EXPECT_FALSE(popup.weaponNameText->Text().empty());
    EXPECT_FALSE(popup.attackValueText->Text().empty());
    EXPECT_TRUE(popup.weaponIcon->Enabled());
    // Filling in the weapon does not yet mark it as shown. Only the close further down does, so a
    // popup that was never closed can be offered again.
    EXPECT_FALSE(WeaponPoolSystem::Instance().HasShownNewWeaponPopup("Rifle"));

    int closed = 0;
    popup.SetOnClosed([&] { ++closed; });
    popup.OnButtonBack();
    EXPECT_EQ(closed, 0) << "runs once the hide completes";
    // Half a second is enough for the hide to complete, and the callback waits for that.
    Run(0.5);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(WeaponPoolSystem::Instance().HasShownNewWeaponPopup("Rifle"));
    popup.OnButtonBack();
    Run(0.5);
    EXPECT_EQ(closed, 1) << "the action is taken with the first close";

    // An unknown id must clear what the rifle left behind: the icon goes off and the attack text
    // empties. The grid falls back to a side of 2, hence 4 cells.
    popup.SetWeapon("NoSuchWeapon");
    EXPECT_FALSE(popup.weaponIcon->Enabled());
    EXPECT_TRUE(popup.attackValueText->Text().empty());
    EXPECT_EQ(ShownCells(popup), 4);
}

} // namespace
