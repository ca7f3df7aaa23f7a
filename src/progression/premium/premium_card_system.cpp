/*
 * Joins the card config, the player's saved entries and the clock into answers about the cards,
 * and carries out takes and daily claims. Queries look up their data afresh and leave the date
 * rules to PremiumCardTimeline, so a missing profile reads as no card. Changes are noticed by
 * packing the cards' state into one int: Refresh raises OnChanged when it differs from the last
 * one, NotifyChanged raises regardless, and both store it. Initialize belongs before the first
 * Refresh, or the starting mask of -1 counts as a change. The idle-time methods rebuild a shared
 * window list before handing it to the calculator.
 */
#include "progression/premium/premium_card_system.h"

#include <cmath>

#include "engine/core/clock.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "foundation/config/config_manager.h"
#include "foundation/game/game_manager.h"
#include "foundation/player/player_model.h"
#include "items/rewards/blueprint_random_reward.h"
#include "items/rewards/module_reward_resolver.h"
#include "progression/features/feature_unlock_system.h"
#include "progression/features/game_feature_ids.h"
#include "progression/premium/premium_card_timeline.h"
#include "progression/premium/view/popup_premium_card.h"
#include "telemetry/analytics/firebase_manager.h"
#include "telemetry/economy/economy_tracker.h"
#include "telemetry/trackers/active_day_tracker.h"
#include "telemetry/trackers/iap_location_tracker.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/popups/popup_reward_over_view.h"

