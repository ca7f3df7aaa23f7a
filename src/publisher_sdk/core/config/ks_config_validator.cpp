/*
 * Checks the two SDK config documents after they have been read and collects the problems as
 * issues, each with a level, a member path and a message. ValidateMain and ValidateAds both begin
 * with the version gate; a null document or a different version ends the check with one Blocking
 * issue. The ads document then goes to AdsRules, whose sections read the const config and append
 * to one shared result. They keep no other state between them, so their order only sets the order
 * of the report. Blocks and entries may be null pointers and are tested before use.
 */
#include "publisher_sdk/core/config/ks_config_validator.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include <fmt/format.h>

#include "publisher_sdk/core/config/ks_ad_format.h"
#include "publisher_sdk/core/config/ks_ads_runtime_config.h"

namespace KestrelSDK::Config {

std::string KSConfigIssue::ToString() const { return "[" + engine::EnumName(Level) + "] " + Path + ": " + Message; }

// Derived from the list at each call, so there is no flag to keep in step with Add. Warnings
// alone, or no issues, give false.
bool KSConfigValidationResult::HasBlocking() const {
    return std::any_of(Issues_.begin(), Issues_.end(),
                       [](const KSConfigIssue& issue) { return issue.Level == KSConfigIssueLevel::Blocking; });
}

// Appends without looking for repeats, so the report follows the order of the checks and the same
// path can occur more than once. The strings are taken by value so that they can be moved into the
// list.
void KSConfigValidationResult::Add(KSConfigIssueLevel level, std::string path, std::string message) {
    Issues_.push_back({level, std::move(path), std::move(message)});
}

std::string KSConfigValidationResult::Format() const {
    // The clean result is a bare sentence with no newline, while the list below ends every issue
    // with one.
    if (Issues_.empty()) return "Config hợp lệ.";
    std::string text;
    for (const auto& issue : Issues_)
        text += "  " + issue.ToString() + "\n";
    return text;
}

namespace {

using ks_config_text::IsBlank;
using ks_config_text::Lower;
using ks_config_text::Trim;

// The index counts from 0, the same form the document reader uses in its paths: entry 2 of
// "admob.appOpen" becomes "admob.appOpen[2]".
std::string At(const std::string& path, size_t index) { return path + "[" + std::to_string(index) + "]"; }
// Gives a nameless group a visible placeholder, so a message that quotes the group never shows a
// gap.
std::string ShownGroup(const std::string& group) { return IsBlank(group) ? "(rỗng)" : group; }
// An id on one platform is enough to pass; a unit filled for Android alone is not reported as
// missing.
bool BothBlank(const std::string& android, const std::string& ios) { return IsBlank(android) && IsBlank(ios); }
// The null test must come first because the second half dereferences the pointer. An absent block
// and a block with two blank ids count as the same thing.
bool IsMissingUnit(const KSPlatformString* unit) { return !unit || BothBlank(unit->android, unit->ios); }
// Numbers as the default number text: 1.5f reads "1.5".
std::string Number(float value) { return fmt::format("{}", value); }

// Checks that need the whole ads document: which providers it lists and which formats it turns on.
class AdsRules {
public:
    // Both arguments are kept as references, so the config and the result must outlive this
    // object. ValidateAds meets this by using a temporary within one statement.
    AdsRules(const KSAdsConfig& cfg, KSConfigValidationResult& result) : cfg_(cfg), result_(result) {}

    void Run() {
        Providers("android");
        Providers("ios");
        Behavior();
        MaxUnits();
        AdmobUnits();
        NativePlacements();
    }

private:
    // True if either platform lists the provider, so "admob" under Android alone turns on the
    // AdMob unit checks for the whole document. Names go through the same parser as in Providers,
    // so both agree on which spellings count.
    bool ProviderUsed(KSAdProvider provider) const {
        if (!cfg_.providers) return false;
        // Holds pointers to the two lists, so no names are copied.
        auto lists = {&cfg_.providers->android, &cfg_.providers->ios};
        return std::any_of(lists.begin(), lists.end(), [&](const std::vector<std::string>* names) {
            return std::any_of(names->begin(), names->end(), [&](const std::string& name) {
                return KSAdsRuntimeConfig::ParseProvider(name) == provider;
            });
        });
    }

