/*
 * Turns a parsed ads document into answers for the ads layer. The constructor does the filtering
 * once: provider names become a list of known providers, and the enabled placement entries go into
 * one index per format. Later queries only read that state and the document, so they can come in
 * any order. A unit lookup branches by provider: native placements and AdMob interstitial and
 * app-open go through the indexes and may fall back to the first entry, while MAX and the other
 * AdMob formats read one flat unit. A lookup that finds no unit gives an empty id.
 */
#include "publisher_sdk/core/config/ks_ads_runtime_config.h"

#include <algorithm>
#include <array>
#include <utility>

namespace KestrelSDK::Config {

namespace ks_config_text {

namespace {
// Plain comparisons do not depend on the locale and accept negative char values, which
// std::isspace does not without a cast to unsigned char.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
// Bytes outside 'A'..'Z' pass unchanged, so multi-byte UTF-8 characters stay intact.
char LowerChar(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
} // namespace

// Empty text is blank too, since all_of is true for an empty range.
bool IsBlank(std::string_view text) { return std::all_of(text.begin(), text.end(), IsSpace); }

std::string Trim(std::string_view text) {
    // The emptiness test must come before front(), which is undefined on an empty view; text of
    // white space only shrinks to nothing here.
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

std::string Lower(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), LowerChar);
    return result;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // The size test has to come first: this form of std::equal reads as many characters of b as a
    // has and would run past a shorter b.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerChar(x) == LowerChar(y); });
}

} // namespace ks_config_text

namespace {

using namespace ks_config_text;

struct ProviderName {
    std::string_view Name;
    KSAdProvider Provider;
};
// Names here must be lower case without outer white space, because ParseProvider compares them
// with a trimmed, lower-cased key; an entry such as "Max" would never match.
constexpr std::array ProviderNames{
    ProviderName{"max", KSAdProvider::Max},
    ProviderName{"applovin", KSAdProvider::Max},
    ProviderName{"applovin_max", KSAdProvider::Max},
    ProviderName{"admob", KSAdProvider::AdMob},
    ProviderName{"google_admob", KSAdProvider::AdMob},
    ProviderName{"native", KSAdProvider::Native},
    ProviderName{"nativeadvance", KSAdProvider::Native},
};

// Spares callers the null test when the document writes null for the MAX block. The default is
// static because a reference to it is returned.
const KSMaxUnits& MaxOf(const KSAdsConfig& raw) {
    static const KSMaxUnits defaults;
    return raw.max ? *raw.max : defaults;
}

} // namespace

// Raw_ is never null after this, and the other methods dereference it without a test.
KSAdsRuntimeConfig::KSAdsRuntimeConfig(std::shared_ptr<const KSAdsConfig> raw)
    : Raw_(raw ? std::move(raw) : std::make_shared<const KSAdsConfig>()) {
    for (const auto& name : PlatformProviderNames(Raw_->providers.get())) {
        const KSAdProvider provider = ParseProvider(name);
        if (provider == KSAdProvider::Unknown) continue;
        // Several names can mean the same provider, and its first place counts: "applovin",
        // "admob", "max" gives Max, AdMob.
        if (std::find(providers_.begin(), providers_.end(), provider) != providers_.end()) continue;
        providers_.push_back(provider);
    }
    // The document may write null for either block; Index then receives null and gives an empty
    // index.
    const KSAdmobUnits* admob = Raw_->admob.get();
    const KSNativeUnits* native = admob ? admob->native.get() : nullptr;
    // These keys are set even when the block is absent, so a null from AdmobIndex or NativeIndex
    // means that the format has no groups there, not that the document lacks them.
    admobPositions_[KSAdFormat::Interstitial] = Index<KSPositionEntry>(admob ? &admob->interstitial : nullptr);
    admobPositions_[KSAdFormat::AppOpen] = Index<KSPositionEntry>(admob ? &admob->appOpen : nullptr);
    nativePositions_[KSAdFormat::NativeFullscreen] = Index<KSNativeEntry>(native ? &native->fullscreen : nullptr);
    nativePositions_[KSAdFormat::NativeInline] = Index<KSNativeEntry>(native ? &native->inline_ : nullptr);
}

template <class Entry>
KSAdsRuntimeConfig::GroupIndex<Entry> KSAdsRuntimeConfig::Index(const std::vector<std::shared_ptr<Entry>>* entries) {
    GroupIndex<Entry> index;
    if (!entries) return index;
    for (const auto& entry : *entries) {
        if (!entry || !entry->enabled) continue;
        // Order also takes entries without a group name, which a lookup by group cannot find;
        // Resolve reaches such an entry only as the fallback, when it is first. With home
        // (disabled), shop, home (enabled), Order holds shop and the second home, and that home is
        // the one found by name.
        index.Order.push_back(entry);
        // The first enabled entry of a group wins; a white-space group is a name like any other.
        if (!entry->group.empty()) index.ByGroup.try_emplace(entry->group, entry);
    }
    return index;
}

std::vector<std::string> KSAdsRuntimeConfig::PlatformProviderNames(const KSProviderList* list) {
    return list ? list->android : std::vector<std::string>{};
}

KSAdProvider KSAdsRuntimeConfig::ParseProvider(std::string_view name) {
    if (IsBlank(name)) return KSAdProvider::Unknown;
    const std::string key = Lower(Trim(name));
    for (const auto& entry : ProviderNames)
        if (entry.Name == key) return entry.Provider;
    return KSAdProvider::Unknown;
}

std::vector<KSAdProvider> KSAdsRuntimeConfig::ProvidersFor(std::string_view countryCode) const {
    if (!IsMaxOnlyCountry(countryCode)) return providers_;
    if (std::find(providers_.begin(), providers_.end(), KSAdProvider::Max) != providers_.end())
        return {KSAdProvider::Max};
    // A MAX-only country gets no provider when MAX is not configured; the others do not step in.
    return {};
}

bool KSAdsRuntimeConfig::IsMaxOnlyCountry(std::string_view countryCode) const {
    // An unknown country counts as a normal one, even if the document's list holds an empty code.
    if (countryCode.empty()) return false;
    return std::any_of(Raw_->maxOnlyCountries.begin(), Raw_->maxOnlyCountries.end(),
                       [&](const std::string& code) { return EqualsIgnoringCase(code, countryCode); });
}

std::shared_ptr<const KSFormatBehavior> KSAdsRuntimeConfig::BehaviorOf(KSAdFormat format) const {
    // Stands in for a formats block written as null. Its formats exist but are off, so the caller
    // gets a disabled behaviour and not null.
    static const auto defaultSet = std::make_shared<const KSFormatSet>();
    const KSFormatSet& formats = Raw_->formats ? *Raw_->formats : *defaultSet;
    std::shared_ptr<const KSFormatBehavior> found;
    switch (format) {
    case KSAdFormat::Interstitial:
        found = formats.interstitial;
        break;
    case KSAdFormat::Rewarded:
        found = formats.rewarded;
        break;
    case KSAdFormat::Banner:
        found = formats.banner;
        break;
    case KSAdFormat::AppOpen:
        found = formats.appOpen;
        break;
    case KSAdFormat::MRec:
        found = formats.mrec;
        break;
    case KSAdFormat::NativeFullscreen:
    // Both native formats share one set of switches.
    case KSAdFormat::NativeInline:
        found = formats.native;
        break;
    default:
        return std::make_shared<const KSFormatBehavior>();
    }
    return found; // null when the document wrote null for the format
}

bool KSAdsRuntimeConfig::IsFormatEnabled(KSAdFormat format) const {
    if (!Raw_->enabled) return false;
    auto behavior = BehaviorOf(format);
    // A format written as null counts as off.
    return behavior && behavior->enabled;
}

// Null means that there is no such setting, and AutoReloadAfterClose then takes it as no
// objection.
std::shared_ptr<const KSFullscreenFormat> KSAdsRuntimeConfig::FullscreenOf(KSAdFormat format) const {
    if (!Raw_->formats) return nullptr;
    switch (format) {
    case KSAdFormat::Interstitial:
        return Raw_->formats->interstitial;
    case KSAdFormat::Rewarded:
        return Raw_->formats->rewarded;
    case KSAdFormat::AppOpen:
        return Raw_->formats->appOpen;
    default:
        return nullptr;
    }
}

bool KSAdsRuntimeConfig::AdaptiveBanner() const {
    return Raw_->formats && Raw_->formats->banner && Raw_->formats->banner->adaptive;
}

std::optional<std::string> KSAdsRuntimeConfig::BannerPosition() const {
    // The position is handed on as written, neither trimmed nor checked against the known values.
    if (!Raw_->formats || !Raw_->formats->banner || Raw_->formats->banner->position.empty()) return std::nullopt;
    return Raw_->formats->banner->position;
}

// The pointer leads into the map, which does not change after construction, so it stays valid as
// long as this object lives.
const KSAdsRuntimeConfig::GroupIndex<KSPositionEntry>* KSAdsRuntimeConfig::AdmobIndex(KSAdFormat format) const {
    auto found = admobPositions_.find(format);
    return found == admobPositions_.end() ? nullptr : &found->second;
}

const KSAdsRuntimeConfig::GroupIndex<KSNativeEntry>* KSAdsRuntimeConfig::NativeIndex(KSAdFormat format) const {
    auto found = nativePositions_.find(format);
    return found == nativePositions_.end() ? nullptr : &found->second;
}

bool KSAdsRuntimeConfig::AutoLoad(KSAdFormat format, std::string_view group) const {
    // The format's switch can only forbid: when it is true, the group still decides below.
    if (auto behavior = BehaviorOf(format); behavior && !behavior->autoLoad) return false;
    if (format == KSAdFormat::NativeFullscreen || format == KSAdFormat::NativeInline) {
        // Native placements load ahead only when an enabled entry of that group says so; an empty
        // or unknown group gives false.
        if (group.empty()) return false;
        const auto* index = NativeIndex(format);
        if (!index) return false;
        auto found = index->ByGroup.find(group);
        return found != index->ByGroup.end() && found->second->autoLoad;
    }
    const auto* index = AdmobIndex(format);
    // Here the default is the opposite of the native one: without a group, an index or a matching
    // entry the answer is true, and only a found entry can refuse.
    if (group.empty() || !index) return true;
    auto found = index->ByGroup.find(group);
    return found == index->ByGroup.end() || found->second->autoLoad;
}

bool KSAdsRuntimeConfig::AutoReloadAfterClose(KSAdFormat format, std::string_view adUnitId) const {
    // A refusal by the format outweighs the entries, even one that asks for the reload.
    if (auto fullscreen = FullscreenOf(format); fullscreen && !fullscreen->autoReloadAfterClose) return false;
    const auto* index = AdmobIndex(format);
    if (adUnitId.empty() || !index) return true;
    bool matched = false;
    // The search goes through Order because the key is the unit, not the group, and several
    // entries may share it. If home refuses and shop asks for the same unit, the answer is true;
    // with home alone it is false.
    for (const auto& entry : index->Order) {
        if (entry->android != adUnitId) continue;
        if (entry->autoReloadAfterClose) return true; // a shared unit is kept warm when any of its groups asks
        matched = true;
    }
    // A unit that no enabled entry uses is reloaded.
    return !matched;
}

template <class Entry>
std::shared_ptr<Entry> KSAdsRuntimeConfig::PickEntry(const GroupIndex<Entry>* index, std::string_view group,
                                                     bool& fallback) {
    // The flag stays false when there is no entry at all, so an unresolved unit is not reported as
    // a fallback. With entries home and shop, "shop" gives shop without the flag, while "lobby" or
    // an empty group gives home with it.
    fallback = false;
    if (!index || index->Order.empty()) return nullptr;
    if (!group.empty())
        if (auto found = index->ByGroup.find(group); found != index->ByGroup.end()) return found->second;
    fallback = true;
    return index->Order.front();
}

KSResolvedUnit KSAdsRuntimeConfig::Resolve(KSAdProvider provider, KSAdFormat format, std::string_view group) const {
    KSResolvedUnit unit;
    unit.Provider = provider;
    unit.Format = format;
    unit.Group = std::string(group);

    // A format without native placements has no index, so the entry is null and the unit stays
    // invalid.
    if (provider == KSAdProvider::Native) {
        auto entry = PickEntry(NativeIndex(format), group, unit.IsFallback);
        unit.NativeEntry = entry;
        if (entry) {
            unit.AdUnitId = entry->id;
            // An unnamed first entry leaves the requested group in place.
            if (unit.IsFallback && !entry->group.empty()) unit.Group = entry->group;
        }
        return unit;
    }

    if (provider == KSAdProvider::Max) {
        // MAX units do not depend on the group, which is only carried along. Floors are not looked
        // at here either; MaxFloorsOf gives them separately.
        const KSMaxUnits& max = MaxOf(*Raw_);
        switch (format) {
        case KSAdFormat::Interstitial:
            unit.AdUnitId = Pick(max.interstitial.get());
            break;
        case KSAdFormat::Rewarded:
            unit.AdUnitId = Pick(max.rewarded.get());
            break;
        case KSAdFormat::Banner:
            unit.AdUnitId = Pick(max.banner.get());
            break;
        case KSAdFormat::AppOpen:
            unit.AdUnitId = Pick(max.appOpen.get());
            break;
        case KSAdFormat::MRec:
            unit.AdUnitId = Pick(max.mrec.get());
            break;
        default:
            break; // native formats have no MAX unit
        }
        return unit;
    }

    // AdMob, and Unknown alike.
    const KSAdmobUnits* admob = Raw_->admob.get();
    // These three formats have one flat unit, so the group plays no part and IsFallback stays
    // false.
    switch (format) {
    case KSAdFormat::MRec:
        unit.AdUnitId = admob ? Pick(admob->mrec.get()) : "";
        return unit;
    case KSAdFormat::Banner:
        unit.AdUnitId = admob ? Pick(admob->banner.get()) : "";
        return unit;
    case KSAdFormat::Rewarded:
        unit.AdUnitId = admob ? Pick(admob->rewarded.get()) : "";
        return unit;
    default:
        break;
    }
    // Native formats also arrive here when asked of AdMob; they have no index in that map, so the
    // unit stays empty.
    if (auto entry = PickEntry(AdmobIndex(format), group, unit.IsFallback)) {
        unit.AdUnitId = entry->android;
        if (unit.IsFallback && !entry->group.empty()) unit.Group = entry->group;
    }
    return unit;
}

std::vector<KSMaxResolvedFloor> KSAdsRuntimeConfig::MaxFloorsOf(KSAdFormat format) const {
    const KSMaxUnits& max = MaxOf(*Raw_);
    const std::vector<std::shared_ptr<KSMaxFloorUnit>>* floors = nullptr;
    if (format == KSAdFormat::Interstitial) floors = &max.interstitialFloors;
    if (format == KSAdFormat::Rewarded) floors = &max.rewardedFloors;
    std::vector<KSMaxResolvedFloor> result;
    if (!floors) return result;
    for (const auto& floor : *floors) {
        // The entries { " high ", " u1 " }, { "", "u2" } and { "low", " " } give high:u1 and
        // all:u2; the third is dropped for its blank unit. The document's order is kept, not
        // sorted.
        if (!floor || IsBlank(floor->android)) continue;
        const std::string name = Trim(floor->floor);
        result.push_back({name.empty() ? "all" : name, Trim(floor->android)});
    }
    return result;
}

const std::vector<std::shared_ptr<KSPositionEntry>>& KSAdsRuntimeConfig::AdmobEntries(KSAdFormat format) const {
    // A reference is returned, so the empty list must outlive the call; NativeEntries does the
    // same.
    static const std::vector<std::shared_ptr<KSPositionEntry>> none;
    const auto* index = AdmobIndex(format);
    return index ? index->Order : none;
}

const std::vector<std::shared_ptr<KSNativeEntry>>& KSAdsRuntimeConfig::NativeEntries(KSAdFormat format) const {
    static const std::vector<std::shared_ptr<KSNativeEntry>> none;
    const auto* index = NativeIndex(format);
    return index ? index->Order : none;
}

// A KSSimpleUnit pointer converts to its base KSPlatformString and so selects this overload.
std::string KSAdsRuntimeConfig::Pick(const KSPlatformString* value) { return value ? value->android : ""; }
std::string KSAdsRuntimeConfig::Pick(const KSPositionEntry* value) { return value ? value->android : ""; }
std::string KSAdsRuntimeConfig::Pick(const KSMaxFloorUnit* value) { return value ? value->android : ""; }

std::string KSResolvedUnit::ToString() const {
    // The quotes make an empty group or unit visible in a log line.
    return engine::EnumName(Provider) + "/" + engine::EnumName(Format) + " group='" + Group + "' unit='" + AdUnitId +
           "'" + (IsFallback ? " (fallback)" : "");
}

} // namespace KestrelSDK::Config