namespace marlow {

namespace {

// Active, claimable and last-day take one bit each, so the weekly card holds bits 0 to 2 and the
// monthly card bits 3 to 5. A fourth flag needs this raised, or it would run into the next card's
// bits.
constexpr int BitsPerCard = 3;

std::string Tagged(std::string_view text) { return std::string(PremiumCardSystem::LogTag) + " " + std::string(text); }

} // namespace

engine::Event<>& PremiumCardSystem::OnChanged() {
    // Built on first use, so a listener may subscribe before Initialize has run.
    static engine::Event<> event;
    return event;
}

PremiumUtcTime PremiumCardSystem::Now() { return engine::Clock::Main().UtcNow(); }

const PremiumCardConfig* PremiumCardSystem::Config() { return ConfigManager::PremiumCardConfig().get(); }

PremiumCardSaveData* PremiumCardSystem::Save() {
    GameManager* game = GameManager::Instance();
    PlayerModel* model = game ? game->PlayerModel() : nullptr;
    // Points into the player model itself, so a write through it changes the profile with no copy
    // to store back.
    return model ? &model->PremiumCardSaveData : nullptr;
}

void PremiumCardSystem::Initialize() {
    // The repair runs first so that the mask describes the repaired entries; the other way round,
    // the next Refresh could announce a change that only the repair made.
    if (PremiumCardSaveData* save = Save()) save->RestoreState();
    _lastStateMask = ComputeStateMask(Now());
}

const PremiumCardDefinition* PremiumCardSystem::GetDefinition(PremiumCardType type) {
    const PremiumCardConfig* config = Config();
    return config ? config->Get(type) : nullptr;
}

const PremiumCardSaveEntry* PremiumCardSystem::Entry(PremiumCardType type) {
    const PremiumCardSaveData* save = Save();
    return save ? save->Find(type) : nullptr;
}

bool PremiumCardSystem::IsUnlocked() { return FeatureUnlockSystem::IsFeatureUnlocked(GameFeatureIds::PremiumCard); }

bool PremiumCardSystem::IsActive(PremiumCardType type) { return PremiumCardTimeline::IsActive(Entry(type), Now()); }

int PremiumCardSystem::GetDaysRemaining(PremiumCardType type) {
    return PremiumCardTimeline::GetDaysRemaining(Entry(type), Now());
}

bool PremiumCardSystem::CanClaimDaily(PremiumCardType type) {
    return PremiumCardTimeline::CanClaimDaily(Entry(type), Now());
}

PremiumCardSystem::Duration PremiumCardSystem::TimeUntilNextClaim() {
    return PremiumCardTimeline::GetTimeUntilNextDay(Now());
}

bool PremiumCardSystem::HasRedDot() {
    // Checked before the cards, so a card still running in a profile whose feature is locked shows
    // no dot.
    if (!IsUnlocked()) return false;
    for (PremiumCardType type : AllPremiumCards)
        if (CanClaimDaily(type)) return true;
    return false;
}

bool PremiumCardSystem::HasRenewReminder() {
    if (!IsUnlocked()) return false;
    // Days are counted by date: a card that expires on the 10th at 00:00 gives the reminder
    // through the whole of the 9th.
    for (PremiumCardType type : AllPremiumCards)
        if (IsActive(type) && GetDaysRemaining(type) == 1) return true;
    return false;
}

// ---- change notification

int PremiumCardSystem::ComputeStateMask(PremiumUtcTime nowUtc) {
    const PremiumCardSaveData* save = Save();
    // 0 is also the mask of a profile with no active card, so the comparison in Refresh cannot
    // tell the two apart.
    if (!save) return 0;
    int mask = 0;
    for (size_t i = 0; i < AllPremiumCards.size(); ++i) {
        const PremiumCardSaveEntry* entry = save->Find(AllPremiumCards[i]);
        const int shift = static_cast<int>(i) * BitsPerCard;
        // A weekly card on its last day and already claimed gives 1 + 4; a monthly card that is
        // active and claimable, but not on its last day, adds 8 + 16, for a mask of 29.
        if (PremiumCardTimeline::IsActive(entry, nowUtc)) mask |= 1 << shift;
        if (PremiumCardTimeline::CanClaimDaily(entry, nowUtc)) mask |= 1 << (shift + 1);
        if (PremiumCardTimeline::IsActive(entry, nowUtc) && PremiumCardTimeline::GetDaysRemaining(entry, nowUtc) == 1)
            mask |= 1 << (shift + 2);
    }
    return mask;
}

void PremiumCardSystem::Refresh() {
    // Without a profile the remembered mask is left alone; storing 0 here could announce a change
    // when the profile goes and another when it returns.
    if (!Save()) return;
    const int mask = ComputeStateMask(Now());
    if (mask == _lastStateMask) return;
    // Stored before raising, so a listener that calls Refresh itself finds equal masks and does
    // not set off the event again.
    _lastStateMask = mask;
    OnChanged().Raise();
}

void PremiumCardSystem::NotifyChanged() {
    // The mask is brought up to date as well, or the next Refresh would find the same change and
    // announce it a second time.
    _lastStateMask = ComputeStateMask(Now());
    OnChanged().Raise();
}

// ---- benefits

int PremiumCardSystem::GetBenefitSum(PremiumBenefitType type, std::string_view target) {
    const PremiumCardConfig* config = Config();
    const PremiumCardSaveData* save = Save();
    if (!config || !save) return 0;
    // One moment serves the whole sum, so both cards are judged alike even if one expires during
    // the loop.
    const PremiumUtcTime now = Now();
    float sum = 0;
    for (PremiumCardType card : AllPremiumCards) {
        const PremiumCardDefinition* definition = config->Get(card);
        if (!definition || !PremiumCardTimeline::IsActive(save->Find(card), now)) continue;
        for (const PremiumBenefit& benefit : definition->Benefits)
            if (benefit.Type == type && (target.empty() || benefit.Target == target)) sum += benefit.Value;
    }
    // An infinite or NaN sum has no int value, so it counts as no benefit before the rounding sees
    // it.
    if (!std::isfinite(sum)) return 0;
    // Only the total is rounded: two cards that give 0.5 each sum to 1, where rounding each alone
    // would give 0.
    return std::max(0, RoundHalfEven(sum));
}

void PremiumCardSystem::BuildAfkWindows() {
    // Cleared ahead of the early return, so a missing config or profile leaves no windows rather
    // than those of an earlier call. The storage stays for reuse.
    AfkWindows.clear();
    const PremiumCardConfig* config = Config();
    const PremiumCardSaveData* save = Save();
    if (!config || !save) return;
    for (PremiumCardType card : AllPremiumCards) {
        const PremiumCardDefinition* definition = config->Get(card);
        const PremiumCardSaveEntry* entry = save->Find(card);
        if (!definition || !entry) continue;
        // The cap comes from the current config and the spans from the save, so a changed cap
        // applies to past spans too.
        const double cap = definition->GetAfkMaxSeconds();
        if (cap <= 0) continue;
        // Expired spans stay: a past idle span that a card covered keeps the card's cap for that span.
        for (const PremiumCardPeriod& period : entry->Periods)
            AfkWindows.push_back({.StartUtc = period.StartUtc, .EndUtc = period.EndUtc, .CapSeconds = cap});
    }
}

double PremiumCardSystem::GetAfkMaxSeconds(double baseCapSeconds) {
    BuildAfkWindows();
    return PremiumCardAfkCalculator::CapAt(Now(), baseCapSeconds, AfkWindows);
}

double PremiumCardSystem::GetAfkAccumulatedSeconds(AfkUtcTime lastClaimUtc, AfkUtcTime nowUtc, double baseCapSeconds,
                                                   double bonusSeconds) {
    // The window list does not depend on the moment asked about, since every stored span of a card
    // with a cap goes in; the calculator weighs them against the caller's two times.
    BuildAfkWindows();
    return PremiumCardAfkCalculator::ComputeAccumulatedSeconds(lastClaimUtc, nowUtc, baseCapSeconds, bonusSeconds,
                                                               AfkWindows);
}

// ---- grants

std::vector<RewardData> PremiumCardSystem::BuildGrantList(const std::vector<RewardData>* configRewards) {
    std::vector<RewardData> result;
    if (!configRewards) return result;
    for (const RewardData& configured : *configRewards) {
        // One configured reward can turn into several, so each is resolved into its own list and
        // then folded into the result.
        std::vector<RewardData> concrete;
        // A reward that cannot be resolved is logged and skipped, and the rest of the list still
        // goes through.
        if (!ModuleRewardResolver::TryAddGameReward(&configured, configured.RewardValue, concrete)) {
            engine::Log::Warning(engine::Format("{0} unsupported reward {1}:{2}", LogTag,
                                                engine::EnumName(configured.RewardType), configured.CodeReward));
            continue;
        }
        for (RewardData& reward : concrete) {
            if (reward.RewardType == RewardType::Resource) {
                // Resources with the same code join the first such entry: 100 and then 50 of one
                // code become a single 150. Other reward types stay separate entries even when
                // their codes match.
                auto same = std::find_if(result.begin(), result.end(), [&](const RewardData& r) {
                    return r.RewardType == RewardType::Resource && r.CodeReward == reward.CodeReward;
                });
                if (same != result.end()) {
                    same->RewardValue += reward.RewardValue;
                    continue;
                }
            }
            result.push_back(std::move(reward));
        }
    }
    return result;
}

bool PremiumCardSystem::ClaimDaily(PremiumCardType type, const RewardFlyTarget* flyTarget) {
    const PremiumCardDefinition* definition = GetDefinition(type);
    PremiumCardSaveData* save = Save();
    // The check and the mark share one moment, so a call around midnight cannot test one date and
    // record the next.
    const PremiumUtcTime now = Now();
    PremiumCardSaveEntry* entry = save ? save->Find(type) : nullptr;
    if (!definition || !PremiumCardTimeline::CanClaimDaily(entry, now)) {
        // A refused claim is announced too, so a screen that still offered the button redraws from
        // the current state.
        NotifyChanged();
        return false;
    }
    // Marked before anything is granted, so a second claim made while the rewards are handed out
    // is refused. The entry cannot be null here, since CanClaimDaily is false for null.
    PremiumCardTimeline::MarkClaimedToday(entry, now);
    const std::string cardType = GetAnalyticsCardType(type);
    FirebaseManager::PremiumCardClaimEvent(cardType, GetPeriodDayIndex(entry, now), ActiveDayTracker::ActiveDay());
    // Built once and kept: random rewards are rolled in this call, so a second one could show
    // something other than what was granted.
    const std::vector<RewardData> granted = BuildGrantList(&definition->DailyRewards);
    EconomyTracker::RunEarn("premium_card_" + cardType,
                            [&] { ModuleRewardResolver::Grant(granted, std::string(LogTag)); });
    PopupRewardOverView::ShowAlreadyGrantedRewards(granted, {}, flyTarget);
    NotifyChanged();
    engine::Log::Info(
        engine::Format("{0} daily claimed {1}, days left={2}", LogTag, engine::EnumName(type), GetDaysRemaining(type)));
    return true;
}

void PremiumCardSystem::GrantCard(PremiumCardType type) {
    PremiumCardSaveData* save = Save();
    const PremiumCardDefinition* definition = GetDefinition(type);
    if (!save || !definition) return;
    // Reached only with a profile and a definition, so a card missing from the config leaves no
    // entry behind in the save.
    PremiumCardSaveEntry& entry = save->GetOrCreate(type);
    const PremiumUtcTime now = Now();
    // Read before ApplyPurchase, which leaves the entry active; read after it, a first take would
    // count as a renewal.
    const bool renew = PremiumCardTimeline::IsActive(&entry, now);
    PremiumCardTimeline::ApplyPurchase(&entry, definition->DurationDays, now);
    const std::vector<RewardData> granted = BuildGrantList(&definition->PurchaseRewards);
    if (GameManager* game = GameManager::Instance()) game->SaveGameNow();
    // With no purchase rewards no reward window opens, but the new card time is still announced
    // below.
    if (!granted.empty()) {
        // The caller passes no fly target, so it is borrowed from the card screen. If that screen
        // is not found, the rewards are shown with a null target.
        const RewardFlyTarget* target = nullptr;
        if (PopupManagerHUD* popups = PopupManagerHUD::Instance())
            if (auto* popup = dynamic_cast<PopupPremiumCard*>(popups->GetHUD(PopupPremiumCard::HudName)))
                target = &popup->FlyTarget();
        EconomyTracker::RunEarn(renew ? "shop premium_card_renew" : "shop premium_card",
                                [&] { ModuleRewardResolver::Grant(granted, std::string(LogTag)); });
        PopupRewardOverView::ShowAlreadyGrantedRewards(granted, {}, target);
    }
    NotifyChanged();
    engine::Log::Info(engine::Format("{0} purchased {1} ({2}), expire={3:u}, count={4}", LogTag, engine::EnumName(type),
                                     renew ? "renew" : "new", entry.ExpireUtc, entry.PurchaseCount));
}

PopupPremiumCard* PremiumCardSystem::ShowPopup(std::string_view source) {
    if (!IsUnlocked()) return nullptr;
    PopupManagerHUD* popups = PopupManagerHUD::Instance();
    // The cast turns a HUD of another type under this name into null, which is then handled like a
    // failed opening.
    auto* popup =
        popups ? dynamic_cast<PopupPremiumCard*>(popups->ShowHUD(PopupPremiumCard::HudName, false, false, {}, {}))
               : nullptr;
    if (!popup) {
        engine::Log::Warning(Tagged("ShowPopup (" + std::string(source) + ") failed: popup is null"));
        return nullptr;
    }
    popup->SetData();
    // Both cards count as offered on each opening, including one the player already holds.
    for (PremiumCardType type : {PremiumCardType::Weekly, PremiumCardType::Monthly})
        IapLocationTracker::OfferShown(IapProductKey::Of("premium_card_" + GetAnalyticsCardType(type)),
                                       IapLocationTracker::HomeIcon);
    engine::Log::Info(Tagged("ShowPopup (" + std::string(source) + ")"));
    return popup;
}

// ---- texts

std::string PremiumCardSystem::GetAnalyticsCardType(PremiumCardType type) {
    // These words also form economy sources and product keys, such as "premium_card_monthly", so
    // changing one changes those too. A value other than Monthly reads as weekly.
    return type == PremiumCardType::Monthly ? "monthly" : "weekly";
}

int PremiumCardSystem::GetPeriodDayIndex(const PremiumCardSaveEntry* entry, PremiumUtcTime nowUtc) {
    return PremiumCardTimeline::GetPeriodDayIndex(entry, nowUtc);
}

std::string PremiumCardSystem::FormatCountdown(Duration left) {
    // Cut to whole seconds, so 0.9 seconds left already shows 00:00:00.
    const int64_t total = std::max<int64_t>(0, std::chrono::duration_cast<std::chrono::seconds>(left).count());
    // 3661 seconds gives 01:01:01: one hour, then 61 seconds over, which is one minute and one
    // second.
    return engine::Format("{0:00}:{1:00}:{2:00}", total / 3600, (total % 3600) / 60, total % 60);
}

} // namespace marlow
