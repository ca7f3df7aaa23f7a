/*
 * Pins the issues the validator reports for both documents, with their severity, path, wording and
 * order. IssueLines turns a result into strings and whole lists are compared, so an extra, missing
 * or moved issue fails a case. Most ads cases are small patches: ValidateAdsPatch lays one over a
 * document without issues, and ValidateAdmobPatch first lays it over an AdMob setup and then
 * passes the result on. ValidateAdsText takes a complete document instead. The messages are part
 * of the check, so a change to their text in the validator has to be made here too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/json/json.h"
#include "publisher_sdk/core/config/ks_config_test_support.h"
#include "publisher_sdk/core/config/ks_config_validator.h"

namespace KestrelSDK::Config {
namespace {

using testsupport::AdsDocument;
using testsupport::IssueLines;
using testsupport::MainDocument;
using Lines = std::vector<std::string>;

// MAX on both platforms with its key and every format off: no issue at all. Cases lay a patch over it.
constexpr const char* CleanAds = R"({"configVersion": 2, "providers": {"android": ["max"], "ios": ["max"]},
                                     "maxSdkKey": "key"})";

// Merges the patch into the clean document, then writes the result out as text and reads it back,
// so a case goes through the same reader as a real file. Objects are merged member by member but a
// list replaces the old one: a patch with only "ios": [] empties that list and leaves "android"
// with MAX.
Lines ValidateAdsPatch(const std::string& patch) {
    engine::json::Value document, overlay;
    EXPECT_TRUE(engine::json::Parse(CleanAds, document));
    EXPECT_TRUE(engine::json::Parse(patch, overlay)) << patch;
    engine::json::Merge(document, overlay);
    // The validator gets a plain pointer, so the shared document has to live until the issues have
    // been turned into strings.
    auto cfg = AdsDocument(document.Dump());
    return IssueLines(*KSConfigValidator::ValidateAds(cfg.get()));
}

// Takes the text as the whole document, for cases in which the members of the clean one would get
// in the way, such as a document with nothing but its version.
Lines ValidateAdsText(const std::string& text) {
    auto cfg = AdsDocument(text);
    return IssueLines(*KSConfigValidator::ValidateAds(cfg.get()));
}

TEST(KSConfigValidator, MissingDocumentsAndOtherVersionsStopAtOneBlockingIssue) {
    // A null pointer is the validator's sign for a file that is missing or can't be read. It gives
    // one blocking issue and no further rule is run.
    EXPECT_EQ(IssueLines(*KSConfigValidator::ValidateAds(nullptr)),
              Lines{"[Blocking] ks_ads_config.json: Không đọc được file (thiếu, hoặc JSON sai cú pháp)."});
    EXPECT_EQ(IssueLines(*KSConfigValidator::ValidateMain(nullptr)),
              Lines{"[Blocking] ks_main_config.json: Không đọc được file (thiếu, hoặc JSON sai cú pháp)."});
    // Version 1 with every other rule broken still reports only the version.
    EXPECT_EQ(ValidateAdsText(R"({"configVersion": 1, "providers": {"android": ["unity"]}})"),
              Lines{"[Blocking] configVersion: Cần 2, đang là 1. Thiếu field này nghĩa là file v1 — dùng menu "
                    "KSSDK/Config/Migrate v1 → v2."});
    // An empty object has version 0, so it stops at the version as well and the empty app fields
    // are not reported.
    auto main = MainDocument("{}");
    EXPECT_EQ(IssueLines(*KSConfigValidator::ValidateMain(main.get())),
              Lines{"[Blocking] configVersion: Cần 2, đang là 0. Thiếu field này nghĩa là file v1 — dùng menu "
                    "KSSDK/Config/Migrate v1 → v2."});
}

TEST(KSConfigValidator, MainDocumentRules) {
    struct Case {
        const char* Json;
        Lines Expected;
    };
    // Expected by three of the cases below: the key is left out, its whole block is null, or it
    // holds only spaces. All of them count as missing.
    const std::string noDevKey = "[Blocking] appsflyer.devKey: APPSFLYER_SDK_ENABLE đang bật nhưng thiếu devKey.";
    // The first case is valid with a package name for ios alone. The others show that a blank game
    // code counts as empty, and that a null app block or a null packageName reads as both
    // platforms being empty.
    const Case cases[] = {
        {R"({"configVersion": 2, "app": {"gameCode": "g", "appKey": "k", "packageName": {"ios": "p"}},
             "appsflyer": {"devKey": "d"}})",
         {}},
        {R"({"configVersion": 2})",
         {"[Warning] app.gameCode: rỗng.", "[Warning] app.appKey: rỗng — các API cần ký sẽ fail.",
          "[Warning] app.packageName: cả 2 nền tảng đều rỗng.", noDevKey}},
        // Without an app block there is no appKey warning.
        {R"({"configVersion": 2, "app": null, "appsflyer": null})",
         {"[Warning] app.gameCode: rỗng.", "[Warning] app.packageName: cả 2 nền tảng đều rỗng.", noDevKey}},
        {R"({"configVersion": 2, "app": {"gameCode": " ", "appKey": "k", "packageName": null},
             "appsflyer": {"devKey": "  "}})",
         {"[Warning] app.gameCode: rỗng.", "[Warning] app.packageName: cả 2 nền tảng đều rỗng.", noDevKey}},
    };
    for (const Case& c : cases) {
        auto main = MainDocument(c.Json);
        // The text of the case is printed on failure, as the loop gives no other hint which one
        // failed.
        EXPECT_EQ(IssueLines(*KSConfigValidator::ValidateMain(main.get())), c.Expected) << c.Json;
    }
}

TEST(KSConfigValidator, ProviderLists) {
    struct Case {
        const char* Patch;
        Lines Expected;
    };
    // Checked for each listed name and not once per document, so a case may expect this line
    // several times.
    const std::string noKey = "[Blocking] maxSdkKey: providers có 'max' nhưng thiếu SDK key.";
    // Android is reported before ios, and names in the order of their list. With the empty key,
    // android gives the missing key, the repeat warning and the missing key again, and ios adds
    // the third one from the clean document. Repeats are found on the trimmed, case-free name, but
    // messages quote the name as written, as in ' MAX '. An empty name is an invalid provider, not
    // a gap to skip. In the last case ios still has MAX from the clean document, so only android
    // is warned about the countries.
    const Case cases[] = {
        {"{}", {}},
        {R"({"providers": {"ios": []}})", {"[Warning] providers.ios: Rỗng — nền tảng này sẽ không có ads."}},
        // Each listed MAX name reports the missing key, the repeat too.
        {R"({"maxSdkKey": "", "providers": {"android": ["max", " MAX "]}})",
         {noKey, "[Warning] providers.android: ' MAX ' khai 2 lần — lần sau bị bỏ qua.", noKey, noKey}},
        {R"({"providers": {"android": ["max", "unity", ""]}})",
         {"[Blocking] providers.android: 'unity' không phải provider hợp lệ (max | admob | native).",
          "[Blocking] providers.android: '' không phải provider hợp lệ (max | admob | native)."}},
        {R"({"providers": {"ios": ["nativeadvance"]}, "admobAppId": {"android": "app"}})",
         {"[Blocking] providers.ios: native chỉ có AAR Android — khai ở iOS là lỗi cấu hình.",
          "[Blocking] admobAppId.ios: providers có 'nativeadvance' nhưng thiếu AdMob app id.",
          "[Warning] admob.native.fullscreen: không có entry nào.",
          "[Warning] admob.native.inline: không có entry nào."}},
        {R"({"providers": {"android": ["google_admob"]}, "maxOnlyCountries": ["VN", "th"],
             "admobAppId": {"android": "app"}})",
         {"[Warning] providers.android: Có maxOnlyCountries (VN,th) nhưng danh sách provider không có 'max' — ở các "
          "nước đó sẽ không còn provider nào."}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValidateAdsPatch(c.Patch), c.Expected) << c.Patch;

    // A document with nothing but its version.
    EXPECT_EQ(ValidateAdsText(R"({"configVersion": 2})"),
              (Lines{"[Warning] providers.android: Rỗng — nền tảng này sẽ không có ads.",
                     "[Warning] providers.ios: Rỗng — nền tảng này sẽ không có ads."}));
}

TEST(KSConfigValidator, RetryBehavior) {
    // The maximum is compared with the base and not with zero: -1 is below 0 and is reported for
    // that. The three findings are warnings, so none of them keeps ads off.
    EXPECT_EQ(
        ValidateAdsPatch(R"({"behavior": {"retryBaseSeconds": 0, "retryMaxSeconds": -1, "retryMaxAttempts": 0}})"),
        (Lines{"[Warning] behavior.retryBaseSeconds: 0 <= 0 — retry sẽ quay vòng liên tục.",
               "[Warning] behavior.retryMaxSeconds: -1 nhỏ hơn retryBaseSeconds (0) — backoff bị kẹp ngay từ "
               "lần đầu.",
               "[Warning] behavior.retryMaxAttempts: 0 <= 0 — load fail một lần là thôi hẳn."}));
    // A null behavior block is accepted, and the rules for its fields are skipped.
    EXPECT_EQ(ValidateAdsText(R"({"configVersion": 2, "providers": {"android": ["max"], "ios": ["max"]},
                                  "maxSdkKey": "k", "behavior": null})"),
              Lines{});
}

TEST(KSConfigValidator, MaxUnitsAndFloors) {
    struct Case {
        const char* Patch;
        Lines Expected;
    };
    // One unit on either platform is enough, so the banner passes. In the floor case "High" and
    // "high" are the same name and the later index 1 is blamed, the blank entry 2 gets a warning
    // for its name and another for its units, and the null is only skipped. The unit in entry 0 is
    // enough for rewarded, so no warning about the format follows. The name "all" is fine for a
    // lone floor but reserved once there are two. Floors are checked even when their format is
    // off, as the "ALL" case shows.
    const Case cases[] = {
        {R"({"formats": {"interstitial": {"enabled": true}, "banner": {"enabled": true}},
             "max": {"banner": {"android": "b"}}})",
         {"[Warning] max.interstitial: format đang bật nhưng không có ad unit nào — coi như tắt."}},
        // The master switch off: no format counts as on.
        {R"({"enabled": false, "formats": {"interstitial": {"enabled": true}}})", {}},
        {R"({"formats": {"rewarded": {"enabled": true}}, "max": {"rewardedFloors": [
               {"floor": "High", "android": "a"}, {"floor": "high", "ios": "b"}, {"floor": " "}, null]}})",
         {"[Blocking] max.rewardedFloors[1].floor: trùng tên tầng 'high' — báo cáo theo tầng sẽ gộp nhầm hai tầng "
          "làm một.",
          "[Warning] max.rewardedFloors[2].floor: thiếu tên tầng — tracking sẽ ghi \"all\", lẫn với format không "
          "chia tầng.",
          "[Warning] max.rewardedFloors[2]: không có ad unit ở cả hai nền tảng — tầng này bị loại khỏi waterfall.",
          "[Warning] max.rewardedFloors[3]: entry rỗng — bỏ qua."}},
        {R"({"max": {"interstitialFloors": [{"floor": "all", "android": "a"}]}})", {}},
        {R"({"max": {"interstitialFloors": [{"floor": "ALL", "android": "a"}, {"floor": "low", "android": "b"}]}})",
         {"[Warning] max.interstitialFloors[0].floor: tên \"all\" dành riêng cho format KHÔNG chia tầng — đặt tên "
          "khác (high/medium/low)."}},
        {R"({"formats": {"interstitial": {"enabled": true}}, "max": {"interstitialFloors": [{"floor": "high"}]}})",
         {"[Warning] max.interstitialFloors[0]: không có ad unit ở cả hai nền tảng — tầng này bị loại khỏi "
          "waterfall.",
          "[Warning] max.interstitialFloors: khai tầng nhưng không tầng nào có ad unit — format coi như tắt."}},
        // Without MAX as a provider, neither the floors nor the flat units are checked.
        {R"({"providers": {"android": ["admob"], "ios": ["admob"]}, "admobAppId": {"android": "a", "ios": "i"},
             "formats": {"mrec": {"enabled": true}}, "admob": {"mrec": {"ios": "m"}},
             "max": {"rewardedFloors": [null]}})",
         {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValidateAdsPatch(c.Patch), c.Expected) << c.Patch;
}

// AdMob served on both platforms; cases add formats and units.
constexpr const char* AdmobServed = R"({"providers": {"android": ["admob"], "ios": ["admob"]},
                                         "admobAppId": {"android": "a", "ios": "i"}})";

// Lays the patch over the AdMob setup first, so a case can still replace the providers, as the one
// that goes back to MAX does. The merged text then becomes a patch over the clean document, which
// supplies the version.
Lines ValidateAdmobPatch(const std::string& patch) {
    engine::json::Value base, overlay;
    EXPECT_TRUE(engine::json::Parse(AdmobServed, base));
    EXPECT_TRUE(engine::json::Parse(patch, overlay)) << patch;
    engine::json::Merge(base, overlay);
    return ValidateAdsPatch(base.Dump());
}

TEST(KSConfigValidator, AdmobUnitsAndGroups) {
    struct Case {
        const char* Patch;
        Lines Expected;
    };
    // Rewarded has a single unit and app open a list, hence the two wordings in the first case. In
    // the second, entries are off unless enabled, yet a repeated group still blocks; autoLoad is
    // true by default, but the warning that no group loads ahead appears, so disabled groups don't
    // count for it. In the shared-unit case "a" reloads u while "b" and "c" do not, which gives
    // one line for android, and v gives one for ios. Unit w stays quiet because "d" is disabled,
    // leaving "e" with nothing to differ from.
    const Case cases[] = {
        {R"({"formats": {"rewarded": {"enabled": true}, "appOpen": {"enabled": true}}})",
         {"[Warning] admob.rewarded: format đang bật cho AdMob nhưng không có ad unit — AdMob bỏ qua format này.",
          "[Warning] admob.appOpen: format đang bật cho AdMob nhưng không có entry nào."}},
        {R"({"formats": {"interstitial": {"enabled": true}}, "admob": {"interstitial": [
               {"group": "a", "android": "x"}, {"group": "a", "android": "y"}, null]}})",
         {"[Blocking] admob.interstitial[1].group: 'a' đã khai ở entry [0] — tên group phải duy nhất.",
          "[Warning] admob.interstitial[2]: entry null.",
          "[Warning] admob.interstitial: format đang bật cho AdMob nhưng MỌI group đều enabled=false — AdMob sẽ "
          "không phục vụ format này.",
          "[Warning] admob.interstitial: không group nào khai autoLoad=true — sẽ không có hàng sẵn lúc Show. Game "
          "phải tự gọi Load trước, vì Show không tự kích hoạt load."}},
        // An enabled entry with blank ids still counts as enabled.
        {R"({"formats": {"interstitial": {"enabled": true}}, "admob": {"interstitial": [
               {"group": " ", "enabled": true}]}})",
         {"[Warning] admob.interstitial[0]: thiếu 'group' — game không gọi tới entry này được (trừ khi nó là entry "
          "đầu).",
          "[Warning] admob.interstitial[0]: enabled=true nhưng id rỗng (group: (rỗng)) — coi như tắt group này."}},
        // The format's own switches override the groups', whatever the providers.
        {R"({"providers": {"android": ["max"], "ios": ["max"]},
             "formats": {"appOpen": {"autoLoad": false, "autoReloadAfterClose": false}},
             "admob": {"appOpen": [{"group": "g", "enabled": true, "android": "u"}]}})",
         {"[Warning] admob.appOpen: formats.AppOpen có autoReloadAfterClose=false — cờ này tắt tự nạp lại cho CẢ "
          "format, nên cờ autoReloadAfterClose của từng group bị bỏ qua.",
          "[Warning] admob.appOpen: formats.AppOpen có autoLoad=false — cờ này tắt nạp sẵn cho CẢ format, nên cờ "
          "autoLoad của từng group bị bỏ qua."}},
        // One shared unit with differing reload flags is reported once per platform; disabled entries do not count.
        {R"({"admob": {"interstitial": [
               {"group": "a", "enabled": true, "android": "u", "ios": "v"},
               {"group": "b", "enabled": true, "android": "u", "ios": "v", "autoReloadAfterClose": false},
               {"group": "c", "enabled": true, "android": "u", "autoReloadAfterClose": false},
               {"group": "d", "enabled": false, "android": "w"},
               {"group": "e", "enabled": true, "android": "w", "autoReloadAfterClose": false}]}})",
         {"[Warning] admob.interstitial (android): nhiều group dùng chung ad unit 'u' nhưng khai autoReloadAfterClose "
          "khác nhau — SDK nạp lại theo ad unit nên chỉ cần một group bật là unit vẫn được giữ ấm. Muốn tách thật "
          "thì phải tách ad unit id.",
          "[Warning] admob.interstitial (ios): nhiều group dùng chung ad unit 'v' nhưng khai autoReloadAfterClose "
          "khác nhau — SDK nạp lại theo ad unit nên chỉ cần một group bật là unit vẫn được giữ ấm. Muốn tách thật "
          "thì phải tách ad unit id."}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValidateAdmobPatch(c.Patch), c.Expected) << c.Patch;
}

TEST(KSConfigValidator, NativePlacements) {
    // Left open on purpose after "native": each use adds the value and the braces that close the
    // native block, the admob block and the document. Native is served on android only, so ios
    // keeps MAX and adds no issues.
    const std::string served = R"({"configVersion": 2, "providers": {"android": ["native"], "ios": ["max"]},
                                   "maxSdkKey": "k", "admobAppId": {"android": "a"}, "admob": {"native": )";
    // A provider list that names native without any native block is blocking, while a block with
    // an empty list only gets a warning.
    EXPECT_EQ(ValidateAdsText(served + "null}}"),
              Lines{"[Blocking] admob.native: providers có 'native' nhưng thiếu hẳn khối admob.native."});

    // Group names must be unique across both lists, so inline "g" clashes with fullscreen entry 0.
    // Negative times and fractions outside the range block, while fields the placement type
    // doesn't use only warn. An enabled inline entry without reloadSeconds has 0 and is warned
    // that it never reloads, but -3 blocks. The collapse delay of -2 is reported twice: as
    // ignored, because collapsible is false, and as negative. Entry "h" is not enabled, and its
    // values are checked all the same.
    EXPECT_EQ(
        ValidateAdsText(served + R"({
        "fullscreen": [
          {"group": "g", "layout": "L", "enabled": true, "id": "x", "closeDelaySeconds": -1, "reloadSeconds": 5,
           "position": "top", "collapsible": true},
          null],
        "inline": [
          {"group": "g", "enabled": true, "reloadAfterClose": true, "heightFraction": 1.5, "expandOnActive": true,
           "collapseDelaySeconds": -2},
          {"group": "h", "layout": "L", "id": "y", "reloadSeconds": -3, "heightFraction": -0.1}]}}})"),
        (Lines{
            "[Blocking] admob.native.fullscreen[0].closeDelaySeconds: -1 < 0.",
            "[Warning] admob.native.fullscreen[0].reloadSeconds: native full màn không dùng field này — bị bỏ qua.",
            "[Warning] admob.native.fullscreen[0].position: native full màn không dùng field này — bị bỏ qua.",
            "[Warning] admob.native.fullscreen[0].collapsible: chỉ dùng cho native inline — bị bỏ qua.",
            "[Warning] admob.native.fullscreen[1]: entry null.",
            "[Blocking] admob.native.inline[0].group: 'g' đã khai ở admob.native.fullscreen[0] — tên group phải "
            "duy nhất.",
            "[Blocking] admob.native.inline[0].layout: rỗng — mỗi entry phải khai tên layout resource của AAR.",
            "[Warning] admob.native.inline[0]: enabled=true nhưng id rỗng (group: g) — coi như tắt vị trí này.",
            "[Warning] admob.native.inline[0].reloadSeconds: 0 — native inline sẽ không bao giờ tự nạp lại.",
            "[Warning] admob.native.inline[0].reloadAfterClose: native inline không có nút tắt — field này bị bỏ "
            "qua.",
            "[Blocking] admob.native.inline[0].heightFraction: 1.5 ngoài khoảng (0, 1].",
            "[Warning] admob.native.inline[0].collapsible: false nên 'expandOnActive' và 'collapseDelaySeconds' "
            "bị bỏ qua.",
            "[Blocking] admob.native.inline[0].collapseDelaySeconds: -2 < 0.",
            "[Blocking] admob.native.inline[1].reloadSeconds: -3 < 0.",
            "[Blocking] admob.native.inline[1].heightFraction: -0.1 ngoài khoảng (0, 1].",
        }));

    // The edges of the height fraction: 0 means not set, 1 is the whole screen.
    for (const char* fraction : {"0", "1", "0.5"})
        EXPECT_EQ(ValidateAdsText(served + R"({"inline": [{"group": "g", "layout": "L", "id": "y",
                                                "reloadSeconds": 30, "heightFraction": )" +
                                  fraction + "}]}}}"),
                  Lines{"[Warning] admob.native.fullscreen: không có entry nào."})
            << fraction;
}

// Builds a result by hand, without the validator, to check the report text and the blocking flag
// alone.
TEST(KSConfigValidator, FormatListsIssuesOrSaysTheDocumentIsValid) {
    KSConfigValidationResult result;
    // With no issues the report is a fixed sentence and not an empty string.
    EXPECT_EQ(result.Format(), "Config hợp lệ.");
    EXPECT_FALSE(result.HasBlocking());
    result.Warn("providers.ios", "a");
    // A warning alone leaves the flag off; one blocking issue is enough to set it.
    EXPECT_FALSE(result.HasBlocking());
    result.Block("maxSdkKey", "b");
    EXPECT_TRUE(result.HasBlocking());
    // Issues keep the order in which they were added and are not sorted by severity. Each takes
    // one line, indented by two spaces and ended by a line break, the last one included.
    EXPECT_EQ(result.Format(), "  [Warning] providers.ios: a\n  [Blocking] maxSdkKey: b\n");
}

} // namespace
} // namespace KestrelSDK::Config
