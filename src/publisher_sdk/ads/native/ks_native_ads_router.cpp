/*
 * Turns the ads configuration into slots, asks the native library to load and show them, and ends
 * each show with its caller's callback. Initialize builds the slots, hands the library a JSON list
 * of them, then starts the tick and the automatic loads. Load and the two show methods act on a
 * slot found by name, and a full-screen head stands for its whole sequence. Results come back
 * through the callbacks that Subscribe registers, which read and change the same slot flags. Show,
 * HideAll and the callbacks meet in EndShowIfLast and ReleaseShow, which release the pause and
 * hand back control.
 */
#include "publisher_sdk/ads/native/ks_native_ads_router.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/clock.h"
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

bool IsRemoveAds() { return KSInternalData::IsRemoveAds(); }

} // namespace

KSNativeAdsRouter& KSNativeAdsRouter::Instance() {
    static KSNativeAdsRouter router;
    return router;
}

// Real time is used because a pause sets the time scale to zero, while load times, refresh times
// and the pause watchdog must go on counting.
double KSNativeAdsRouter::Now() { return engine::Clock::Main().RealTime(); }

// Returns null for an unknown name. The pointer stays valid while the slots exist, since the
// vector holds each slot through a unique_ptr and its growth doesn't move them.
KSNativeAdsRouter::Slot* KSNativeAdsRouter::FindSlot(const std::string& pos) {
    auto it = _byPos.find(pos);
    return it == _byPos.end() ? nullptr : it->second;
}

const KSNativeAdsRouter::Slot* KSNativeAdsRouter::Find(const std::string& pos) const {
    auto it = _byPos.find(pos);
    return it == _byPos.end() ? nullptr : it->second;
}

void KSNativeAdsRouter::ResetForTests() {
    // Shutdown comes first because it walks the slots and runs the callbacks still waiting in
    // them, which the next lines destroy.
    if (_initialized) Shutdown();
    _slots.clear();
    _byPos.clear();
    _pauseOwners.clear();
    _config.reset();
    _haveOrientationBaseline = _orientationDirty = false;
    PauseHandler = nullptr;
    MuteAudioWhilePaused = true;
}

// ---- start-up

void KSNativeAdsRouter::Initialize(std::shared_ptr<const Config::KSAdsRuntimeConfig> config) {
    // Once a start has succeeded, further calls do nothing until Shutdown. The early returns below
    // leave the router unavailable, with no tick running.
    if (_initialized) return;
    _config = std::move(config);
    if (!_config) return;
    const auto& providers = _config->Providers();
    if (std::find(providers.begin(), providers.end(), KSAdProvider::Native) == providers.end()) return;
    // Only an explicit enabled = false stops the start; a missing formats or native section counts
    // as enabled.
    if (const auto& formats = _config->Raw().formats; formats && formats->native && !formats->native->enabled) {
        KSLogHelper::Log("[Native] formats.native.enabled = false — bỏ qua init.");
        return;
    }
    // Full-screen entries go first, so a group name used in both lists belongs to the full-screen
    // one: AddEntry keeps the first.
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
    // The JSON is built from the slots, so it must come after every AddEntry call.
    const std::string configJson = BuildConfigJson(logLevel);
    const std::string version = KSNativeJni::NativeVersion();
    KSLogHelper::Log(fmt::format("[Native] AAR version: {} | {} placement.", version, _slots.size()));
    WarnIfAarTooOld(version);
    // Subscribing before the library starts means that a callback sent during its initialisation,
    // such as a config failure with an empty position, already has a handler.
    Subscribe();
    if (!KSNativeJni::Initialize(configJson)) {
        KSLogHelper::Error("[Native] Initialize trả false — config không hợp lệ. Đã gửi: " + configJson);
        return;
    }
    // Set before the tick is queued, since Tick loops only while this flag is true.
    _initialized = true;
    KSMainThreadDispatcher::EnqueueCoroutine(Tick());
    AutoLoad();
}

