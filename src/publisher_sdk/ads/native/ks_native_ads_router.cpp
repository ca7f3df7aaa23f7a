#include "publisher_sdk/ads/native/ks_native_ads_router.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/core/clock.h"
#include "engine/ui/canvas.h"
#include "publisher_sdk/ads/native/ks_native_jni.h"
#include "publisher_sdk/core/config/ks_config_controller.h"
#include "publisher_sdk/core/ks_internal_data.h"
#include "publisher_sdk/core/ks_log_helper.h"
#include "publisher_sdk/core/ks_main_thread_dispatcher.h"
#include "publisher_sdk/core/ks_sdk.h"
#include "publisher_sdk/core/ks_singleton.h"

namespace KestrelSDK::Ads::Native {
namespace {

using Config::KSAdFormat;
using Config::KSAdProvider;
using Public::KSSDK;
using Public::Common::KSEvent;
using Public::Common::KSInternalData;
using Public::Common::KSMainThreadDispatcher;
using Utils::KSLogHelper;
namespace text = Config::ks_config_text;

constexpr int DefaultRetryBase = 4;
constexpr int DefaultRetryMax = 64;
constexpr int DefaultRetryAttempts = 6;

bool IsRemoveAds() { return KSInternalData::IsRemoveAds(); }

bool Landscape() {
    const glm::ivec2 size = engine::ui::Screen::Size();
    return size.x > size.y;
}

} // namespace

KSNativeAdsRouter& KSNativeAdsRouter::Instance() {
    static KSNativeAdsRouter router;
    return router;
}

double KSNativeAdsRouter::Now() { return engine::Clock::Main().RealTime(); }

KSNativeAdsRouter::Slot* KSNativeAdsRouter::FindSlot(const std::string& pos) {
    auto it = _byPos.find(pos);
    return it == _byPos.end() ? nullptr : it->second;
}

const KSNativeAdsRouter::Slot* KSNativeAdsRouter::Find(const std::string& pos) const {
    auto it = _byPos.find(pos);
    return it == _byPos.end() ? nullptr : it->second;
}

void KSNativeAdsRouter::ResetForTests() {
    if (_initialized) Shutdown();
    _slots.clear();
    _byPos.clear();
    _pauseOwners.clear();
    _config.reset();
    _haveOrientationBaseline = _orientationDirty = false;
    ++_tickGeneration;
    PauseHandler = nullptr;
    MuteAudioWhilePaused = true;
}

// ---- start-up

void KSNativeAdsRouter::Initialize(std::shared_ptr<const Config::KSAdsRuntimeConfig> config) {
    if (_initialized) return;
    _config = std::move(config);
    if (!_config) return;
    const auto& providers = _config->Providers();
    if (std::find(providers.begin(), providers.end(), KSAdProvider::Native) == providers.end()) return;
    if (const auto& formats = _config->Raw().formats; formats && formats->native && !formats->native->enabled) {
        KSLogHelper::Log("[Native] formats.native.enabled = false — bỏ qua init.");
        return;
    }
    for (const auto& entry : _config->NativeEntries(KSAdFormat::NativeFullscreen))
        AddEntry(entry, true);
    for (const auto& entry : _config->NativeEntries(KSAdFormat::NativeInline))
        AddEntry(entry, false);
    if (_slots.empty()) {
        KSLogHelper::Warning("[Native] Không có entry native nào đang bật — bỏ qua init.");
        return;
    }
#ifdef NDEBUG
    const std::string logLevel = "release";
#else
    const std::string logLevel = "debug";
#endif
    KSNativeJni::SetLogLevel(logLevel);
    const std::string configJson = BuildConfigJson(logLevel);
    const std::string version = KSNativeJni::NativeVersion();
    KSLogHelper::Log(fmt::format("[Native] AAR version: {} | {} placement.", version, _slots.size()));
    WarnIfAarTooOld(version);
    Subscribe();
    if (!KSNativeJni::Initialize(configJson)) {
        KSLogHelper::Error("[Native] Initialize trả false — config không hợp lệ. Đã gửi: " + configJson);
        return;
    }
    _initialized = true;
    KSMainThreadDispatcher::EnqueueCoroutine(Tick());
    AutoLoad();
}

void KSNativeAdsRouter::AddEntry(const std::shared_ptr<Config::KSNativeEntry>& entry, bool isFullscreen) {
    if (!entry || entry->id.empty()) return;
    const std::string group = text::Trim(entry->group);
    if (group.empty()) {
        KSLogHelper::Error("[Native] entry (layout '" + entry->layout + "') thiếu 'group' — bỏ qua.");
        return;
    }
    const std::string layout = text::Trim(entry->layout);
    if (layout.empty()) {
        KSLogHelper::Error("[Native] entry '" + group + "' thiếu 'layout' — bỏ qua.");
        return;
    }
    if (_byPos.contains(group)) return; // the first entry of a name wins
    auto add = [&](std::string pos, std::string unit, Slot* head) {
        auto slot = std::make_unique<Slot>();
        slot->Entry = entry;
        slot->IsFullscreen = isFullscreen;
        slot->Pos = pos;
        slot->Placement = group;
        slot->LayoutResource = layout;
        slot->AdUnitId = std::move(unit);
        slot->Head = head;
        Slot* raw = slot.get();
        _byPos[pos] = raw;
        _slots.push_back(std::move(slot));
        return raw;
    };
    Slot* head = add(group, entry->id, nullptr);
    if (entry->nextIds.empty()) return;
    if (!isFullscreen) {
        KSLogHelper::Warning("[Native] '" + group + "': nextIds chỉ dùng cho native full màn — bỏ qua.");
        return;
    }
    head->Chain.push_back(head);
    for (size_t i = 0; i < entry->nextIds.size(); ++i) {
        const std::string unit = text::Trim(entry->nextIds[i]);
        if (unit.empty()) continue;
        const std::string pos = group + "#" + std::to_string(i + 1);
        if (_byPos.contains(pos)) continue;
        head->Chain.push_back(add(pos, unit, head));
    }
}

std::string KSNativeAdsRouter::BuildConfigJson(const std::string& logLevel) const {
    std::string devices;
    if (auto main = Config::KSConfigController::MainConfig())
        for (const std::string& device : main->testDevices)
            devices += (devices.empty() ? "" : ",") + KSNativeJson::Str(device);
    std::string placements;
    for (const auto& slot : _slots)
        placements += (placements.empty() ? "" : ",") + std::string("{\"id\":") + KSNativeJson::Str(slot->Pos) +
                      ",\"adUnitId\":" + KSNativeJson::Str(slot->AdUnitId) + "}";
    return "{\"logLevel\":" + KSNativeJson::Str(logLevel) + ",\"testDeviceIds\":[" + devices + "],\"placements\":[" +
           placements + "]}";
}

void KSNativeAdsRouter::AutoLoad() {
    for (const auto& slot : _slots) {
        if (slot->Head) continue;
        const KSAdFormat format = slot->IsFullscreen ? KSAdFormat::NativeFullscreen : KSAdFormat::NativeInline;
        if (!_config->AutoLoad(format, slot->Pos)) continue;
        KSLogHelper::Log("[Native] autoLoad | nạp sẵn '" + slot->Pos + "'.");
        Load(slot->Pos);
    }
}

void KSNativeAdsRouter::Subscribe() {
    if (!_tokens.empty()) return;
    using C = KSNativeCallbacks;
    KSNativeAdsRouter* self = this;
    _tokens = {
        C::AdLoaded.Add([self](const std::string& p, const std::string& u, bool c) { self->OnAdLoaded(p, u, c); }),
        C::AdFailed.Add([self](const std::string& p, const std::string& u, const KSNativeAdError& e) {
            self->OnAdFailed(p, u, e);
        }),
        C::AdShown.Add([self](const std::string& p) { self->OnAdShown(p); }),
        C::AdImpression.Add([self](const std::string& p) { self->OnAdImpression(p); }),
        C::AdClicked.Add([self](const std::string& p) { self->OnAdClicked(p); }),
        C::AdClosed.Add([self](const std::string& p) { self->OnAdClosed(p); }),
        C::AdRevenue.Add([self](const std::string& p, const KSNativeAdRevenue& r) { self->OnAdRevenue(p, r); }),
        C::AdExpandedChanged.Add(
            [self](const std::string& p, bool e, const std::string& s) { self->OnAdExpandedChanged(p, e, s); }),
    };
}

void KSNativeAdsRouter::Unsubscribe() {
    if (_tokens.size() != 8) return;
    using C = KSNativeCallbacks;
    C::AdLoaded.Remove(_tokens[0]);
    C::AdFailed.Remove(_tokens[1]);
    C::AdShown.Remove(_tokens[2]);
    C::AdImpression.Remove(_tokens[3]);
    C::AdClicked.Remove(_tokens[4]);
    C::AdClosed.Remove(_tokens[5]);
    C::AdRevenue.Remove(_tokens[6]);
    C::AdExpandedChanged.Remove(_tokens[7]);
    _tokens.clear();
}

// ---- the library's version

std::array<int, 3> KSNativeAdsRouter::SplitVersion(const std::string& version) {
    std::array<int, 3> parts{0, 0, 0};
    if (version.empty()) return parts;
    const std::string core = version.substr(0, version.find('-'));
    size_t start = 0;
    for (int i = 0; i < 3 && start <= core.size(); ++i) {
        const size_t dot = core.find('.', start);
        const std::string part = core.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (!part.empty() && std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            try {
                parts[i] = std::stoi(part);
            } catch (const std::exception&) { parts[i] = 0; }
        }
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return parts;
}

int KSNativeAdsRouter::CompareVersion(const std::string& a, const std::string& b) {
    const auto x = SplitVersion(a);
    const auto y = SplitVersion(b);
    for (int i = 0; i < 3; ++i)
        if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
    return 0;
}

void KSNativeAdsRouter::WarnIfAarTooOld(const std::string& version) {
    if (version.empty() || CompareVersion(version, MinAarVersion) >= 0) return;
    KSLogHelper::Error(
        "[Native] AAR '" + version + "' CŨ HƠN mức tối thiểu '" + MinAarVersion +
        "' — native inline sẽ fail ở mọi lần Show: bản cũ không biết closeMode:\"none\" (-3) và không có layout "
        "ks_bn_expandable (-2, kèm mất một lần load thật). Nâng package com.kestrel.sdk.gantry.nativeadvance rồi "
        "Force Resolve lại.");
}

// ---- loading

void KSNativeAdsRouter::Load(const std::string& group) {
    if (IsRemoveAds()) return;
    Slot* slot = FindSlot(group);
    if (!slot) return;
    if (slot->Chain.empty()) {
        LoadSlot(*slot);
        return;
    }
    for (Slot* member : slot->Chain)
        LoadSlot(*member);
}

void KSNativeAdsRouter::LoadSlot(Slot& slot) {
    if (slot.Loading || KSNativeJni::IsReady(slot.Pos)) return;
    slot.Loading = true;
    slot.LoadStartedAt = Now();
    KSLogHelper::Log("[Native] Load | group:" + slot.Pos + " | unit:" + slot.AdUnitId);
    KSNativeJni::Load(slot.Pos);
}

bool KSNativeAdsRouter::IsReady(const std::string& group) {
    Slot* slot = FindSlot(group);
    if (!slot) return false;
    if (slot->Chain.empty()) return KSNativeJni::IsReady(slot->Pos);
    for (Slot* member : slot->Chain)
        if (KSNativeJni::IsReady(member->Pos)) return true;
    return false;
}

// ---- showing

void KSNativeAdsRouter::ShowFullscreen(const std::string& group, const std::string& playMode, double level,
                                       const std::string& placement, Public::Common::KSAction onClosed) {
    if (IsRemoveAds()) {
        if (onClosed) onClosed();
        return;
    }
    Slot* head = FindSlot(group);
    if (!head || !head->IsFullscreen || head->Head) {
        KSLogHelper::Warning("[Native] '" + group + "' không phải native full màn — bỏ qua.");
        if (onClosed) onClosed();
        return;
    }
    if (head->OnClosed) {
        // One show at a time: the caller of the show on screen keeps its callback, this one hears back at once.
        KSLogHelper::Warning("[Native] '" + group + "' đang hiển thị — bỏ qua lần show này.");
        if (onClosed) onClosed();
        return;
    }
    std::vector<Slot*> members = head->Chain.empty() ? std::vector<Slot*>{head} : head->Chain;
    std::vector<Slot*> ready;
    for (Slot* member : members) {
        member->PlayMode = playMode;
        member->Level = level;
        member->Placement = text::IsBlank(placement) ? group : placement;
        if (KSNativeJni::IsReady(member->Pos)) ready.push_back(member);
    }
    if (ready.empty()) {
        KSLogHelper::Log("[Native] '" + group + "' chưa sẵn sàng — nạp và bỏ qua lần show này.");
        LogAdDisplay(*head, false, "not_ready", 0);
        Load(group);
        if (onClosed) onClosed();
        return;
    }
    const Config::KSNativeEntry& entry = *head->Entry;
    KSNativeDisplaySpec spec = KSNativeDisplaySpec::Fill(head->LayoutResource);
    spec.CloseMode = KSNativeCloseMode::Manual;
    spec.CloseCountdownMs = static_cast<int64_t>(std::max(0, entry.closeDelaySeconds)) * 1000;
    spec.PauseGame = true;
    spec.CloseOnClick = entry.closeOnClick;
    spec.CloseLocked = entry.dimCloseButton ? KSNativeCloseLocked::Dim : KSNativeCloseLocked::Hide;
    if (!head->Chain.empty()) {
        std::vector<std::string> sequence;
        for (Slot* member : ready)
            sequence.push_back(member->Pos);
        spec.Sequence = sequence;
        spec.SequenceIndex = 0;
        spec.AutoNextMs = static_cast<int64_t>(std::max(0, entry.autoNextSeconds)) * 1000;
    }
    head->OnClosed = std::move(onClosed);
    // The return from the ad must not bring an app-open ad.
    KSSDK::SetOpenAppAction(KSSDK::OpenAppAction::Ads);
    if (ready.size() < members.size()) Load(group);
    Show(*ready.front(), spec);
}

void KSNativeAdsRouter::ShowInline(const std::string& group, const std::string& playMode, double level,
                                   const std::string& placement) {
    if (IsRemoveAds()) return;
    Slot* slot = FindSlot(group);
    if (!slot || slot->IsFullscreen) {
        KSLogHelper::Warning("[Native] '" + group + "' không phải native inline — bỏ qua.");
        return;
    }
    slot->PlayMode = playMode;
    slot->Level = level;
    slot->Placement = text::IsBlank(placement) ? group : placement;
    if (KSNativeJni::IsReady(slot->Pos)) {
        Show(*slot, BuildInlineSpec(*slot));
        return;
    }
    KSLogHelper::Log("[Native] '" + group + "' chưa sẵn sàng — nạp và bỏ qua lần show này.");
    LogAdDisplay(*slot, false, "not_ready", 0);
    Load(group);
}

KSNativeAnchor KSNativeAdsRouter::ParseAnchor(const std::optional<std::string>& value, KSNativeAnchor fallback) {
    if (!value || value->empty()) return fallback;
    const std::string word = text::Lower(text::Trim(*value));
    if (word == "top") return KSNativeAnchor::Top;
    if (word == "bottom") return KSNativeAnchor::Bottom;
    if (word == "center") return KSNativeAnchor::Center;
    return fallback;
}

KSNativeDisplaySpec KSNativeAdsRouter::BuildInlineSpec(const Slot& slot) const {
    const Config::KSNativeEntry& entry = *slot.Entry;
    const bool fraction = entry.UsesHeightFraction();
    KSNativeDisplaySpec spec = fraction ? KSNativeDisplaySpec::Fraction(slot.LayoutResource, entry.heightFraction)
                                        : KSNativeDisplaySpec::Wrap(slot.LayoutResource);
    spec.Anchor = ParseAnchor(entry.position, fraction ? KSNativeAnchor::Center : KSNativeAnchor::Bottom);
    spec.CloseMode = KSNativeCloseMode::None;
    if (entry.collapsible) {
        spec.Collapsible = true;
        spec.ExpandOnActive = entry.expandOnActive;
        spec.CollapseCountdownMs = static_cast<int64_t>(std::max(0, entry.collapseDelaySeconds)) * 1000;
    }
    return spec;
}

void KSNativeAdsRouter::Show(Slot& slot, const KSNativeDisplaySpec& spec) {
    slot.LastSpec = spec;
    const std::string json = spec.ToJson();
    KSLogHelper::Log(fmt::format("[Native] Show | pos:{} | spec:{}", slot.Pos, json));
    if (KSNativeJni::Show(slot.Pos, json)) return;
    // The library's call failed, so no callback will end this show: it ends here as a failed show.
    OnAdFailed(slot.Pos, slot.AdUnitId,
               KSNativeAdError(KSNativeErrorCode::Internal, "show call failed", "", "", "show", "sdk"));
}

void KSNativeAdsRouter::Hide(const std::string& group) {
    Slot* slot = FindSlot(group);
    if (!slot) return;
    slot->RefreshAt = 0;
    slot->Replacing = false;
    KSNativeJni::Hide(group);
}

void KSNativeAdsRouter::HideAll() {
    for (const auto& slot : _slots) {
        slot->RefreshAt = 0;
        slot->Replacing = false;
        KSNativeJni::Hide(slot->Pos);
        if (slot->IsFullscreen && slot->Showing) EndShowIfLast(*slot);
    }
}

bool KSNativeAdsRouter::EndShowIfLast(Slot& slot) {
    slot.Showing = false;
    Slot& head = slot.Head ? *slot.Head : slot;
    for (Slot* member : head.Chain)
        if (member->Showing) return false;
    ReleaseShow(head);
    return true;
}

void KSNativeAdsRouter::ReleaseShow(Slot& head) {
    ReleasePause(head);
    head.Showing = false;
    head.RefreshAt = 0;
    if (head.IsFullscreen && KSEvent::Ads::ResetAOAction) KSEvent::Ads::ResetAOAction();
    Public::Common::KSAction closed = std::move(head.OnClosed);
    head.OnClosed = nullptr;
    if (closed) closed();
}

void KSNativeAdsRouter::SetExpanded(const std::string& group, bool expanded) {
    Slot* slot = FindSlot(group);
    if (!slot) return;
    if (!slot->Entry->collapsible) {
        KSLogHelper::Warning("[Native] '" + group + "' không khai collapsible trong config — bỏ qua SetExpanded.");
        return;
    }
    KSNativeJni::SetExpanded(group, expanded);
}

bool KSNativeAdsRouter::IsExpanded(const std::string& group) const {
    const Slot* slot = Find(group);
    return slot && slot->Expanded;
}

void KSNativeAdsRouter::OpenAdInspector() { KSNativeJni::OpenAdInspector(); }

void KSNativeAdsRouter::Shutdown() {
    if (!_initialized) return;
    ForceResumeGame();
    KSNativeJni::ClearListener();
    Unsubscribe();
    _initialized = false;
    // No answer of the library reaches the router from now on: nothing it waits for is still under way, and a
    // full-screen show in progress ends here, so that its caller hears back.
    std::vector<Public::Common::KSAction> closed;
    for (const auto& slot : _slots) {
        slot->Loading = slot->Replacing = slot->Showing = false;
        slot->RefreshAt = 0;
        if (slot->OnClosed) closed.push_back(std::move(slot->OnClosed));
        slot->OnClosed = nullptr;
    }
    for (auto& callback : closed)
        callback();
}

// ---- the library's callbacks

void KSNativeAdsRouter::OnAdLoaded(const std::string& pos, const std::string& adUnitId, bool fromCache) {
    Slot* slot = FindSlot(pos);
    if (!slot) return;
    slot->Loading = false;
    if (fromCache) {
        KSLogHelper::Log("[Native] AdLoaded (fromCache) | pos:" + pos + " — không đếm ad_request.");
    } else {
        const double seconds = Now() - slot->LoadStartedAt;
        LogAdRequest(*slot, true, "success", seconds, slot->RetryAttempt + 1);
        slot->RetryAttempt = 0;
        slot->ImpressionCounted = slot->ImpressionSeen = slot->RevenueKnown = false;
        KSLogHelper::Log(fmt::format("[Native] AdLoaded | pos:{} | unit:{} | {:.2f}s", pos, adUnitId, seconds));
    }
    if (slot->Replacing && slot->LastSpec) Show(*slot, *slot->LastSpec);
}

void KSNativeAdsRouter::OnAdFailed(const std::string& pos, const std::string& adUnitId, const KSNativeAdError& error) {
    if (pos.empty()) {
        KSLogHelper::Error("[Native] Config không hợp lệ | " + error.ToString());
        return;
    }
    Slot* slot = FindSlot(pos);
    if (!slot) return;
    const std::string reason = Reason(error);
    KSLogHelper::Error(
        fmt::format("[Native] Failed | pos:{} | unit:{} | {} | reason:{}", pos, adUnitId, error.ToString(), reason));
    if (error.Phase == "show") {
        LogAdDisplay(*slot, false, reason, 0);
        slot->Replacing = false;
        EndShowIfLast(*slot);
        return;
    }
    if (error.Phase == "config") {
        slot->Loading = false;
        slot->Replacing = false;
        return;
    }
    if (error.Phase.empty())
        KSLogHelper::Warning("[Native] errorJson không có 'phase' — AAR cũ hơn 0.2.0-dev? | pos:" + pos);
    slot->Loading = false;
    slot->Replacing = false;
    LogAdRequest(*slot, false, reason, Now() - slot->LoadStartedAt, slot->RetryAttempt + 1);
    ScheduleRetry(*slot, error);
}

void KSNativeAdsRouter::OnAdShown(const std::string& pos) {
    Slot* slot = FindSlot(pos);
    if (!slot) return;
    slot->Showing = true;
    slot->ShownAt = Now();
    slot->Replacing = false;
    LogAdDisplay(*slot, true, "success", 0);
    KSLogHelper::Log("[Native] Shown | pos:" + pos);
    if (slot->LastSpec && slot->LastSpec->PauseGame) AcquirePause(slot->Head ? *slot->Head : *slot);
    if (slot->LastSpec && slot->LastSpec->Collapsible) slot->Expanded = slot->LastSpec->ExpandOnActive;
    if (!slot->IsFullscreen && slot->Entry->reloadSeconds > 0) slot->RefreshAt = Now() + slot->Entry->reloadSeconds;
    if (!_haveOrientationBaseline) {
        _haveOrientationBaseline = true;
        _lastLandscape = Landscape();
    }
}

void KSNativeAdsRouter::OnAdClosed(const std::string& pos) {
    Slot* slot = FindSlot(pos);
    if (!slot) return;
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
    if (EndShowIfLast(*slot) && head.IsFullscreen && head.Entry->reloadAfterClose) Load(head.Pos);
}

void KSNativeAdsRouter::OnAdExpandedChanged(const std::string& pos, bool expanded, const std::string& source) {
    Slot* slot = FindSlot(pos);
    if (!slot) return;
    slot->Expanded = expanded;
    KSLogHelper::Log(fmt::format("[Native] ExpandedChanged | pos:{} | expanded:{} | source:{}", pos,
                                 expanded ? "True" : "False", source));
    if (source == "user") {
        KSParams params = BaseParams(*slot, Network);
        params["expanded"] = std::string(expanded ? "true" : "false");
        Send("ad_expand_changed", params);
    }
}

// ---- retries, the tick, the pause

int KSNativeAdsRouter::RetryDelaySeconds(int base, int maximum, int attempt) {
    const int b = std::max(1, base);
    const int cap = std::max(b, maximum);
    const double delay = double(b) * std::pow(2.0, double(std::min(attempt, 16)));
    return delay < double(cap) ? static_cast<int>(delay) : cap;
}

engine::Routine KSNativeAdsRouter::RetryAfter(std::string pos, int seconds) {
    co_await engine::RealSeconds(seconds);
    KSNativeAdsRouter& router = Instance();
    if (Slot* slot = router.FindSlot(pos)) {
        slot->RetryScheduled = false;
        router.Load(pos);
    }
}

void KSNativeAdsRouter::ScheduleRetry(Slot& slot, const KSNativeAdError& error) {
    if (!IsRetryable(error) || slot.RetryScheduled) return;
    int base = DefaultRetryBase, maximum = DefaultRetryMax, attempts = DefaultRetryAttempts;
    if (_config && _config->Raw().behavior) {
        base = _config->Raw().behavior->retryBaseSeconds;
        maximum = _config->Raw().behavior->retryMaxSeconds;
        attempts = _config->Raw().behavior->retryMaxAttempts;
    }
    if (slot.RetryAttempt >= attempts) {
        KSLogHelper::Warning(fmt::format("[Native] '{}' hết {} lần retry — dừng.", slot.Pos, attempts));
        return;
    }
    const int delay = RetryDelaySeconds(base, maximum, slot.RetryAttempt);
    slot.RetryScheduled = true;
    ++slot.RetryAttempt;
    KSLogHelper::Log(
        fmt::format("[Native] Retry '{}' sau {}s (lần {}/{}).", slot.Pos, delay, slot.RetryAttempt, attempts));
    KSMainThreadDispatcher::EnqueueCoroutine(RetryAfter(slot.Pos, delay));
}

engine::Routine KSNativeAdsRouter::Tick() {
    const uint64_t generation = ++_tickGeneration;
    while (_initialized && generation == _tickGeneration) {
        co_await engine::RealSeconds(TickSeconds);
        if (generation != _tickGeneration) co_return;
        TickOnce(Now());
    }
}

void KSNativeAdsRouter::TickOnce(double now) {
    for (const auto& slot : _slots)
        if (slot->Showing && slot->RefreshAt > 0 && now >= slot->RefreshAt) RequestReplace(*slot, "refresh");
    if (_haveOrientationBaseline) {
        const bool landscape = Landscape();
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
        if (!slot->PausedGame || now - slot->PausedAt < PauseWatchdogSeconds) continue;
        KSLogHelper::Error(fmt::format("[Native] Watchdog: '{}' pause quá {}s mà không có AdClosed — tự resume.",
                                       slot->Pos, static_cast<int>(PauseWatchdogSeconds)));
        ReleaseShow(*slot);
        break;
    }
}

void KSNativeAdsRouter::RequestReplace(Slot& slot, const std::string& reason) {
    if (slot.Replacing || !slot.LastSpec) return;
    if (!slot.IsFullscreen && slot.RefreshAt > 0 && slot.Entry->reloadSeconds > 0)
        slot.RefreshAt = Now() + slot.Entry->reloadSeconds;
    KSLogHelper::Log("[Native] Thay ad '" + slot.Pos + "' — " + reason + ".");
    slot.Replacing = true;
    if (KSNativeJni::IsReady(slot.Pos))
        Show(slot, *slot.LastSpec);
    else if (!slot.Loading)
        Load(slot.Pos);
}

void KSNativeAdsRouter::AcquirePause(Slot& owner) {
    if (owner.PausedGame) return;
    owner.PausedGame = true;
    owner.PausedAt = Now();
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
    for (const auto& slot : _slots)
        slot->PausedGame = false;
    if (_pauseOwners.empty()) return;
    _pauseOwners.clear();
    Resume();
}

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