    // The formats block's member for a format; both native formats share "native".
    const KSFormatBehavior* FormatMember(KSAdFormat format) const {
        // Null means that the formats block or this one member is absent; callers must treat both
        // as a format that is not on.
        const KSFormatSet* formats = cfg_.formats.get();
        if (!formats) return nullptr;
        switch (format) {
        case KSAdFormat::Interstitial:
            return formats->interstitial.get();
        case KSAdFormat::Rewarded:
            return formats->rewarded.get();
        case KSAdFormat::Banner:
            return formats->banner.get();
        case KSAdFormat::AppOpen:
            return formats->appOpen.get();
        case KSAdFormat::MRec:
            return formats->mrec.get();
        case KSAdFormat::NativeFullscreen:
        case KSAdFormat::NativeInline:
            return formats->native.get();
        }
        // Reached only by a value outside the listed cases. The switch has no default, which lets
        // compiler switch warnings point at a newly added format.
        return nullptr;
    }

    // Like FormatMember, but typed so that autoReloadAfterClose can be read. Every other format
    // gives null, NativeFullscreen included, and callers skip the check on null.
    const KSFullscreenFormat* FullscreenMember(KSAdFormat format) const {
        const KSFormatSet* formats = cfg_.formats.get();
        if (!formats) return nullptr;
        if (format == KSAdFormat::Interstitial) return formats->interstitial.get();
        if (format == KSAdFormat::Rewarded) return formats->rewarded.get();
        if (format == KSAdFormat::AppOpen) return formats->appOpen.get();
        return nullptr;
    }

    // The document's own switch, the format's block and the block's switch must all agree. Turning
    // the whole document off therefore silences the warnings about enabled formats without units,
    // but not structural checks such as duplicate group names.
    bool FormatEnabled(KSAdFormat format) const {
        const KSFormatBehavior* member = FormatMember(format);
        return cfg_.enabled && member && member->enabled;
    }

    // Any platform other than "ios" reads the Android value. A null block reads as an empty text,
    // so callers need only one blank test for both cases.
    std::string PlatformValue(const KSPlatformString* value, const std::string& platform) const {
        if (!value) return "";
        return platform == "ios" ? value->ios : value->android;
    }

    void Providers(const std::string& platform) {
        const std::string path = "providers." + platform;
        const std::vector<std::string>* names = nullptr;
        if (cfg_.providers) names = platform == "ios" ? &cfg_.providers->ios : &cfg_.providers->android;
        // An absent providers block and an empty list are treated alike. The return also skips the
        // maxOnlyCountries check, which would have no list to compare with.
        if (!names || names->empty()) {
            result_.Warn(path, "Rỗng — nền tảng này sẽ không có ads.");
            return;
        }
        // Holds parsed providers rather than names, so two spellings that parse to the same
        // provider count as a repeat.
        std::set<KSAdProvider> seen;
        for (const auto& name : *names) {
            const KSAdProvider provider = KSAdsRuntimeConfig::ParseProvider(name);
            // An unknown name never enters the set, so several of them are each reported as
            // unknown and not as repeats of one another.
            if (provider == KSAdProvider::Unknown) {
                result_.Block(path, "'" + name + "' không phải provider hợp lệ (max | admob | native).");
                continue;
            }
            // A repeat is still checked below, so each listed name reports its own missing key.
            if (!seen.insert(provider).second) result_.Warn(path, "'" + name + "' khai 2 lần — lần sau bị bỏ qua.");
            // The key is shared by both platforms, so its path names none. If both lists contain
            // MAX and the key is blank, the issue appears twice.
            if (provider == KSAdProvider::Max && IsBlank(cfg_.maxSdkKey))
                result_.Block("maxSdkKey", "providers có 'max' nhưng thiếu SDK key.");
            if (provider == KSAdProvider::Native && platform == "ios")
                result_.Block(path, "native chỉ có AAR Android — khai ở iOS là lỗi cấu hình.");
            // The app id is kept per platform: with only the Android id filled, "admob" in the iOS
            // list blocks at "admobAppId.ios". Native needs the same id, so listing both providers
            // without it gives two issues that differ in the quoted name.
            if ((provider == KSAdProvider::AdMob || provider == KSAdProvider::Native) &&
                IsBlank(PlatformValue(cfg_.admobAppId.get(), platform)))
                result_.Block("admobAppId." + platform, "providers có '" + name + "' nhưng thiếu AdMob app id.");
        }
        // Has to follow the loop, since the set is complete only then. The test is per platform,
        // so MAX in the Android list does not satisfy the iOS one.
        if (!cfg_.maxOnlyCountries.empty() && !seen.contains(KSAdProvider::Max)) {
            std::string countries;
            // The comma is put before every code but the first: "US" and "CA" become "US,CA".
            for (const auto& code : cfg_.maxOnlyCountries)
                countries += (countries.empty() ? "" : ",") + code;
            result_.Warn(path, "Có maxOnlyCountries (" + countries +
                                   ") nhưng danh sách provider không có 'max' — ở các nước đó sẽ không còn provider "
                                   "nào.");
        }
    }

