// The texts exchanged with the native-ads library: the two it is given (its configuration and the description of
// each show, written by hand in a fixed form without white space) and the two it answers with (an error and a paid
// event, read leniently), with the words and codes they carry. Writers and readers never fail.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/record.h"

namespace KestrelSDK::Ads::Native {

enum class KSNativeAnchor : int32_t { Bottom = 0, Top = 1, Center = 2, Coordinate = 3 };
ENUM_NAMES(KSNativeAnchor, Bottom, Top, Center, Coordinate)
enum class KSNativeHeightMode : int32_t { Wrap = 0, Fraction = 1, Fill = 2 };
ENUM_NAMES(KSNativeHeightMode, Wrap, Fraction, Fill)
enum class KSNativeCloseMode : int32_t { Manual = 0, Auto = 1, Immediate = 2, None = 3 };
ENUM_NAMES(KSNativeCloseMode, Manual, Auto, Immediate, None)
// How the close button looks while it cannot be used yet.
enum class KSNativeCloseLocked : int32_t { Hide = 0, Dim = 1 };
ENUM_NAMES(KSNativeCloseLocked, Hide, Dim)
enum class KSNativeAdState : int32_t { Unknown = 0, Idle = 1, Loading = 2, Ready = 3, Showing = 4, Failed = 5 };
ENUM_NAMES(KSNativeAdState, Unknown, Idle, Loading, Ready, Showing, Failed)

// The JSON values the program writes.
struct KSNativeJson {
    // null for none; else quoted, with the JSON escapes and \u00xx below 0x20; nothing else escaped.
    static std::string Str(const std::optional<std::string_view>& text);
    static std::string Str(const char* text) { return Str(std::optional<std::string_view>(text)); }
    static std::string Str(const std::string& text) { return Str(std::optional<std::string_view>(text)); }
    // The shortest text that reads back as the same float, with a point.
    static std::string Num(float value);
    static std::string Num(int64_t value);
    static std::string Num(int32_t value) { return Num(static_cast<int64_t>(value)); }
    static std::string Bool(bool value) { return value ? "true" : "false"; }
    // The value's name in lower case.
    template <class E>
    static std::string Enum(E value) {
        return Lower(engine::EnumName(value));
    }
    static std::string Lower(std::string text);
};

// The library's own error codes; 0 to 3 are the ad network's load errors, passed on with the source "admob".
namespace KSNativeErrorCode {
constexpr int32_t NotInitialized = -1;
constexpr int32_t LayoutNotFound = -2;
constexpr int32_t BadSpec = -3;
constexpr int32_t UnknownPlacement = -4;
constexpr int32_t ConfigInvalid = -5;
constexpr int32_t NoWindow = -6;
constexpr int32_t NoAdReady = -7;
constexpr int32_t Internal = -8;
} // namespace KSNativeErrorCode

// How one ad is shown.
struct KSNativeDisplaySpec {
    std::string Layout;
    KSNativeAnchor Anchor = KSNativeAnchor::Bottom;
    KSNativeHeightMode HeightMode = KSNativeHeightMode::Wrap;
    float HeightValue = 0;
    KSNativeCloseMode CloseMode = KSNativeCloseMode::Manual;
    int64_t CloseCountdownMs = 0;
    int64_t AutoCloseMs = 0;
    bool CloseOnClick = false;
    KSNativeCloseLocked CloseLocked = KSNativeCloseLocked::Hide;
    std::optional<std::vector<std::string>> Sequence;
    int32_t SequenceIndex = 0;
    int64_t AutoNextMs = 0;
    bool Dim = false;
    bool PauseGame = false;
    float Y = 0;
    bool Collapsible = false;
    bool ExpandOnActive = false;
    int64_t CollapseCountdownMs = 0;

    static KSNativeDisplaySpec Wrap(std::string layout);
    static KSNativeDisplaySpec Fraction(std::string layout, float heightValue);
    static KSNativeDisplaySpec Fill(std::string layout);

    std::string ToJson() const;
    std::string ToString() const { return ToJson(); }
};

// An error the library reported.
struct KSNativeAdError {
    int32_t Code = 0;
    std::string Message, Domain, Phase, Source, RawJson;

    KSNativeAdError() = default;
    KSNativeAdError(int32_t code, std::optional<std::string> message, std::optional<std::string> domain,
                    std::optional<std::string> rawJson, std::optional<std::string> phase,
                    std::optional<std::string> source);

    bool IsFromAdMob() const { return Source == "admob"; }
    bool IsLoadError() const { return Phase == "load"; }
    bool IsDisplayError() const { return Phase == "show"; }
    bool IsConfigError() const { return Phase == "config"; }
    // "[code] message (domain) phase=… source=…"
    std::string ToString() const;

    struct Dto {
        int32_t code = 0;
        std::string message, domain, phase, source;
        RECORD(code, message, domain, phase, source)
    };
    static KSNativeAdError Parse(const std::optional<std::string>& json);
};

// A paid event the library reported: the amount in millionths of the currency unit.
struct KSNativeAdRevenue {
    std::string AdUnit;
    int64_t AdValueMicros = 0;
    std::string CurrencyCode;
    int32_t PrecisionType = 0;
    std::string MediationAdapterName;
    std::string RawJson;

    KSNativeAdRevenue() = default;
    KSNativeAdRevenue(std::optional<std::string> adUnit, int64_t adValueMicros, std::optional<std::string> currency,
                      int32_t precisionType, std::optional<std::string> adapter, std::optional<std::string> rawJson);
    double AdValue() const { return static_cast<double>(AdValueMicros) / 1000000.0; }
    std::string ToString() const;

    struct Dto {
        std::string adUnit;
        int64_t adValue = 0;
        std::string currencyCode;
        int32_t precisionType = 0;
        std::string mediationAdapterName;
        RECORD(adUnit, adValue, currencyCode, precisionType, mediationAdapterName)
    };
    static KSNativeAdRevenue Parse(const std::optional<std::string>& json);
};

struct KSNativeStateParser {
    // "IDLE", "LOADING", "READY", "SHOWING", "FAILED", exactly; anything else is Unknown.
    static KSNativeAdState Parse(const std::optional<std::string>& text);
};

} // namespace KestrelSDK::Ads::Native
