/*
 * Turns a stage's dangers into milestones on the building clock, arms an enemy encounter when one
 * is reached, and pays out blueprints and exit resources when the run ends. All state is static,
 * so it describes one run at a time. Prepare comes first: it fills sortedDangers_ and the clock's
 * milestones in the same order, and OnDangerMilestone uses its index as a position in that list.
 * OnMapBuilt then looks up the exit room that IsExitRoom compares against. Settlement reads the
 * exit rewards from stage_, so Clear has to come after it.
 */
#include "sidemodes/farm_bp/farm_bp_run.h"

#include <algorithm>

#include "battlebag/battle_bag_item_so.h"
#include "battlebag/battle_bag_manager.h"
#include "campaign/run/campaign_run_context.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "foundation/core/seeded_random.h"
#include "foundation/game/game_manager.h"
#include "foundation/localization/localization_manager.h"
#include "items/game_resource_type_display.h"
#include "items/rewards/blueprint_random_reward.h"
#include "layoutgen/model/building_layout.h"
#include "map/map_manager.h"
#include "map/room_map.h"
#include "run/building_clock.h"
#include "run/end/run_end_granted_rewards.h"
#include "run/game_play_manager.h"
#include "run/view/console_log_ui.h"
#include "run/view/hud_battle.h"
#include "sidemodes/blueprint_fragment_type_extensions.h"
#include "sidemodes/run/side_mode_run_state.h"
#include "telemetry/economy/economy_tracker.h"