    void Behavior() {
        const KSAdsBehavior* behavior = cfg_.behavior.get();
        if (!behavior) return;
        // The three tests are independent and can all fire: base 0, maximum -1 and attempts 0 give
        // three warnings.
        if (behavior->retryBaseSeconds < 1)
            result_.Warn("behavior.retryBaseSeconds",
                         std::to_string(behavior->retryBaseSeconds) + " <= 0 — retry sẽ quay vòng liên tục.");
        // Equal values pass. A base of 5 with a maximum of 3 warns, because the very first delay
        // is already above the cap.
        if (behavior->retryMaxSeconds < behavior->retryBaseSeconds)
            result_.Warn("behavior.retryMaxSeconds",
                         std::to_string(behavior->retryMaxSeconds) + " nhỏ hơn retryBaseSeconds (" +
                             std::to_string(behavior->retryBaseSeconds) + ") — backoff bị kẹp ngay từ lần đầu.");
        if (behavior->retryMaxAttempts < 1)
            result_.Warn("behavior.retryMaxAttempts",
                         std::to_string(behavior->retryMaxAttempts) + " <= 0 — load fail một lần là thôi hẳn.");
    }

    // ---- MAX ----

    void MaxUnits() {
        const KSMaxUnits* max = cfg_.max.get();
        if (!max) return;
        MaxFormat("max.interstitial", max->interstitial.get(), max->interstitialFloors, KSAdFormat::Interstitial);
        MaxFormat("max.rewarded", max->rewarded.get(), max->rewardedFloors, KSAdFormat::Rewarded);
        MaxFlatUnit("max.banner", max->banner.get(), KSAdFormat::Banner);
        MaxFlatUnit("max.mrec", max->mrec.get(), KSAdFormat::MRec);
        MaxFlatUnit("max.appOpen", max->appOpen.get(), KSAdFormat::AppOpen);
    }

    void MaxFormat(const std::string& path, const KSSimpleUnit* unit,
                   const std::vector<std::shared_ptr<KSMaxFloorUnit>>& floors, KSAdFormat format) {
        // Floors take precedence: once the list has an entry, even a null one, the flat unit is
        // not examined. The suffix makes the path name the list, for example "max.rewardedFloors".
        if (!floors.empty())
            MaxFloors(path + "Floors", floors, format);
        else
            MaxFlatUnit(path, unit, format);
    }

    void MaxFlatUnit(const std::string& path, const KSSimpleUnit* unit, KSAdFormat format) {
        // An absent unit matters only if MAX is listed and the format is on; otherwise leaving it
        // out is a normal configuration.
        if (ProviderUsed(KSAdProvider::Max) && FormatEnabled(format) && IsMissingUnit(unit))
            result_.Warn(path, "format đang bật nhưng không có ad unit nào — coi như tắt.");
    }

