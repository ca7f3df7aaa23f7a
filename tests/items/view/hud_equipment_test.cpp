// The equipment screen and the gear tooltip over a small catalogue of the test's own: the bag grid (rows of five,
// highest rarity first, spare cards hidden), wearing and taking off from the tooltip, the slot upgrade and its cost,
// the tier bonus rows, the hero preview, the lessons' lookups, a finger through the chest lesson's gear cards and the
// resource bubble that keeps inside the screen.
#include <gtest/gtest.h>

#include "../../progression/current_profile.h"
#include "../../ui/hud/hud_fixture.h"
#include "combat/units/hero_skin_helper.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/label.h"
#include "engine/ui/list_view.h"
#include "engine/ui/rect_transform.h"
#include "foundation/config/config_manager.h"
#include "items/config/item_config_manager.h"
#include "items/equipment/equipment.h"
#include "items/gear/gear_slot_upgrade_config_table.h"
#include "items/gear/gear_slot_upgrade_service.h"
#include "items/gear/gear_tier_stat_multiplier_table.h"
#include "items/view/equipment_bottom_scroller.h"
#include "items/view/equipment_views.h"
#include "items/view/hud_equipment.h"
#include "items/view/tooltip_item_equipment.h"
#include "items/view/ui_card_item.h"
#include "progression/stats/player_statistics.h"
#include "support/picture_places.h"
#include "tutorial/controllers/tut_controller_open_chest.h"
#include "tutorial/controllers/tut_controller_use_equipment.h"
#include "tutorial/tut_manager.h"
#include "tutorial/tutorial_flags_config.h"
#include "tutorial/view/tutorial_templates.h"
#include "tutorial/view/ui_tut_click.h"
#include "ui/widgets/panel_item_layout.h"

namespace marlow {
namespace {

std::shared_ptr<ItemWeaponConfig> Piece(EquipmentType type, StatType stat, std::vector<float> values,
                                        std::string icon) {
    auto config = std::make_shared<ItemWeaponConfig>();
    config->IconId = std::move(icon);
    config->EquipmentType = type;
    config->RarityBase = Rarity::Common;
    config->StatModifiers[stat] = std::move(values);
    return config;
}

// The profile outlives the screens, which let go of it as the world ends.
struct WithProfile {
    testing::CurrentProfile profile;
};

// Counts the gear tooltips that open while it lives.
class TooltipsOpened {
public:
    TooltipsOpened()
        : token_(BaseHUD::AnyVisibilityChanged.Add([this](BaseHUD* shown, bool visible) {
              if (visible && dynamic_cast<TooltipItem_Equipment*>(shown)) ++count_;
          })) {}
    TooltipsOpened(const TooltipsOpened&) = delete;
    TooltipsOpened& operator=(const TooltipsOpened&) = delete;
    ~TooltipsOpened() { BaseHUD::AnyVisibilityChanged.Remove(token_); }
    int Count() const { return count_; }
    void Reset() { count_ = 0; }

private:
    int count_ = 0;
    engine::ListenerToken token_;
};

class EquipmentScreen : public WithProfile, public hudtest::HudFixture {
protected:
    EquipmentScreen() {
        gear.insert_or_assign("Vest", Piece(EquipmentType::Armor, StatType::Health, {20, 30, 40}, "Armor_1"));
        gear.insert_or_assign("Jacket", Piece(EquipmentType::Armor, StatType::Health, {50, 60, 70}, "Armor_2_Jacket"));
        auto gun = Piece(EquipmentType::Weapon, StatType::Damage, {5, 6, 7}, "Weapon_2_Shotgun");
        gun->WeaponType = WeaponType::Ranged;
        gun->SpineAttackAnim = SpineWeaponType::ShotGun_2;
        gun->StatModifiersByRarity[Rarity::Legendary].BuffPlayer[StatType::CritChance] = 0.1f;
        gun->StatModifiersByRarity[Rarity::Rare].BuffPlayer[StatType::CritChance] = 0.02f;
        gun->StatModifiersByRarity[Rarity::Epic].BuffPlayer[StatType::CritChance] = 0.05f;
        gear.insert_or_assign("Gun", gun);
        gear.insert_or_assign("Cap", Piece(EquipmentType::Helmet, StatType::Armor, {1}, "Helmet_1_Cap"));
        ItemConfigManager::Init({}, gear);
        // Three armour levels: 100 coins and 2 blueprints, then 200 and 3.
        slotCosts["Armor"] = {{100, 200, 300}, {2, 3, 4}};
        GearSlotUpgradeConfigTable::Init(&slotCosts);
        GearTierStatMultiplierTable::Init({});
        profile.Model().LoadData();
        RegisterEquipmentViews();
    }
    ~EquipmentScreen() override {
        ConfigManager::SetTutorialFlagsConfig(nullptr);
        GearSlotUpgradeConfigTable::Init(nullptr);
        ItemConfigManager::Clear();
    }

