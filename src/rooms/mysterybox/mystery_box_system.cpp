/*
 * Decides at a loot opening whether a box is shown and what it holds. OnRoomLootBagOpened passes a
 * row of gates, counts the opening, fills a context and asks for either the introduction or a
 * regular offer. Only an offer that has items resets the gap, is logged and reaches the popup. One
 * generator serves the situations, the chance, the items and the next gap, so reordering those
 * steps changes the outcome for a given seed.
 */
#include "rooms/mysterybox/mystery_box_system.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>

#include "battlebag/battle_bag_grid.h"
#include "battlebag/battle_bag_item_data.h"
#include "battlebag/battle_bag_manager.h"
#include "battlebag/view/popup_battle_bag_pick.h"
#include "campaign/model/map_info.h"
#include "combat/battle/battle_instance.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/node.h"
#include "foundation/core/seeded_random.h"
#include "foundation/game/game_manager.h"
#include "foundation/player/player_model.h"
#include "layoutgen/rewards/room_reward_config.h"
#include "map/room_map.h"
#include "progression/features/feature_unlock_system.h"
#include "progression/features/game_feature_ids.h"
#include "rooms/mysterybox/mystery_box_config.h"
#include "rooms/mysterybox/mystery_box_run_state.h"
#include "rooms/mysterybox/mystery_box_situations.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "sidemodes/run/side_mode_run_state.h"