namespace marlow {
namespace {

constexpr int MinutesPerDay = 1440;
// XORed into the run seed so that team picks draw from a different stream than a generator started
// with the bare seed.
constexpr uint32_t DangerSeedSalt = 0x3B9F1D27u;

// Out-of-range parts are clamped, so the result lies in 0..1439: 25:70 becomes 23:59, which is
// 1439.
int MinutesOfDay(int hour, int minute) { return std::clamp(hour, 0, 23) * 60 + std::clamp(minute, 0, 59); }

// Minutes from entry forward to the given time, wrapping past midnight. With entry 22:00 (1320)
// and time 01:30 (90) the remainder is -1230, because C++ keeps the dividend's sign; adding a day
// and reducing again gives 210.
int MinutesAfterEntry(int minutesOfDay, int entry) {
    return ((minutesOfDay - entry) % MinutesPerDay + MinutesPerDay) % MinutesPerDay;
}

// The first room flagged as exit wins. -1 stands for no run, no layout or no flagged room, and
// callers test for an id of at least 0.
int ExitRoomIdOfCurrentRun() {
    GamePlayManager* gpm = GamePlayManager::Instance();
    const auto* context = gpm ? gpm->CurrCampaignRunContext().get() : nullptr;
    const BuildingLayout* layout = context ? context->RolledLayout.BuildingLayout.get() : nullptr;
    if (!layout) return -1;
    for (const RoomDef& room : layout->Rooms())
        if (room.IsExit) return room.Id;
    return -1;
}

} // namespace

// A danger that cannot become a milestone is logged and dropped instead of failing the run, so
// error is only cleared here.
bool FarmBPRun::Prepare(const SideModeFarmBPConfig& config, const FarmBPResolvedStage& stage, int32_t seed,
                        std::string& error) {
    error.clear();
    stage_ = stage;
    rng_ = std::make_shared<SeededRandom>(static_cast<int32_t>(static_cast<uint32_t>(seed) ^ DangerSeedSalt));
    sortedDangers_.clear();
    auto clock = std::make_shared<BuildingTimeConfig>();
    clock->EntryHour = config.EntryHour;
    clock->EntryMinute = config.EntryMinute;
    clock->MinutesPerTimeUnit = config.MinutesPerTimeUnit;
    const int entry = MinutesOfDay(config.EntryHour, config.EntryMinute);
    // The grid check below takes a remainder by this value, so zero or a negative setting is
    // replaced by the default first.
    const int unit =
        config.MinutesPerTimeUnit < 1 ? BuildingTimeConfig::DefaultMinutesPerTimeUnit : config.MinutesPerTimeUnit;
    std::vector<int> acceptedTimes;
    if (stage.Source) {
        for (const auto& danger : stage.Source->Dangers) {
            if (!danger) continue;
            const int t = MinutesOfDay(danger->Hour, danger->Minute);
            const int after = MinutesAfterEntry(t, entry);
            // A danger must lie a whole number of units after entry. With entry 08:00 and
            // 30-minute units, 09:30 is 90 minutes later and passes, while 09:40 leaves a
            // remainder of 10 and is skipped. A danger at the entry time itself gives 0 and is
            // skipped too.
            if (after == 0 || after % unit != 0) {
                engine::Log::Warning(
                    "{} Stage {} Danger {:02}:{:02} is not on the {}-minute grid after entry; skipped.", LogKey,
                    stage.SourceStage, danger->Hour, danger->Minute, unit);
                continue;
            }
            // Compares the clamped times, so 25:00 and 23:00 count as the same moment. The danger
            // listed first in the stage stays.
            if (std::find(acceptedTimes.begin(), acceptedTimes.end(), t) != acceptedTimes.end()) {
                engine::Log::Warning("{} Stage {} has two Dangers at {:02}:{:02}; the second is skipped.", LogKey,
                                     stage.SourceStage, danger->Hour, danger->Minute);
                continue;
            }
            // Only a warning: the danger keeps its milestone and index, and OnDangerMilestone
            // later finds no team for it.
            if (danger->EnemyPool.empty())
                engine::Log::Warning("{} Stage {} Danger {:02}:{:02} has an empty EnemyPool.", LogKey,
                                     stage.SourceStage, danger->Hour, danger->Minute);
            acceptedTimes.push_back(t);
            sortedDangers_.push_back(danger);
        }
    }
    // Orders by time since entry, not by clock time. With entry 22:00, a danger at 23:00 (60
    // minutes after) comes before one at 01:00 (180 minutes after).
    std::stable_sort(sortedDangers_.begin(), sortedDangers_.end(), [entry](const auto& a, const auto& b) {
        return MinutesAfterEntry(MinutesOfDay(a->Hour, a->Minute), entry) <
               MinutesAfterEntry(MinutesOfDay(b->Hour, b->Minute), entry);
    });
    // Built from the sorted list so that milestone i and sortedDangers_[i] are the same danger;
    // sorting or filtering just one of the two would arm the wrong team. The stat multiplier stays
    // at 1 because the danger's own scale is passed when the room is armed.
    for (const auto& danger : sortedDangers_) {
        auto milestone = std::make_shared<BuildingTimeMilestoneEntry>();
        milestone->Hour = danger->Hour;
        milestone->Minute = danger->Minute;
        milestone->RoomRespawnChance = 0;
        milestone->EnemyStatMultiplier = 1;
        clock->Milestones.push_back(milestone);
    }
    SideModeRunState::SetBuildingTimeOverride(clock);
    // OnDangerMilestone does nothing until this is set.
    prepared_ = true;
    return true;
}

void FarmBPRun::OnMapBuilt(MapManager* map) {
    if (!map || map->AllRoomMaps().empty()) return;
    // Read from the current campaign run's layout, so that context must already be in place when
    // the map is built.
    exitRoomId_ = ExitRoomIdOfCurrentRun();
    RoomMap* exitRoom = nullptr;
    for (const auto& ref : map->AllRoomMaps()) {
        RoomMap* room = ref.Get();
        if (!room) continue;
        room->rewardExpCache = 0;
        if (exitRoomId_ >= 0 && room->LayoutRoomId == exitRoomId_) exitRoom = room;
    }
    // The map stays usable without an exit, but IsExitRoom is then false for its rooms.
    if (!exitRoom) {
        engine::Log::Error("{} Layout '{}' has no exit room (RoomDef.IsExit). The run cannot be won.", LogKey,
                           stage_.Source ? stage_.Source->LayoutId : std::string());
        return;
    }
    // The exit room holds no run rewards of its own; what it pays is GemAtExit and HammerAtExit,
    // granted at settlement.
    exitRoom->SetRunRewards(nullptr);
    exitRoom->RefreshKeyLockEmoticonDisplay();
}

void FarmBPRun::OnRunStarted() { AnnounceNextDanger(0); }

// An index equal to the list size is valid and means that no danger is left: after the last of
// three, OnDangerMilestone passes 3. An empty list gives the same message at the start of the run.
// Without a HUD or console nothing is announced.
void FarmBPRun::AnnounceNextDanger(size_t index) {
    HUDBattle* hud = HUDBattle::Instance();
    ConsoleLogUI* console = hud ? hud->consoleLog.Get() : nullptr;
    if (!console) return;
    if (index >= sortedDangers_.size()) {
        console->AddLogUI(Loc::Get("log_farmbp_no_more_danger"));
        return;
    }
    const auto& danger = sortedDangers_[index];
    console->AddLogUI(Loc::F("log_farmbp_next_danger", danger->Hour, danger->Minute));
}

// Weighted random choice. With weights 1 and 3 the sum is 4; a draw of 0.5 gives r = 2, the first
// entry lowers it to 1, the second to -2, so the second is picked. The pointer belongs to the pool
// and can be null, which callers must check.
const GenEnemyInfo* FarmBPRun::PickTeam(const std::vector<std::shared_ptr<GenEnemyInfo>>& pool) {
    if (pool.empty()) return nullptr;
    double sum = 0;
    for (const auto& entry : pool)
        if (entry && entry->weight > 0) sum += entry->weight;
    // With no positive weight there is nothing to draw from, so the first entry is taken and the
    // random stream does not advance.
    if (sum <= 0) return pool.front().get();
    // Picks made without a prior Prepare still work, but from a random seed, so they do not repeat
    // from run to run.
    if (!rng_) rng_ = std::make_shared<SeededRandom>(static_cast<int32_t>(engine::Random::Range(1, 2147483647)));
    double r = rng_->NextDouble() * sum;
    for (const auto& entry : pool) {
        // Must skip exactly the entries the sum left out; otherwise r would be reduced by weights
        // that were never part of it.
        if (!entry || entry->weight <= 0) continue;
        r -= entry->weight;
        if (r <= 0) return entry.get();
    }
    // Reached when floating-point rounding leaves r slightly above zero after the last weight.
    return pool.back().get();
}

void FarmBPRun::OnDangerMilestone(RoomMap* arrivedRoom, int dangerIndex) {
    if (!prepared_ || !arrivedRoom || dangerIndex < 0 || dangerIndex >= static_cast<int>(sortedDangers_.size())) return;
    const auto& danger = sortedDangers_[static_cast<size_t>(dangerIndex)];
    const GenEnemyInfo* team = PickTeam(danger->EnemyPool);
    if (!team || team->listEnemy.empty()) {
        engine::Log::Warning("{} Danger #{}: no enemy team to spawn.", LogKey, dangerIndex + 1);
        return;
    }
    const float stageMultiplier = FarmBPStageResolver::PositiveOr(stage_.StageMultiplier, 1);
    const float dangerMultiplier = FarmBPStageResolver::PositiveOr(danger->DangerMultiplier, 1);
    // The two multipliers combine as a product: stage 1.5 and danger 2 give 3. The result is also
    // stored for LastDangerStatScale.
    const float scale = stageMultiplier * dangerMultiplier;
    lastDangerStatScale_ = scale;
    // Receives a pointer to the team's own list, not a copy; the danger held in sortedDangers_
    // keeps that list alive.
    arrivedRoom->ArmSideModeDangerEncounter(&team->listEnemy, scale);
    engine::Log::Info("{}", engine::Format("{0} Danger #{1} at room {2}: stat scale x{3:0.###} (stage x{4:0.###}, "
                                           "danger x{5:0.###}).",
                                           LogKey, dangerIndex + 1, arrivedRoom->LayoutRoomId, scale, stageMultiplier,
                                           dangerMultiplier));
    AnnounceNextDanger(static_cast<size_t>(dangerIndex) + 1);
}

// The check for an id of at least 0 keeps a room whose layout id is -1 from matching while no exit
// is known.
bool FarmBPRun::IsExitRoom(const RoomMap* room) {
    return room && exitRoomId_ >= 0 && room->LayoutRoomId == exitRoomId_;
}

// A negative setting counts as 0, so the exit can never take gems away.
int FarmBPRun::GemAtExit() { return stage_.Source ? std::max(stage_.Source->GemAtExit, 0) : 0; }

int FarmBPRun::HammerAtExit() { return stage_.Source ? std::max(stage_.Source->HammerAtExit, 0) : 0; }

// Empty when the exit pays nothing; two spaces separate the parts when it pays both resources.
std::string FarmBPRun::FormatExitLootText() {
    std::string text;
    if (GemAtExit() > 0)
        text += engine::Format("+{0} <sprite name={1}>", GemAtExit(),
                               GameResourceTypeDisplay::GetTmpSpriteName(GameResourceType::Gem));
    if (HammerAtExit() > 0) {
        if (!text.empty()) text += "  ";
        text += engine::Format("+{0} <sprite name={1}>", HammerAtExit(),
                               GameResourceTypeDisplay::GetTmpSpriteName(GameResourceType::Hammer));
    }
    return text;
}

void FarmBPRun::Clear() {
    stage_ = {};
    prepared_ = false;
    rng_.reset();
    sortedDangers_.clear();
    exitRoomId_ = -1;
    lastDangerStatScale_ = 1;
}

// ---- settlement

std::vector<FarmBPFragment> FarmBPRun::CollectBagFragments(const engine::Component* owner) {
    std::vector<FarmBPFragment> fragments;
    // A missing manager or bag gives the same empty list as a bag without fragments.
    BattleBagManager* bags = BattleBagManager::Instance();
    auto bag = bags ? bags->GetBagDataForPlayer(owner) : nullptr;
    if (!bag) return fragments;
    for (const auto& item : bag->items) {
        const BattleBagItemSO* config = item ? item->Config() : nullptr;
        if (config && config->IsBlueprintFragment())
            fragments.emplace_back(config->BlueprintFragmentType(), item->level);
    }
    return fragments;
}

void FarmBPRun::GrantSettlement(const FarmBPSettlementTotals* totals, bool won) {
    // The callback captures the arguments by reference, so it relies on RunEarn running it before
    // returning.
    EconomyTracker::RunEarn("farm_bp", [&] { GrantSettlementNow(totals, won); });
}

void FarmBPRun::GrantSettlementNow(const FarmBPSettlementTotals* totals, bool won) {
    GameManager* manager = GameManager::Instance();
    PlayerModel* model = manager ? manager->PlayerModel() : nullptr;
    // Without totals or a player model nothing is granted, recorded or saved. Otherwise each call
    // grants the full amounts again, so settle a run once.
    if (!totals || !model) return;
    SideModeRunResult* record = SideModeRunState::Result().get();
    // Collects everything per equipment first, so typed and rolled fragments end in one grant
    // each. Weapon 3 plus Random 2 that roll Weapon and Boots give Weapon 4 and Boots 1.
    tsl::ordered_map<EquipmentType, int> byEquipment;
    for (const auto& [type, amount] : totals->ByType) {
        if (amount < 1) continue;
        EquipmentType equipment{};
        if (BlueprintFragmentTypeExtensions::TryGetEquipmentType(type, equipment)) {
            AddCount(byEquipment, equipment, amount);
        } else if (type == BlueprintFragmentType::Random) {
            // Each random blueprint gets its own roll, so one stack can spread over several
            // equipment types.
            for (int i = 0; i < amount; ++i)
                AddCount(byEquipment, BlueprintRandomReward::RollEquipmentType(), 1);
            // These are also counted under the equipment they rolled, so adding this field to
            // Blueprints would count them twice.
            if (record) record->BlueprintRandom += amount;
        }
    }
    for (const auto& [equipment, amount] : byEquipment) {
        model->ChangeBlueprint(equipment, static_cast<float>(amount));
        RunEndGrantedRewards::RecordBlueprint(equipment, amount);
        if (record) AddCount(record->Blueprints, equipment, amount);
    }
    // Blueprints are paid for a loss as well; the exit's gems and hammers need a win.
    if (won) {
        auto grantResource = [&](int amount, GameResourceType type, const char* code, int* field) {
            if (amount <= 0) return;
            model->ChangeResource(type, static_cast<float>(amount));
            RewardData reward;
            reward.RewardType = RewardType::Resource;
            reward.CodeReward = code;
            reward.RewardValue = static_cast<float>(amount);
            RunEndGrantedRewards::RecordRewardItem(&reward);
            if (field) *field += amount;
        };
        grantResource(GemAtExit(), GameResourceType::Gem, "Gem", record ? &record->Gem : nullptr);
        grantResource(HammerAtExit(), GameResourceType::Hammer, "Hammer", record ? &record->Hammer : nullptr);
    }
    if (record) record->IsWin = won;
    // Comes after all the grants so that one save covers them together.
    manager->SaveGameNow();
}

// With the table {1, 3, 9}, tier 2 reads index 1 and gives 3, tier 5 is held at index 2 and gives
// 9, and tier 0 counts as tier 1. A negative table entry becomes 0.
int FarmBPSettlement::GetTierValue(const std::vector<int32_t>* tierValues, int tier) {
    if (!tierValues || tierValues->empty()) return std::max(1, tier);
    const int count = static_cast<int>(tierValues->size());
    return std::max(0, (*tierValues)[static_cast<size_t>(std::min(std::max(1, tier), count) - 1)]);
}

FarmBPSettlementTotals FarmBPSettlement::Compute(const std::vector<FarmBPFragment>& fragments,
                                                 const std::vector<int32_t>* tierValues) {
    FarmBPSettlementTotals totals;
    for (const auto& [type, tier] : fragments) {
        const int value = GetTierValue(tierValues, tier);
        // Skipping before the map access keeps worthless types out of the totals, since operator[]
        // would create an entry for them.
        if (value < 1) continue;
        totals.ByType[type] += value;
    }
    return totals;
}

} // namespace marlow