    PlayerModel& Model() { return profile.Model(); }
    ItemDataPtr Own(std::string code, Rarity rarity = Rarity::Common) {
        auto item = ItemData::Create(std::move(code), 1, rarity);
        Model().InventoryPlayer.AddItemToInventory(item);
        return item;
    }
    HUDEquipment& Open() {
        auto* hud = Screens().ShowHUD<HUDEquipment>();
        EXPECT_NE(hud, nullptr);
        Run(0.5);
        return *hud;
    }
    static std::vector<std::string> Codes(const EquipmentBottomScroller& grid) {
        std::vector<std::string> codes;
        for (const auto& item : grid.Data())
            codes.push_back(item->codeItem);
        return codes;
    }
    // The chest lesson of the shipped template switched on.
    void EnableChestLesson() {
        auto flags = std::make_shared<TutorialFlagsConfig>();
        (*flags->Enabled)[std::string(engine::EnumName(TutorialId::TUT_OpenChest))] = true;
        ConfigManager::SetTutorialFlagsConfig(flags);
        AddTutorialObjects(world.ActiveScene());
    }
    // The chest lesson opened and taken up again at the gear tab with the screen shown (the tab's tap would only
    // move on), then moved on to its gear step; none after a failure.
    TutController_OpenChest* ChestLessonAtGearStep(HUDEquipment& hud) {
        TutManager& tut = *TutManager::Instance();
        TutController_OpenChest* lesson =
            tut.CheckOpenTut(TutorialId::TUT_OpenChest) ? tut.GetOpenChestTutController() : nullptr;
        if (!lesson) {
            ADD_FAILURE() << "the chest lesson does not open";
            return nullptr;
        }
        Run(0.1);
        lesson->OpenChest_ResumeAtEquipTabStep();
        lesson->OpenChest_OnEquipmentHudShown(hud);
        lesson->NextStep();
        return lesson;
    }
    // The lesson shows its gear step with the hole over the item's card, where the grid put it; that card, or none
    // after a failure.
    template <class Lesson>
    UI_CardItem* GearStepOverCard(Lesson& lesson, int step, HUDEquipment& hud, ItemData* item) {
        Run(0.5);
        if (lesson.CurrentStepIndex() != step || !lesson.steps.at(step)->ActiveInHierarchy()) {
            ADD_FAILURE() << "the gear step is not shown (the lesson stands at " << lesson.CurrentStepIndex() << ")";
            return nullptr;
        }
        UI_CardItem* card = hud.FindCardForItem(item);
        auto* hole = lesson.template TryGetUITut<UI_TutClick>();
        if (!card || !hole) {
            ADD_FAILURE() << (card ? "the step has no hole" : "the item has no card");
            return nullptr;
        }
        EXPECT_NEAR(CentreOf(hole->MaskArea->GetNode()).x, CentreOf(card->GetNode()).x, 2);
        EXPECT_NEAR(CentreOf(hole->MaskArea->GetNode()).y, CentreOf(card->GetNode()).y, 2);
        return card;
    }
    TooltipItem_Equipment& TapCard(HUDEquipment& hud, const ItemDataPtr& item) {
        UI_CardItem* card = hud.FindCardForItem(item.get());
        EXPECT_NE(card, nullptr);
        Tap(CentreOf(card->GetNode()));
        Run(0.5);
        auto* tooltip = Popups().GetHUD<TooltipItem_Equipment>();
        EXPECT_TRUE(tooltip && tooltip->IsShowing());
        return *tooltip;
    }
    static bool Shown(const engine::ui::Button* button) { return button && button->GetNode().ActiveInHierarchy(); }

