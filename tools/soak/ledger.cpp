#include "soak/ledger.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "soak/child.h"
#include "soak/day_resets.h"

namespace soak {
namespace {

using engine::json::View;

// Members that a start writes by itself: stamps and clocks (the calendar moved on while the game was away), energy
// (it refills with time; checked on its own below), the leaderboard's simulated players, who drift with the
// calendar, and the idle rewards that pile up while the game is away (rolled, not yet claimed).
constexpr std::array<std::string_view, 14> MovedByTime{"PlayerData.Obj.lastLoginTime",
                                                       "PlayerData.Obj.playedTime",
                                                       "PlayerData.Obj.Energy",
                                                       "PlayerData.Obj.EnergyRegenAnchorUtc",
                                                       "LeaderBoardSystem.Obj.LastSimulationUtc",
                                                       "LeaderBoardSystem.Obj.VirtualUsers",
                                                       "PlayerData.TypeObj",
                                                       "PlayerData.Obj.userProfile.lastSeenUtc",
                                                       "PlayerData.Obj.afkRollsProcessed",
                                                       "PlayerData.Obj.afkBlueprintRollsProcessed",
                                                       "PlayerData.Obj.afkEquipmentRollsProcessed",
                                                       "PlayerData.Obj.afkPendingItemRewards",
                                                       "PlayerData.Obj.afkRolledBlueprintRewards",
                                                       "PlayerData.Obj.afkFixedBlueprintRandomUnitsResolved"};

bool MovedByTimeAt(std::string_view path) {
    return std::any_of(MovedByTime.begin(), MovedByTime.end(), [&](std::string_view moved) {
        return path == moved || (path.starts_with(moved) && (path[moved.size()] == '.' || path[moved.size()] == '['));
    });
}

std::string Short(View value) {
    std::string text = value.Present() ? value.Dump() : "(absent)";
    if (text.size() > 80) text = text.substr(0, 77) + "...";
    return text;
}

// A resource's flag that a screen has shown its change: not what the player owns.
constexpr std::string_view ShownFlag = ".IsChanged";
// Popups that open by themselves at a start, and the flags that say they were shown: a new starter-pack wave shows
// its offer at the first start after it began, also when the game was killed before it could.
constexpr std::array<std::string_view, 2> ShownAtStart{"StarterPackSaveData.Obj.OpenedThisWave",
                                                       "StarterPackSaveData.Obj.PendingWaveIntro"};

// A lesson that opens by itself at a start (the first chest waiting at home) is recorded as begun, not done.
constexpr std::string_view Lessons = "PlayerData.Obj.TutData.";

bool LessonBegunAtStart(const std::string& path, View before, View after) {
    return path.starts_with(Lessons) && !before.Present() && after.IsBool() && !after.Bool();
}

// A chest that was unlocking in a slot is ready once its unlock time has passed (checked on its own below). The
// phases as the save writes them: unlocking, then ready.
constexpr std::string_view ChestSlots = "PlayerData.Obj.battleChestSlots[";
constexpr double ChestUnlocking = 2;
constexpr double ChestReady = 3;

bool ChestUnlocked(View before, View after) {
    return before.Find("Phase").Number() == ChestUnlocking && after.Find("Phase").Number() == ChestReady;
}

bool ChestUnlockedAtStart(const std::string& path, View before, View after) {
    return path.starts_with(ChestSlots) && path.ends_with("].Phase") && before.Number() == ChestUnlocking &&
           after.Number() == ChestReady;
}

View PlayerOf(View save) { return save.Find("PlayerData").Find("Obj"); }

bool HoldsText(View list, std::string_view text) {
    for (size_t i = 0; i < list.Size(); ++i)
        if (list.At(i).IsString() && list.At(i).String() == text) return true;
    return false;
}

// The member named right after the prefix, when the path ends there (or with the suffix); empty otherwise.
std::string_view NameAfter(std::string_view path, std::string_view prefix, std::string_view suffix = {}) {
    if (!path.starts_with(prefix) || !path.ends_with(suffix) || path.size() <= prefix.size() + suffix.size()) return {};
    const std::string_view name = path.substr(prefix.size(), path.size() - prefix.size() - suffix.size());
    return name.find('.') == std::string_view::npos ? name : std::string_view{};
}

// The two saves a start is judged by, whole: some changes are accepted only for what the saves say around them.
struct Saves {
    View Before, After;
};

// The chapter packs' popup opens by itself at every start while a pack is on offer, and marks each pack on offer seen
// and its intro shown. A start also puts on offer a pack whose feature it found open.
constexpr std::string_view ChapterPacks = "ChapterPackSaveData.Obj.Packs.";
constexpr double PackOnOffer = 1;

bool FlagMovedBy(View before, View after, bool from) {
    return before == after || (before.IsBool() && after.IsBool() && before.Bool() == from && after.Bool() != from);
}

bool PackShownAtStart(const std::string& path, View before, View after, const Saves& saves) {
    const std::string_view pack = NameAfter(path, ChapterPacks);
    if (pack.empty() || !after.IsObject() || after.Find("State").Number() != PackOnOffer) return false;
    if (!before.Present()) return HoldsText(PlayerOf(saves.After).Find("UnlockedFeatures"), pack);
    if (!before.IsObject() || before.Size() != after.Size()) return false;
    for (size_t i = 0; i < before.Size(); ++i) {
        const std::string_view name = before.Key(i);
        const View was = before.At(i);
        const View is = after.Find(name);
        const bool kept = name == "Seen"                 ? FlagMovedBy(was, is, false)
                          : name == "PendingUnlockIntro" ? FlagMovedBy(was, is, true)
                                                         : was == is;
        if (!kept) return false;
    }
    return true;
}

// A start finishes the unlock of the chapter that the saved progress has reached, when the game was killed between
// the win that reached it and the unlock: the chapter opens and its missions begin, none of them claimed.
constexpr std::string_view ChapterRecords = "PlayerData.Obj.ZoneProgress.";
constexpr std::string_view ChapterMissions = "PlayerData.Obj.ChapterProgress.";

bool IsReachedChapter(std::string_view chapter, const Saves& saves) {
    const View reached = PlayerOf(saves.Before).Find("MaxChapterIdReached");
    return reached.IsString() && !chapter.empty() && reached.String() == chapter;
}

// The energy's daily purchase and ad limits start again on a new day: a start on a later day than the save's moves
// the day on and counts both from nothing. Counts that grow, or a day that goes back, are still changes.
constexpr std::string_view EnergyDay = "PlayerData.Obj.EnergyGemPurchaseUtcDate";
constexpr std::array<std::string_view, 2> EnergyDayCounts{"PlayerData.Obj.EnergyGemPurchasesToday",
                                                          "PlayerData.Obj.EnergyAdsWatchesToday"};

bool EnergyDayBegunAtStart(const std::string& path, View after, const Saves& saves) {
    const View dayBefore = PlayerOf(saves.Before).Find("EnergyGemPurchaseUtcDate");
    const View dayAfter = PlayerOf(saves.After).Find("EnergyGemPurchaseUtcDate");
    std::chrono::system_clock::time_point was, is;
    const bool newDay = engine::json::Populate(was, dayBefore) && engine::json::Populate(is, dayAfter) && is > was;
    if (path == EnergyDay) return newDay;
    if (std::find(EnergyDayCounts.begin(), EnergyDayCounts.end(), path) == EnergyDayCounts.end()) return false;
    return newDay && after.IsNumber() && after.Number() == 0;
}

bool ChapterUnlockedAtStart(const std::string& path, View before, View after, const Saves& saves) {
    if (const std::string_view chapter = NameAfter(path, ChapterRecords, ".IsUnlocked"); !chapter.empty())
        return before.IsBool() && !before.Bool() && after.IsBool() && after.Bool() && IsReachedChapter(chapter, saves);
    if (const std::string_view chapter = NameAfter(path, ChapterMissions); !chapter.empty())
        return !before.Present() && after.IsObject() && after.Find("ClaimedMissionCodes").Size() == 0 &&
               IsReachedChapter(chapter, saves);
    return false;
}

// The seven-day challenge's level quests follow the campaign when a run's count moves and at each start: a level
// won after the count moved reaches them only at the next start. Such a quest's progress may rise at a start, up to
// the level the campaign has reached, and its state only move on with it.
constexpr std::string_view SevenDayQuests = "SevenDayChallengeSaveData.Obj.Json(json).quests[";
constexpr std::string_view LevelQuestSuffix = "_level";

bool LevelQuestSyncedAtStart(const std::string& path, View before, View after, const Saves& saves) {
    if (!path.starts_with(SevenDayQuests) || !path.ends_with("]") || !before.IsObject() || !after.IsObject())
        return false;
    if (!before.Find("id").IsString() || !before.Find("id").String().ends_with(LevelQuestSuffix)) return false;
    const double was = before.Find("progress").Number(), is = after.Find("progress").Number();
    const double reached = PlayerOf(saves.After).Find("MaxCampaignLevelReached").Number();
    if (is < was || is > reached || after.Find("state").Number() < before.Find("state").Number()) return false;
    for (size_t i = 0; i < before.Size(); ++i)
        if (before.Key(i) != "progress" && before.Key(i) != "state" && !(before.At(i) == after.Find(before.Key(i))))
            return false;
    return before.Size() == after.Size();
}

// Lists that a start rebuilds from the campaign, in the campaign's order, with what the saved progress opens: they
// may come in another order and gain members, but never lose one.
constexpr std::array<std::string_view, 2> RebuiltLists{"PlayerData.Obj.UnlockedFeatures",
                                                       "PlayerData.Obj.UnlockedMainTabs"};

bool RebuiltAtStart(const std::string& path, View before, View after) {
    if (std::find(RebuiltLists.begin(), RebuiltLists.end(), path) == RebuiltLists.end() || !before.IsArray() ||
        !after.IsArray())
        return false;
    std::vector<std::string> left;
    for (size_t i = 0; i < after.Size(); ++i)
        left.push_back(after.At(i).Dump());
    for (size_t i = 0; i < before.Size(); ++i) {
        const auto found = std::find(left.begin(), left.end(), before.At(i).Dump());
        if (found == left.end()) return false;
        left.erase(found);
    }
    return true;
}

void Differences(View before, View after, const std::string& path, const Saves& saves, std::vector<std::string>& out) {
    if (MovedByTimeAt(path) || path.ends_with(ShownFlag) ||
        std::find(ShownAtStart.begin(), ShownAtStart.end(), path) != ShownAtStart.end() ||
        LessonBegunAtStart(path, before, after) || ChestUnlockedAtStart(path, before, after) ||
        PackShownAtStart(path, before, after, saves) || ChapterUnlockedAtStart(path, before, after, saves) ||
        EnergyDayBegunAtStart(path, after, saves) || DayResetAtStart(path, before, after, saves.Before, saves.After) ||
        LevelQuestSyncedAtStart(path, before, after, saves) || RebuiltAtStart(path, before, after))
        return;
    if (before.IsObject() && after.IsObject()) {
        for (size_t i = 0; i < before.Size(); ++i) {
            const std::string name(before.Key(i));
            Differences(before.At(i), after.Find(name), path.empty() ? name : path + "." + name, saves, out);
        }
        for (size_t i = 0; i < after.Size(); ++i)
            if (!before.Find(after.Key(i)).Present()) {
                const std::string name(after.Key(i));
                Differences(View(), after.At(i), path.empty() ? name : path + "." + name, saves, out);
            }
        return;
    }
    if (before.IsArray() && after.IsArray() && before.Size() == after.Size()) {
        for (size_t i = 0; i < before.Size(); ++i)
            Differences(before.At(i), after.At(i), fmt::format("{}[{}]", path, i), saves, out);
        return;
    }
    // Some systems keep their state as a JSON document in a text member: the difference is looked for inside it.
    if (before.IsString() && after.IsString() && before.String() != after.String()) {
        engine::json::Value was, is;
        if (engine::json::Parse(before.String(), was) && engine::json::Parse(after.String(), is) &&
            (was.Read().IsObject() || was.Read().IsArray())) {
            Differences(was.Read(), is.Read(), path + "(json)", saves, out);
            return;
        }
    }
    if (!(before == after)) out.push_back(fmt::format("{}: {} -> {}", path, Short(before), Short(after)));
}

// ---- the ledger: what was paid and what it bought

View ModuleOf(View save, std::string_view module) { return save.Find(module).Find("Obj"); }

bool SameDay(View beforeSave, View afterSave) {
    const auto savedBefore = LastSaved(beforeSave), savedAfter = LastSaved(afterSave);
    const auto day = [](std::chrono::system_clock::time_point at) { return std::chrono::floor<std::chrono::days>(at); };
    return savedBefore && savedAfter && day(*savedBefore) == day(*savedAfter);
}

// The sum of a map's numbers, or of one member of each of its records.
double SumOf(View map, std::string_view member = {}) {
    double sum = 0;
    for (size_t i = 0; i < map.Size(); ++i)
        sum += member.empty() ? map.At(i).Number() : map.At(i).Find(member).Number();
    return sum;
}

// How far a number went down from one save to the next (0 when it did not).
double Drop(View before, View after) { return std::max(0.0, before.Number() - after.Number()); }

// A day's count of something granted (for free, for an ad or for a price) that may not go back before the day
// ends: given back, the grant can be had again. Each names the record that holds the count, the count's member,
// and the member of the record that says which day it counts, when it has one.
struct DayCount {
    std::string_view Module, Record, Member, DayMember;
    // The record is a map of such records, one a chest or a pack.
    bool Each = false;
};
constexpr std::array<DayCount, 12> DayCounts{{
    {"PlayerData", "ChestDatas", "countOpenAds", "", true},
    {"PlayerData", "ChestDatas", "freeClaimedToday", "", true},
    {"PlayerData", "", "EnergyGemPurchasesToday", "EnergyGemPurchaseUtcDate"},
    {"PlayerData", "", "EnergyAdsWatchesToday", "EnergyGemPurchaseUtcDate"},
    {"PlayerData", "", "afkQuickAdsUsedToday", "afkQuickUseUtcDate"},
    {"PlayerData", "", "afkQuickEnergyUsedToday", "afkQuickUseUtcDate"},
    {"PlayerData", "afkQuickUsesToday", "", "", true},
    {"PlayerData", "ShopFreeDaily.Gem", "FreeClaimed", ""},
    {"PlayerData", "ShopFreeDaily.Gem", "AdsWatched", ""},
    {"PlayerData", "ShopFreeDaily.Gold", "FreeClaimed", ""},
    {"PlayerData", "ShopFreeDaily.Gold", "AdsWatched", ""},
    {"SideModeTicketSaveData", "Tickets", "AdsRefillCount", "LastDailyUtcDate", true},
}};

// A record inside a module by a dotted path ("ShopFreeDaily.Gem"); the module itself for an empty path.
View RecordAt(View module, std::string_view path) {
    View at = module;
    while (!path.empty()) {
        const size_t dot = std::min(path.find('.'), path.size());
        at = at.Find(path.substr(0, dot));
        path.remove_prefix(std::min(dot + 1, path.size()));
    }
    return at;
}

// A count as a number: a flag counts 1 when set.
double CountOf(View value) { return value.IsBool() ? (value.Bool() ? 1 : 0) : value.Number(); }

void DayCountsGoneBack(const DayCount& count, View was, View is, const std::string& name,
                       std::vector<std::string>& out) {
    if (!count.DayMember.empty() && !(was.Find(count.DayMember) == is.Find(count.DayMember))) return;
    const View a = count.Member.empty() ? was : was.Find(count.Member);
    const View b = count.Member.empty() ? is : is.Find(count.Member);
    if (CountOf(b) < CountOf(a)) out.push_back(fmt::format("{}: {} -> {}", name, Short(a), Short(b)));
}

// A rank mission's reward was claimed when its record stays and its slot is no longer its own: a code is given its
// record and a slot at once, and the claim empties the slot.
bool RankMissionClaimed(View player, std::string_view code) {
    return player.Find("MissionData").Find(code).Present() && !HoldsText(player.Find("MissionIDActives"), code);
}

// ---- prices in gems, coins, hammers and skip-ads tickets, and what they buy

// Two saves of one profile, one after the other, with their players' records.
struct Pair {
    View WasSave, IsSave, Was, Is;
};

Pair PairOf(View beforeSave, View afterSave) {
    return {beforeSave, afterSave, PlayerOf(beforeSave), PlayerOf(afterSave)};
}

bool Rose(View before, View after) { return after.Number() > before.Number(); }
bool Fell(View before, View after) { return after.Number() < before.Number(); }

// Some member of a map (or one member of each of its records) went up.
bool AnyRose(View before, View after, std::string_view member = {}) {
    for (size_t i = 0; i < after.Size(); ++i) {
        const View was = before.Find(after.Key(i));
        const View is = after.At(i);
        if (member.empty() ? Rose(was, is) : Rose(was.Find(member), is.Find(member))) return true;
    }
    return false;
}

View Statistic(View player, std::string_view key) { return player.Find("PlayerStatisticsData").Find(key); }

// A day's count that went up, or that a new day (its day member moved) started again from more than nothing.
bool CountedToday(View was, View is, std::string_view count, std::string_view day) {
    if (was.Find(day) == is.Find(day)) return Rose(was.Find(count), is.Find(count));
    return is.Find(count).Number() > 0;
}

// The rows of the growth fund bought so far, as the fund keeps its state in a text member.
double FundRowsBought(View save) {
    engine::json::Value fund;
    const View text = ModuleOf(save, "GrowthFundSaveData").Find("Json");
    if (!text.IsString() || text.String().empty() || !engine::json::Parse(text.String(), fund)) return 0;
    return fund.Read().Find("boughtLevel").Number();
}

bool GemEnergy(const Pair& p) {
    return CountedToday(p.Was, p.Is, "EnergyGemPurchasesToday", "EnergyGemPurchaseUtcDate");
}
bool AdEnergy(const Pair& p) { return CountedToday(p.Was, p.Is, "EnergyAdsWatchesToday", "EnergyGemPurchaseUtcDate"); }
bool ShopChest(const Pair& p) {
    return Rose(p.Was.Find("ShopChestOpenCount"), p.Is.Find("ShopChestOpenCount")) ||
           Rose(Statistic(p.Was, "OpenShopChest_Times"), Statistic(p.Is, "OpenShopChest_Times"));
}
bool ShopPack(const Pair& p) {
    return AnyRose(ModuleOf(p.WasSave, "ShopResetSystem").Find("shopResetData"),
                   ModuleOf(p.IsSave, "ShopResetSystem").Find("shopResetData"), "countBuy");
}
bool Coins(const Pair& p) { return Rose(p.Was.Find("Coin").Find("Value"), p.Is.Find("Coin").Find("Value")); }
bool Gems(const Pair& p) { return Rose(p.Was.Find("Gem").Find("Value"), p.Is.Find("Gem").Find("Value")); }
bool Hammers(const Pair& p) { return Rose(p.Was.Find("Hammer").Find("Value"), p.Is.Find("Hammer").Find("Value")); }
bool Keys(const Pair& p) { return AnyRose(p.Was.Find("ChestKeyCounts"), p.Is.Find("ChestKeyCounts")); }
bool Blueprints(const Pair& p) {
    return AnyRose(p.Was.Find("GearBlueprints").Find("Amounts"), p.Is.Find("GearBlueprints").Find("Amounts"));
}
// Every item granted gets the next instance id of the profile.
bool Items(const Pair& p) { return Rose(p.Was.Find("nextItemInstanceId"), p.Is.Find("nextItemInstanceId")); }
bool FundRow(const Pair& p) { return FundRowsBought(p.IsSave) > FundRowsBought(p.WasSave); }
bool Talent(const Pair& p) {
    return Rose(p.Was.Find("CurrentLevelTalents"), p.Is.Find("CurrentLevelTalents")) ||
           Rose(p.Was.Find("CurrentLevelTalentsSecondary"), p.Is.Find("CurrentLevelTalentsSecondary")) ||
           Rose(Statistic(p.Was, "UpgradeTalent_Times"), Statistic(p.Is, "UpgradeTalent_Times"));
}
bool GearLevel(const Pair& p) {
    return AnyRose(p.Was.Find("GearSlotLevels"), p.Is.Find("GearSlotLevels")) ||
           Rose(Statistic(p.Was, "Upgrade_Times"), Statistic(p.Is, "Upgrade_Times"));
}
bool QuickIdleForAd(const Pair& p) {
    return CountedToday(p.Was, p.Is, "afkQuickAdsUsedToday", "afkQuickUseUtcDate") ||
           (p.Was.Find("afkQuickUseUtcDate") == p.Is.Find("afkQuickUseUtcDate")
                ? Rose(p.Was.Find("afkQuickUsesToday").Find("Ads"), p.Is.Find("afkQuickUsesToday").Find("Ads"))
                : p.Is.Find("afkQuickUsesToday").Find("Ads").Number() > 0);
}
bool TicketRefill(const Pair& p) {
    const View was = ModuleOf(p.WasSave, "SideModeTicketSaveData").Find("Tickets");
    const View is = ModuleOf(p.IsSave, "SideModeTicketSaveData").Find("Tickets");
    return AnyRose(was, is, "AdsRefillCount") || AnyRose(was, is, "Amount");
}
bool ChestForAd(const Pair& p) { return AnyRose(p.Was.Find("ChestDatas"), p.Is.Find("ChestDatas"), "countOpenAds"); }
bool FreeSlotForAd(const Pair& p) {
    const View was = p.Was.Find("ShopFreeDaily"), is = p.Is.Find("ShopFreeDaily");
    for (std::string_view slot : {"Gem", "Gold"}) {
        const View watched = is.Find(slot).Find("AdsWatched");
        if (was.Find("Day") == is.Find("Day") ? Rose(was.Find(slot).Find("AdsWatched"), watched) : watched.Number() > 0)
            return true;
    }
    return false;
}
bool DailyRewardDoubled(const Pair& p) {
    return !(ModuleOf(p.WasSave, "DailyRewardSaveData") == ModuleOf(p.IsSave, "DailyRewardSaveData"));
}
// A price paid in a run reaches the save with the run's next checkpoint, which holds what it bought.
bool RunCheckpoint(const Pair& p) {
    return RunInProgress(p.IsSave) && !(p.Was.Find("InProgressRun") == p.Is.Find("InProgressRun"));
}

// A kind of grant, told by the save it is in.
struct Grant {
    std::string_view What;
    bool (*Shown)(const Pair&);
};

// What each price buys, as the save shows it bought.
constexpr std::array<Grant, 8> GemGrants{{{"energy", GemEnergy},
                                          {"a shop chest", ShopChest},
                                          {"a shop pack", ShopPack},
                                          {"coins", Coins},
                                          {"chest keys", Keys},
                                          {"blueprints", Blueprints},
                                          {"items", Items},
                                          {"a growth fund row", FundRow}}};
constexpr std::array<Grant, 3> CoinGrants{
    {{"a talent", Talent}, {"a gear level", GearLevel}, {"a growth fund row", FundRow}}};
constexpr std::array<Grant, 1> HammerGrants{{{"a talent", Talent}}};
// A skip-ads ticket stands in for a rewarded ad: what an ad buys outside a run, a price paid in one, or a claim
// doubled (what the player owns grew).
constexpr std::array<Grant, 15> TicketGrants{{{"energy", AdEnergy},
                                              {"a quick idle reward", QuickIdleForAd},
                                              {"side-mode tickets", TicketRefill},
                                              {"a shop chest", ChestForAd},
                                              {"a free shop slot", FreeSlotForAd},
                                              {"a shop pack", ShopPack},
                                              {"the daily reward doubled", DailyRewardDoubled},
                                              {"what a run's price buys", RunCheckpoint},
                                              {"coins", Coins},
                                              {"gems", Gems},
                                              {"hammers", Hammers},
                                              {"chest keys", Keys},
                                              {"blueprints", Blueprints},
                                              {"items", Items},
                                              {"a shop chest", ShopChest}}};

struct Price {
    std::string_view Resource, Plural;
    std::span<const Grant> Buys;
};
const std::array<Price, 4> Prices{{{"Gem", "gems", GemGrants},
                                   {"Coin", "coins", CoinGrants},
                                   {"Hammer", "hammers", HammerGrants},
                                   {"SkipAdsTicket", "skip-ads tickets", TicketGrants}}};

double Spent(const Pair& p, std::string_view resource) {
    return Drop(p.Was.Find(resource).Find("Value"), p.Is.Find(resource).Find("Value"));
}

// The run a checkpoint holds, by what tells one run from another.
bool SameRun(View before, View after) {
    for (std::string_view member : {"ChapterId", "LevelInChapter", "MapSeed", "SessionSeed"})
        if (!(before.Find(member) == after.Find(member))) return false;
    return true;
}
} // namespace

std::vector<std::string> PaidWithoutGrant(View beforeSave, View afterSave) {
    std::vector<std::string> faults;
    const View was = PlayerOf(beforeSave);
    const View is = PlayerOf(afterSave);
    const auto grew = [](View before, View after) { return after.Number() > before.Number(); };
    // Energy only refills by itself: energy gone went to a run that started (the start counts a play) or to an
    // idle reward taken at once.
    if (const double used = Drop(was.Find("Energy"), is.Find("Energy")); used > 0) {
        const bool played = grew(was.Find("PlayerStatisticsData").Find("Play_Times"),
                                 is.Find("PlayerStatisticsData").Find("Play_Times"));
        const bool idle = !(was.Find("afkQuickEnergyUsedToday") == is.Find("afkQuickEnergyUsedToday")) ||
                          !(was.Find("afkQuickUsesToday") == is.Find("afkQuickUsesToday"));
        if (!played && !idle)
            faults.push_back(
                fmt::format("PlayerData.Energy: {:g} spent, and neither a run nor an idle reward began", used));
    }
    // Side-mode tickets pay for plays: tickets gone with no play counted were paid for nothing.
    const View ticketsBefore = ModuleOf(beforeSave, "SideModeTicketSaveData").Find("Tickets");
    const View ticketsAfter = ModuleOf(afterSave, "SideModeTicketSaveData").Find("Tickets");
    double ticketsSpent = 0;
    for (size_t i = 0; i < ticketsBefore.Size(); ++i)
        ticketsSpent +=
            Drop(ticketsBefore.At(i).Find("Amount"), ticketsAfter.Find(ticketsBefore.Key(i)).Find("Amount"));
    if (ticketsSpent > 0) {
        const double plays = SumOf(ModuleOf(afterSave, "SideModeSaveData").Find("Progress"), "PlayCount") -
                             SumOf(ModuleOf(beforeSave, "SideModeSaveData").Find("Progress"), "PlayCount");
        if (plays < 1)
            faults.push_back(fmt::format("SideModeTicketSaveData: {:g} ticket(s) spent, and no side-mode play counted",
                                         ticketsSpent));
    }
    // Chest keys and the day's ad openings pay for the shop's chests: each opening counts one.
    const double opened = is.Find("ShopChestOpenCount").Number() - was.Find("ShopChestOpenCount").Number();
    double keysSpent = 0;
    const View keysBefore = was.Find("ChestKeyCounts");
    for (size_t i = 0; i < keysBefore.Size(); ++i)
        keysSpent += Drop(keysBefore.At(i), is.Find("ChestKeyCounts").Find(keysBefore.Key(i)));
    if (keysSpent > 0 && opened < 1)
        faults.push_back(fmt::format("PlayerData.ChestKeyCounts: {:g} key(s) spent, and no chest opened", keysSpent));
    if (SameDay(beforeSave, afterSave)) {
        const double adOpenings =
            SumOf(is.Find("ChestDatas"), "countOpenAds") - SumOf(was.Find("ChestDatas"), "countOpenAds");
        if (adOpenings > 0 && opened < adOpenings)
            faults.push_back(fmt::format("PlayerData.ChestDatas: {:g} ad opening(s) counted, {:g} chest(s) opened",
                                         adOpenings, opened));
    }
    // Gems, coins, hammers and skip-ads tickets gone: something they buy must stand in the same save.
    const Pair pair = PairOf(beforeSave, afterSave);
    for (const Price& price : Prices) {
        const double spent = Spent(pair, price.Resource);
        if (spent <= 0 ||
            std::any_of(price.Buys.begin(), price.Buys.end(), [&](const Grant& grant) { return grant.Shown(pair); }))
            continue;
        std::string buys;
        for (const Grant& grant : price.Buys)
            if (buys.find(grant.What) == std::string::npos)
                buys += (buys.empty() ? "" : ", ") + std::string(grant.What);
        faults.push_back(fmt::format("PlayerData.{}: {:g} spent, and nothing that {} buy is in the save ({})",
                                     price.Resource, spent, price.Plural, buys));
    }
    return faults;
}

int PricesPaid(View beforeSave, View afterSave) {
    const Pair pair = PairOf(beforeSave, afterSave);
    return int(std::count_if(Prices.begin(), Prices.end(),
                             [&](const Price& price) { return Spent(pair, price.Resource) > 0; }));
}

bool RunLeft(View beforeSave, View afterSave) {
    return RunInProgress(beforeSave) &&
           !(RunInProgress(afterSave) &&
             SameRun(PlayerOf(beforeSave).Find("InProgressRun"), PlayerOf(afterSave).Find("InProgressRun")));
}

std::vector<std::string> GrantedWithoutPrice(View beforeSave, View afterSave) {
    std::vector<std::string> faults;
    const Pair p = PairOf(beforeSave, afterSave);
    // A balance that moved may hide a price behind an income of the same kind (a reward claimed and a talent bought
    // before the next save): only a balance that stands as it was shows that nothing was paid.
    const auto unpaid = [&](std::string_view resource) {
        return p.Was.Find(resource).Find("Value").Number() == p.Is.Find(resource).Find("Value").Number();
    };
    if (Talent(p) && unpaid("Coin") && unpaid("Hammer"))
        faults.push_back("PlayerData.CurrentLevelTalents: a talent level bought, and no coins or hammers paid");
    if (GearLevel(p) && unpaid("Coin"))
        faults.push_back("PlayerData.GearSlotLevels: a gear level bought, and no coins paid");
    if (p.Was.Find("EnergyGemPurchaseUtcDate") == p.Is.Find("EnergyGemPurchaseUtcDate") && GemEnergy(p) &&
        unpaid("Gem"))
        faults.push_back("PlayerData.EnergyGemPurchasesToday: energy bought for gems, and no gems paid");
    if (FundRow(p) && unpaid("Gem") && unpaid("Coin"))
        faults.push_back("GrowthFundSaveData: a growth fund row bought, and neither gems nor coins paid");
    return faults;
}

std::vector<std::string> GrantableAgain(View beforeSave, View afterSave) {
    std::vector<std::string> faults;
    if (SameDay(beforeSave, afterSave))
        for (const DayCount& count : DayCounts) {
            const View was = RecordAt(ModuleOf(beforeSave, count.Module), count.Record);
            const View is = RecordAt(ModuleOf(afterSave, count.Module), count.Record);
            const std::string name = fmt::format("{}.{}", count.Module, count.Record);
            if (!count.Each) {
                DayCountsGoneBack(count, was, is, fmt::format("{}.{}", name, count.Member), faults);
                continue;
            }
            for (size_t i = 0; i < was.Size(); ++i) {
                const std::string item =
                    fmt::format("{}.{}{}{}", name, was.Key(i), count.Member.empty() ? "" : ".", count.Member);
                DayCountsGoneBack(count, was.At(i), is.Find(was.Key(i)), item, faults);
            }
        }
    // A rank mission once claimed stays claimed: one back in a slot, or without its record to be drawn again, is
    // paid twice.
    const View missions = PlayerOf(beforeSave).Find("MissionData");
    for (size_t i = 0; i < missions.Size(); ++i) {
        const std::string_view code = missions.Key(i);
        if (RankMissionClaimed(PlayerOf(beforeSave), code) && !RankMissionClaimed(PlayerOf(afterSave), code))
            faults.push_back(fmt::format("PlayerData.MissionData.{}: claimed, and offered again", code));
    }
    // A won run whose checkpoint is still offered would be won and paid again: the win and the checkpoint never
    // stand in one save.
    const View runBefore = PlayerOf(beforeSave).Find("InProgressRun");
    const View runAfter = PlayerOf(afterSave).Find("InProgressRun");
    if (RunInProgress(beforeSave) && RunInProgress(afterSave)) {
        const View was = PlayerOf(beforeSave), is = PlayerOf(afterSave);
        const bool wonSince =
            is.Find("MaxCampaignLevelReached").Number() > was.Find("MaxCampaignLevelReached").Number() ||
            is.Find("ChapterLevelsWon").Size() > was.Find("ChapterLevelsWon").Size();
        if (SameRun(runBefore, runAfter) && was.Find("TotalRunCount") == is.Find("TotalRunCount") && wonSince)
            faults.push_back("PlayerData.InProgressRun: the run whose win is saved is still offered");
    }
    return faults;
}

SaveReading ReadSave(const std::filesystem::path& dataFolder) { return ReadSaveFile(dataFolder / SaveFileName); }

SaveReading ReadSaveFile(const std::filesystem::path& file) {
    SaveReading reading;
    std::error_code error;
    reading.Exists = std::filesystem::exists(file, error);
    if (!reading.Exists) return reading;
    const std::string text = ReadText(file);
    if (auto status = engine::json::Parse(text, reading.Document, file.filename().string()); !status)
        reading.Problem = status.Message();
    else if (!reading.Document.Read().IsObject())
        reading.Problem = "it does not hold a JSON object";
    return reading;
}

std::optional<std::chrono::system_clock::time_point> LastSaved(View save) {
    std::chrono::system_clock::time_point stamp;
    if (!engine::json::Populate(stamp, PlayerOf(save).Find("lastLoginTime"))) return std::nullopt;
    return stamp;
}

bool RunInProgress(View save) {
    const View run = PlayerOf(save).Find("InProgressRun");
    return run.Present() && !run.IsNull();
}

std::vector<std::string> ChangesAtStart(View before, View after) {
    std::vector<std::string> changes;
    Differences(before, after, "", Saves{before, after}, changes);
    // Energy refills with time, and nothing is played at a start: it may only grow.
    const double was = PlayerOf(before).Find("Energy").Number();
    const double is = PlayerOf(after).Find("Energy").Number();
    if (is < was) changes.push_back(fmt::format("PlayerData.Obj.Energy: {:g} -> {:g}", was, is));
    // A chest may be ready at a start only when its unlock time is behind the start's clock.
    const View slotsBefore = PlayerOf(before).Find("battleChestSlots");
    const View slotsAfter = PlayerOf(after).Find("battleChestSlots");
    const auto started = LastSaved(after);
    for (size_t i = 0; i < slotsBefore.Size() && i < slotsAfter.Size(); ++i) {
        if (!ChestUnlocked(slotsBefore.At(i), slotsAfter.At(i))) continue;
        std::chrono::system_clock::time_point unlockEnd;
        if (!started || !engine::json::Populate(unlockEnd, slotsAfter.At(i).Find("UnlockEndUtc")) ||
            unlockEnd > *started)
            changes.push_back(fmt::format("PlayerData.Obj.battleChestSlots[{}]: ready before its unlock time", i));
    }
    return changes;
}

WrittenAt WrittenAtOf(std::string_view keptFileName) {
    constexpr std::array<std::pair<std::string_view, WrittenAt>, 5> Moments{{{"-run.json", WrittenAt::InRun},
                                                                             {"-lost.json", WrittenAt::Lost},
                                                                             {"-result.json", WrittenAt::Result},
                                                                             {"-ended.json", WrittenAt::Ended},
                                                                             {"-home.json", WrittenAt::Home}}};
    for (const auto& [suffix, moment] : Moments)
        if (keptFileName.ends_with(suffix)) return moment;
    return WrittenAt::Unknown;
}

std::vector<std::string> ProgressLost(View beforeSave, View afterSave, WrittenAt afterWritten) {
    std::vector<std::string> lost;
    const View was = PlayerOf(beforeSave);
    const View is = PlayerOf(afterSave);
    for (std::string_view counter : {"MaxCampaignLevelReached", "TotalRunCount", "ShopChestOpenCount",
                                     "CurrentLevelTalents", "CurrentLevelTalentsSecondary"}) {
        const double a = was.Find(counter).Number();
        const double b = is.Find(counter).Number();
        if (b < a) lost.push_back(fmt::format("PlayerData.{}: {:g} -> {:g}", counter, a, b));
    }
    for (std::string_view list : {"ChapterLevelsWon", "ClaimedLevelMilestoneRewardIds", "ClaimedChapterRewardIds",
                                  "ClaimedChapterMilestoneRewardIds", "UnlockedFeatures"}) {
        const View a = was.Find(list);
        const View b = is.Find(list);
        for (size_t i = 0; i < a.Size(); ++i) {
            bool kept = false;
            for (size_t j = 0; j < b.Size() && !kept; ++j)
                kept = a.At(i) == b.At(j);
            if (!kept) lost.push_back(fmt::format("PlayerData.{} lost {}", list, a.At(i).Dump()));
        }
    }
    // A chapter mission once claimed stays claimed: one that comes back is paid twice.
    const View chapters = was.Find("ChapterProgress");
    for (size_t i = 0; i < chapters.Size(); ++i) {
        const View claimed = chapters.At(i).Find("ClaimedMissionCodes");
        const View kept = is.Find("ChapterProgress").Find(chapters.Key(i)).Find("ClaimedMissionCodes");
        for (size_t j = 0; j < claimed.Size(); ++j)
            if (!claimed.At(j).IsString() || !HoldsText(kept, claimed.At(j).String()))
                lost.push_back(
                    fmt::format("PlayerData.ChapterProgress.{} claim lost {}", chapters.Key(i), claimed.At(j).Dump()));
    }
    // The day's ad openings of the shop's chests count up until the day ends: one given back is opened twice.
    const auto savedBefore = LastSaved(beforeSave), savedAfter = LastSaved(afterSave);
    const auto day = [](std::chrono::system_clock::time_point at) { return std::chrono::floor<std::chrono::days>(at); };
    if (savedBefore && savedAfter && day(*savedBefore) == day(*savedAfter)) {
        const View chests = was.Find("ChestDatas");
        for (size_t i = 0; i < chests.Size(); ++i) {
            const double a = chests.At(i).Find("countOpenAds").Number();
            const double b = is.Find("ChestDatas").Find(chests.Key(i)).Find("countOpenAds").Number();
            if (b < a)
                lost.push_back(fmt::format("PlayerData.ChestDatas.{}.countOpenAds: {:g} -> {:g}", chests.Key(i), a, b));
        }
    }
    // Gear levels and the growth fund's rows, once bought, stay bought.
    const View slots = was.Find("GearSlotLevels");
    for (size_t i = 0; i < slots.Size(); ++i)
        if (Fell(slots.At(i), is.Find("GearSlotLevels").Find(slots.Key(i))))
            lost.push_back(fmt::format("PlayerData.GearSlotLevels.{}: {:g} -> {:g}", slots.Key(i), slots.At(i).Number(),
                                       is.Find("GearSlotLevels").Find(slots.Key(i)).Number()));
    if (FundRowsBought(afterSave) < FundRowsBought(beforeSave))
        lost.push_back(fmt::format("GrowthFundSaveData: rows bought {:g} -> {:g}", FundRowsBought(beforeSave),
                                   FundRowsBought(afterSave)));
    // A run in progress leaves the save only with its end: its win, a new run in its place, its defeat, or its
    // result applied (the defeat and the result are told by the moment the save was written, as the save alone does
    // not show them). Gone another way, with nothing saved for it, it is lost.
    const View runBefore = was.Find("InProgressRun");
    if (afterWritten != WrittenAt::Unknown && RunLeft(beforeSave, afterSave)) {
        const bool won =
            Rose(was.Find("MaxCampaignLevelReached"), is.Find("MaxCampaignLevelReached")) ||
            Rose(Statistic(was, "Win_Times"), Statistic(is, "Win_Times")) ||
            is.Find("ChapterLevelsWon").Size() > was.Find("ChapterLevelsWon").Size() ||
            (!was.Find("TutorialFirstPlayCompleted").Bool() && is.Find("TutorialFirstPlayCompleted").Bool());
        const bool replaced = Rose(was.Find("TotalRunCount"), is.Find("TotalRunCount"));
        if (!won && !replaced && afterWritten != WrittenAt::Lost && afterWritten != WrittenAt::Result)
            lost.push_back(fmt::format("PlayerData.InProgressRun: the run at {} level {} vanished with nothing saved "
                                       "for it",
                                       runBefore.Find("ChapterId").Text(), runBefore.Find("LevelInChapter").Text()));
    }
    // Lifetime statistics only count up.
    const View counters = was.Find("PlayerStatisticsData");
    for (size_t i = 0; i < counters.Size(); ++i) {
        const double a = counters.At(i).Number();
        const double b = is.Find("PlayerStatisticsData").Find(counters.Key(i)).Number();
        if (b < a)
            lost.push_back(fmt::format("PlayerData.PlayerStatisticsData.{}: {:g} -> {:g}", counters.Key(i), a, b));
    }
    return lost;
}

} // namespace soak
