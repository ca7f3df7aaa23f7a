// The merge tab over a real template: opening and closing with the screen around it, choosing a target and its
// materials by tapping cards, the manual merge of worn and unworn targets, and merge-all.
#include <gtest/gtest.h>

#include "../../progression/current_profile.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "foundation/localization/localization_manager.h"
#include "items/config/item_config_manager.h"
#include "items/equipment/equipment.h"
#include "items/gear/gear_slot_upgrade_service.h"
#include "items/gear/gear_tier_stat_multiplier_table.h"
#include "items/item_registry_fixture.h"
#include "items/view/equipment_bottom_scroller.h"
#include "items/view/tab_merge.h"
#include "items/view/ui_card_item.h"
#include "ui/hud/hud_fixture.h"
#include "ui/popups/popup_message.h"
#include "ui/popups/popup_reward_over_view.h"

namespace marlow {
namespace {

// The screen around the tab, reduced to what the tab asks of it.
class RecordingHost : public engine::Component, public MergeTabHost {
public:
    // Every call is appended, so a test sees the order and number of changes and not just the
    // final state.
    void SetMergeOverlayChromeVisible(bool visible) override { chrome.push_back(visible); }
    void RefreshInventoryAfterMerge() override { ++bagRefills; }
    void RefreshEquippedSlot(EquipmentType type) override { slotRefreshes.push_back(type); }

    std::vector<bool> chrome;
    int bagRefills = 0;
    std::vector<EquipmentType> slotRefreshes;
};

class MergeTab : public hudtest::HudFixture {
protected:
    // The item configuration is set before the profile loads and before the tab is built. Bat and
    // Pipe share the weapon slot, which lets tests mix different items of one slot, while Vest is
    // the piece from another slot.
    MergeTab() {
        // The shipped pictures of real gear.
        gear.insert_or_assign("Bat", testsupport::Gear(EquipmentType::Weapon, Rarity::Common));
        gear["Bat"]->IconId = "Weapon_1_Bat";
        gear.insert_or_assign("Pipe", testsupport::Gear(EquipmentType::Weapon, Rarity::Common));
        gear["Pipe"]->IconId = "Weapon_3_Handgun";
        auto vest = testsupport::Gear(EquipmentType::Armor, Rarity::Common);
        vest->IconId = "Armor_1";
        // Gives the vest a stat, so that a change of tier can be seen in the player's health.
        vest->StatModifiers[StatType::Health] = {10};
        gear.insert_or_assign("Vest", vest);
        ItemConfigManager::Init({}, gear);
        GearTierStatMultiplierTable::Init({});
        profile.Model().LoadData();

        // As a template, so that the tab's parts are wired before their hooks run.
        world.Instantiate(
            [this](engine::Node& screen) {
                screen.Add<engine::ui::Canvas>();
                engine::ui::RectTransform::Of(screen).Stretch();
                host = &screen.Add<RecordingHost>();
                bagPart = &screen.AddChild("Bag");
                engine::Node& area = screen.AddChild("MergeArea");
                engine::ui::RectTransform::Of(area).Stretch(glm::vec4(0, 0, 0, 760));
                tab = &BuildTabMerge(area);
                // The tab is handed a plain component and reaches the MergeTabHost interface
                // through it, so the host must derive from both.
                tab->host = engine::Ref<engine::Component>(*host);
                tab->tabEquipment = engine::Ref(bagPart);
            },
            nullptr, "Screen");
        Frame();
    }
    // The configuration is static and would otherwise carry this gear into later tests.
    ~MergeTab() override { ItemConfigManager::Clear(); }