    GearItemsConfig gear;
    tsl::ordered_map<std::string, GearSlotUpgradeSlotCosts> slotCosts;
};

TEST_F(EquipmentScreen, TheBagGridHoldsRowsOfFiveHighestRarityFirstAndHidesTheSpareCards) {
    HUDEquipment& hud = Open();
    EquipmentBottomScroller& grid = *hud.scroller;
    EXPECT_EQ(grid.GetNumberOfCells(), 0); // an empty bag has no rows, and nothing in their place
    EXPECT_EQ(hud.GetNode().Find("EmptyHint"), nullptr);

    for (int i = 0; i < 9; ++i)
        Own("Vest");
    Own("Cap", Rarity::Epic);
    Own("Gun", Rarity::Rare);
    Run(0.2); // the inventory's change refills the grid
    EXPECT_EQ(grid.GetNumberOfCells(), 3);
    EXPECT_EQ(Codes(grid).front(), "Cap");
    EXPECT_EQ(Codes(grid)[1], "Gun");

    engine::ui::ListView& list = *grid.scroller;
    list.ScrollToIndex(2);
    Run(0.2);
    engine::Node* last = list.RowFor(2);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->Name(), "Cell 10 to 14");
    auto* cells = last->GetInChildren<EquipmentCellView>(true);
    ASSERT_NE(cells, nullptr);
    ASSERT_EQ(cells->rowCellViews.size(), 5u);
    EXPECT_TRUE(cells->rowCellViews[0]->GetNode().ActiveSelf());
    for (size_t i = 1; i < 5; ++i) {
        const UI_CardItem& spare = *cells->rowCellViews[i];
        EXPECT_FALSE(spare.GetNode().ActiveSelf()) << i;
        EXPECT_FALSE(spare.IsShown()) << i;
    }
}

TEST(EquipmentBagOrder, PiecesOfOneRarityGoInTheOrderOfTheirNamesLettersBeforeCase) {
    std::vector<ItemDataPtr> items;
    for (const char* code : {"vest", "Cap", "Vest", "cap", "Armor_2", "Armor2"})
        items.push_back(ItemData::Create(code, 1, Rarity::Common));
    items.push_back(ItemData::Create("Zip", 1, Rarity::Epic));
    EquipmentBottomScroller::OrderByRarity(items);
    std::vector<std::string> codes;
    for (const auto& item : items)
        codes.push_back(item->codeItem);
    EXPECT_EQ(codes, (std::vector<std::string>{"Zip", "Armor_2", "Armor2", "cap", "Cap", "vest", "Vest"}));
}

TEST_F(EquipmentScreen, ScrollingToAPieceCentresItsRowAndStopsAtTheListsEnds) {
    HUDEquipment& hud = Open();
    EquipmentBottomScroller& grid = *hud.scroller;
    std::vector<ItemDataPtr> vests;
    for (int i = 0; i < 40; ++i)
        vests.push_back(Own("Vest"));
    Run(0.2);
    engine::ui::ListView& list = *grid.scroller;
    ASSERT_EQ(grid.GetNumberOfCells(), 8);
    engine::Node& view = list.Scroll().Viewport ? list.Scroll().Viewport->GetNode() : list.Scroll().GetNode();
    const float viewMiddle = CentreOf(view).y;

    // A row in the middle of the list: its cards stand at the view's middle.
    const ItemDataPtr& middle = grid.Data()[22]; // the fifth row
    grid.ScrollToItem(middle.get());
    Run(0.1);
    UI_CardItem* card = hud.FindCardForItem(middle.get());
    ASSERT_NE(card, nullptr);
    EXPECT_NEAR(CentreOf(card->GetNode()).y, viewMiddle, 1);

    // The first and the last rows go no further than the list's ends.
    grid.ScrollToItem(grid.Data().front().get());
    Run(0.1);
    EXPECT_FLOAT_EQ(list.Scroll().Content->AnchoredPosition().y, 0);
    grid.ScrollToItem(grid.Data().back().get());
    Run(0.1);
    EXPECT_NEAR(list.Scroll().Content->AnchoredPosition().y,
                list.Scroll().Content->Size().y - list.Scroll().ViewBounds().Size.y, 1);
    EXPECT_NE(hud.FindCardForItem(grid.Data().back().get()), nullptr);
}

TEST_F(EquipmentScreen, EquippingFromTheTooltipMovesTheItemToItsSlotAndTheOldOneBack) {
    ItemDataPtr vest = Own("Vest");
    ItemDataPtr jacket = Own("Jacket");
    Model().EquipmentPlayer.Equip(EquipmentType::Armor, vest);
    const float worn = Model().GetEffectivePlayerStats().Health.GetMaxValue();
    HUDEquipment& hud = Open();
    EXPECT_EQ(Codes(*hud.scroller), std::vector<std::string>{"Jacket"});
    ASSERT_NE(hud.GetEquippedSlot(EquipmentType::Armor), nullptr);
    EXPECT_EQ(hud.GetEquippedSlot(EquipmentType::Armor)->CardItem()->ItemDataShown(), vest);

    TooltipItem_Equipment& tooltip = TapCard(hud, jacket);
    // Unworn gear: the equip button, no upgrade and no cost.
    EXPECT_TRUE(Shown(tooltip.EquipButton()));
    EXPECT_EQ(tooltip.EquipButton()->GetNode().GetInChildren<engine::ui::Label>(true)->Text(), "Equip");
    EXPECT_FALSE(Shown(tooltip.upgradeBtn.Get()));
    EXPECT_FALSE(tooltip.resourceRequirementRoot->ActiveSelf());

    Tap(CentreOf(tooltip.EquipButton()->GetNode()));
    Run(0.5);
    EXPECT_FALSE(tooltip.IsShowing());
    EXPECT_EQ(Model().EquipmentPlayer.GetEquipped(EquipmentType::Armor), jacket);
    EXPECT_EQ(hud.GetEquippedSlot(EquipmentType::Armor)->CardItem()->ItemDataShown(), jacket);
    EXPECT_EQ(Codes(*hud.scroller), std::vector<std::string>{"Vest"});
    EXPECT_GT(Model().GetEffectivePlayerStats().Health.GetMaxValue(), worn);

    // Worn gear offers to take it off, which puts it back in the bag and empties the slot.
    Tap(CentreOf(hud.GetEquippedSlot(EquipmentType::Armor)->CardItem()->GetNode()));
    Run(0.5);
    EXPECT_EQ(tooltip.EquipButton()->GetNode().GetInChildren<engine::ui::Label>(true)->Text(), "Take off");
    EXPECT_TRUE(Shown(tooltip.upgradeBtn.Get()));
    tooltip.UnEquipItem();
    Run(0.5);
    EXPECT_EQ(Model().EquipmentPlayer.GetEquipped(EquipmentType::Armor), nullptr);
    EXPECT_FALSE(hud.GetEquippedSlot(EquipmentType::Armor)->CardItem()->GetNode().ActiveSelf());
    EXPECT_EQ(Codes(*hud.scroller), (std::vector<std::string>{"Jacket", "Vest"}));
}

// The tooltip is built once and kept hidden: while the atlas is full its pictures' places go to others, and the tap
// that opens it again finds it drawn as it was.
TEST_F(EquipmentScreen, AClosedTooltipLendsItsPlacesWhenTheAtlasIsFullAndATapOpensItDrawnAsBefore) {
    ItemDataPtr jacket = Own("Jacket", Rarity::Epic);
    HUDEquipment& hud = Open();
    testsupport::NoSurface surface;
    engine::render::SceneRenderer renderer(surface);
    TooltipItem_Equipment& tooltip = TapCard(hud, jacket);
    renderer.Collect({1080, 1920});
    renderer.FinishPictures();
    const std::vector<std::vector<float>> looks = testsupport::PictureLooks(tooltip.GetNode());
    ASSERT_FALSE(looks.empty());
    tooltip.OnButtonBack();
    Run(0.5);
    ASSERT_FALSE(tooltip.IsShowing());

    const std::vector<engine::render::Region> fillers = testsupport::FillTheAtlas();
    EXPECT_TRUE(testsupport::GaveAPlaceAway(tooltip.GetNode()));

    EXPECT_EQ(&TapCard(hud, jacket), &tooltip) << "kept, not built again";
    renderer.Collect({1080, 1920});
    renderer.FinishPictures();
    EXPECT_EQ(testsupport::PictureLooks(tooltip.GetNode()), looks);
    EXPECT_TRUE(testsupport::DrawsFromTheirPlaces(tooltip.GetNode(), renderer.Ui()));
}

TEST_F(EquipmentScreen, AWeaponChangesTheHeroPreviewAndTheSavedGenderPicksTheSkin) {
    profile.Data().heroGender = HeroGender::Female;
    ItemDataPtr gun = Own("Gun");
    HUDEquipment& hud = Open();
    EXPECT_EQ(hud.genderDropdown->Value(), 1);
    EXPECT_EQ(hud.PreviewSkin(), HeroSkinHelper::SkinFemale);
    const std::string unarmed = hud.PreviewWeaponSkin();
    TapCard(hud, gun).EquipItem();
    Run(0.5);
    EXPECT_NE(hud.PreviewWeaponSkin(), unarmed);

    hud.genderDropdown->SetValue(0);
    EXPECT_EQ(profile.Data().heroGender, HeroGender::Male);
    EXPECT_EQ(hud.PreviewSkin(), HeroSkinHelper::SkinMale);
}

TEST_F(EquipmentScreen, UpgradingPaysCoinsAndBlueprintsReLevelsTheSlotAndTurnsRedWhenShort) {
    ItemDataPtr vest = Own("Vest");
    ItemDataPtr spare = Own("Jacket");
    Model().EquipmentPlayer.Equip(EquipmentType::Armor, vest);
    Model().ChangeResource(GameResourceType::Coin, 150 - Model().GetResourceValue(GameResourceType::Coin));
    Model().ChangeBlueprint(EquipmentType::Armor, 2);
    HUDEquipment& hud = Open();
    UI_CardItem* slotCard = hud.GetEquippedSlot(EquipmentType::Armor)->CardItem();
    Tap(CentreOf(slotCard->GetNode()));
    Run(0.5);
    TooltipItem_Equipment& tooltip = *Popups().GetHUD<TooltipItem_Equipment>();
    ASSERT_TRUE(tooltip.IsShowing());
    EXPECT_TRUE(Shown(tooltip.upgradeBtn.Get()));
    EXPECT_TRUE(tooltip.upgradeBtn->Interactable());
    EXPECT_NE(tooltip.textCostCoinUpgrade->Text().find("<color=#66FF66>"), std::string::npos);
    EXPECT_EQ(tooltip.textLevel->Text(), "1/3");
    const float health = Model().GetEffectivePlayerStats().Health.GetMaxValue();
    const int upgrades = PlayerStatistics::GetStatistic(PlayerStatistics::Upgrade_Times);

    Tap(CentreOf(tooltip.upgradeBtn->GetNode()));
    Run(0.2);
    EXPECT_EQ(Model().GetResourceValue(GameResourceType::Coin), 50);
    EXPECT_EQ(Model().GetBlueprintAmount(EquipmentType::Armor), 0);
    EXPECT_EQ(GearSlotUpgradeService::GetSlotLevel(EquipmentType::Armor), 2);
    EXPECT_EQ(vest->level, 2);
    EXPECT_EQ(spare->level, 2); // every item of the slot's type
    EXPECT_EQ(PlayerStatistics::GetStatistic(PlayerStatistics::Upgrade_Times), upgrades + 1);
    EXPECT_GT(Model().GetEffectivePlayerStats().Health.GetMaxValue(), health);
    EXPECT_EQ(tooltip.textLevel->Text(), "2/3");

    // Short of both: red, and the button is dead.
    EXPECT_FALSE(tooltip.upgradeBtn->Interactable());
    EXPECT_NE(tooltip.textCostCoinUpgrade->Text().find("<color=#FF0000>"), std::string::npos);
    EXPECT_EQ(tooltip.upgradeLabel->Style.Color, tooltip.upgradeLabelDisabledColor);
    tooltip.ClickUpgrade();
    EXPECT_EQ(GearSlotUpgradeService::GetSlotLevel(EquipmentType::Armor), 2);

    // Coins and blueprints arriving while it shows bring the button back.
    Model().ChangeResource(GameResourceType::Coin, 1000);
    Model().ChangeBlueprint(EquipmentType::Armor, 10);
    Run(0.1);
    EXPECT_TRUE(tooltip.upgradeBtn->Interactable());
    EXPECT_EQ(tooltip.upgradeLabel->Style.Color, tooltip.upgradeLabelEnabledColor);

    // The quick upgrade pays each level apart, up to the slot's last level.
    tooltip.ClickQuickUpgrade();
    EXPECT_EQ(GearSlotUpgradeService::GetSlotLevel(EquipmentType::Armor), 3);
    EXPECT_EQ(PlayerStatistics::GetStatistic(PlayerStatistics::Upgrade_Times), upgrades + 2);
    EXPECT_EQ(tooltip.textCostCoinUpgrade->Text(), "Max level");
    EXPECT_FALSE(tooltip.upgradeBtn->Interactable());
}

TEST_F(EquipmentScreen, TierBonusRowsRunUpTheLadderWithHigherTiersLocked) {
    ItemDataPtr gun = Own("Gun", Rarity::Epic);
    HUDEquipment& hud = Open();
    TooltipItem_Equipment& tooltip = TapCard(hud, gun);
    std::vector<UI_RarityStat*> rows;
    tooltip.LayoutRarityStat->GetNode().GetAllInChildren<UI_RarityStat>(rows);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_FALSE(rows[0]->IsLocked()); // Rare
    EXPECT_FALSE(rows[1]->IsLocked()); // Epic
    EXPECT_TRUE(rows[2]->IsLocked());  // Legendary
    EXPECT_TRUE(tooltip.LayoutRarityStat->GetNode().ActiveInHierarchy());
    EXPECT_EQ(tooltip.mainStatBuffText->Text(), "+10"); // 5 at level 1, twice for Epic
    // The rarity's name keeps its label's own colour: its badge says the rarity.
    EXPECT_EQ(tooltip.nameRarity->Style.Color, glm::vec4(1));

    // A definition without tier bonuses hides the section.
    tooltip.OnButtonBack();
    Run(0.5);
    TapCard(hud, Own("Cap"));
    EXPECT_FALSE(tooltip.LayoutRarityStat->GetNode().ActiveInHierarchy());
}

TEST(GearTooltipText, TheMainStatShowsAtMostTwoDecimals) {
    const std::pair<float, const char*> cases[] = {{0.333f, "+0.33"}, {12.5f, "+12.5"}, {7, "+7"}, {0.005f, "+0"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(TooltipItem_Equipment::FormatMainStatValue(value), text);
}

TEST_F(EquipmentScreen, TheLessonsFindTheNewGearCardOrTheFirstAndGiveUpWithoutGear) {
    HUDEquipment& hud = Open();
    EXPECT_EQ(hud.FindFirstNewGearCard(), nullptr);
    int calls = 0;
    hud.StartRoutine(hud.CoFindFirstNewGearCard(3, [&](UI_CardItem*) { ++calls; }));
    Run(0.2);
    EXPECT_EQ(calls, 0);

    for (int i = 0; i < 20; ++i)
        Own("Vest");
    ItemDataPtr fresh = Own("Jacket");
    fresh->isNewItem = true;
    Run(0.2);
    UI_CardItem* card = hud.FindFirstNewGearCard(); // scrolls the grid to it
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->ItemDataShown(), fresh);
    // A lesson looking while the list is hidden still finds the card.
    hud.scroller->scroller->GetNode().SetActive(false);
    EXPECT_EQ(hud.FindCardForItem(fresh.get()), card);
    hud.scroller->scroller->GetNode().SetActive(true);
    EXPECT_EQ(hud.FindGearCardForInstanceId(fresh->itemInstanceId), card);
    EXPECT_EQ(hud.FindGearCardForInstanceId(0), nullptr);
    fresh->isNewItem = false;
    // Without a new piece, the first in the bag's order, not the grid's.
    EXPECT_EQ(Codes(*hud.scroller).front(), "Jacket");
    EXPECT_EQ(hud.FindTutorialGearItem()->codeItem, "Vest");
}

TEST_F(EquipmentScreen, TheLessonsStillFindTheGearThatWasNewAfterTheScreenClearedTheFlags) {
    for (int i = 0; i < 6; ++i)
        Own("Vest");
    ItemDataPtr fresh = Own("Jacket");
    fresh->isNewItem = true;
    HUDEquipment& hud = Open();
    ASSERT_FALSE(fresh->isNewItem) << "showing the screen clears the flags";
    EXPECT_EQ(hud.FindTutorialGearItem(), fresh);
    hud.Hide(true);
    Run(0.2);
    Open(); // a second show finds no flag set
    EXPECT_EQ(hud.FindTutorialGearItem(), fresh);
    Model().EquipmentPlayer.Equip(EquipmentType::Armor, fresh);
    EXPECT_EQ(hud.FindTutorialGearItem()->codeItem, "Vest") << "worn, it is no longer the lesson's card";
}

TEST_F(EquipmentScreen, TheChestLessonsUpgradeAnchorSitsOnTheUpgradeButtonAndTheEquipButtonCarriesNone) {
    ItemDataPtr vest = Own("Vest");
    Model().EquipmentPlayer.Equip(EquipmentType::Armor, vest);
    AddTutorialObjects(world.ActiveScene());
    HUDEquipment& hud = Open();
    Tap(CentreOf(hud.GetEquippedSlot(EquipmentType::Armor)->CardItem()->GetNode()));
    Run(0.5);
    TutManager* tut = TutManager::Instance();
    ASSERT_NE(tut, nullptr);
    auto* tooltip = Popups().GetHUD<TooltipItem_Equipment>();
    // The lessons register the equip button themselves once the tooltip has laid itself out.
    for (const char* id : {"TUT_UseEquipment_Equip", "TUT_OpenChest_Equip"})
        EXPECT_EQ(tut->TryGetTutorialAnchor(id), nullptr) << id;
    ASSERT_NE(tooltip, nullptr);
    engine::Node* upgrade = tut->TryGetTutorialAnchor(TooltipItem_Equipment::OpenChestUpgradeAnchorId);
    EXPECT_TRUE(upgrade && upgrade->IsChildOf(tooltip->upgradeBtn->GetNode()));
}

// The first chest's lesson on the shipped template, tapped by a finger: each tap in the hole over a gear card opens
// the card's tooltip once (the mask lets the tap through to the card and does not tap it again), and the lesson goes
// from the new card to the equip button and from the worn card to the upgrade.
TEST_F(EquipmentScreen, ATapOnTheChestLessonsGearCardsOpensTheirTooltipOnce) {
    EnableChestLesson();
    ItemDataPtr fresh = Own("Jacket");
    fresh->isNewItem = true;
    HUDEquipment& hud = Open();
    TutController_OpenChest* lesson = ChestLessonAtGearStep(hud);
    ASSERT_NE(lesson, nullptr);
    // Found, the card has its hole over it where the grid put it.
    UI_CardItem* card = GearStepOverCard(*lesson, TutController_OpenChest::StepSelectGear, hud, fresh.get());
    ASSERT_NE(card, nullptr);
    TooltipsOpened tooltips;
    Tap(CentreOf(card->GetNode()));
    EXPECT_EQ(tooltips.Count(), 1) << "the new card's tooltip opens once";
    Run(0.5);
    ASSERT_EQ(lesson->CurrentStepIndex(), TutController_OpenChest::StepEquipBtn);
    auto* tooltip = Popups().GetHUD<TooltipItem_Equipment>();
    ASSERT_TRUE(tooltip && tooltip->IsShowing());
    ASSERT_TRUE(lesson->steps.at(TutController_OpenChest::StepEquipBtn)->ActiveInHierarchy());
    Tap(CentreOf(tooltip->EquipButton()->GetNode()));
    Run(0.5);
    EXPECT_EQ(Model().EquipmentPlayer.GetEquipped(EquipmentType::Armor), fresh);
    ASSERT_EQ(lesson->CurrentStepIndex(), TutController_OpenChest::StepEquippedSlot);
    ASSERT_TRUE(lesson->steps.at(TutController_OpenChest::StepEquippedSlot)->ActiveInHierarchy());

    tooltips.Reset();
    Tap(CentreOf(hud.GetEquippedSlot(EquipmentType::Armor)->CardItem()->GetNode()));
    EXPECT_EQ(tooltips.Count(), 1) << "the worn card's tooltip opens once";
    Run(0.5);
    EXPECT_EQ(lesson->CurrentStepIndex(), TutController_OpenChest::StepUpgrade);
}

// The chest lesson's new gear card lies far down the bag: found, the list scrolls to it, and the hole stands over the
// card where the scroll put it.
TEST_F(EquipmentScreen, TheChestLessonsHoleFindsANewCardTheBagScrolledTo) {
    EnableChestLesson();
    for (int i = 0; i < 40; ++i)
        Own("Vest");
    ItemDataPtr fresh = Own("Jacket");
    fresh->isNewItem = true;
    HUDEquipment& hud = Open();
    TutController_OpenChest* lesson = ChestLessonAtGearStep(hud);
    ASSERT_NE(lesson, nullptr);
    UI_CardItem* card = GearStepOverCard(*lesson, TutController_OpenChest::StepSelectGear, hud, fresh.get());
    ASSERT_NE(card, nullptr);
}

// The gear lesson on the shipped template, tapped by a finger: the gift's card step shows at the card once it is
// found, a tap there opens the card's tooltip once (the mask lets the tap through and does not tap the card again),
// the equip step opens hidden until its button is registered, and the tap on the button equips the gift, which stays
// worn even when the step's highlight has the lesson's own press behind it (the lesson is gone before that press).
TEST_F(EquipmentScreen, ATapOnTheGearLessonsGiftOpensItsTooltipOnceAndTheEquipTapLeavesItWorn) {
    auto flags = std::make_shared<TutorialFlagsConfig>();
    (*flags->Enabled)[std::string(engine::EnumName(TutorialId::TUT_UseEquipment))] = true;
    flags->UseEquipment->GrantItemCode = "Jacket";
    ConfigManager::SetTutorialFlagsConfig(flags);
    AddTutorialObjects(world.ActiveScene());
    HUDEquipment& hud = Open();
    TutManager& tut = *TutManager::Instance();
    ASSERT_TRUE(tut.CheckOpenTut(TutorialId::TUT_UseEquipment));
    TutController_UseEquipment* lesson = tut.GetUseEquipmentTutController();
    ASSERT_NE(lesson, nullptr);
    Run(0.1);
    lesson->EnsureTutorialGearGranted(); // as the tab's tap does
    ItemDataPtr gift = lesson->FindTutorialItemInInventory();
    ASSERT_TRUE(gift);
    hud.RefreshInventoryAfterMerge();
    lesson->NextStep();
    UI_CardItem* card = GearStepOverCard(*lesson, TutController_UseEquipment::StepSelectGear, hud, gift.get());
    ASSERT_NE(card, nullptr);
    TooltipsOpened tooltips;
    Tap(CentreOf(card->GetNode()));
    EXPECT_EQ(tooltips.Count(), 1) << "the gift's tooltip opens once";

    Frame();
    ASSERT_EQ(lesson->CurrentStepIndex(), TutController_UseEquipment::StepEquipBtn);
    EXPECT_FALSE(lesson->steps.at(TutController_UseEquipment::StepEquipBtn)->ActiveSelf())
        << "hidden until the lesson registers the button";
    Run(0.5);
    auto* tooltip = Popups().GetHUD<TooltipItem_Equipment>();
    ASSERT_TRUE(tooltip && tooltip->IsShowing());
    ASSERT_TRUE(lesson->steps.at(TutController_UseEquipment::StepEquipBtn)->ActiveInHierarchy());
    lesson->RepositionCurrentStep(); // opened again with its anchor: the highlight carries the lesson's press
    Tap(CentreOf(tooltip->EquipButton()->GetNode()));
    Run(0.5);
    EXPECT_EQ(Model().EquipmentPlayer.GetEquipped(EquipmentType::Armor), gift) << "pressed once, worn";
    EXPECT_TRUE(tut.IsCompleted(TutorialId::TUT_UseEquipment));
}

TEST_F(EquipmentScreen, TheResourceBubbleStaysInsideTheScreenAndKeepsPointingAtItsAnchor) {
    auto* bubble = Popups().ShowHUD<TooltipItem_Resource>();
    ASSERT_NE(bubble, nullptr);
    Run(0.3);
    const auto screen = bubble->Rect()->WorldCorners();
    const glm::vec3 anchor{screen[2].x - 20, (screen[0].y + screen[2].y) / 2, 0};
    bubble->SetData(ItemData("Coin", 1), "ui/frame_grey.svg", anchor);
    const auto corners = bubble->posContent->WorldCorners();
    EXPECT_NEAR(corners[2].x, screen[2].x - bubble->screenPadding, 0.5f);
    EXPECT_NEAR(bubble->posTarget->GetNode().WorldPosition().x, anchor.x, 0.5f);
}

} // namespace
} // namespace marlow