namespace marlow {

namespace {

// A box rolls its items up to this many times its target count before it gives up on more.
constexpr int FillAttemptsPerItem = 4;

const MysteryBoxMergeSituation MergeSituation;
const MysteryBoxWeaponSituation WeaponSituation;
const MysteryBoxSpaceSituation SpaceSituation;
// This order sets both the order of the draws and the order of the ids in the offer's Situations
// text.
const IMysteryBoxSituation* const Situations[] = {&MergeSituation, &WeaponSituation, &SpaceSituation};

// Null when the game manager or its player model is absent; the caller then skips the introduction
// and takes the regular path.
PlayerData* Profile() {
    GameManager* game = GameManager::Instance();
    PlayerModel* model = game ? game->PlayerModel() : nullptr;
    return model ? &model->playerData : nullptr;
}

std::string JoinKeys(const std::vector<std::shared_ptr<BattleBagItemData>>& items) {
    std::string joined;
    for (const auto& item : items) {
        if (!item) continue;
        if (!joined.empty()) joined += ",";
        joined += item->itemKeyConfig();
    }
    return joined;
}

} // namespace

void MysteryBoxSystem::LogNoBox(const RoomMap* room, const std::string& reason) {
    engine::Log::Info("{} no box (room={}): {}", LogTag, room ? room->GetNode().Name() : std::string("null"), reason);
}

void MysteryBoxSystem::OnRoomLootBagOpened(RoomMap* room, PlayerInstance* owner) {
    GamePlayManager* gpm = GamePlayManager::Instance();
    if (!gpm) return LogNoBox(room, "no GamePlayManager");
    if (gpm->IsTutorialRun()) return LogNoBox(room, "tutorial run");
    if (SideModeRunState::IsActive()) return LogNoBox(room, "side mode run");
    if (!FeatureUnlockSystem::IsFeatureUnlocked(GameFeatureIds::IAAMysteryBox))
        return LogNoBox(room, fmt::format("feature {} locked", GameFeatureIds::IAAMysteryBox));
    PopupBattleBagPick* popup = PopupBattleBagPick::Loaded();
    if (!popup) return LogNoBox(room, "no PopupBattleBagPick");
    BattleBagManager* bag = BattleBagManager::ExistingInstance();
    BattleBagGridRef grid = bag && owner ? bag->GetOrCreateGrid(owner) : nullptr;
    if (!grid) return LogNoBox(room, "no bag grid");

    // Counted after the gates, so openings in tutorial or side mode runs, or with the feature
    // locked, do not shorten the gap. It also comes before the gap test, so this opening counts
    // itself: with a gap of 2, the second opening after a box gets through.
    MysteryBoxRunState::RegisterRoomLoot();
    SeededRandom rng(engine::Random::Range(INT_MIN, INT_MAX));
    const MysteryBoxConfig& config = MysteryBoxConfig::Current();
    // Declared out here because the context keeps only a raw pointer to the configuration; this
    // shared pointer holds it until the offer is built.
    std::shared_ptr<RoomRewardMergedConfig> rewards;
    if (const auto& mapInfo = gpm->CurrMapInfor()) {
        const std::optional<std::string> zone = gpm->CurrentZoneId();
        rewards = mapInfo->GetResolvedRoomRewardConfig(zone ? *zone : std::string());
    }
    MysteryBoxContext ctx;
    ctx.Grid = grid.get();
    ctx.HandItems = popup->PendingOffers();
    ctx.Room = room;
    ctx.RoomDepth = room ? room->Depth() : 0;
    ctx.Config = &config;
    ctx.RewardConfig = rewards.get();
    ctx.Rng = &rng;

    PlayerData* profile = Profile();
    // The flag belongs to the profile and not to the run, so a new run does not bring the
    // introduction back.
    const bool intro = profile && !profile->MysteryBoxIntroShown;
    std::string reason;
    std::optional<MysteryBoxOffer> offer =
        intro ? std::optional(BuildIntroOffer(ctx)) : TryBuildRegularOffer(ctx, reason);
    if (!offer) return LogNoBox(room, reason);
    // Leaves before the encounter is registered and the introduction marked as shown. An empty box
    // therefore neither restarts the gap nor uses up the introduction, which stays due at the next
    // opening.
    if (offer->Items.empty())
        return LogNoBox(room, engine::Format("box has no items (intro={0}, rewardConfig={1})", offer->IsIntro,
                                             rewards ? "ok" : "null"));
    // Must precede the log line, which reads the new gap back from the run state.
    MysteryBoxRunState::RegisterEncounter(config.RollGap(rng));
    if (offer->IsIntro && profile) profile->MysteryBoxIntroShown = true;
    engine::Log::Info(engine::Format("{0} show intro={1} situations=[{2}] items={3} ", LogTag, offer->IsIntro,
                                     offer->Situations, JoinKeys(offer->Items)) +
                      engine::Format("nextGap={0}", MysteryBoxRunState::RequiredGap()));
    popup->ShowMysteryBox(*offer);
}

void MysteryBoxSystem::OnMainPlayerWonBattle(const BattleInstance* battle, const RoomMap* combatRoom) {
    // Wins in other rooms return here and leave the last recorded turn count as it was.
    if (!battle || !combatRoom || !combatRoom->IsLayoutEnemyConfigRoom) return;
    MysteryBoxRunState::RecordFixBattleWin(battle->MainHeroAttackTurnCount);
}

std::optional<MysteryBoxOffer> MysteryBoxSystem::TryBuildRegularOffer(const MysteryBoxContext& ctx,
                                                                      std::string& reason) {
    // The first box of a run needs no gap. After that, a count of 2 against a gap of 3 is refused
    // and 3 of 3 goes on.
    if (MysteryBoxRunState::HasEncounteredThisRun() &&
        MysteryBoxRunState::LootsSinceLastBox() < MysteryBoxRunState::RequiredGap()) {
        reason = fmt::format("gap {}/{}", MysteryBoxRunState::LootsSinceLastBox(), MysteryBoxRunState::RequiredGap());
        return std::nullopt;
    }
    std::vector<const IMysteryBoxSituation*> active;
    // All situations are asked, without stopping at the first active one, since each can add a
    // priority item and its id. The merge test may draw from the generator, even when the chance
    // roll then fails.
    for (const IMysteryBoxSituation* situation : Situations)
        if (situation->IsActive(ctx)) active.push_back(situation);
    if (active.empty()) {
        reason =
            fmt::format("no situation (freeCells={}, lastFixTurns={})", MysteryBoxSpaceSituation::RemainingCells(ctx),
                        MysteryBoxRunState::LastFixBattleAttackTurns());
        return std::nullopt;
    }
    const float chance = ctx.Config ? ctx.Config->AppearChance : MysteryBoxConfig{}.AppearChance;
    // The draw must be below the chance: at 0.25, a draw of 0.24 passes and 0.25 fails. Without a
    // generator the roll counts as failed.
    if (!ctx.Rng || !(ctx.Rng->NextDouble() < chance)) {
        reason = fmt::format("chance roll failed ({})", chance);
        return std::nullopt;
    }
    std::vector<std::shared_ptr<BattleBagItemData>> priority;
    std::string ids;
    for (const IMysteryBoxSituation* situation : active) {
        if (auto item = situation->RollPriorityItem(ctx)) priority.push_back(std::move(item));
        // The id is added even when the situation gave no item. The space situation gives none, so
        // "merge,space" can stand beside a single priority item.
        if (!ids.empty()) ids += ",";
        ids += situation->Id();
    }
    MysteryBoxOffer offer;
    offer.Items = FillWithRandom(ctx, std::move(priority));
    offer.Situations = std::move(ids);
    return offer;
}

MysteryBoxOffer MysteryBoxSystem::BuildIntroOffer(const MysteryBoxContext& ctx) {
    std::vector<std::shared_ptr<BattleBagItemData>> priority;
    // The merge pick is called without its IsActive test, which saves that test's draw; with no
    // merge candidate it returns null and the box holds random items only. Gap, situations and
    // chance play no part in the introduction.
    if (auto item = MergeSituation.RollPriorityItem(ctx)) priority.push_back(std::move(item));
    MysteryBoxOffer offer;
    offer.IsIntro = true;
    offer.Situations = "intro";
    offer.Items = FillWithRandom(ctx, std::move(priority));
    return offer;
}

std::vector<std::shared_ptr<BattleBagItemData>>
MysteryBoxSystem::FillWithRandom(const MysteryBoxContext& ctx,
                                 std::vector<std::shared_ptr<BattleBagItemData>> priority) {
    const int count = ctx.Config && ctx.Rng ? ctx.Config->RollItemCount(*ctx.Rng) : 0;
    // Priority items are not cut to fit the rolled count: two of them with a count of 1 give a
    // target of 2. Without a configuration or generator the count is 0 and they are all the box
    // gets.
    const int target = std::max(count, static_cast<int>(priority.size()));
    std::vector<std::shared_ptr<BattleBagItemData>> items = std::move(priority);
    // A roll that finds nothing still uses up an attempt, so a pool without matches cannot loop
    // forever. For a target of 3 with one priority item there are at most 12 attempts to find the
    // other 2, and the box may end up with fewer than its target. Items are not compared, so the
    // same one can appear twice.
    for (int attempt = 0; attempt < FillAttemptsPerItem * target && static_cast<int>(items.size()) < target; ++attempt)
        if (auto item = MysteryBoxItems::RollPickable(ctx)) items.push_back(std::move(item));
    return items;
}

} // namespace marlow