    Inventory& Bag() { return profile.Model().InventoryPlayer; }
    Equipment& Worn() { return profile.Model().EquipmentPlayer; }
    // Returns the same shared item that went into the bag, so tests can follow one copy by
    // identity even when several have the same code and rarity.
    ItemDataPtr Owned(std::string code, Rarity rarity) {
        auto item = ItemData::Create(std::move(code), 1, rarity);
        Bag().AddItemToInventory(item);
        return item;
    }
    // The item goes into the bag first and is then equipped. The gear type is dereferenced
    // unchecked, so the code must be one configured in the constructor.
    ItemDataPtr Wearing(std::string code, Rarity rarity) {
        ItemDataPtr item = Owned(code, rarity);
        Worn().Equip(*ItemMergeRules::GetGearType(item.get()), item);
        return item;
    }
    void Open() {
        tab->OpenMerge();
        Frame();
        Frame();
    }
    // The list as shown, in order.
    std::vector<ItemDataPtr> Listed() const { return tab->itemScrollerAll->Data(); }
    // Searches only the cards now visible, so an item scrolled out of view gives null. Items are
    // compared by pointer, which tells equal copies apart.
    UI_CardItem* CardOf(const ItemDataPtr& item) const {
        UI_CardItem* found = nullptr;
        tab->itemScrollerAll->ForEachVisibleCard([&](UI_CardItem& card) {
            if (card.ItemDataShown() == item) found = &card;
        });
        return found;
    }
    // The assertion ends this helper but not the calling test, so a missing card is followed by
    // failures in the checks after the tap.
    void TapCard(const ItemDataPtr& item) {
        UI_CardItem* card = CardOf(item);
        ASSERT_TRUE(card) << item->codeItem;
        Tap(CentreOf(card->GetNode()));
        Frame();
    }
    // A missing node counts as inactive, so expecting false here does not prove that the part
    // exists.
    static bool Active(const engine::Ref<engine::Node>& node) { return node && node->ActiveInHierarchy(); }
    std::string ToastText() {
        auto* toast = Popups().GetHUD<PopupMessage>();
        return toast && toast->IsShowing() && toast->messageText ? toast->messageText->Text() : std::string();
    }
    // An empty list means that the reward popup is absent or hidden, as well as that it has
    // nothing to show.
    std::vector<RewardData> PopupRewards() {
        auto* popup = Popups().GetHUD<PopupRewardOverView>();
        return popup && popup->IsShowing() ? popup->Rewards() : std::vector<RewardData>{};
    }

