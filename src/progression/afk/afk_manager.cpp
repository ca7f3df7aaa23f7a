// The idle manager's place in the app: its one instance, the reference time, the capped idle time and its texts,
// and the two popups it opens.
#include "progression/afk/afk_manager.h"

#include "engine/core/clock.h"
#include "engine/core/format.h"
#include "engine/scene/node.h"
#include "foundation/config/config_manager.h"
#include "foundation/player/player_data.h"
#include "items/profile_access.h"
#include "progression/afk/view/popup_afk_reward.h"
#include "progression/afk/view/popup_quick_afk.h"
#include "progression/premium/premium_card_system.h"
#include "progression/talents/talent_meta_stat_reader.h"
#include "ui/hud/base_manager_hud.h"

namespace marlow {

AfkManager::UtcTime AfkManager::Now() { return engine::Clock::Main().UtcNow(); }

const AfkConfig* AfkManager::Config() { return ConfigManager::AfkConfig().get(); }

void AfkManager::EnsureOnGameManager(engine::Node& gameManager) {
    if (Instance() || gameManager.GetInChildren<AfkManager>(true)) return;
    gameManager.AddChild("AfkManager").Add<AfkManager>();
}

void AfkManager::Awake() {
    // A second manager destroys its own node and leaves the first one registered.
    if (instance_ && instance_.Get() != this) {
        GetNode().Destroy();
        return;
    }
    instance_ = engine::Ref<AfkManager>(this);
}

void AfkManager::OnDestroy() {
    // A rejected duplicate is destroyed too, so only the registered manager may clear the
    // reference.
    if (instance_.Get() == this) instance_.Reset();
}

// ---- idle time

float AfkManager::GetAccumulatedSeconds() const {
    const PlayerData* pd = CurrentPlayerData();
    const AfkConfig* config = Config();
    // A default time means no reference was set yet; without this test, idle time would be counted
    // from that default.
    if (!pd || !config || pd->afkLastClaimUtc == UtcTime{}) return 0;
    const double bonus = TalentMetaStatReader::GetMaxAfkAccumulateSecondsBonus();
    const auto seconds = static_cast<float>(
        PremiumCardSystem::GetAfkAccumulatedSeconds(pd->afkLastClaimUtc, Now(), config->MaxAccumulateSeconds, bonus));
    return std::max(0.0f, seconds);
}

float AfkManager::GetMaxAccumulateSeconds() const {
    const AfkConfig* config = Config();
    if (!config) return 0;
    // The premium call gets only the base cap, and the talent bonus is added to its result: 28800
    // from it and a bonus of 3600 give 32400.
    const auto cap = static_cast<float>(TalentMetaStatReader::GetMaxAfkAccumulateSecondsBonus() +
                                        PremiumCardSystem::GetAfkMaxSeconds(config->MaxAccumulateSeconds));
    return std::max(0.0f, cap);
}

bool AfkManager::IsAtMaxAccumulation() const {
    const float cap = GetMaxAccumulateSeconds();
    // The cap is 0 when there is no config; without the first test, 0 >= 0 would report a full
    // store.
    return cap > 0 && GetAccumulatedSeconds() >= cap;
}

void AfkManager::EnsureAfkReferenceTime(std::string_view) {
    PlayerData* pd = CurrentPlayerData();
    // Only an unset time is filled, so repeated calls do not restart the idle period.
    if (pd && pd->afkLastClaimUtc == UtcTime{}) pd->afkLastClaimUtc = Now();
}

void AfkManager::NotifyGameReady() {
    // Set before the sync, so that the sync already finds a reference time on a loaded profile.
    EnsureAfkReferenceTime("NotifyGameReady");
    SyncPendingRewards("NotifyGameReady");
}

namespace {

struct Clock3 {
    int64_t Hours, Minutes, Seconds;
};

Clock3 Split(float totalSeconds) {
    // Fractions are cut off and negative input becomes 0. Hours do not wrap into days: 3725.9
    // splits into 1, 2 and 5, and 90000 into 25, 0 and 0.
    const auto total = static_cast<int64_t>(std::max(0.0f, totalSeconds));
    return {total / 3600, (total % 3600) / 60, total % 60};
}

} // namespace

std::string AfkManager::FormatDurationClock(float totalSeconds) {
    const Clock3 t = Split(totalSeconds);
    // Each part has at least two digits, so 3725 gives "01:02:05s".
    return engine::Format("{0:D2}:{1:D2}:{2:D2}s", t.Hours, t.Minutes, t.Seconds);
}

std::string AfkManager::FormatDurationLong(float totalSeconds) {
    const Clock3 t = Split(totalSeconds);
    // Zero parts are left out: 3605 gives "1h 5s". Below one hour the parts are joined without a
    // space, so 125 gives "2m5s", and zero still prints "0s".
    if (t.Hours >= 1) {
        if (t.Minutes > 0 && t.Seconds > 0) return engine::Format("{0}h {1}m {2}s", t.Hours, t.Minutes, t.Seconds);
        if (t.Minutes > 0) return engine::Format("{0}h {1}m", t.Hours, t.Minutes);
        if (t.Seconds > 0) return engine::Format("{0}h {1}s", t.Hours, t.Seconds);
        return engine::Format("{0}h", t.Hours);
    }
    if (t.Minutes >= 1)
        return t.Seconds > 0 ? engine::Format("{0}m{1}s", t.Minutes, t.Seconds) : engine::Format("{0}m", t.Minutes);
    return engine::Format("{0}s", t.Seconds);
}

// ---- screens

void AfkManager::ShowPopup(std::string_view source) {
    // Runs before the popup is filled, because SetData below is given the pending seconds and
    // rewards. It happens even when no popup manager exists.
    SyncPendingRewards(source);
    PopupManagerHUD* popups = PopupManagerHUD::Instance();
    if (!popups) return;
    // The cast gives null both when ShowHUD returns null and when the HUD is of another type, so
    // one test covers both.
    auto* popup = dynamic_cast<PopupAfkReward*>(popups->ShowHUD(PopupAfkReward::HudName, false, false, {}, {}));
    if (!popup) return;
    popup->SetData(_pendingAccumulatedSeconds, _pendingRewards, CanClaimNow(), GetFixedResourceRows(),
                   GetMinSecondsToClaim(), GetMaxAccumulateSeconds());
}

void AfkManager::ShowQuickPopup() {
    PopupManagerHUD* popups = PopupManagerHUD::Instance();
    if (!popups) return;
    // Unlike the reward popup, this one is handed no data and is only told to refresh.
    if (auto* popup = dynamic_cast<PopupQuickAFK*>(popups->ShowHUD(PopupQuickAFK::HudName, false, false, {}, {})))
        popup->RefreshFromManager();
}

} // namespace marlow