// Makes one slot for the group and, for a full-screen entry with nextIds, one more for each usable
// id. An entry with an empty id is dropped silently, while a blank group or layout is logged as an
// error.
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
    // Creates a slot and registers it under its position. The vector owns it; _byPos, Head and
    // Chain hold plain pointers to it. Members share the head's entry, layout and placement and
    // differ in position and ad unit.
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
    // The head slot is already registered here, so an inline entry with nextIds still works with
    // its first id alone.
    if (!isFullscreen) {
        KSLogHelper::Warning("[Native] '" + group + "': nextIds chỉ dùng cho native full màn — bỏ qua.");
        return;
    }
    // The head is the first member of its own chain. A non-empty Chain therefore means a sequence,
    // and loops over it cover the head as well.
    head->Chain.push_back(head);
    for (size_t i = 0; i < entry->nextIds.size(); ++i) {
        const std::string unit = text::Trim(entry->nextIds[i]);
        if (unit.empty()) continue;
        // The number follows the place in nextIds, not the count of slots made. For group "shop"
        // with ids "a", blank, "c", the members are "shop#1" and "shop#3".
        const std::string pos = group + "#" + std::to_string(i + 1);
        if (_byPos.contains(pos)) continue;
        head->Chain.push_back(add(pos, unit, head));
    }
}

// Lists each slot as its own placement, with Pos as the id, because the router uses Pos in its
// later calls and finds the slot by it in callbacks. A group "shop" with one extra unit gives the
// ids "shop" and "shop#1".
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
        // Members are skipped because Load on the head already loads the whole chain.
        if (slot->Head) continue;
        const KSAdFormat format = slot->IsFullscreen ? KSAdFormat::NativeFullscreen : KSAdFormat::NativeInline;
        if (!_config->AutoLoad(format, slot->Pos)) continue;
        KSLogHelper::Log("[Native] autoLoad | nạp sẵn '" + slot->Pos + "'.");
        Load(slot->Pos);
    }
}

void KSNativeAdsRouter::Subscribe() {
    // Tokens remain when the library refuses the configuration, so a second Initialize must not
    // register the handlers twice.
    if (!_tokens.empty()) return;
    using C = KSNativeCallbacks;
    KSNativeAdsRouter* self = this;
    // The order of this list is a contract with Unsubscribe, which removes tokens by index. A new
    // callback needs a line in both places and a new count there.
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
    // Either the full set of eight is registered or there is nothing to remove.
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
    // Parts that are missing or not plain digits stay 0, and everything from the first hyphen is
    // dropped: "0.10.0-dev" gives 0, 10, 0, while "1.x" gives 1, 0, 0.
    std::array<int, 3> parts{0, 0, 0};
    if (version.empty()) return parts;
    const std::string core = version.substr(0, version.find('-'));
    size_t start = 0;
    for (int i = 0; i < 3 && start <= core.size(); ++i) {
        const size_t dot = core.find('.', start);
        const std::string part = core.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (!part.empty() && std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            try {
                // The digits may still be too large for an int; std::stoi then throws and the part
                // counts as 0.
                parts[i] = std::stoi(part);
            } catch (const std::exception&) { parts[i] = 0; }
        }
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return parts;
}

// Returns -1, 0 or 1. Parts are compared as numbers, so "0.9.0" is older than "0.10.0", which a
// text comparison would get wrong. The suffix plays no part: "0.10.0-dev" equals "0.10.0".
int KSNativeAdsRouter::CompareVersion(const std::string& a, const std::string& b) {
    const auto x = SplitVersion(a);
    const auto y = SplitVersion(b);
    for (int i = 0; i < 3; ++i)
        if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
    return 0;
}

void KSNativeAdsRouter::WarnIfAarTooOld(const std::string& version) {
    // An empty version can't be judged and passes silently. An old one is only logged, and
    // Initialize goes on.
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
    // Members that are ready or already loading are passed over in LoadSlot, so a call on a partly
    // loaded chain fills only the gaps.
    for (Slot* member : slot->Chain)
        LoadSlot(*member);
}

void KSNativeAdsRouter::LoadSlot(Slot& slot) {
    if (slot.Loading || KSNativeJni::IsReady(slot.Pos)) return;
    // Marked before the library call, so that an answer arriving during the call clears the flag
    // and isn't overwritten. LoadStartedAt is the base for the seconds reported with ad_request.
    slot.Loading = true;
    slot.LoadStartedAt = Now();
    KSLogHelper::Log("[Native] Load | group:" + slot.Pos + " | unit:" + slot.AdUnitId);
    KSNativeJni::Load(slot.Pos);
}

// One ready member is enough for a sequence, because ShowFullscreen plays just the members that
// are ready.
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
    // Only a head can be shown: a member's own name, such as "shop#1", is refused because its Head
    // is set.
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
    // Every member gets the show's context, ready or not, since each one's events are reported
    // from its own slot.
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
    // The cast comes before the multiplication, so the product is computed in 64 bits. A delay of
    // 5 gives 5000 ms and a negative one gives 0.
    spec.CloseCountdownMs = static_cast<int64_t>(std::max(0, entry.closeDelaySeconds)) * 1000;
    spec.PauseGame = true;
    spec.CloseOnClick = entry.closeOnClick;
    spec.CloseLocked = entry.dimCloseButton ? KSNativeCloseLocked::Dim : KSNativeCloseLocked::Hide;
    // The sequence holds only the ready positions, in chain order. If "shop" isn't ready but
    // "shop#1" and "shop#2" are, the show starts at "shop#1", which is then index 0.
    if (!head->Chain.empty()) {
        std::vector<std::string> sequence;
        for (Slot* member : ready)
            sequence.push_back(member->Pos);
        spec.Sequence = sequence;
        spec.SequenceIndex = 0;
        spec.AutoNextMs = static_cast<int64_t>(std::max(0, entry.autoNextSeconds)) * 1000;
    }
    // Stored before Show, because a failed library call ends the show inside Show and ReleaseShow
    // must find the callback there. While it is set, it also marks the group as being on screen.
    head->OnClosed = std::move(onClosed);
    // The return from the ad must not bring an app-open ad.
    KSSDK::SetOpenAppAction(KSSDK::OpenAppAction::Ads);
    // Members left out of this show are loaded now for a later one.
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
    // Stored even when nothing can be shown, since the failed ad_display below reports them too.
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

// Matching ignores case and surrounding spaces, so " Top " means top. A missing, empty or unknown
// word gives the fallback.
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
    // Without a valid position, a strip sized by height fraction sits in the centre and one that
    // wraps its content sits at the bottom.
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
    // Kept because OnAdShown reads it to decide on the pause and the expanded state, and a
    // replacement is shown with it again.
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
    // Stops the refresh timer and any replacement under way, so that the AdClosed that follows
    // counts as a real end and not as a swap. Showing is left for that callback to clear.
    slot->RefreshAt = 0;
    slot->Replacing = false;
    KSNativeJni::Hide(group);
}

