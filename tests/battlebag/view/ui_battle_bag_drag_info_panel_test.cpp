// The item info panel of the bag screens: a blueprint fragment shows what it is worth and how to get more, with none
// of an item's lines; a resistance reads as a whole percent, and every stat line fits its box in every language.
#include <gtest/gtest.h>

#include "../../ui/hud/hud_fixture.h"
#include "../bag_fixture.h"
#include "battlebag/view/ui_battle_bag_drag_info_panel.h"
#include "combat/templates/unit_templates.h"
#include "engine/scene/node.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "foundation/config/config_manager.h"
#include "foundation/localization/localization_manager.h"
#include "items/config/item_config.h"
#include "items/config/item_config_manager.h"
#include "items/rarity_set_up.h"
#include "items/reward_data.h"
#include "rooms/roguelike/roguelike_system.h"
#include "run/player_instance.h"
#include "ui/kit/style.h"
#include "ui/kit/widgets.h"

using namespace marlow;

namespace {

class DragInfoPanelTest : public hudtest::HudFixture {};

TEST_F(DragInfoPanelTest, ABlueprintFragmentShowsItsTypeValueAndHowToGetMoreInPlaceOfItemLines) {
    auto fragment = bagtest::Def("Fragment_2");
    fragment->blueprintFragment = true;
    fragment->blueprintFragmentType = BlueprintFragmentType::Armor;
    auto sword = bagtest::Def("Sword_1");
    sword->attack = 12;
    sword->attackSpeed = 1;
    BattleBagItemSO::UseDefinitions({fragment, sword});
    UI_BattleBagDragInfoPanel& panel = BuildBattleBagDragInfoPanel(Popups().GetNode());
    Frame();

    panel.Show(bagtest::Item("Fragment", 2));
    ASSERT_TRUE(panel.nameLabel && panel.priceLabel && panel.descriptionLabel && panel.attackLabel);
    EXPECT_EQ(panel.nameLabel->Text(), "Armor Blueprint");
    // Tier 2 is worth 3 blueprints, shown after the armour blueprint's sprite.
    EXPECT_EQ(panel.priceLabel->Text(), "<sprite name=\"BlueprintArmor\"> 3");
    EXPECT_TRUE(panel.descriptionLabel->GetNode().ActiveSelf());
    EXPECT_EQ(panel.descriptionLabel->Text(), "Merge for more. The higher the tier, the more blueprints.");
    EXPECT_FALSE(panel.attackLabel->GetNode().ActiveSelf());
    if (panel.primaryStatsGroup) EXPECT_FALSE(panel.primaryStatsGroup->ActiveSelf());

    // An ordinary weapon shown next gets its own lines back.
    panel.Show(bagtest::Item("Sword"));
    EXPECT_TRUE(panel.attackLabel->GetNode().ActiveSelf());
    if (panel.primaryStatsGroup) EXPECT_TRUE(panel.primaryStatsGroup->ActiveSelf());
    EXPECT_FALSE(panel.descriptionLabel->GetNode().ActiveSelf() &&
                 panel.descriptionLabel->Text() == UI_BattleBagDragInfoPanel::FragmentMergeHint);
}

TEST_F(DragInfoPanelTest, AResistanceReadsAsThePercentItWasWrittenAs) {
    // 0.15 times 100 in single precision is 15.000001, which overflowed the line.
    auto boots = bagtest::Def("Boots_5");
    boots->damageResistance = 0.15f;
    auto belt = bagtest::Def("Belt_2");
    belt->damageResistance = 0.125f;
    BattleBagItemSO::UseDefinitions({boots, belt});
    UI_BattleBagDragInfoPanel& panel = BuildBattleBagDragInfoPanel(Popups().GetNode());
    Frame();
    ASSERT_TRUE(panel.damageResistanceLabel);
    panel.Show(bagtest::Item("Boots", 5));
    EXPECT_EQ(panel.damageResistanceLabel->Text(), "Damage resistance 15%");
    panel.Show(bagtest::Item("Belt", 2));
    EXPECT_EQ(panel.damageResistanceLabel->Text(), "Damage resistance 12.5%");
}

// The stat lines of an armour, a weapon, a shield and a can of food, in the widest amounts: each stays on one line
// inside its box, above the item's description.
TEST_F(DragInfoPanelTest, EveryStatLineFitsItsBoxInEveryLanguageAboveTheDescription) {
    auto armour = bagtest::Def("Armor_3");
    armour->damageResistance = 0.125f;
    auto sword = bagtest::Def("Sword_5");
    sword->attack = 99999;
    sword->attackSpeed = 0.35f;
    auto shield = bagtest::Def("Shield_5");
    shield->defence = 999;
    shield->attackSpeed = 0.35f;
    auto food = bagtest::Def("CannedFood_5");
    food->boostItemType = BoostItemType::RoomMoveHeal;
    food->roomMoveHealFlat = 10;
    food->roomMoveHealPercent = 0.1f;
    food->roomMoveHealHpThresholdPercent = 0.8f;
    BattleBagItemSO::UseDefinitions({armour, sword, shield, food});
    UI_BattleBagDragInfoPanel& panel = BuildBattleBagDragInfoPanel(Popups().GetNode());
    Frame();
    for (const char* language : {"en", "br", "ru"}) {
        LocalizationManager::Instance().SetLanguage(language, false);
        for (const auto& [name, tier] : {std::pair{"Armor", 3}, {"Sword", 5}, {"Shield", 5}, {"CannedFood", 5}}) {
            panel.Show(bagtest::Item(name, tier));
            Frame();
            bool rowShown = false;
            for (engine::ui::Label* line :
                 {panel.attackLabel.Get(), panel.attackSpeedLabel.Get(), panel.defenceLabel.Get(),
                  panel.damageResistanceLabel.Get(), panel.healingStatsLabel.Get()}) {
                if (!line || !line->GetNode().ActiveSelf()) continue;
                rowShown = true;
                SCOPED_TRACE(std::string(language) + " " + line->Text());
                EXPECT_FALSE(line->Overflows());
                EXPECT_EQ(line->Layout().Lines().size(), 1u);
            }
            // The description reads under the row of stats, never across it.
            for (engine::ui::Label* text : {panel.descriptionLabel.Get(), panel.descriptionWeaponLabel.Get()}) {
                if (!rowShown || !text || !text->GetNode().ActiveSelf() || !panel.primaryStatsGroup) continue;
                const auto row = engine::ui::RectTransform::Of(*panel.primaryStatsGroup).WorldCorners();
                const auto box = engine::ui::RectTransform::Of(text->GetNode()).WorldCorners();
                EXPECT_LE(box[1].y, row[0].y) << language << " " << name;
            }
        }
    }
    LocalizationManager::Instance().SetLanguage("en", false);
}

// A heal item has no line in the row of stats: its description takes the plain label, the weapons' one stays
// hidden, and the healing line reads under the description.
TEST_F(DragInfoPanelTest, AHealItemsDescriptionTakesThePlainLabelWithItsHealingLineBelow) {
    auto food = bagtest::Def("CannedFood_1");
    food->boostItemType = BoostItemType::RoomMoveHeal;
    food->roomMoveHealFlat = 20;
    BattleBagItemSO::UseDefinitions({food});
    UI_BattleBagDragInfoPanel& panel = BuildBattleBagDragInfoPanel(Popups().GetNode());
    Frame();
    panel.Show(bagtest::Item("CannedFood"));
    ASSERT_TRUE(panel.descriptionLabel && panel.descriptionWeaponLabel);
    EXPECT_FALSE(panel.descriptionWeaponLabel->GetNode().ActiveSelf());
    ASSERT_TRUE(panel.descriptionLabel->GetNode().ActiveSelf());
    const std::optional<std::string> healing =
        UI_BattleBagDragInfoPanel::FormatHealingStatsLine(bagtest::Item("CannedFood").get());
    ASSERT_TRUE(healing);
    const std::string& text = panel.descriptionLabel->Text();
    ASSERT_GE(text.size(), healing->size() + 2);
    EXPECT_EQ(text.substr(text.size() - healing->size() - 2), "\n\n" + *healing);
}

// A power-up that buffs the weapon shows its icon in the frame of its rarity, the picture the cards of that rarity
// wear, not the template's plain frame tinted.
TEST_F(DragInfoPanelTest, APowerUpIconStandsInItsRaritysFrame) {
    ConfigManager::Instance().ReadLocalConfigs();
    RegisterUnitTemplates();
    auto knife = bagtest::Def("Knife_1");
    knife->attack = 12;
    knife->attackSpeed = 1;
    BattleBagItemSO::UseDefinitions({knife});
    auto& squad = world.ActiveScene().CreateNode("Squad").Add<PlayerInstance>();
    squad.Init();
    ASSERT_NE(squad.Roguelike(), nullptr);
    squad.Roguelike()->ApplyPowerUp({"Whetstone_Common", 1});
    UI_BattleBagDragInfoPanel& panel = BuildBattleBagDragInfoPanel(Popups().GetNode());
    Frame();
    panel.Show(bagtest::Item("Knife"), nullptr, std::nullopt, 0, &squad);
    ASSERT_TRUE(panel.powerUpIconContainer);
    ASSERT_TRUE(panel.powerUpIconContainer->ActiveSelf());
    engine::Node* slot = panel.powerUpIconContainer->Find("PowerUpIcon");
    ASSERT_NE(slot, nullptr);
    ASSERT_TRUE(slot->ActiveSelf());
    const engine::ui::Image* frame = slot->Get<engine::ui::Image>();
    ASSERT_NE(frame, nullptr);
    const std::string framePath = RaritySetUp::GetRarityFrame(Rarity::Common);
    ASSERT_FALSE(framePath.empty());
    const engine::render::Region expected =
        kit::Picture(framePath, engine::ui::RectTransform::Of(frame->GetNode()).SizeDelta());
    EXPECT_EQ(frame->Sprite.Texture, expected.Texture);
    EXPECT_EQ(frame->Sprite.UvMin, expected.UvMin);
    EXPECT_EQ(frame->Sprite.UvMax, expected.UvMax);
    EXPECT_EQ(frame->Color, kit::White) << "the frame keeps its picture's own colours";
}

} // namespace

