// The gear lesson on the real main scene and its shipped template: the gift of "Armor_1" (once, or the unworn one the
// player owns), the save baseline that keeps the gift out of the file until the lesson ends, a kill in the middle,
// and the lesson that ends at once when the armour slot is worn.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "../foundation/config/config_test_support.h"
#include "foundation/game/game_manager.h"
#include "foundation/player/player_model.h"
#include "foundation/save/saving_system.h"
#include "foundation/startup/startup_scenes.h"
#include "items/equipment/equipment.h"
#include "support/first_run.h"
#include "tutorial/controllers/tut_controller_use_equipment.h"
#include "tutorial/tut_manager.h"

namespace {

using marlow::EquipmentType;
using marlow::ItemDataPtr;
using marlow::TutorialId;

class UseEquipmentLesson : public testing::Test {
protected:
    UseEquipmentLesson() {
        testsupport::SaveFirstRunWon();
        marlow::RegisterStartupScenes();
    }
    ~UseEquipmentLesson() override {
        if (world) world->Shutdown(true);
    }
    // A start of the game on the same data folder; the last one ends without its quit handlers, as when killed.
    void Start() {
        if (world) world->Shutdown(true);
        world.reset();
        world = std::make_unique<engine::World>();
        ASSERT_TRUE(world->LoadScene(marlow::MainSceneName));
        world->Frame(1.0 / 60, false);
        ASSERT_NE(marlow::TutManager::Instance(), nullptr);
    }
    marlow::TutManager& Manager() { return *marlow::TutManager::Instance(); }
    marlow::PlayerModel& Model() { return *marlow::GameManager::Instance()->PlayerModel(); }
    marlow::TutController_UseEquipment* Lesson() { return Manager().GetUseEquipmentTutController(); }
    void Save() { marlow::GameManager::Instance()->SaveGameNow(); }
    // A profile whose armour slot is free, saved.
    void FreeArmourSlot() {
        Model().EquipmentPlayer.UnEquip(EquipmentType::Armor);
        for (ItemDataPtr& item : Model().playerData.itemInventory)
            if (item && item->codeItem == "Armor_1") item.reset();
        Save();
    }
    int Count(const std::vector<ItemDataPtr>& items, std::string_view code) {
        return int(
            std::count_if(items.begin(), items.end(), [&](const ItemDataPtr& i) { return i && i->codeItem == code; }));
    }
    static std::string SavedText() {
        std::ifstream in(marlow::SavingSystem::GetGameSavePath());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static int Occurrences(const std::string& text, std::string_view word) {
        int count = 0;
        for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
            ++count;
        return count;
    }

    testsupport::RemoteScope remoteScope;
    std::unique_ptr<engine::World> world;
};

TEST_F(UseEquipmentLesson, TheGiftStaysOutOfTheSaveUntilTheLessonEndsAndIsGivenAgainAfterAKill) {
    Start();
    FreeArmourSlot();
    const int nextId = Model().playerData.nextItemInstanceId;
    ASSERT_TRUE(Manager().CheckOpenTut(TutorialId::TUT_UseEquipment));
    ASSERT_NE(Lesson(), nullptr);
    Lesson()->EnsureTutorialGearGranted();
    EXPECT_EQ(Count(Model().playerData.itemInventory, "Armor_1"), 1);
    EXPECT_GT(Lesson()->TutorialItemInstanceId(), 0);
    EXPECT_EQ(Lesson()->TutorialEquipmentType(), EquipmentType::Armor);

    // Saves meanwhile write the inventory from before the gift; the game keeps the gift.
    Model().playerData.Coin.Value = 4321;
    Save();
    const std::string saved = SavedText();
    EXPECT_EQ(Occurrences(saved, "\"Armor_1\""), 0);
    EXPECT_NE(saved.find("4321"), std::string::npos) << "the rest of the profile is saved as it stands";
    EXPECT_NE(saved.find("\"nextItemInstanceId\": " + std::to_string(nextId)), std::string::npos);
    EXPECT_EQ(Count(Model().playerData.itemInventory, "Armor_1"), 1);
    EXPECT_EQ(Model().playerData.nextItemInstanceId, nextId + 1);

    // Killed during the lesson: the next start has no gift, and the lesson is still to do.
    Start();
    EXPECT_EQ(Count(Model().playerData.itemInventory, "Armor_1"), 0);
    EXPECT_FALSE(Manager().IsCompleted(TutorialId::TUT_UseEquipment));
    ASSERT_TRUE(Manager().CheckOpenTut(TutorialId::TUT_UseEquipment));
    Lesson()->EnsureTutorialGearGranted();
    Lesson()->EnsureTutorialGearGranted();
    ASSERT_EQ(Count(Model().playerData.itemInventory, "Armor_1"), 1) << "granted once";

    // Worn and done: the completion's save writes it, once, worn.
    ItemDataPtr gift = Lesson()->FindTutorialItemInInventory();
    ASSERT_TRUE(gift);
    Model().EquipmentPlayer.Equip(EquipmentType::Armor, gift);
    Manager().CompleteTut(TutorialId::TUT_UseEquipment);
    Start();
    EXPECT_TRUE(Manager().IsCompleted(TutorialId::TUT_UseEquipment));
    ItemDataPtr worn = Model().EquipmentPlayer.GetEquipped(EquipmentType::Armor);
    ASSERT_TRUE(worn);
    EXPECT_EQ(worn->codeItem, "Armor_1");
    EXPECT_EQ(Count(Model().playerData.itemInventory, "Armor_1"), 0);
}

TEST_F(UseEquipmentLesson, AnOwnedPieceIsTaughtAndAWornSlotEndsTheLessonAtOnce) {
    Start();
    FreeArmourSlot();
    ItemDataPtr owned = marlow::ItemData::Create("Armor_1", 1, marlow::Rarity::Common, 1);
    ASSERT_TRUE(Model().InventoryPlayer.AddItemToInventory(owned));
    ASSERT_TRUE(Manager().CheckOpenTut(TutorialId::TUT_UseEquipment));
    Lesson()->EnsureTutorialGearGranted();
    EXPECT_EQ(Count(Model().playerData.itemInventory, "Armor_1"), 1) << "no second piece";
    EXPECT_EQ(Lesson()->TutorialItemInstanceId(), owned->itemInstanceId);
    Manager().CloseTutUncompleted(TutorialId::TUT_UseEquipment);

    Model().EquipmentPlayer.Equip(EquipmentType::Armor, owned);
    ASSERT_TRUE(Manager().CheckOpenTut(TutorialId::TUT_UseEquipment));
    Lesson()->EnsureTutorialGearGranted();
    EXPECT_FALSE(Manager().IsInTut());
    EXPECT_TRUE(Manager().IsCompleted(TutorialId::TUT_UseEquipment));
    EXPECT_EQ(Count(Model().playerData.itemInventory, "Armor_1"), 0);
}

} // namespace