void KSNativeAdsRouter::HideAll() {
    for (const auto& slot : _slots) {
        slot->RefreshAt = 0;
        slot->Replacing = false;
        KSNativeJni::Hide(slot->Pos);
        // A full-screen show is ended here without waiting for AdClosed, so the game resumes and
        // the caller hears back during this call.
        if (slot->IsFullscreen && slot->Showing) EndShowIfLast(*slot);
    }
}

// Marks one slot as gone and ends the show if no other member is on screen. With "shop" and
// "shop#1" both showing, closing "shop" returns false and closing "shop#1" then releases the show.
// A slot without a chain is its own head and ends at once.
bool KSNativeAdsRouter::EndShowIfLast(Slot& slot) {
    slot.Showing = false;
    Slot& head = slot.Head ? *slot.Head : slot;
    for (Slot* member : head.Chain)
        if (member->Showing) return false;
    ReleaseShow(head);
    return true;
}

void KSNativeAdsRouter::ReleaseShow(Slot& head) {
    // The game resumes before the caller's callback runs, so the callback finds it unpaused unless
    // another show holds a pause.
    ReleasePause(head);
    head.Showing = false;
    head.RefreshAt = 0;
    if (head.IsFullscreen && KSEvent::Ads::ResetAOAction) KSEvent::Ads::ResetAOAction();
    // The callback is moved out and the field cleared before the call. It can then start a new
    // show of the same group without being turned away as already showing, and it can't run twice.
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
    // This only asks the library. Expanded changes when OnAdExpandedChanged reports the result.
    KSNativeJni::SetExpanded(group, expanded);
}

bool KSNativeAdsRouter::IsExpanded(const std::string& group) const {
    const Slot* slot = Find(group);
    return slot && slot->Expanded;
}

void KSNativeAdsRouter::OpenAdInspector() { KSNativeJni::OpenAdInspector(); }

void KSNativeAdsRouter::Shutdown() {
    if (!_initialized) return;
    // The game resumes first, since after the listener is cleared no AdClosed can release the
    // pause.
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
    // The callbacks run last, after all slots are reset, so one that calls back into the router
    // meets a finished shutdown.
    for (auto& callback : closed)
        callback();
}

} // namespace KestrelSDK::Ads::Native
