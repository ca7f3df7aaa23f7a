// What --kill-when waits for, looked at after every frame: whether the game is in a run, on a run's result, in a
// claim, or has just paid a price in a run.
#pragma once

#include <optional>
#include <string_view>

#include "playtest/options.h"

namespace playtest {

// How the game stands at the end of a frame, as a kept save's name tells the soak's ledger: "run" (a campaign run
// plays), "lost" (the run is over and the squad has no health left), "result" (a run's result is on screen and
// applied), "ended" (the run is over otherwise: won or left, its result still to come) or "home" (no run).
std::string_view SaveMomentNow();

class KillMomentWatch {
public:
    explicit KillMomentWatch(Options::KillMoment moment) : moment_(moment) {}
    // Called after every frame (a price paid is told from the frame before).
    bool HoldsNow();

private:
    // What the player can spend: a kind that went down since the frame before was spent.
    struct Wallet {
        double Gem = 0, Coin = 0, SkipAdsTicket = 0, Hammer = 0, Energy = 0, Keys = 0, RunGold = 0;
        bool SpentFrom(const Wallet& before) const;
    };
    // The wallet now, and the squad whose run gold it holds (none outside a run).
    static std::optional<Wallet> ReadWallet(const void*& squad);

    Options::KillMoment moment_;
    std::optional<Wallet> wallet_;
    // A new run's gold starts again from nothing, which is no spend.
    const void* squad_ = nullptr;
    bool adShowing_ = false;
};

} // namespace playtest
