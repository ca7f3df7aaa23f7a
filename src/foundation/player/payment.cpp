/*
 * Counts the open payments in one shared state and adds up their spends there, by resource, until
 * the count is back at zero. HoldSpend and HoldEnergyUse add to the totals, Refund takes from
 * them, and the outermost destructor raises what is left.
 */
#include "foundation/player/payment.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "foundation/game/game_manager.h"
#include "foundation/player/player_model.h"
#include "items/energy/energy_system.h"
#include "telemetry/economy/economy_tracker.h"

namespace marlow {
namespace {

// What the open payments hold back, by resource; the energy used apart.
struct Held {
    int Depth = 0;
    bool Refunding = false;
    std::map<GameResourceType, float> Spends;
    int Energy = 0;
};

Held& State() {
    static Held held;
    return held;
}

PlayerModel* Model() {
    GameManager* game = GameManager::Instance();
    return game ? game->PlayerModel() : nullptr;
}

} // namespace

Payment::Payment() { ++State().Depth; }

Payment::~Payment() {
    Held& held = State();
    // An inner payment only lowers the count; its spends stay in the totals and go out with the
    // outer one.
    if (--held.Depth > 0) return;
    // The totals are taken out and reset before an event is raised, so a handler that opens a
    // payment of its own starts from empty ones.
    const std::map<GameResourceType, float> spends = std::move(held.Spends);
    const int energy = held.Energy;
    held.Spends.clear();
    held.Energy = 0;
    PlayerModel* model = Model();
    for (const auto& [type, amount] : spends) {
        // A fully refunded resource is left at 0 and reports nothing.
        if (!(amount > 0)) continue;
        if (type == GameResourceType::Coin || type == GameResourceType::Gem)
            EconomyTracker::OnResourceChanged(type, -amount);
        if (model) model->OnResourceChanged.Raise(type, -amount);
    }
    if (energy > 0) EnergySystem::OnEnergyConsumed().Raise(energy);
}

void Payment::Refund(GameResourceType type, float amount) {
    if (!(amount > 0)) return;
    Held& held = State();
    if (type == GameResourceType::Energy) {
        // Energy is whole, so the amount is rounded: 2.5 gives back 3, 0.4 gives back 0.
        const int energyBack = static_cast<int>(std::lround(amount));
        held.Energy = std::max(0, held.Energy - energyBack);
        if (EnergySystem* energy = EnergySystem::Instance()) energy->AddEnergy(energyBack);
        return;
    }
    PlayerModel* model = Model();
    if (!model) return;
    if (held.Depth <= 0) {
        model->ChangeResource(type, amount);
        return;
    }
    float& spent = held.Spends[type];
    // Held at 0 or above: a refund of 50 against a spend of 30 leaves 0 to report, though the
    // model gets the full 50.
    spent = std::max(0.0f, spent - amount);
    held.Refunding = true;
    model->ChangeResource(type, amount);
    held.Refunding = false;
}

bool Payment::HoldSpend(GameResourceType type, float amount) {
    Held& held = State();
    if (held.Depth <= 0) return false;
    // The amount is the positive size of the spend; the destructor turns the sign.
    held.Spends[type] += amount;
    return true;
}

bool Payment::HoldEnergyUse(int amount) {
    Held& held = State();
    if (held.Depth <= 0) return false;
    held.Energy += amount;
    return true;
}

bool Payment::IsRefunding() { return State().Refunding; }

} // namespace marlow