namespace {

// A gear offer names and shows the gear it carries, upright, in the gear's rarity, not the bag item's.
TEST_F(DragInfoPanelTest, AGearOfferShowsItsGearsNamePictureAndRarity) {
    ConfigManager::Instance().ReadLocalConfigs();
    const std::string code = ItemConfigManager::GetRandomEquipmentCode();
    const ItemConfig* gear = ItemConfigManager::GetConfig(code);
    ASSERT_NE(gear, nullptr);
    auto definition = bagtest::Def("Gear");
    definition->displayName = "Gear";
    definition->iconRotationZ = 30;
    BattleBagItemSO::UseDefinitions({definition});
    UI_BattleBagDragInfoPanel& panel = BuildBattleBagDragInfoPanel(Popups().GetNode());
    Frame();
    ASSERT_TRUE(panel.nameLabel && panel.avatar);
    auto offer = bagtest::Item("Gear", 1);
    offer->isReward = true;
    offer->rewardData = std::make_shared<RewardData>();
    offer->rewardData->CodeReward = code;
    offer->rewardData->Rarity = Rarity::Epic;
    panel.avatar->GetNode().SetLocalEuler({0, 0, 45});
    panel.Show(offer);
    EXPECT_EQ(panel.nameLabel->Text(), gear->DisplayName);
    EXPECT_EQ(panel.nameLabel->Color, RaritySetUp::GetRarityColor(Rarity::Epic));
    EXPECT_FLOAT_EQ(panel.avatar->GetNode().LocalEuler().z, 0) << "the bag item's tilt is not the gear's";
    EXPECT_FLOAT_EQ(panel.avatar->GetNode().LocalScale().x, 1);
}

} // namespace
