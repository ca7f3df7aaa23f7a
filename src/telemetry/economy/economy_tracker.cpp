/*
 * Keeps a chain of open scopes on the call stack, with _current as its head. Run links a scope in
 * front, runs the action, and unlinks and flushes the scope when the block ends. Changes reported
 * meanwhile walk the chain outward until one scope takes them. A scope's totals are not added to
 * its parent's.
 */
#include "telemetry/economy/economy_tracker.h"

#include <cmath>
#include <limits>

#include "telemetry/analytics/firebase_manager.h"
#include "telemetry/trackers/tracking_params.h"

namespace marlow {
namespace {

// The single-precision "approximately zero" test: in practice only an exact 0.
bool ApproximatelyZero(float value) {
    return std::fabs(value) < std::max(0.000001f * std::fabs(value), std::numeric_limits<float>::denorm_min() * 8);
}

enum class Name { Earn, CoinSpent, GemSpent };

// Returns a reference into source, so the result must not outlive it.
const std::string& SourceName(const EconomySource& source, Name name) {
    switch (name) {
    case Name::Earn:
        return source.Earn;
    case Name::CoinSpent:
        return source.CoinSpent;
    case Name::GemSpent:
        return source.GemSpent;
    }
    return source.Earn;
}

} // namespace

EconomyTotals EconomyTracker::Run(const EconomySource& source, const std::function<void()>& action) {
    Scope scope{.Source = source, .Parent = _current, .Totals = {}};
    _current = &scope;
    // Closes the scope on every way out, so the stack returns to its depth when the action throws.
    struct Closer {
        Scope& scope;
        ~Closer() {
            // Unlinked before the flush, so a change reported while the events are being sent
            // would go to the parent and not to the closing scope.
            _current = scope.Parent;
            Flush(scope);
        }
    };
    {
        Closer closer{scope};
        if (action) action();
    }
    // Reached only when the action returns normally; by then the events have been sent.
    return scope.Totals;
}

EconomyTotals EconomyTracker::RunEarn(std::string_view earnSource, const std::function<void()>& action) {
    return Run(EconomySource::ForEarn(earnSource), action);
}

void EconomyTracker::OnResourceChanged(GameResourceType type, float value) {
    if (ApproximatelyZero(value)) return;
    if (type != GameResourceType::Coin && type != GameResourceType::Gem) return;
    const bool coin = type == GameResourceType::Coin;
    const bool earned = value > 0;
    // Both currencies share the one earn source, while spending has a source for each.
    const Name name = earned ? Name::Earn : (coin ? Name::CoinSpent : Name::GemSpent);
    // One change goes to one scope at most. Gem -30 inside an earn-only scope nested in one with
    // GemSpent "buy_energy" skips the inner scope and adds 30 to the outer GemSpent. With no
    // matching scope the change is not counted.
    for (Scope* scope = _current; scope; scope = scope->Parent) {
        if (SourceName(scope->Source, name).empty()) continue;
        EconomyTotals& totals = scope->Totals;
        if (earned)
            (coin ? totals.CoinEarn : totals.GemEarn) += value;
        else
            (coin ? totals.CoinSpent : totals.GemSpent) += -value;
        return;
    }
}

void EconomyTracker::OnBlueprintChanged(float value) {
    // Written as a negation so that NaN is rejected along with zero and losses.
    if (!(value > 0)) return;
    for (Scope* scope = _current; scope; scope = scope->Parent) {
        if (scope->Source.Earn.empty()) continue;
        scope->Totals.BlueprintEarn += value;
        return;
    }
}

void EconomyTracker::Flush(const Scope& scope) {
    if (!FirebaseManager::Instance()) return;
    // Level and playtime are read once, at closing time, so all events of this scope carry the
    // same values.
    const TrackingLevel level = TrackingParams::GetCurrentLevel();
    const int32_t playtime = FirebaseManager::GetTotalPlaytimeSeconds();
    const EconomyTotals& totals = scope.Totals;
    const EconomySource& source = scope.Source;
    const struct {
        const char* Event;
        const std::string& Source;
        float Total;
    } rows[] = {
        {"coin_earn", source.Earn, totals.CoinEarn},           {"gem_earn", source.Earn, totals.GemEarn},
        {"blueprint_earn", source.Earn, totals.BlueprintEarn}, {"coin_spent", source.CoinSpent, totals.CoinSpent},
        {"gem_spent", source.GemSpent, totals.GemSpent},
    };
    for (const auto& row : rows) {
        // Totals are rounded only here, after summing. In the default rounding mode halves go to
        // the even number: 2.5 sends 2, 1.5 sends 2, and 0.5 becomes 0 and sends nothing.
        const auto quantity = static_cast<int32_t>(std::nearbyint(row.Total));
        if (quantity > 0 && !row.Source.empty())
            FirebaseManager::EconomyEvent(row.Event, level, playtime, row.Source, quantity);
    }
}

} // namespace marlow
