// The ads document as the ads layer asks about it: which providers serve (in which order, in which country),
// whether a format is on, loads ahead and reloads after close, and which ad unit a provider uses for a format and a
// placement group, falling back to the format's first group. Built once from a parsed document and never changed;
// only the "android" values are read. Entries handed out are the document's own objects, shared.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "publisher_sdk/core/config/ks_ad_format.h"
#include "publisher_sdk/core/config/ks_ad_provider.h"
#include "publisher_sdk/core/config/ks_config_documents.h"

namespace KestrelSDK::Config {

// The ad unit a provider uses for a format and a group.
struct KSResolvedUnit {
    KSAdProvider Provider = KSAdProvider::Unknown;
    KSAdFormat Format = KSAdFormat::Interstitial;
    std::string AdUnitId;                       // empty when nothing resolved
    std::string Group;                          // the group asked for, or the chosen entry's group after a fallback
    bool IsFallback = false;                    // the group was empty or unknown and the format's first entry was taken
    std::shared_ptr<KSNativeEntry> NativeEntry; // the native provider's entry, else null

    bool IsValid() const { return !AdUnitId.empty(); }
    // "Max/Interstitial group='' unit='…'", with " (fallback)" after a fallback.
    std::string ToString() const;
};

// One MAX price floor in waterfall order.
struct KSMaxResolvedFloor {
    std::string Floor;
    std::string AdUnitId;

    std::string ToString() const { return Floor + ":" + AdUnitId; } // "high:unit"
};

class KSAdsRuntimeConfig {
public:
    // A null document stands for one with every default.
    explicit KSAdsRuntimeConfig(std::shared_ptr<const KSAdsConfig> raw);

    const KSAdsConfig& Raw() const { return *Raw_; }
    // The Android providers in document order, without Unknown and without repeats.
    const std::vector<KSAdProvider>& Providers() const { return providers_; }

    // The "android" names of a provider list; empty when the block is absent.
    static std::vector<std::string> PlatformProviderNames(const KSProviderList* list);
    // "max", "applovin", "applovin_max" → Max; "admob", "google_admob" → AdMob; "native", "nativeadvance" → Native;
    // trimmed and compared in lower case; anything else (also a blank name) is Unknown.
    static KSAdProvider ParseProvider(std::string_view name);

    // The providers to use in a country: only MAX (when configured) in a MAX-only country, else all of them.
    std::vector<KSAdProvider> ProvidersFor(std::string_view countryCode) const;
    bool IsMaxOnlyCountry(std::string_view countryCode) const;

    // The format's switches; a default (off) behaviour when the formats block lacks it.
    std::shared_ptr<const KSFormatBehavior> BehaviorOf(KSAdFormat format) const;
    bool IsFormatEnabled(KSAdFormat format) const;
    // The fullscreen settings of interstitial, rewarded and app-open; null for the others or without a formats block.
    std::shared_ptr<const KSFullscreenFormat> FullscreenOf(KSAdFormat format) const;

    bool AdaptiveBanner() const;
    // "top" or "bottom"; none when the document does not say (the ads layer then uses "bottom").
    std::optional<std::string> BannerPosition() const;

    // Whether a format (and, for groups, that placement) is loaded ahead.
    bool AutoLoad(KSAdFormat format, std::string_view group) const;
    // Whether the unit is reloaded when its ad closes: true when any enabled group using the unit asks for it.
    bool AutoReloadAfterClose(KSAdFormat format, std::string_view adUnitId) const;

    // Never fails: an unresolvable request gives a unit that is not valid.
    KSResolvedUnit Resolve(KSAdProvider provider, KSAdFormat format, std::string_view group) const;
    // The MAX floors of interstitial or rewarded, highest first, without floors lacking an Android unit.
    std::vector<KSMaxResolvedFloor> MaxFloorsOf(KSAdFormat format) const;

    // The enabled entries of a format in document order; empty for a format without groups.
    const std::vector<std::shared_ptr<KSPositionEntry>>& AdmobEntries(KSAdFormat format) const;
    const std::vector<std::shared_ptr<KSNativeEntry>>& NativeEntries(KSAdFormat format) const;

    // The "android" value; empty for a null block.
    static std::string Pick(const KSPlatformString* value);
    static std::string Pick(const KSPositionEntry* value);
    static std::string Pick(const KSMaxFloorUnit* value);

private:
    template <class Entry>
    struct GroupIndex {
        std::map<std::string, std::shared_ptr<Entry>, std::less<>> ByGroup; // first enabled entry of each group
        std::vector<std::shared_ptr<Entry>> Order;                          // enabled entries, document order
    };
    template <class Entry>
    static GroupIndex<Entry> Index(const std::vector<std::shared_ptr<Entry>>* entries);
    // The entry for the group, else the first entry with the fallback flag; null without entries.
    template <class Entry>
    static std::shared_ptr<Entry> PickEntry(const GroupIndex<Entry>* index, std::string_view group, bool& fallback);

    const GroupIndex<KSPositionEntry>* AdmobIndex(KSAdFormat format) const;
    const GroupIndex<KSNativeEntry>* NativeIndex(KSAdFormat format) const;

    std::shared_ptr<const KSAdsConfig> Raw_;
    std::vector<KSAdProvider> providers_;
    std::map<KSAdFormat, GroupIndex<KSPositionEntry>> admobPositions_;
    std::map<KSAdFormat, GroupIndex<KSNativeEntry>> nativePositions_;
};

// Text helpers the configuration code shares: white space is blanks, tabs and line breaks.
namespace ks_config_text {
bool IsBlank(std::string_view text);
std::string Trim(std::string_view text);
std::string Lower(std::string_view text); // ASCII only: the same on every device and locale
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
} // namespace ks_config_text

} // namespace KestrelSDK::Config