    void MaxFloors(const std::string& path, const std::vector<std::shared_ptr<KSMaxFloorUnit>>& floors,
                   KSAdFormat format) {
        // Leaves before any entry is looked at, so without MAX even duplicate floor names go
        // unreported.
        if (!ProviderUsed(KSAdProvider::Max)) return;
        std::set<std::string> names; // lower case: reporting merges floors by name ignoring case
        // Counts floors with an id on at least one platform; null entries add nothing.
        int withUnit = 0;
        for (size_t i = 0; i < floors.size(); ++i) {
            const KSMaxFloorUnit* floor = floors[i].get();
            if (!floor) {
                result_.Warn(At(path, i), "entry rỗng — bỏ qua.");
                continue;
            }
            const std::string name = Trim(floor->floor);
            // At most one of these branches reports per floor, and their order matters. Two floors
            // named "all" get two warnings, not a duplicate error, because the reserved name is
            // caught before the insert. A lone "all" falls through and is accepted. " High "
            // followed by "high" both reduce to "high", so the second one blocks.
            if (name.empty())
                result_.Warn(At(path, i) + ".floor",
                             "thiếu tên tầng — tracking sẽ ghi \"all\", lẫn với format không chia tầng.");
            else if (Lower(name) == "all" && floors.size() > 1)
                result_.Warn(At(path, i) + ".floor",
                             "tên \"all\" dành riêng cho format KHÔNG chia tầng — đặt tên khác (high/medium/low).");
            else if (!names.insert(Lower(name)).second)
                result_.Block(At(path, i) + ".floor",
                              "trùng tên tầng '" + name + "' — báo cáo theo tầng sẽ gộp nhầm hai tầng làm một.");
            if (BothBlank(floor->android, floor->ios))
                result_.Warn(At(path, i), "không có ad unit ở cả hai nền tảng — tầng này bị loại khỏi waterfall.");
            else
                ++withUnit;
        }
        // Comes on top of the per-floor warnings, and also covers a list made up only of null
        // entries.
        if (withUnit == 0 && FormatEnabled(format))
            result_.Warn(path, "khai tầng nhưng không tầng nào có ad unit — format coi như tắt.");
    }

    // ---- AdMob ----

    void AdmobUnits() {
        // The native entries sit in this same block but are checked by NativePlacements, which has
        // its own rule for a missing block.
        const KSAdmobUnits* admob = cfg_.admob.get();
        if (!admob) return;
        AdmobSimpleUnit("admob.rewarded", admob->rewarded.get(), KSAdFormat::Rewarded);
        AdmobSimpleUnit("admob.banner", admob->banner.get(), KSAdFormat::Banner);
        AdmobSimpleUnit("admob.mrec", admob->mrec.get(), KSAdFormat::MRec);
        AdmobGroups("admob.interstitial", admob->interstitial, KSAdFormat::Interstitial);
        AdmobGroups("admob.appOpen", admob->appOpen, KSAdFormat::AppOpen);
    }

    void AdmobSimpleUnit(const std::string& path, const KSSimpleUnit* unit, KSAdFormat format) {
        // The same three conditions as for a flat MAX unit, asked of AdMob, so one format can be
        // reported under both providers.
        if (ProviderUsed(KSAdProvider::AdMob) && FormatEnabled(format) && IsMissingUnit(unit))
            result_.Warn(path, "format đang bật cho AdMob nhưng không có ad unit — AdMob bỏ qua format này.");
    }

    void AdmobGroups(const std::string& path, const std::vector<std::shared_ptr<KSPositionEntry>>& entries,
                     KSAdFormat format) {
        // Gates only the two warnings about the list as a whole. The entry checks run regardless,
        // so a duplicate group blocks even while the format is off.
        const bool served = ProviderUsed(KSAdProvider::AdMob) && FormatEnabled(format);
        if (entries.empty()) {
            if (served) result_.Warn(path, "format đang bật cho AdMob nhưng không có entry nào.");
            return;
        }
        // Remembers the index where each group first appeared, so a third copy still points to the
        // first. Keys are compared exactly, unlike floor names: "Home" and "home" are two groups.
        std::map<std::string, size_t> firstOfGroup;
        bool anyEnabled = false;
        for (size_t i = 0; i < entries.size(); ++i) {
            const KSPositionEntry* entry = entries[i].get();
            if (!entry) {
                result_.Warn(At(path, i), "entry null.");
                continue;
            }
            // Blank names stay out of the map; otherwise two nameless entries would be reported as
            // duplicates of each other.
            if (IsBlank(entry->group)) {
                result_.Warn(At(path, i),
                             "thiếu 'group' — game không gọi tới entry này được (trừ khi nó là entry đầu).");
            } else if (auto [found, added] = firstOfGroup.try_emplace(entry->group, i); !added) {
                result_.Block(At(path, i) + ".group", "'" + entry->group + "' đã khai ở entry [" +
                                                          std::to_string(found->second) +
                                                          "] — tên group phải duy nhất.");
            }
            // A disabled entry may leave its ids blank without a warning.
            if (entry->enabled) {
                if (BothBlank(entry->android, entry->ios))
                    result_.Warn(At(path, i), "enabled=true nhưng id rỗng (group: " + ShownGroup(entry->group) +
                                                  ") — coi như tắt group này.");
                // Set even when the ids are blank, so that entry gets its own warning and not the
                // one saying every group is disabled.
                anyEnabled = true;
            }
        }
        if (!anyEnabled && served)
            result_.Warn(path, "format đang bật cho AdMob nhưng MỌI group đều enabled=false — AdMob sẽ không phục vụ "
                               "format này.");
        GroupConflicts(path, entries, format);
    }

