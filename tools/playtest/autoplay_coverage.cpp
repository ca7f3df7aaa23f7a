/*
 * Looks over the running scene again and again and remembers the ids of what it finds. Look adds
 * to four sets that nothing here ever empties, so an enemy or card seen once stays in the report
 * after its node is gone. Report joins those sets into lines, but the feature lines do not come
 * from Look: they are worked out when Report is called, from the campaign config and the unlock
 * system.
 */
#include "playtest/autoplay_coverage.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <vector>

#include "battlebag/view/ui_battle_bag_item_view.h"
#include "campaign/model/campaign_config.h"
#include "campaign/model/campaign_system.h"
#include "combat/units/unit_base.h"
#include "combat/units/unit_types.h"
#include "engine/scene/scene.h"
#include "map/room_map.h"
#include "playtest/lookup.h"
#include "progression/features/feature_unlock_system.h"
#include "rooms/cards/view/ui_card_roguelike.h"
#include "rooms/roguelike/roguelike_system.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"

namespace playtest {
namespace {

// What kind a room of the building is, as a player tells rooms apart.
std::vector<std::string> KindsOf(const marlow::RoomMap& room) {
    // The tests are independent, so one room can give several kinds: a locked heal room with a
    // reward yields HealRoom, LockRoom and LootRoom. A room that passes none yields an empty list
    // and leaves no trace in the report.
    std::vector<std::string> kinds;
    if (room.EventRoomType != marlow::TypeEventRoom::None) kinds.emplace_back(engine::EnumName(room.EventRoomType));
    if (room.IsHealRoom) kinds.emplace_back("HealRoom");
    if (room.IsRescueRoom) kinds.emplace_back("RescueRoom");
    if (room.IsKeyRoom) kinds.emplace_back("KeyRoom");
    if (room.IsLockRoom) kinds.emplace_back("LockRoom");
    if (room.IsExitRoom()) kinds.emplace_back("ExitRoom");
    if (room.VisualCategory == marlow::RoomVisualCategory::Boss) kinds.emplace_back("BossRoom");
    if (room.BattleDifficulty != marlow::RoomBattleDifficulty::None) kinds.emplace_back("BattleRoom");
    if (room.HasReward()) kinds.emplace_back("LootRoom");
    return kinds;
}

// Every feature the campaign document opens, chapter by chapter and level by level.
std::set<std::string> CampaignFeatures() {
    std::set<std::string> features;
    const marlow::CampaignConfig* config = marlow::CampaignSystem::Config();
    // Without a config the set is empty, and both feature lines print with nothing after the
    // colon.
    if (!config) return features;
    for (const auto& [id, chapter] : config->Chapters) {
        features.insert(chapter.UnlockFeatures.begin(), chapter.UnlockFeatures.end());
        for (const auto& [number, level] : chapter.Levels)
            features.insert(level.UnlockFeatures.begin(), level.UnlockFeatures.end());
    }
    return features;
}

} // namespace

void AutoplayCoverage::Look(engine::World& world) {
    engine::Node& root = world.ActiveScene().Root();
    std::vector<marlow::UnitBase*> units;
    AllInChildren(root, units);
    // A unit that is switched off during this look is passed over, and counts once a later look
    // finds it active.
    for (const marlow::UnitBase* unit : units)
        if (unit->IsActiveAndEnabled() && !unit->UnitID.empty() &&
            (unit->UnitType == marlow::UnitType::Enemy || unit->UnitType == marlow::UnitType::Boss))
            enemies_.insert(unit->UnitID);
    std::vector<marlow::RoomMap*> rooms;
    AllInChildren(root, rooms);
    // Rooms get no active check, unlike units, cards and bag views: being in the scene is enough,
    // whether or not the squad has entered.
    for (const marlow::RoomMap* room : rooms)
        for (std::string& kind : KindsOf(*room))
            rooms_.insert(std::move(kind));
    std::vector<marlow::UI_CardRoguelike*> cards;
    std::vector<marlow::UI_BattleBagItemView*> views;
    // The same two vectors serve both scenes, so AllInChildren has to append to what it is given.
    for (engine::Scene* scene : {&world.ActiveScene(), &world.PersistentScene()}) {
        AllInChildren(scene->Root(), cards);
        AllInChildren(scene->Root(), views);
    }
    // A power-up counts as seen once its card is shown, even if it is not taken.
    for (const marlow::UI_CardRoguelike* card : cards)
        if (card->IsActiveAndEnabled() && !card->Reward().powerUpID.empty()) powerUps_.insert(card->Reward().powerUpID);
    for (const marlow::UI_BattleBagItemView* view : views)
        if (view->IsActiveAndEnabled() && view->Data()) items_.insert(view->Data()->itemId);
    if (const marlow::GamePlayManager* run = marlow::GamePlayManager::Instance())
        if (const marlow::PlayerInstance* main = run->MainPlayer())
            if (const marlow::RoguelikeSystem* roguelike = main->Roguelike()) {
                // Picks are read as well as cards, so a power-up taken between two looks still
                // counts; the set drops the repeats.
                std::vector<std::string> picked;
                roguelike->CollectPickedPowerUpIds(picked);
                powerUps_.insert(picked.begin(), picked.end());
            }
}

std::string AutoplayCoverage::Report() const {
    std::vector<std::string> unlocked, locked;
    // The set iterates in sorted order, so both lists come out sorted and two reports compare line
    // by line.
    for (const std::string& feature : CampaignFeatures())
        (marlow::FeatureUnlockSystem::IsFeatureUnlocked(feature) ? unlocked : locked).push_back(feature);
    return fmt::format("seen items: {}\nseen power-ups: {}\nseen enemies: {}\nseen rooms: {}\n"
                       "features unlocked: {}\nfeatures locked: {}\n",
                       fmt::join(items_, " "), fmt::join(powerUps_, " "), fmt::join(enemies_, " "),
                       fmt::join(rooms_, " "), fmt::join(unlocked, " "), fmt::join(locked, " "));
}

} // namespace playtest
