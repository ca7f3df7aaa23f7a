// The native router's side of the library's callbacks, the retries of failed loads, the tick that refreshes shown ads
// and reloads them after a turn of the screen, and the pause that a showing ad holds over the game.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/core/clock.h"
#include "engine/ui/canvas.h"
#include "publisher_sdk/ads/native/ks_native_ads_router.h"
#include "publisher_sdk/ads/native/ks_native_jni.h"
#include "publisher_sdk/core/config/ks_config_controller.h"
#include "publisher_sdk/core/ks_log_helper.h"
#include "publisher_sdk/core/ks_main_thread_dispatcher.h"

namespace KestrelSDK::Ads::Native {
namespace {

using Public::Common::KSMainThreadDispatcher;
using Utils::KSLogHelper;

// Used when the configuration has no behavior section. Together they give waits of 4, 8, 16, 32,
// 64 and 64 seconds before the router stops retrying.
constexpr int DefaultRetryBase = 4;
constexpr int DefaultRetryMax = 64;
constexpr int DefaultRetryAttempts = 6;

// A square screen counts as portrait.
bool Landscape() {
    const glm::ivec2 size = engine::ui::Screen::Size();
    return size.x > size.y;
}

} // namespace

// ---- the library's callbacks

void KSNativeAdsRouter::OnAdLoaded(const std::string& pos, const std::string& adUnitId, bool fromCache) {
    Slot* slot = FindSlot(pos);
    if (!slot) return;
    slot->Loading = false;
    // A cached ad is one already counted, so it logs no request and keeps its impression and
    // revenue flags. Resetting them would let the same ad report a second impression.
    if (fromCache) {
        KSLogHelper::Log("[Native] AdLoaded (fromCache) | pos:" + pos + " — không đếm ad_request.");
    } else {
        const double seconds = Now() - slot->LoadStartedAt;
        // Logged before RetryAttempt is reset, because the request count is derived from it.
        LogAdRequest(*slot, true, "success", seconds, slot->RetryAttempt + 1);
        slot->RetryAttempt = 0;
        // A new ad starts with no impression and no paid event, which lets it send its own
        // ad_impression.
        slot->ImpressionCounted = slot->ImpressionSeen = slot->RevenueKnown = false;
        KSLogHelper::Log(fmt::format("[Native] AdLoaded | pos:{} | unit:{} | {:.2f}s", pos, adUnitId, seconds));
    }
    // Second half of a replacement begun in RequestReplace: the new ad takes over with the same
    // spec. Replacing stays set until OnAdShown, so the old ad's AdClosed in between is recognised
    // as part of the swap.
    if (slot->Replacing && slot->LastSpec) Show(*slot, *slot->LastSpec);
}

void KSNativeAdsRouter::OnAdFailed(const std::string& pos, const std::string& adUnitId, const KSNativeAdError& error) {
    // A failure without a position concerns the whole configuration, so there is no slot to
    // update.
    if (pos.empty()) {
        KSLogHelper::Error("[Native] Config không hợp lệ | " + error.ToString());
        return;
    }
    Slot* slot = FindSlot(pos);
    if (!slot) return;
    const std::string reason = Reason(error);
    KSLogHelper::Error(
        fmt::format("[Native] Failed | pos:{} | unit:{} | {} | reason:{}", pos, adUnitId, error.ToString(), reason));
    // A failed show says nothing about a load, so Loading stays as it is and no retry is planned.
    // Ending the show here releases the pause and calls the caller back.
    if (error.Phase == "show") {
        LogAdDisplay(*slot, false, reason, 0);
        slot->Replacing = false;
        EndShowIfLast(*slot);
        return;
    }
    // A configuration error would come back on every try, so it isn't retried or logged as an ad
    // request.
    if (error.Phase == "config") {
        slot->Loading = false;
        slot->Replacing = false;
        return;
    }
    // An error without a phase is handled as a failed load.
    if (error.Phase.empty())
        KSLogHelper::Warning("[Native] errorJson không có 'phase' — AAR cũ hơn 0.2.0-dev? | pos:" + pos);
    slot->Loading = false;
    slot->Replacing = false;
    // Comes before ScheduleRetry, which raises RetryAttempt and would make the reported count one
    // too high.
    LogAdRequest(*slot, false, reason, Now() - slot->LoadStartedAt, slot->RetryAttempt + 1);
    ScheduleRetry(*slot, error);
}

void KSNativeAdsRouter::OnAdShown(const std::string& pos) {
    Slot* slot = FindSlot(pos);
    if (!slot) return;
    slot->Showing = true;
    slot->ShownAt = Now();
    // The swap is complete, so the next AdClosed is a real one again.
    slot->Replacing = false;
    LogAdDisplay(*slot, true, "success", 0);
    KSLogHelper::Log("[Native] Shown | pos:" + pos);
    // The head owns the pause for its whole sequence, so moving from one member to the next
    // neither pauses twice nor resumes between ads.
    if (slot->LastSpec && slot->LastSpec->PauseGame) AcquirePause(slot->Head ? *slot->Head : *slot);
    if (slot->LastSpec && slot->LastSpec->Collapsible) slot->Expanded = slot->LastSpec->ExpandOnActive;
    // The timer starts when the ad appears: shown at 100 with reloadSeconds 30, it is due at 130.
    // Full-screen ads get no timer.
    if (!slot->IsFullscreen && slot->Entry->reloadSeconds > 0) slot->RefreshAt = Now() + slot->Entry->reloadSeconds;
    // The first ad shown fixes the orientation to compare with, so turns of the screen before it
    // cause no reload.
    if (!_haveOrientationBaseline) {
        _haveOrientationBaseline = true;
        _lastLandscape = Landscape();
    }
}

void KSNativeAdsRouter::OnAdClosed(const std::string& pos) {
    Slot* slot = FindSlot(pos);
    if (!slot) return;
    // This is the old ad making way for the new one. Showing stays true and no completion is
    // logged, because the placement is still in use.
    if (slot->Replacing) {
        KSLogHelper::Log("[Native] AdClosed (thay ad) | pos:" + pos);
        return;
    }
    const double seconds = slot->Showing ? Now() - slot->ShownAt : 0;
    LogAdCompleted(*slot, true, seconds);
    KSLogHelper::Log(fmt::format("[Native] Closed | pos:{} | {:.2f}s", pos, seconds));
    if (slot->ImpressionSeen && !slot->RevenueKnown)
        KSLogHelper::Warning("[Native] Paid event không tới | pos:" + pos + " | unit:" + slot->AdUnitId +
                             " — ad_impression bị bỏ vì không có value.");
    Slot& head = slot->Head ? *slot->Head : *slot;
    // EndShowIfLast must run first: it ends the show and calls the caller back, and only then is
    // the whole sequence loaded again. Closing a member while another is still showing loads
    // nothing.
    if (EndShowIfLast(*slot) && head.IsFullscreen && head.Entry->reloadAfterClose) Load(head.Pos);
}

void KSNativeAdsRouter::OnAdExpandedChanged(const std::string& pos, bool expanded, const std::string& source) {
    Slot* slot = FindSlot(pos);
    if (!slot) return;
    slot->Expanded = expanded;
    KSLogHelper::Log(fmt::format("[Native] ExpandedChanged | pos:{} | expanded:{} | source:{}", pos,
                                 expanded ? "True" : "False", source));
    // Only a change made by the player is logged as an event; others just update the state.
    if (source == "user") {
        KSParams params = BaseParams(*slot, Network);
        params["expanded"] = std::string(expanded ? "true" : "false");
        Send("ad_expand_changed", params);
    }
}

// ---- retries, the tick, the pause

int KSNativeAdsRouter::RetryDelaySeconds(int base, int maximum, int attempt) {
    // The wait doubles with each attempt up to the cap. With base 4 and maximum 64, attempt 0
    // waits 4 s, attempt 3 waits 32 s, and attempt 4 or later waits 64 s. A base below 1 becomes
    // 1, and a maximum below the base is raised to it.
    const int b = std::max(1, base);
    const int cap = std::max(b, maximum);
    // The exponent is limited and the comparison done in double, so a large attempt number can't
    // overflow the int conversion.
    const double delay = double(b) * std::pow(2.0, double(std::min(attempt, 16)));
    return delay < double(cap) ? static_cast<int>(delay) : cap;
}

engine::Routine KSNativeAdsRouter::RetryAfter(std::string pos, int seconds) {
    co_await engine::RealSeconds(seconds);
    KSNativeAdsRouter& router = Instance();
    // The slot is looked up by name after the wait, as a pointer taken before it could have been
    // destroyed by a reset.
    if (Slot* slot = router.FindSlot(pos)) {
        // Cleared before loading, so that a new failure can plan the next retry. For a head, Load
        // covers the whole chain and skips members that are ready or loading.
        slot->RetryScheduled = false;
        router.Load(pos);
    }
}

void KSNativeAdsRouter::ScheduleRetry(Slot& slot, const KSNativeAdError& error) {
    // At most one retry waits per slot, and only errors that come from AdMob qualify.
    if (!IsRetryable(error) || slot.RetryScheduled) return;
    int base = DefaultRetryBase, maximum = DefaultRetryMax, attempts = DefaultRetryAttempts;
    if (_config && _config->Raw().behavior) {
        base = _config->Raw().behavior->retryBaseSeconds;
        maximum = _config->Raw().behavior->retryMaxSeconds;
        attempts = _config->Raw().behavior->retryMaxAttempts;
    }
    // With a limit of 6, the seventh failure in a row stops here. The count returns to 0 only
    // after a fresh load succeeds, so until then a later failed load isn't retried either.
    if (slot.RetryAttempt >= attempts) {
        KSLogHelper::Warning(fmt::format("[Native] '{}' hết {} lần retry — dừng.", slot.Pos, attempts));
        return;
    }
    // Computed before the increment, so the first retry uses attempt 0 and waits just the base
    // time.
    const int delay = RetryDelaySeconds(base, maximum, slot.RetryAttempt);
    slot.RetryScheduled = true;
    ++slot.RetryAttempt;
    KSLogHelper::Log(
        fmt::format("[Native] Retry '{}' sau {}s (lần {}/{}).", slot.Pos, delay, slot.RetryAttempt, attempts));
    KSMainThreadDispatcher::EnqueueCoroutine(RetryAfter(slot.Pos, delay));
}

engine::Routine KSNativeAdsRouter::Tick() {
    // Ends once it finds the router uninitialised, before a wait: one last pass can follow a shutdown.
    while (_initialized) {
        co_await engine::RealSeconds(TickSeconds);
        TickOnce(Now());
    }
}

void KSNativeAdsRouter::TickOnce(double now) {
    for (const auto& slot : _slots)
        if (slot->Showing && slot->RefreshAt > 0 && now >= slot->RefreshAt) RequestReplace(*slot, "refresh");
    if (_haveOrientationBaseline) {
        const bool landscape = Landscape();
        // A turn only starts a wait, and another turn starts it again. Noticed at 10.0, it leads
        // to a reload at the 10.5 pass, since 0.5 is past the 0.4 settling time; if the screen
        // turns back by 10.5, the reload moves to 11.0.
        if (landscape != _lastLandscape) {
            _lastLandscape = landscape;
            _orientationDirty = true;
            _orientationDirtyAt = now;
        } else if (_orientationDirty && now - _orientationDirtyAt >= RotateSettleSeconds) {
            _orientationDirty = false;
            for (const auto& slot : _slots)
                if (slot->Showing && slot->Entry->reloadOnRotate)
                    RequestReplace(*slot, landscape ? "rotate_landscape" : "rotate_portrait");
        }
    }
    if (_pauseOwners.empty()) return;
    for (const auto& slot : _slots) {
        // Only pause owners have PausedGame set, and these are heads, which is what ReleaseShow
        // expects. A pause begun at 100 is released by the first pass at or after 400.
        if (!slot->PausedGame || now - slot->PausedAt < PauseWatchdogSeconds) continue;
        KSLogHelper::Error(fmt::format("[Native] Watchdog: '{}' pause quá {}s mà không có AdClosed — tự resume.",
                                       slot->Pos, static_cast<int>(PauseWatchdogSeconds)));
        ReleaseShow(*slot);
        // ReleaseShow runs the caller's code, which may change other slots, so the pass stops here
        // and the next one handles further overdue owners.
        break;
    }
}

void KSNativeAdsRouter::RequestReplace(Slot& slot, const std::string& reason) {
    // One replacement at a time, and only for a slot that has been shown, since the new ad reuses
    // its spec.
    if (slot.Replacing || !slot.LastSpec) return;
    // Moves the next refresh a full period ahead, so a replacement that fails is tried again after
    // that period and not at the next tick.
    if (!slot.IsFullscreen && slot.RefreshAt > 0 && slot.Entry->reloadSeconds > 0)
        slot.RefreshAt = Now() + slot.Entry->reloadSeconds;
    KSLogHelper::Log("[Native] Thay ad '" + slot.Pos + "' — " + reason + ".");
    slot.Replacing = true;
    // A ready ad is shown at once. Otherwise OnAdLoaded shows it when the load finishes, whether
    // that load starts here or was already running.
    if (KSNativeJni::IsReady(slot.Pos))
        Show(slot, *slot.LastSpec);
    else if (!slot.Loading)
        Load(slot.Pos);
}

void KSNativeAdsRouter::AcquirePause(Slot& owner) {
    if (owner.PausedGame) return;
    owner.PausedGame = true;
    owner.PausedAt = Now();
    // Only the first owner changes the game. A second one would save the time scale of 0 set by
    // the first, and the game would then stay stopped after the resume.
    const bool first = _pauseOwners.empty();
    _pauseOwners.insert(owner.Pos);
    if (!first) return;
    if (PauseHandler) {
        PauseHandler(true);
        return;
    }
    engine::Clock& clock = engine::Clock::Main();
    _savedTimeScale = clock.TimeScale();
    clock.SetTimeScale(0);
    if (MuteAudioWhilePaused && owner.IsFullscreen) {
        _savedAudioPause = engine::Audio::Paused();
        engine::Audio::SetPaused(true);
    }
}

void KSNativeAdsRouter::ReleasePause(Slot& owner) {
    if (!owner.PausedGame) return;
    owner.PausedGame = false;
    _pauseOwners.erase(owner.Pos);
    // The game goes on only when the last owner lets go, so ending one show can't resume it under
    // another.
    if (_pauseOwners.empty()) Resume();
}

void KSNativeAdsRouter::Resume() {
    if (PauseHandler) {
        PauseHandler(false);
        return;
    }
    engine::Clock::Main().SetTimeScale(_savedTimeScale);
    if (MuteAudioWhilePaused) engine::Audio::SetPaused(_savedAudioPause);
}

void KSNativeAdsRouter::ForceResumeGame() {
    // Clearing every flag makes a later ReleasePause for these slots do nothing, so the game isn't
    // resumed twice.
    for (const auto& slot : _slots)
        slot->PausedGame = false;
    // With no pause held there is no saved state to restore, and Resume would overwrite the game's
    // current time scale.
    if (_pauseOwners.empty()) return;
    _pauseOwners.clear();
    Resume();
}

// Gives the short reason used in the ad_request and ad_display events. Code 0 is read by its
// origin: "internal" from AdMob, "unknown" from elsewhere. The library's own internal error, which
// Show also uses for a failed call, stays apart as "lib_internal".
std::string KSNativeAdsRouter::Reason(const KSNativeAdError& error) {
    switch (error.Code) {
    case 0:
        return error.IsFromAdMob() ? "internal" : "unknown";
    case 1:
    case KSNativeErrorCode::ConfigInvalid:
        return "config";
    case 2:
        return "network";
    case 3:
        return "no_fill";
    case KSNativeErrorCode::NotInitialized:
        return "not_initialized";
    case KSNativeErrorCode::LayoutNotFound:
        return "layout_not_found";
    case KSNativeErrorCode::BadSpec:
        return "bad_spec";
    case KSNativeErrorCode::UnknownPlacement:
        return "unknown_placement";
    case KSNativeErrorCode::NoWindow:
        return "no_window";
    case KSNativeErrorCode::NoAdReady:
        return "not_ready";
    case KSNativeErrorCode::Internal:
        return "lib_internal";
    default:
        return "unknown";
    }
}

} // namespace KestrelSDK::Ads::Native