    // Per-group flags that the format's own switches or a shared ad unit override.
    void GroupConflicts(const std::string& path, const std::vector<std::shared_ptr<KSPositionEntry>>& all,
                        KSAdFormat format) {
        // Null and disabled entries are dropped first, so the flags of a switched-off group cannot
        // cause a conflict. The pointers are borrowed from the config and own nothing.
        std::vector<const KSPositionEntry*> entries;
        for (const auto& entry : all)
            if (entry && entry->enabled) entries.push_back(entry.get());
        // Gives false for an empty list, so with no enabled group the "some group sets this flag"
        // warnings stay quiet.
        auto any = [&](auto flag) { return std::any_of(entries.begin(), entries.end(), flag); };
        const std::string formatName = engine::EnumName(format);

        const KSFullscreenFormat* fullscreen = FullscreenMember(format);
        // The format's switch wins over its groups, so there is a conflict only when it is off and
        // at least one enabled group asks for reloading.
        if (fullscreen && !fullscreen->autoReloadAfterClose &&
            any([](const KSPositionEntry* e) { return e->autoReloadAfterClose; }))
            result_.Warn(path, "formats." + formatName +
                                   " có autoReloadAfterClose=false — cờ này tắt tự nạp lại cho CẢ format, nên cờ "
                                   "autoReloadAfterClose của từng group bị bỏ qua.");

        // The two warnings exclude each other: the first needs the format's autoLoad off, the
        // second needs it on. The second also fires when no group is enabled, since then none can
        // load in advance.
        if (const KSFormatBehavior* member = FormatMember(format)) {
            const bool entryAutoLoads = any([](const KSPositionEntry* e) { return e->autoLoad; });
            if (!member->autoLoad && entryAutoLoads)
                result_.Warn(path, "formats." + formatName +
                                       " có autoLoad=false — cờ này tắt nạp sẵn cho CẢ format, nên cờ autoLoad của "
                                       "từng group bị bỏ qua.");
            if (member->enabled && member->autoLoad && !entryAutoLoads)
                result_.Warn(path, "không group nào khai autoLoad=true — sẽ không có hàng sẵn lúc Show. Game phải tự "
                                   "gọi Load trước, vì Show không tự kích hoạt load.");
        }

        // Each platform gets its own pass, with the member pointer choosing the id field, so an
        // Android id is never compared with an iOS one.
        SharedUnits(path, entries, "android", &KSPositionEntry::android);
        SharedUnits(path, entries, "ios", &KSPositionEntry::ios);
    }

    void SharedUnits(const std::string& path, const std::vector<const KSPositionEntry*>& entries,
                     const std::string& platform, std::string KSPositionEntry::* id) {
        // Maps each ad unit to the reload flag of the first entry that uses it; later entries are
        // compared with that one.
        std::map<std::string, bool> firstFlag;
        std::set<std::string> reported;
        for (const KSPositionEntry* entry : entries) {
            const std::string& unit = entry->*id;
            if (IsBlank(unit)) continue;
            auto [found, added] = firstFlag.try_emplace(unit, entry->autoReloadAfterClose);
            // The insert stands last so that it runs only on a real mismatch. With one unit and
            // flags true, false, false, the first entry is stored, the second is reported, and the
            // third differs too but is already in the set, so the unit is reported once.
            if (added || found->second == entry->autoReloadAfterClose || !reported.insert(unit).second) continue;
            result_.Warn(path + " (" + platform + ")",
                         "nhiều group dùng chung ad unit '" + unit +
                             "' nhưng khai autoReloadAfterClose khác nhau — SDK nạp lại theo ad unit nên chỉ cần một "
                             "group bật là unit vẫn được giữ ấm. Muốn tách thật thì phải tách ad unit id.");
        }
    }