    testing::CurrentProfile profile;
    GearItemsConfig gear;
    RecordingHost* host = nullptr;
    engine::Node* bagPart = nullptr;
    Tab_Merge* tab = nullptr;
};

TEST_F(MergeTab, OpeningCoversTheBagAndClosingGivesItBackWithTheChrome) {
    ItemDataPtr a = Owned("Bat", Rarity::Common), b = Owned("Bat", Rarity::Common), c = Owned("Bat", Rarity::Common);
    ItemDataPtr worn = Wearing("Vest", Rarity::Rare);
    Open();

    EXPECT_TRUE(tab->IsOpened());
    EXPECT_EQ(Tab_Merge::OpenTab(), tab);
    EXPECT_FALSE(bagPart->ActiveSelf());
    EXPECT_EQ(host->chrome, std::vector<bool>{false});
    // With no target chosen the tab stands at the three-card recipe: one target and two materials.
    EXPECT_EQ(tab->MaterialCountRequired(), 2);
    EXPECT_TRUE(Active(tab->mergeVisualX3));
    EXPECT_FALSE(Active(tab->mergeVisualX2));
    EXPECT_EQ(Listed(), (std::vector<ItemDataPtr>{a, b, c, worn})) << "the ready copies first, the worn vest too";
    EXPECT_TRUE(Active(tab->autoMergeNotiIcon)) << "three copies: merge-all has something to do";
    ASSERT_TRUE(CardOf(worn));
    EXPECT_TRUE(Active(CardOf(worn)->inUsePanel)) << "worn gear says so in the tab";

    // Closing adds a second chrome entry, hidden and then shown, and refills the bag list exactly
    // once.
    tab->OnBackToInventory();
    EXPECT_FALSE(tab->IsOpened());
    EXPECT_FALSE(Tab_Merge::OpenTab());
    EXPECT_TRUE(bagPart->ActiveSelf());
    EXPECT_EQ(host->chrome, (std::vector<bool>{false, true}));
    EXPECT_EQ(host->bagRefills, 1);
}

TEST_F(MergeTab, WhileTheTabIsOpenTheWornSlotsCardSaysSoAndATapOnItPicksTheTarget) {
    ItemDataPtr bat = Owned("Bat", Rarity::Common);
    ItemDataPtr worn = Wearing("Vest", Rarity::Rare);
    // A card outside the tab, as the worn slot's is, on a layer of its own above it.
    engine::Node& slots = world.ActiveScene().CreateNode("WornSlots");
    // The higher sort order puts this card above the tab, so the tap lands on it and not on what
    // lies beneath.
    slots.Add<engine::ui::Canvas>().SetSortOrder(50);
    engine::Node& slotRow = slots.AddChild("WornSlot");
    UI_CardItem& slot = BuildCardItem(slotRow, 184);
    Frame();
    Open();
    // The card decides about its in-use mark when its data is set, so every change of item or of
    // the tab's state below is followed by another SetData.
    slot.SetData(worn, true); // refreshed after a merge
    EXPECT_TRUE(Active(slot.inUsePanel));
    slot.SetData(bat, true);
    EXPECT_FALSE(Active(slot.inUsePanel)) << "the bat is not worn";
    // The card holds the bat at this point, so the bat and not the worn vest must become the
    // target.
    Tap(CentreOf(slot.GetNode()));
    Frame();
    EXPECT_TRUE(tab->IsMergeManual());
    EXPECT_EQ(tab->ItemTargetUpgrade(), bat);

    tab->OnBackToInventory();
    slot.SetData(worn, true);
    EXPECT_FALSE(Active(slot.inUsePanel)) << "the tab closed";
}

TEST_F(MergeTab, AnEpicTargetTakesOneFittingCardAndLocksTheRest) {
    // Six items cover every outcome for an Epic target: the target itself, two that fit and three
    // that are locked. Pipes fit a bat because the slot and the tier have to match, not the code.
    ItemDataPtr target = Owned("Bat", Rarity::Epic);
    ItemDataPtr epicPipe = Owned("Pipe", Rarity::Epic);
    ItemDataPtr otherEpic = Owned("Pipe", Rarity::Epic);
    ItemDataPtr epicVest = Owned("Vest", Rarity::Epic);   // another slot
    ItemDataPtr rareBat = Owned("Bat", Rarity::Rare);     // another tier
    ItemDataPtr wornEpic = Wearing("Pipe", Rarity::Epic); // worn: never material for an Epic step
    Open();

    TapCard(target);
    EXPECT_TRUE(tab->IsMergeManual());
    EXPECT_EQ(tab->ItemTargetUpgrade(), target);
    EXPECT_EQ(tab->MaterialCountRequired(), 1);
    EXPECT_TRUE(Active(tab->mergeVisualX2)) << "one material: the two-card recipe";
    EXPECT_FALSE(Active(tab->mergeVisualX3));
    EXPECT_FALSE(tab->btnMergeAuto->GetNode().ActiveSelf());
    ASSERT_TRUE(tab->TargetItem() && tab->UI_resultItem());
    // This is only a preview: the target itself is still Epic until the merge is carried out.
    EXPECT_EQ(tab->UI_resultItem()->cardItem->ItemDataShown()->Rarity(), Rarity::EpicPlus1);
    const std::vector<ItemDataPtr> listed = Listed();
    ASSERT_EQ(listed.size(), 6u);
    EXPECT_EQ(listed[0], target) << "the target leads, then what can go with it";
    EXPECT_EQ(tab->GetMergeListSelectionState(listed[1].get()), MergeListSelectionState::Selectable);
    EXPECT_EQ(tab->GetMergeListSelectionState(listed[2].get()), MergeListSelectionState::Selectable);
    // Each is refused for a different reason: the wrong slot, the wrong tier, and being worn.
    for (const ItemDataPtr& locked : {epicVest, rareBat, wornEpic}) {
        EXPECT_EQ(tab->GetMergeListSelectionState(locked.get()), MergeListSelectionState::Unselectable);
        ASSERT_TRUE(CardOf(locked));
        EXPECT_TRUE(Active(CardOf(locked)->lockPanel)) << locked->codeItem;
    }
    EXPECT_TRUE(Active(CardOf(target)->IconCheck));

    TapCard(epicPipe);
    EXPECT_EQ(tab->MaterialSlotItems()[0], epicPipe);
    EXPECT_TRUE(tab->CanExecuteManualMerge());
    // An Epic step takes one material, so a second is refused and does not replace the first.
    EXPECT_FALSE(tab->TryAddItemMaterial(otherEpic)) << "the one slot is full";
    TapCard(rareBat);
    EXPECT_EQ(tab->MaterialSlotItems()[0], epicPipe) << "a locked card ignores taps";

    TapCard(epicPipe); // a chosen card given back
    // Tapping a chosen card toggles it, and the freed slot then accepts the other pipe.
    EXPECT_FALSE(tab->MaterialSlotItems()[0]);
    EXPECT_TRUE(tab->TryAddItemMaterial(otherEpic));
    // The index names the material slot, and 0 is the only one an Epic recipe has.
    tab->OnRecipeCardClicked(UI_CardMerge::MergeRecipeSlot::Material, 0);
    EXPECT_FALSE(tab->MaterialSlotItems()[0]) << "the recipe card gives it back too";

    TapCard(target); // the target again: back to the automatic view
    EXPECT_FALSE(tab->IsMergeManual());
    EXPECT_FALSE(tab->ItemTargetUpgrade());
    EXPECT_TRUE(Active(tab->mergeVisualX3));

    TapCard(target);
    TapCard(epicPipe);
    // Chosen materials are only set aside; they leave the bag when the merge is carried out, so
    // closing here must keep both items unchanged.
    tab->OnBackToInventory(); // closing mid-recipe uses nothing up
    EXPECT_EQ(target->Rarity(), Rarity::Epic);
    EXPECT_TRUE(Bag().HasItem(epicPipe.get()));
}

TEST_F(MergeTab, AWornTargetStaysWornAtItsNewTierAndItsSlotIsShownAgain) {
    // The slot's level turns up as the closing 3 in the expected reward; the bat made by
    // merge-all, with no level set, has 1 there.
    GearSlotUpgradeService::SetSlotLevel(EquipmentType::Armor, 3);
    ItemDataPtr worn = Wearing("Vest", Rarity::Epic);
    ItemDataPtr material = Owned("Vest", Rarity::Epic);
    // Read while the vest is worn but not yet merged, so that any rise comes from the new tier.
    const float healthBefore = profile.Model().PlayerStats().Health.GetMaxValue();
    Open();

    TapCard(worn);
    TapCard(material);
    tab->OnMergeManual();
    Frame();

    // The same item object is still equipped: a merge raises the target in place, so references to
    // it stay valid.
    EXPECT_EQ(Worn().GetEquipped(EquipmentType::Armor), worn);
    EXPECT_EQ(worn->Rarity(), Rarity::EpicPlus1);
    EXPECT_FALSE(Bag().HasItem(material.get()));
    EXPECT_GT(profile.Model().PlayerStats().Health.GetMaxValue(), healthBefore) << "its stats at the new tier";
    EXPECT_EQ(host->slotRefreshes, std::vector<EquipmentType>{EquipmentType::Armor})
        << "the worn slot shows the new tier without reopening the screen";
    EXPECT_EQ(PopupRewards(), (std::vector<RewardData>{{RewardType::Item, "Vest", Rarity::EpicPlus1, 1, 3}}));
    EXPECT_FALSE(tab->IsMergeManual()) << "back to the automatic view";
    // Two vests went in and one came out, and the list already shows this without the tab being
    // reopened.
    EXPECT_EQ(Listed(), std::vector<ItemDataPtr>{worn});
}

TEST_F(MergeTab, AWornCopyFeedsAnEarlyTierButNeverAnEpicStep) {
    ItemDataPtr rare = Owned("Bat", Rarity::Rare);
    ItemDataPtr rareCopy = Owned("Bat", Rarity::Rare);
    ItemDataPtr wornRare = Wearing("Bat", Rarity::Rare);
    Open();
    // Chooses the target directly, without a tap, so no frame is needed for a card to be found.
    tab->ShowMergeManual(rare);
    EXPECT_TRUE(Active(tab->mergeVisualX3)) << "a Rare target keeps the three-card recipe";
    EXPECT_EQ(tab->GetMergeListSelectionState(wornRare.get()), MergeListSelectionState::Selectable);
    // Below Epic a worn piece may be used as material. Together with the copy from the bag it
    // fills both slots of the three-card recipe.
    EXPECT_TRUE(tab->TryAddItemMaterial(wornRare));
    EXPECT_TRUE(tab->TryAddItemMaterial(rareCopy));
    tab->OnMergeManual();

    EXPECT_EQ(rare->Rarity(), Rarity::Epic);
    EXPECT_FALSE(Worn().GetEquipped(EquipmentType::Weapon)) << "the worn copy was used up";
    EXPECT_FALSE(Bag().HasItem(rareCopy.get()));
    // The target came from the bag, so this refresh is owed to the consumed material: the host
    // must be told when a worn piece disappears.
    EXPECT_EQ(host->slotRefreshes, std::vector<EquipmentType>{EquipmentType::Weapon}) << "its emptied slot too";

    ItemDataPtr wornEpic = Wearing("Pipe", Rarity::Epic);
    // The same bat is now Epic, so the worn pipe matches it in slot and tier and is locked only
    // because it is worn.
    tab->ShowMergeManual(rare);
    EXPECT_EQ(tab->GetMergeListSelectionState(wornEpic.get()), MergeListSelectionState::Unselectable);
}

TEST_F(MergeTab, MergeAllSaysSoWhenThereIsNothingAndOtherwiseShowsWhatItMade) {
    // Two copies are one short of the three that a Common merge needs, so merge-all leaves them
    // alone.
    ItemDataPtr a = Owned("Bat", Rarity::Common), b = Owned("Bat", Rarity::Common);
    ItemDataPtr top = Owned("Pipe", Rarity::LegendaryPlus3);
    Open();
    tab->OnMergeAll();
    Frame();
    EXPECT_EQ(ToastText(), Loc::Get("msg_no_items_to_merge"));
    EXPECT_EQ(a->Rarity(), Rarity::Common);

    // Even a tap on a maxed item must not open the manual view, since there is no higher tier to
    // show as its result.
    TapCard(top);
    EXPECT_FALSE(tab->IsMergeManual()) << "nothing above the top of the ladder";
    EXPECT_EQ(ToastText(), Loc::Get("msg_merge_max_rarity"));

    // This completes three Common bats beside two Uncommon ones, and with the maxed pipe the bag
    // holds 3 + 2 + 1 = 6 items.
    ItemDataPtr c = Owned("Bat", Rarity::Common);
    Owned("Bat", Rarity::Uncommon);
    Owned("Bat", Rarity::Uncommon);
    Frame();
    EXPECT_EQ(Listed().size(), 6u) << "the list follows the inventory while open";
    tab->OnMergeAll();
    Frame();
    // Merge-all makes a single pass: the three Common bats become one Uncommon, which now makes
    // three of that tier, but these are not merged in turn. That leaves the pipe and three bats, 4
    // items.
    EXPECT_EQ(PopupRewards(), (std::vector<RewardData>{{RewardType::Item, "Bat", Rarity::Uncommon, 1, 1}}));
    EXPECT_EQ(Listed().size(), 4u);
    // The new Great bat could merge again with the two: while the tab is open its card says so, the popup's too.
    std::vector<UI_CardItem*> shown;
    Popups().GetHUD<PopupRewardOverView>()->GetNode().GetAllInChildren<UI_CardItem>(shown);
    // Guards the loop below, which would pass without checking anything if the popup had no cards.
    ASSERT_FALSE(shown.empty());
    for (UI_CardItem* card : shown) {
        EXPECT_TRUE(Active(card->IconNoti));
        EXPECT_FALSE(Active(card->inUsePanel)) << "a copy, not the worn piece";
    }
}

} // namespace
} // namespace marlow
