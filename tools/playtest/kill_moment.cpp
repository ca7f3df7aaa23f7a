/*
 * Tells which moment of play the game is at, in two ways. SaveMomentNow gives the present state a
 * name, while KillMomentWatch answers whether the one moment it was built for holds. Both read the
 * run's state from the GamePlayManager. Most moments are plain states, but Paid compares the
 * wallet and the ad with those of the previous HoldsNow call, so a skipped frame would blur what
 * changed when.
 */
#include "playtest/kill_moment.h"

#include <array>
#include <string>
#include <string_view>

#include "foundation/game/game_manager.h"
#include "foundation/player/player_model.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "run/view/popup_game_result.h"
#include "telemetry/ads/max_manager.h"
#include "telemetry/trackers/run_analytics_tracker.h"
#include "ui/hud/base_manager_hud.h"

namespace playtest {
namespace {

// The popups that show what a claim or a chest's opening grants, while the grant is under way (a run's result has
// a moment of its own).
constexpr std::array<std::string_view, 4> ClaimPopups{"PopupRewardOverView", "PopupOpenChest", "PopupChapterReward",
                                                      "PopupAfkReward"};

bool InRun() {
    const marlow::GamePlayManager* run = marlow::GamePlayManager::Instance();
    return run && run->IsPlaying() && !run->RunEnded();
}

bool OnResult() {
    const marlow::GamePlayManager* run = marlow::GamePlayManager::Instance();
    // True from the moment the run has ended, whether or not its result popup is up yet; it can
    // never hold together with InRun.
    return run && run->RunEnded();
}

bool ClaimShowing() {
    const marlow::PopupManagerHUD* popups = marlow::PopupManagerHUD::Instance();
    if (!popups) return false;
    for (std::string_view name : ClaimPopups)
        if (popups->IsHUDShowing(std::string(name))) return true;
    return false;
}

} // namespace

std::string_view SaveMomentNow() {
    const marlow::GamePlayManager* run = marlow::GamePlayManager::Instance();
    if (InRun()) return "run";
    // A manager that exists but is neither playing nor ended also counts as home.
    if (!run || !run->RunEnded()) return "home";
    const marlow::PopupManagerHUD* popups = marlow::PopupManagerHUD::Instance();
    const marlow::PopupGameResult* result = popups ? popups->GetHUD<marlow::PopupGameResult>() : nullptr;
    // Finding the popup is not enough: it must be showing and the run's coins committed. Until
    // then the run reads as lost or ended, and the same lost run turns to "result" afterwards.
    if (result && popups->IsHUDShowing("PopupGameResult") && result->RunEndCoinsCommitted()) return "result";
    // Told by the squad itself, not by what the game chose to save.
    const marlow::PlayerInstance* main = run->MainPlayer();
    if (main && marlow::RunAnalyticsTracker::GetPlayerHpPercent(main) == 0) return "lost";
    return "ended";
}

bool KillMomentWatch::Wallet::SpentFrom(const Wallet& before) const {
    // One kind going down is enough, whatever the others did: Gem from 100 to 80 while Coin rises
    // from 50 to 90 is a spend.
    return Gem < before.Gem || Coin < before.Coin || SkipAdsTicket < before.SkipAdsTicket || Hammer < before.Hammer ||
           Energy < before.Energy || Keys < before.Keys || RunGold < before.RunGold;
}

std::optional<KillMomentWatch::Wallet> KillMomentWatch::ReadWallet(const void*& squad) {
    // Stays null, with RunGold at 0, unless a main squad with a gold purse is found, so a caller
    // can tell whose gold it was given.
    squad = nullptr;
    marlow::GameManager* game = marlow::GameManager::Instance();
    const marlow::PlayerModel* model = game ? game->PlayerModel() : nullptr;
    if (!model) return std::nullopt;
    const marlow::PlayerData& data = model->playerData;
    Wallet wallet{.Gem = data.Gem.Value,
                  .Coin = data.Coin.Value,
                  .SkipAdsTicket = data.SkipAdsTicket.Value,
                  .Hammer = data.Hammer.Value,
                  .Energy = double(data.Energy)};
    for (const auto& [chest, keys] : data.ChestKeyCounts)
        wallet.Keys += keys;
    if (const marlow::GamePlayManager* run = marlow::GamePlayManager::Instance())
        if (const marlow::PlayerInstance* main = run->MainPlayer(); main && main->TotalGold) {
            wallet.RunGold = main->TotalGold->Value;
            squad = main;
        }
    return wallet;
}

bool KillMomentWatch::HoldsNow() {
    using Moment = Options::KillMoment;
    switch (moment_) {
    case Moment::Any:
        return true;
    case Moment::Run:
        return InRun();
    case Moment::Result:
        return OnResult();
    case Moment::Claim:
        return ClaimShowing();
    case Moment::Paid:
        break;
    }
    // An edge rather than a state: the frame that paid, by a spend or by the end of a rewarded ad.
    const void* squad = nullptr;
    const std::optional<Wallet> now = ReadWallet(squad);
    const marlow::MAXManager* ads = marlow::MAXManager::Instance();
    const bool adShowing = ads && ads->IsShowingInterReward();
    bool spent = false;
    // The first call has nothing to compare with and finds no spend; nor does the call after a
    // frame without a player model, which stored an empty wallet.
    if (now && wallet_) {
        Wallet before = *wallet_;
        // A change of squad takes run gold out of the comparison: 120 before and 0 now becomes 0
        // against 0, while the other kinds are still compared.
        if (squad != squad_) before.RunGold = now->RunGold;
        spent = now->SpentFrom(before);
    }
    // True only on the call where the ad has gone since the previous one, not while it shows.
    const bool adWatched = adShowing_ && !adShowing;
    // Stored whatever the answer is, so a spend made outside a run is used up in its own frame and
    // does not count when a run starts later.
    wallet_ = now;
    squad_ = squad;
    adShowing_ = adShowing;
    return (spent || adWatched) && (InRun() || OnResult());
}

} // namespace playtest
