// Turns the earning and spending of coins and gems, and the earning of blueprints, into analytics events that name
// where the amount came from or went to. A feature wraps its grant or purchase in a scope that names its sources;
// the player model reports every change here, and the innermost open scope that names a source for it takes the
// amount. A closing scope sends its totals, one event per currency and direction.
//
//     EconomyTracker::RunEarn("daily_reward", [&] { model.AddRewardItem(reward); });
//     EconomyTracker::Run(EconomySource{.Earn = {}, .CoinSpent = {}, .GemSpent = "buy_energy"}, [&] {
//     model.ChangeResource(GameResourceType::Gem, -cost); });
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "items/game_resource_type.h"

namespace marlow {

// An empty name means that the scope names no source of that kind.
struct EconomySource {
    // Where the coins, gems and blueprints earned inside the scope came from.
    std::string Earn;
    // Why coins are spent inside the scope.
    std::string CoinSpent;
    // Why gems are spent inside the scope.
    std::string GemSpent;

    static EconomySource ForEarn(std::string_view earn) {
        EconomySource source;
        source.Earn = std::string(earn);
        return source;
    }
};

// Spent totals hold positive magnitudes.
struct EconomyTotals {
    float CoinEarn = 0;
    float GemEarn = 0;
    float BlueprintEarn = 0;
    float CoinSpent = 0;
    float GemSpent = 0;
};

class EconomyTracker {
public:
    // Runs the action inside a new scope and returns what this scope alone was given. The scope closes and sends
    // its events also when the action throws; the error then goes on to the caller.
    static EconomyTotals Run(const EconomySource& source, const std::function<void()>& action);
    static EconomyTotals RunEarn(std::string_view earnSource, const std::function<void()>& action);

    // A coin or gem balance changed by value (positive: earned); other resources are ignored.
    static void OnResourceChanged(GameResourceType type, float value);
    // A blueprint balance changed by value; only gains count.
    static void OnBlueprintChanged(float value);

    // Open scopes, innermost first, through Parent.
    struct Scope {
        EconomySource Source;
        Scope* Parent = nullptr;
        EconomyTotals Totals;
    };
    // The innermost open scope, or null outside any.
    static const Scope* Current() { return _current; }

private:
    static void Flush(const Scope& scope);
    // Main thread only; every scope lives on the stack of its Run call.
    inline static Scope* _current = nullptr;
};

} // namespace marlow
