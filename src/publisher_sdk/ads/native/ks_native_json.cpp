/*
 * Writes a display specification as JSON text and turns the library's error, revenue and state
 * texts into values. Writing is built on the small KSNativeJson helpers, each of which returns a
 * finished JSON value that ToJson joins with names and commas. Reading goes through the engine's
 * parser into a Dto, from which the public type is built. Bad input is answered with a fallback
 * value that keeps the received text in RawJson, or with Unknown for a state, so callers need no
 * error path.
 */
#include "publisher_sdk/ads/native/ks_native_json.h"

#include <fmt/format.h>

#include "engine/json/json.h"

namespace KestrelSDK::Ads::Native {

// Changes only A to Z, whatever the locale, and leaves other bytes alone. Enum relies on it:
// Coordinate is written as "coordinate".
std::string KSNativeJson::Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string KSNativeJson::Str(const std::optional<std::string_view>& text) {
    if (!text) return "null";
    std::string out = "\"";
    for (const char ch : *text) {
        const auto unit = static_cast<unsigned char>(ch);
        switch (ch) {
        case '\b':
            out += "\\b";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\r':
            out += "\\r";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            if (unit < 0x20)
                out += fmt::format("\\u{:04x}", unit);
            else
                out += ch;
        }
    }
    return out + "\"";
}

// The value is formatted as a float, not widened to double first, so 0.1f is written as 0.1 and
// not as 0.10000000149011612.
std::string KSNativeJson::Num(float value) { return fmt::format("{}", value); }

std::string KSNativeJson::Num(int64_t value) { return fmt::format("{}", value); }

// Keeps the default bottom anchor and a HeightValue of 0.
KSNativeDisplaySpec KSNativeDisplaySpec::Wrap(std::string layout) {
    KSNativeDisplaySpec spec;
    spec.Layout = std::move(layout);
    spec.HeightMode = KSNativeHeightMode::Wrap;
    return spec;
}

// Centres the ad without dimming. The height value is stored as given, with no range check here.
KSNativeDisplaySpec KSNativeDisplaySpec::Fraction(std::string layout, float heightValue) {
    KSNativeDisplaySpec spec;
    spec.Layout = std::move(layout);
    spec.HeightValue = heightValue;
    spec.Anchor = KSNativeAnchor::Center;
    spec.HeightMode = KSNativeHeightMode::Fraction;
    return spec;
}

// The only one of the three factories that turns Dim on; HeightValue stays 0.
KSNativeDisplaySpec KSNativeDisplaySpec::Fill(std::string layout) {
    KSNativeDisplaySpec spec;
    spec.Layout = std::move(layout);
    spec.Anchor = KSNativeAnchor::Center;
    spec.HeightMode = KSNativeHeightMode::Fill;
    spec.Dim = true;
    return spec;
}

// Members are written in a fixed order, and defaults are written too. Only the sequence group and
// the coordinates depend on the specification.
std::string KSNativeDisplaySpec::ToJson() const {
    using J = KSNativeJson;
    std::string out = "{";
    // The value must already be JSON text, since only the name is quoted here. A length of 1 means
    // that just the opening brace is there, so the first member gets no comma.
    auto member = [&](const char* name, const std::string& value) {
        if (out.size() > 1) out += ",";
        out += J::Str(name) + ":" + value;
    };
    member("layout", J::Str(Layout));
    member("anchor", J::Str(J::Enum(Anchor)));
    member("heightMode", J::Str(J::Enum(HeightMode)));
    member("heightValue", J::Num(HeightValue));
    member("closeMode", J::Str(J::Enum(CloseMode)));
    member("closeCountdownMs", J::Num(CloseCountdownMs));
    member("autoCloseMs", J::Num(AutoCloseMs));
    member("closeOnClick", J::Bool(CloseOnClick));
    member("closeLocked", J::Str(J::Enum(CloseLocked)));
    // The three sequence members appear together or not at all. With no list or an empty one,
    // SequenceIndex and AutoNextMs are left out even if they were set; the list a, b gives
    // "sequence":["a","b"].
    if (Sequence && !Sequence->empty()) {
        std::string list = "[";
        for (size_t i = 0; i < Sequence->size(); ++i)
            list += (i ? "," : "") + J::Str((*Sequence)[i]);
        member("sequence", list + "]");
        member("sequenceIndex", J::Num(SequenceIndex));
        member("autoNextMs", J::Num(AutoNextMs));
    }
    member("dim", J::Bool(Dim));
    member("collapsible", J::Bool(Collapsible));
    member("expandOnActive", J::Bool(ExpandOnActive));
    member("collapseCountdownMs", J::Num(CollapseCountdownMs));
    member("pauseGame", J::Bool(PauseGame));
    // Y counts only with this anchor and is otherwise not written. The specification has no
    // horizontal position, so x is always 0.
    if (Anchor == KSNativeAnchor::Coordinate) {
        member("x", "0");
        member("y", J::Num(Y));
    }
    return out + "}";
}

// Absent texts become empty strings, so the members can be read without a check. Mind the
// parameter order: rawJson is fourth, before phase and source, although RawJson is the last
// member.
KSNativeAdError::KSNativeAdError(int32_t code, std::optional<std::string> message, std::optional<std::string> domain,
                                 std::optional<std::string> rawJson, std::optional<std::string> phase,
                                 std::optional<std::string> source)
    : Code(code), Message(message.value_or("")), Domain(domain.value_or("")), Phase(phase.value_or("")),
      Source(source.value_or("")), RawJson(rawJson.value_or("")) {}

// RawJson is left out, for example "[3] no fill (x) phase=load source=admob".
std::string KSNativeAdError::ToString() const {
    return fmt::format("[{}] {} ({}) phase={} source={}", Code, Message, Domain, Phase, Source);
}

// Each fallback has code 0, a message telling the reason, and empty phase and source, so
// IsLoadError, IsDisplayError and IsConfigError are all false. Code 0 alone does not mark a
// fallback, because the ad network uses it too.
KSNativeAdError KSNativeAdError::Parse(const std::optional<std::string>& json) {
    if (!json || json->empty()) return KSNativeAdError(0, "errorJson rỗng", "", json.value_or(""), "", "");
    engine::json::Value value;
    const engine::json::Status parsed = engine::json::Parse(*json, value, "native error");
    if (!parsed) return KSNativeAdError(0, "errorJson không parse được: " + parsed.Message(), "", *json, "", "");
    // Catches text that is valid JSON but not an object, such as [] or 5; there is no parser
    // message to add in that case.
    if (!value.Read().IsObject()) return KSNativeAdError(0, "errorJson không parse được", "", *json, "", "");
    Dto dto;
    if (auto status = engine::json::Populate(dto, value.Read(), "native error"); !status)
        return KSNativeAdError(0, "errorJson không parse được: " + status.Message(), "", *json, "", "");
    return KSNativeAdError(dto.code, dto.message, dto.domain, *json, dto.phase, dto.source);
}

KSNativeAdRevenue::KSNativeAdRevenue(std::optional<std::string> adUnit, int64_t adValueMicros,
                                     std::optional<std::string> currency, int32_t precisionType,
                                     std::optional<std::string> adapter, std::optional<std::string> rawJson)
    : AdUnit(adUnit.value_or("")), AdValueMicros(adValueMicros), CurrencyCode(currency.value_or("")),
      PrecisionType(precisionType), MediationAdapterName(adapter.value_or("")), RawJson(rawJson.value_or("")) {}

// Six decimals show every millionth: 12500 micros print as 0.012500.
std::string KSNativeAdRevenue::ToString() const {
    return fmt::format("{:.6f} {} (precision={}, adapter={})", AdValue(), CurrencyCode, PrecisionType,
                       MediationAdapterName);
}

// Failures give a zero amount and are not logged here. Invoke raises AdRevenue all the same, so a
// listener can tell such an event by its RawJson.
KSNativeAdRevenue KSNativeAdRevenue::Parse(const std::optional<std::string>& json) {
    const KSNativeAdRevenue empty("", 0, "", 0, "", json.value_or(""));
    if (!json || json->empty()) return empty;
    engine::json::Value value;
    // The order matters: value is read only after parsing has succeeded.
    if (!engine::json::Parse(*json, value, "native revenue") || !value.Read().IsObject()) return empty;
    Dto dto;
    if (!engine::json::Populate(dto, value.Read(), "native revenue")) return empty;
    // adValue is taken over as millionths without scaling; AdValue() does the division.
    return KSNativeAdRevenue(dto.adUnit, dto.adValue, dto.currencyCode, dto.precisionType, dto.mediationAdapterName,
                             *json);
}

// The comparison is case-sensitive, so "ready" gives Unknown. So does the empty text that TextAt
// returns for a missing argument, and PlacementState is raised with that state.
KSNativeAdState KSNativeStateParser::Parse(const std::optional<std::string>& text) {
    if (!text) return KSNativeAdState::Unknown;
    if (*text == "IDLE") return KSNativeAdState::Idle;
    if (*text == "LOADING") return KSNativeAdState::Loading;
    if (*text == "READY") return KSNativeAdState::Ready;
    if (*text == "SHOWING") return KSNativeAdState::Showing;
    if (*text == "FAILED") return KSNativeAdState::Failed;
    return KSNativeAdState::Unknown;
}

} // namespace KestrelSDK::Ads::Native