    // ---- Native ----

    void NativePlacements() {
        const bool used = ProviderUsed(KSAdProvider::Native);
        // A missing admob block and a missing native block both end up as null here.
        const KSNativeUnits* native = cfg_.admob ? cfg_.admob->native.get() : nullptr;
        if (!native) {
            // Blocking only when some platform lists native; otherwise the missing block is simply
            // an unused feature.
            if (used) result_.Block("admob.native", "providers có 'native' nhưng thiếu hẳn khối admob.native.");
            return;
        }
        std::map<std::string, std::string> firstPath; // group → the entry that declared it, across both lists
        // Both calls share one map, so group names must be unique across the two lists. Fullscreen
        // goes first: "shop" at fullscreen[0] and again at inline[2] blocks at the inline entry
        // and cites the fullscreen one.
        NativeList("admob.native.fullscreen", native->fullscreen, true, used, firstPath);
        NativeList("admob.native.inline", native->inline_, false, used, firstPath);
    }

    void NativeList(const std::string& path, const std::vector<std::shared_ptr<KSNativeEntry>>& entries,
                    bool fullscreen, bool used, std::map<std::string, std::string>& firstPath) {
        if (entries.empty()) {
            // Asked of each list separately, so a game that uses only inline placements still gets
            // this warning for fullscreen.
            if (used) result_.Warn(path, "không có entry nào.");
            return;
        }
        for (size_t i = 0; i < entries.size(); ++i) {
            const KSNativeEntry* entry = entries[i].get();
            const std::string at = At(path, i);
            if (!entry) {
                result_.Warn(at, "entry null.");
                continue;
            }
            // A nameless entry is reported but not skipped, so its layout, id and other fields are
            // still checked in the same run.
            if (IsBlank(entry->group)) {
                result_.Warn(at, "thiếu 'group' — tên group là khoá cho mọi API native, entry này bị bỏ qua.");
            } else if (auto [found, added] = firstPath.try_emplace(entry->group, at); !added) {
                result_.Block(at + ".group",
                              "'" + entry->group + "' đã khai ở " + found->second + " — tên group phải duy nhất.");
            }
            // Required even for a disabled entry, whereas a blank id below matters only once the
            // entry is enabled.
            if (IsBlank(entry->layout))
                result_.Block(at + ".layout", "rỗng — mỗi entry phải khai tên layout resource của AAR.");
            if (entry->enabled && IsBlank(entry->id))
                result_.Warn(at, "enabled=true nhưng id rỗng (group: " + ShownGroup(entry->group) +
                                     ") — coi như tắt vị trí này.");
            if (fullscreen)
                FullscreenFields(at, *entry);
            else
                InlineFields(at, *entry);
        }
    }

    void FullscreenFields(const std::string& at, const KSNativeEntry& entry) {
        static const std::string unused = "native full màn không dùng field này — bị bỏ qua.";
        // Zero is accepted; only a negative delay blocks.
        if (entry.closeDelaySeconds < 0)
            result_.Block(at + ".closeDelaySeconds", std::to_string(entry.closeDelaySeconds) + " < 0.");
        // Any nonzero value is merely unused here, so -5 gives a warning, while the same value
        // blocks on an inline entry.
        if (entry.reloadSeconds != 0) result_.Warn(at + ".reloadSeconds", unused);
        if (!entry.position.empty()) result_.Warn(at + ".position", unused);
        if (entry.collapsible) result_.Warn(at + ".collapsible", "chỉ dùng cho native inline — bị bỏ qua.");
    }

