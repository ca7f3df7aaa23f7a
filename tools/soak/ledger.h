// What the player owns and has reached, read from the save file, and the comparisons that catch a loss or a double
// grant: a start of the game with no input must leave the save as it found it, and progress never goes back.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/json.h"

namespace soak {

// The save file's name in the data folder.
inline constexpr const char* SaveFileName = "marlow_save.json";

struct SaveReading {
    bool Exists = false;
    // Why it could not be read; empty when it was.
    std::string Problem;
    engine::json::Value Document;
    bool Readable() const { return Exists && Problem.empty(); }
};

SaveReading ReadSave(const std::filesystem::path& dataFolder);
SaveReading ReadSaveFile(const std::filesystem::path& file);

// When the save was last written (the profile's last login stamp); none when it does not say.
std::optional<std::chrono::system_clock::time_point> LastSaved(engine::json::View save);

// A run was under way when the save was written.
bool RunInProgress(engine::json::View save);

// What a start with no input changed in the save, one line a value ("PlayerData.Coin.Value: 120 -> 240"), leaving out
// what a start may change by itself: clocks and stamps, energy that refilled, the leaderboard's daily drift, offers
// that show themselves, the unlocks that the saved progress had earned, lists rebuilt in another order, and the
// resets of a new day when the start comes on a later day than a system's record.
std::vector<std::string> ChangesAtStart(engine::json::View before, engine::json::View after);

// How the game stood when it wrote a save, as playtest's name for a kept copy ends
// ("save-000027-frame-8588-lost.json"): a campaign run playing, a run over with the squad's health gone, a run over
// whose result is on screen and applied, a run over otherwise (won or left, its result still to come), or no run.
// Unknown for a save that was not kept so.
enum class WrittenAt { Unknown, InRun, Lost, Result, Ended, Home };
WrittenAt WrittenAtOf(std::string_view keptFileName);

// Progress that went back between two saves of one profile: levels reached and won, runs played, talent and gear
// levels, growth fund rows, rewards and chapter missions claimed, the day's ad openings of the shop's chests,
// lifetime counters. With the moment the later save was written, also a run in progress that left the save with
// nothing saved for it: a run ends in the save that shows its win, in the save of its defeat, in the save of its
// applied result, or when a new run takes its place; gone any other way it was lost.
std::vector<std::string> ProgressLost(engine::json::View before, engine::json::View after,
                                      WrittenAt afterWritten = WrittenAt::Unknown);

// Prices that a later save of one profile shows paid without what they buy: energy gone with no run begun (nor an
// idle reward taken at once), side-mode tickets gone with no play counted, chest keys or the day's ad openings of
// the shop's chests with no chest opened, and gems, coins, hammers or skip-ads tickets gone with nothing in the
// save that they buy (see Purchases in ledger.cpp). A price and its grant are saved together, so this holds
// between one save and the next; over several saves a grant may have been spent in its turn.
std::vector<std::string> PaidWithoutGrant(engine::json::View before, engine::json::View after);
// The balances of gems, coins, hammers and skip-ads tickets that went down from one save to the next, and whether a
// run in progress left the save: what the ledger had to account for, for the soak's tally.
int PricesPaid(engine::json::View before, engine::json::View after);
bool RunLeft(engine::json::View before, engine::json::View after);

// Grants that only a price buys, in a save whose balances stand as they were: a talent level with the coins and
// hammers untouched, a gear level with the coins, energy bought for gems with the gems, a growth fund row with both.
// Killed there, the grant is kept and its price is still there to buy it a second time. A balance that moved is not
// judged (an income of the same kind may hide the price), nor are saves further apart than one and the next.
std::vector<std::string> GrantedWithoutPrice(engine::json::View before, engine::json::View after);
// Grants that a later save of one profile offers again: a day's count of free, ad or paid grants gone back on the
// same day (the shop's chests and free coins and gems, energy bought or watched for, quick idle rewards, side-mode
// ticket refills), a rank mission claimed and then offered again, or a won run whose checkpoint is still there to
// be won again.
std::vector<std::string> GrantableAgain(engine::json::View before, engine::json::View after);

} // namespace soak
