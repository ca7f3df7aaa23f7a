// A price paid for something that may still fail to arrive. While a payment is open the player model's spends (and
// the energy used) take effect at once, but are reported (OnResourceChanged, the economy's totals, the energy used,
// and through them the daily tasks and the seven-day quests) only when the outermost payment closes, less what
// Refund gave back: whatever counts a spend counts only what stayed spent.
//
//     const Payment payment;
//     model->ChangeResource(GameResourceType::Gem, -price);
//     if (!Deliver()) Payment::Refund(GameResourceType::Gem, price);
#pragma once

#include "items/game_resource_type.h"

namespace marlow {

class Payment {
public:
    Payment();
    ~Payment();
    Payment(const Payment&) = delete;
    Payment& operator=(const Payment&) = delete;

    // Gives back what was paid inside the open payment (energy included); what is given back is never reported.
    // Without an open payment it is a plain grant.
    static void Refund(GameResourceType type, float amount);

    // For the player model and the energy: a spend's report, held while a payment is open. True when it was taken
    // (the caller then reports nothing), false when no payment is open.
    static bool HoldSpend(GameResourceType type, float amount);
    static bool HoldEnergyUse(int amount);
    // A refund's own report: true while Refund gives back, which reports nothing.
    static bool IsRefunding();
};

} // namespace marlow