    void InlineFields(const std::string& at, const KSNativeEntry& entry) {
        // Negative and zero are told apart: -1 blocks, 0 on an enabled entry warns, and 30 passes
        // both tests.
        if (entry.reloadSeconds < 0)
            result_.Block(at + ".reloadSeconds", std::to_string(entry.reloadSeconds) + " < 0.");
        if (entry.enabled && entry.reloadSeconds == 0)
            result_.Warn(at + ".reloadSeconds", "0 — native inline sẽ không bao giờ tự nạp lại.");
        if (entry.reloadAfterClose)
            result_.Warn(at + ".reloadAfterClose", "native inline không có nút tắt — field này bị bỏ qua.");
        // Zero is let through as not set. Of the rest, 0.5 and 1 pass, while 1.5 and -0.2 block.
        if (entry.heightFraction != 0 && (entry.heightFraction < 0 || entry.heightFraction > 1))
            result_.Block(at + ".heightFraction", Number(entry.heightFraction) + " ngoài khoảng (0, 1].");
        // One warning covers both dependent fields and is placed on the switch that disables them.
        if (!entry.collapsible && (entry.expandOnActive || entry.collapseDelaySeconds != 0))
            result_.Warn(at + ".collapsible", "false nên 'expandOnActive' và 'collapseDelaySeconds' bị bỏ qua.");
        // Does not depend on collapsible, so -2 on a non-collapsible entry gives the warning above
        // and this issue as well.
        if (entry.collapseDelaySeconds < 0)
            result_.Block(at + ".collapseDelaySeconds", std::to_string(entry.collapseDelaySeconds) + " < 0.");
    }

    const KSAdsConfig& cfg_;
    KSConfigValidationResult& result_;
};

// A missing document or one of another version ends the validation with one Blocking issue.
bool CheckVersion(const void* document, int32_t version, const std::string& file, KSConfigValidationResult& result) {
    // The pointer is only compared with null, which is why void serves for both document types.
    // The reader leaves its document null after a failed read and also for JSON null, so both end
    // here.
    if (!document) {
        result.Block(file, "Không đọc được file (thiếu, hoặc JSON sai cú pháp).");
        return false;
    }
    // Needs an exact match, so a newer version is refused just like an older one.
    if (version != KSConfigVersion) {
        result.Block("configVersion", "Cần " + std::to_string(KSConfigVersion) + ", đang là " +
                                          std::to_string(version) +
                                          ". Thiếu field này nghĩa là file v1 — dùng menu KSSDK/Config/Migrate v1 → "
                                          "v2.");
        return false;
    }
    return true;
}

} // namespace

std::shared_ptr<KSConfigValidationResult> KSConfigValidator::ValidateMain(const KSMainConfig* cfg) {
    auto result = std::make_shared<KSConfigValidationResult>();
    // The version is read only when the pointer is set; the 0 passed for null is never examined,
    // because the null test returns first. The caller gets a result object in either case.
    if (!CheckVersion(cfg, cfg ? cfg->configVersion : 0, "ks_main_config.json", *result)) return result;
    const KSAppConfig* app = cfg->app.get();
    // Without an app block, gameCode and packageName are each reported, but appKey is not, since
    // its test needs the block.
    if (!app || IsBlank(app->gameCode)) result->Warn("app.gameCode", "rỗng.");
    if (app && IsBlank(app->appKey)) result->Warn("app.appKey", "rỗng — các API cần ký sẽ fail.");
    if (!app || IsMissingUnit(app->packageName.get())) result->Warn("app.packageName", "cả 2 nền tảng đều rỗng.");
    // The one Blocking rule here beyond the version gate; a missing block and a blank key give the
    // same issue.
    if (!cfg->appsflyer || IsBlank(cfg->appsflyer->devKey))
        result->Block("appsflyer.devKey", "APPSFLYER_SDK_ENABLE đang bật nhưng thiếu devKey.");
    return result;
}

std::shared_ptr<KSConfigValidationResult> KSConfigValidator::ValidateAds(const KSAdsConfig* cfg) {
    auto result = std::make_shared<KSConfigValidationResult>();
    if (!CheckVersion(cfg, cfg ? cfg->configVersion : 0, "ks_ads_config.json", *result)) return result;
    // Runs only after the gate has passed, which makes the dereference valid. The temporary lives
    // until the end of this statement, and the issues remain in the result.
    AdsRules(*cfg, *result).Run();
    return result;
}

} // namespace KestrelSDK::Config
