/*
 * Answers the Java calls made on the native-ads class by moving each placement through loading,
 * ready and showing. The Java class object finds the live library through a weak pointer, and Call
 * picks the action by method name. Initialize fills placements_ and must succeed before Load can
 * make an ad ready; Show checks the request and hands a ready ad to Present. Present offers the ad
 * to the presenter with callbacks that lead back to CloseShown and SetExpanded, or plays it
 * headless when no presenter takes it. Events for the listener are queued on delivery_, whose
 * lambdas hold weak pointers and do nothing once the library is gone.
 */
#include "platform/vendors/native_ads/stand_in_native_ads.h"

#include <fmt/format.h>

#include "engine/json/json.h"
#include "platform/network.h"

namespace platform::native_ads {
namespace {

using android::JavaArgs;
using android::JavaException;
using android::JavaValue;

// The library's own error codes, and the ad network's that it passes on.
constexpr int NotInitialized = -1;
constexpr int LayoutNotFound = -2;
constexpr int BadSpec = -3;
constexpr int UnknownPlacement = -4;
constexpr int ConfigInvalid = -5;
constexpr int NoAdReady = -7;
constexpr int NetworkError = 2;
constexpr int NoFill = 3;

// A made-up price of one native impression, in millionths of a US dollar.
constexpr int64_t ImpressionMicros = 2500;

// Belongs to the process and not to a library, so a presenter set once also serves the library
// installed after an Uninstall.
StandInNativeAds::Presenter& CurrentPresenter() {
    static StandInNativeAds::Presenter presenter;
    return presenter;
}

// The owning reference to the installed library. The Java class object refers to it only weakly,
// so resetting this frees the library unless a caller still holds it.
std::shared_ptr<StandInNativeAds>& Installed() {
    static std::shared_ptr<StandInNativeAds> library;
    return library;
}

// An argument the caller left out reads as empty text, so Call need not check the count for each
// method.
std::string Text(const JavaArgs& arguments, size_t index) {
    return index < arguments.size() ? android::ToJavaString(arguments[index]) : std::string();
}

// A JSON text of our own, for the errors and paid events the library reports.
std::string Quoted(const std::string& text) {
    // Dumping the value adds the quotes and escapes, so the result can be placed directly into a
    // JSON template.
    engine::json::Value value;
    value.Write().SetString(text);
    return value.Dump();
}

// One class object for the process, as on the device: a handle taken of it keeps working when the library behind
// it is replaced (a relaunched game in the same process).
class MainClass : public android::JavaClassImpl {
public:
    JavaValue CallStatic(const std::string& method, const JavaArgs& arguments) override {
        // The locked pointer keeps the library alive until the call returns, even if Uninstall
        // runs meanwhile.
        auto library = Library.lock();
        if (!library) throw JavaException("java.lang.IllegalStateException: the library is gone");
        return library->Call(method, arguments);
    }
    // Weak, so this process-wide object does not keep a replaced library alive. Register points it
    // at the newest one.
    std::weak_ptr<StandInNativeAds> Library;
};

std::shared_ptr<MainClass>& TheMainClass() {
    static auto main = std::make_shared<MainClass>();
    return main;
}

class VersionClass : public android::JavaClassImpl {
public:
    JavaValue CallStatic(const std::string& method, const JavaArgs&) override {
        if (method == "get") return std::string(StandInNativeAds::Version);
        throw JavaException("java.lang.NoSuchMethodError: KSNativeVersion." + method);
    }
};

} // namespace

// The settings of one show request. CloseShown passes them on unchanged, so later members of a
// sequence are shown with the same layout, anchor and close rules.
struct StandInNativeAds::Spec {
    std::string Layout;
    std::string Anchor = "bottom";
    std::string HeightMode = "wrap";
    float HeightValue = 0;
    int64_t CloseCountdownMs = 0;
    bool CloseOnClick = false;
    bool DimLocked = false;
    bool Collapsible = false;
    bool ExpandOnActive = false;
    std::vector<std::string> Sequence;
    size_t SequenceIndex = 0;
};

const std::vector<std::string>& StandInNativeAds::Layouts() {
    static const std::vector<std::string> layouts = {"ks_native_fullscreen", "ks_native_banner", "ks_bn_expandable",
                                                     "ks_native_medium"};
    return layouts;
}

void StandInNativeAds::SetPresenter(Presenter presenter) { CurrentPresenter() = std::move(presenter); }

// CloseShown and Hide also call this for an ad the presenter turned down, so a presenter must
// accept an id it is not drawing.
void StandInNativeAds::Dismiss(uint64_t id) {
    if (CurrentPresenter()) {
        NativeAdPlayback gone;
        gone.Id = id;
        CurrentPresenter()(gone);
    }
}

StandInNativeAds::StandInNativeAds(ads::StandInScript script) : script_(std::move(script)) {}

StandInNativeAds::~StandInNativeAds() { delivery_.Stop(); }

void StandInNativeAds::Register() {
    // The library must already be owned by a shared_ptr. Otherwise this pointer is empty and calls
    // on the class throw as if the library were gone.
    TheMainClass()->Library = weak_from_this();
    android::JavaClass::Register(MainClass, TheMainClass());
    // Inside this class the plain name VersionClass is the string constant; the qualified name
    // reaches the type declared above.
    android::JavaClass::Register(VersionClass, std::make_shared<native_ads::VersionClass>());
    android::Player::EnsureRegistered();
}

std::shared_ptr<StandInNativeAds> StandInNativeAds::EnsureInstalled() {
    auto& library = Installed();
    // The script is taken from its file only when a library is created, so a changed file takes
    // effect after Uninstall and a new call here.
    if (!library) {
        library = std::make_shared<StandInNativeAds>(ads::StandInAdNetwork::ScriptFrom(ScriptFile));
        library->Register();
    }
    return library;
}

void StandInNativeAds::Uninstall() {
    // Handles to the main class object taken earlier outlive this. Once the library is freed,
    // calls on them throw until another library is registered.
    Installed().reset();
    android::JavaClass::Register(MainClass, nullptr);
    android::JavaClass::Register(VersionClass, nullptr);
}

std::string StandInNativeAds::Showing() const {
    // Different placements can be on screen together. The map is sorted by name, so with "banner"
    // and "full" both showing the answer is "banner".
    for (const auto& [name, placement] : placements_)
        if (placement.Showing) return name;
    return "";
}

// The listener is looked up when the event is delivered and not when it is queued. One set in the
// meantime receives the event, and with none set the event is dropped.
void StandInNativeAds::Notify(const std::string& method, JavaArgs arguments, double seconds) {
    std::weak_ptr<StandInNativeAds> weak = weak_from_this();
    delivery_.Deliver(seconds, [weak, method, arguments] {
        auto self = weak.lock();
        if (self && self->listener_) self->listener_->Invoke(method, arguments);
    });
}

void StandInNativeAds::Fail(const std::string& placement, const std::string& adUnitId, int code,
                            const std::string& message, const std::string& phase, const std::string& source) {
    // The doubled braces are fmt's escape for literal ones. The code goes in as a number and the
    // texts through Quoted, so a message containing quotes still gives valid JSON. The domain
    // follows from source: "admob" selects the ad network's, anything else the library's own.
    const std::string error =
        fmt::format(R"({{"code":{},"message":{},"domain":{},"phase":{},"source":{}}})", code, Quoted(message),
                    Quoted(source == "admob" ? "com.google.android.gms.ads" : "com.kestrel.ksnative"), Quoted(phase),
                    Quoted(source));
    Notify("onAdFailed", {placement, adUnitId, error});
}

JavaValue StandInNativeAds::Call(const std::string& method, const JavaArgs& arguments) {
    if (method == "setListener") {
        // A missing argument, or one that is not a proxy, gives null here and so removes the
        // listener.
        const auto* proxy =
            arguments.empty() ? nullptr : std::get_if<std::shared_ptr<android::JavaProxy>>(&arguments[0]);
        listener_ = proxy ? *proxy : nullptr;
        return {};
    }
    if (method == "setLogLevel") {
        logLevel_ = Text(arguments, 0);
        return {};
    }
    // Only the second argument is read, the configuration text; the first is passed over.
    if (method == "initialize") return Initialize(Text(arguments, 1));
    if (method == "load") {
        Load(Text(arguments, 0));
        return {};
    }
    if (method == "loadAll") {
        // Before a successful initialize the map is empty, so loadAll reports nothing, while load
        // reports NotInitialized.
        for (const auto& [name, placement] : placements_)
            Load(name);
        return {};
    }
    if (method == "isReady") {
        auto it = placements_.find(Text(arguments, 0));
        // Both flags can be set, because a placement may load its next ad while the present one is
        // on screen. That ad counts as ready only after the present one has closed.
        return it != placements_.end() && it->second.Ready && !it->second.Showing;
    }
    if (method == "show") {
        Show(Text(arguments, 0), Text(arguments, 1));
        return {};
    }
    if (method == "hide") {
        Hide(Text(arguments, 0));
        return {};
    }
    if (method == "setExpanded") {
        SetExpanded(Text(arguments, 0), arguments.size() > 1 && android::BooleanValue(arguments[1]), "api");
        return {};
    }
    if (method == "destroy") {
        // Hiding comes first so that an ad on screen reports its close. The placement itself stays
        // known and can be loaded again.
        Hide(Text(arguments, 0));
        if (auto it = placements_.find(Text(arguments, 0)); it != placements_.end()) it->second.Ready = false;
        return {};
    }
    if (method == "destroyAll") {
        for (auto& [name, placement] : placements_) {
            Hide(name);
            placement.Ready = false;
        }
        return {};
    }
    if (method == "openAdInspector") return {};
    throw JavaException("java.lang.NoSuchMethodError: KSNativeAds." + method);
}

// Returns false, changing nothing, when the text is not a JSON object or has no placements array.
// A bad entry does not fail the call: it is reported to the listener and skipped, and the others
// are still taken.
bool StandInNativeAds::Initialize(const std::string& configJson) {
    engine::json::Value config;
    if (!engine::json::Parse(configJson, config, "native config") || !config.Read().IsObject()) return false;
    const engine::json::View list = config.Read().Find("placements");
    if (!list.IsArray()) return false;
    for (size_t i = 0; i < list.Size(); ++i) {
        const engine::json::View entry = list.At(i);
        const std::string id(entry.Find("id").String());
        const std::string unit(entry.Find("adUnitId").String());
        if (id.empty() || unit.empty()) {
            Fail("", unit, ConfigInvalid, "placement without id or adUnitId", "config", "library");
            continue;
        }
        // Adds a placement or just replaces the ad unit of a known one, so a repeated initialize
        // keeps its loading and showing state. Of two entries with the same id the later wins.
        placements_[id].AdUnitId = unit;
    }
    initialized_ = true;
    return true;
}

void StandInNativeAds::Load(const std::string& name) {
    // Counts refused and repeated requests too, not just those that start a load.
    ++loadRequests_;
    auto it = placements_.find(name);
    if (!initialized_) {
        Fail(name, "", NotInitialized, "library not initialised", "load", "library");
        return;
    }
    if (it == placements_.end()) {
        Fail(name, "", UnknownPlacement, "unknown placement", "load", "library");
        return;
    }
    Placement& placement = it->second;
    if (placement.Ready && !placement.Showing) {
        // An ad is already waiting, so no new load starts. The last argument is true here and
        // false for a fresh load.
        Notify("onAdLoaded", {name, placement.AdUnitId, true});
        return;
    }
    // The load under way answers for this request as well. A silent script leaves before Loading
    // is set, so loads work again once the script stops being silent.
    if (placement.Loading || script_.Silent) return;
    placement.Loading = true;
    std::weak_ptr<StandInNativeAds> weak = weak_from_this();
    delivery_.Deliver(script_.LoadSeconds, [weak, name] {
        auto self = weak.lock();
        if (!self) return;
        Placement& p = self->placements_[name];
        p.Loading = false;
        // Checked when the load ends, so a change of script or network during the wait counts.
        // Being offline is reported ahead of no fill.
        if (self->script_.Offline || !Network::Reachable()) {
            self->Fail(name, p.AdUnitId, NetworkError, "Network error", "load", "admob");
        } else if (self->script_.NoFill) {
            self->Fail(name, p.AdUnitId, NoFill, "No fill", "load", "admob");
        } else {
            p.Ready = true;
            // This already runs inside a delivery, so the listener is called directly and not
            // queued again.
            if (self->listener_) self->listener_->Invoke("onAdLoaded", {name, p.AdUnitId, false});
        }
    });
}

void StandInNativeAds::Show(const std::string& name, const std::string& specJson) {
    // Recorded before the checks, so ShownSpecs also lists requests that are refused below. The
    // 513th spec pushes out the first.
    shownSpecs_.push_back(specJson);
    if (shownSpecs_.size() > MaxShownSpecs) shownSpecs_.erase(shownSpecs_.begin());
    auto it = placements_.find(name);
    if (it == placements_.end()) {
        Fail(name, "", UnknownPlacement, "unknown placement", "show", "library");
        return;
    }
    engine::json::Value json;
    if (!engine::json::Parse(specJson, json, "native spec") || !json.Read().IsObject()) {
        Fail(name, it->second.AdUnitId, BadSpec, "spec is not a JSON object", "show", "library");
        return;
    }
    const engine::json::View view = json.Read();
    Spec spec;
    spec.Layout = std::string(view.Find("layout").String());
    spec.Anchor = std::string(view.Find("anchor").String());
    spec.HeightMode = std::string(view.Find("heightMode").String());
    spec.HeightValue = static_cast<float>(view.Find("heightValue").Number());
    spec.CloseCountdownMs = view.Find("closeCountdownMs").Int().value_or(0);
    spec.CloseOnClick = view.Find("closeOnClick").Bool();
    spec.DimLocked = view.Find("closeLocked").String() == "dim";
    spec.Collapsible = view.Find("collapsible").Bool();
    spec.ExpandOnActive = view.Find("expandOnActive").Bool();
    const std::string closeMode(view.Find("closeMode").String());
    // The mode is checked here but not kept in the spec, so nothing later depends on it.
    if (closeMode != "manual" && closeMode != "auto" && closeMode != "immediate" && closeMode != "none") {
        Fail(name, it->second.AdUnitId, BadSpec, "unknown closeMode '" + closeMode + "'", "show", "library");
        return;
    }
    if (std::find(Layouts().begin(), Layouts().end(), spec.Layout) == Layouts().end()) {
        Fail(name, it->second.AdUnitId, LayoutNotFound, "layout not found: " + spec.Layout, "show", "library");
        return;
    }
    std::vector<std::string> sequence;
    if (const engine::json::View list = view.Find("sequence"); list.IsArray())
        for (size_t i = 0; i < list.Size(); ++i)
            sequence.emplace_back(list.At(i).String());
    // Without a sequence the placement forms one of its own, so the rest of the code handles a
    // single ad the same way.
    if (sequence.empty()) sequence.push_back(name);
    size_t index = 0;
    // Showing b from the sequence a, b, c gives index 1, so closing it goes on with c and not back
    // to a.
    if (auto at = std::find(sequence.begin(), sequence.end(), name); at != sequence.end())
        index = static_cast<size_t>(at - sequence.begin());
    Placement& placement = it->second;
    if (placement.Showing) {
        // A new ad in place of the one on screen: the old one goes first.
        placement.Showing = false;
        Dismiss(placement.ShowId);
        Notify("onAdClosed", {name});
    }
    // Tested after the old ad has closed. Showing a placement again with no new ad loaded
    // therefore takes down the present ad and then reports NoAdReady.
    if (!placement.Ready) {
        Fail(name, placement.AdUnitId, NoAdReady, "no ad ready", "show", "library");
        return;
    }
    Present(name, spec, sequence, index);
}

std::string StandInNativeAds::RevenueJson(const std::string& adUnitId) const {
    // The value is in millionths, so 2500 stands for 0.0025 US dollars.
    return fmt::format(
        R"({{"adUnit":{},"adValue":{},"currencyCode":"USD","precisionType":1,"mediationAdapterName":""}})",
        Quoted(adUnitId), ImpressionMicros);
}

void StandInNativeAds::Present(const std::string& name, const Spec& spec, const std::vector<std::string>& sequence,
                               size_t index) {
    // The caller must have found the placement ready; this uses up that ad, and another load is
    // needed before the next show.
    Placement& placement = placements_[name];
    placement.Ready = false;
    placement.Showing = true;
    placement.Collapsible = spec.Collapsible;
    placement.Expanded = spec.Collapsible && spec.ExpandOnActive;
    // A new number for each show lets late callbacks tell their own ad from a later one in the
    // same placement. Numbering starts at 1.
    placement.ShowId = ++nextShow_;
    // Queued before the presenter is asked, so a headless ad reports its impression and revenue as
    // well.
    Notify("onAdShown", {name});
    Notify("onAdImpression", {name});
    Notify("onAdRevenue", {name, RevenueJson(placement.AdUnitId)});

    NativeAdPlayback playback;
    playback.Id = placement.ShowId;
    playback.Placement = name;
    playback.AdUnitId = placement.AdUnitId;
    playback.Layout = spec.Layout;
    playback.Fullscreen = spec.HeightMode == "fill";
    playback.Anchor = spec.Anchor;
    // Only the "fraction" mode passes a height on. In other modes it is 0 and the spec's value is
    // ignored.
    playback.HeightFraction = spec.HeightMode == "fraction" ? spec.HeightValue : 0;
    playback.CloseCountdownSeconds = static_cast<float>(spec.CloseCountdownMs) / 1000.0f;
    playback.DimLockedClose = spec.DimLocked;
    playback.Collapsible = spec.Collapsible;
    playback.Expanded = placement.Expanded;
    playback.SequenceIndex = static_cast<int>(index);
    playback.SequenceCount = static_cast<int>(sequence.size());
    std::weak_ptr<StandInNativeAds> weak = weak_from_this();
    const uint64_t showId = placement.ShowId;
    // Gives the library only while this very show is on screen. If show 3 was replaced by show 4,
    // the callbacks of 3 get null and do nothing; the same holds for a second press of the close
    // button or one after Hide.
    auto live = [weak, name, showId]() -> StandInNativeAds* {
        auto self = weak.lock();
        if (!self) return nullptr;
        auto it = self->placements_.find(name);
        return it != self->placements_.end() && it->second.Showing && it->second.ShowId == showId ? self.get()
                                                                                                  : nullptr;
    };
    // The callbacks copy the spec and sequence, because they run after the locals of Show are
    // gone.
    playback.Close = [live, name, spec, sequence, index] {
        if (StandInNativeAds* self = live()) self->CloseShown(name, spec, sequence, index);
    };
    playback.Click = [live, name, spec, sequence, index] {
        StandInNativeAds* self = live();
        if (!self) return;
        // Queued before any close, so the click is reported ahead of onAdClosed.
        self->Notify("onAdClicked", {name});
        if (spec.CloseOnClick) self->CloseShown(name, spec, sequence, index);
    };
    playback.ToggleExpanded = [live, name] {
        if (StandInNativeAds* self = live()) self->SetExpanded(name, !self->placements_[name].Expanded, "user");
    };
    // True means the presenter draws the ad and ends it through the callbacks, so no timed close
    // is set up.
    if (CurrentPresenter() && CurrentPresenter()(playback)) return;
    // Headless: a full-screen ad is watched and closed as the script's viewer says; an inline ad stays.
    if (!playback.Fullscreen || script_.Viewer == ads::HeadlessViewer::Ignore) return;
    // A viewer who closes early does so after half a second. Otherwise the longer countdown
    // decides: 5000 ms in the spec against 3 seconds in the script gives 5 seconds.
    const double seconds = script_.Viewer == ads::HeadlessViewer::CloseEarly
                               ? 0.5
                               : std::max<double>(playback.CloseCountdownSeconds, script_.CountdownSeconds);
    // Close goes through the live check, so an ad hidden before the time is up is not closed
    // twice.
    delivery_.Deliver(seconds, [close = playback.Close] { close(); });
}

void StandInNativeAds::CloseShown(const std::string& name, const Spec& spec, std::vector<std::string> sequence,
                                  size_t index) {
    Placement& placement = placements_[name];
    // Cleared before Dismiss, so a presenter that calls Close again from there finds nothing live.
    placement.Showing = false;
    Dismiss(placement.ShowId);
    // A sequence goes on with its next ready member, shown before this one reports its close.
    for (size_t next = index + 1; next < sequence.size(); ++next) {
        auto it = placements_.find(sequence[next]);
        // Members that are unknown or have no ad ready are passed over. Closing a in a, b, c with
        // b not ready shows c at index 2, and c's shown event is queued before a's close.
        if (it == placements_.end() || !it->second.Ready) continue;
        Present(sequence[next], spec, sequence, next);
        break;
    }
    Notify("onAdClosed", {name});
}

// Unlike CloseShown this does not go on with the sequence. A placement that is not showing is left
// alone, so hiding twice reports one close.
void StandInNativeAds::Hide(const std::string& name) {
    auto it = placements_.find(name);
    if (it == placements_.end() || !it->second.Showing) return;
    it->second.Showing = false;
    Dismiss(it->second.ShowId);
    Notify("onAdClosed", {name});
}

// Acts only on a collapsible ad that is on screen, and reports only a real change. The source
// tells the listener whether the game ("api") or the player ("user") caused it.
void StandInNativeAds::SetExpanded(const std::string& name, bool expanded, const char* source) {
    auto it = placements_.find(name);
    if (it == placements_.end() || !it->second.Showing || !it->second.Collapsible) return;
    if (it->second.Expanded == expanded) return;
    it->second.Expanded = expanded;
    Notify("onAdExpandedChanged", {name, expanded, std::string(source)});
}

} // namespace platform::native_ads
