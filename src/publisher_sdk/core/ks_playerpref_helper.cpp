/*
 * Maps typed values onto the integers, floats and strings of the preference store. Vectors,
 * rotations and colours share one path: Join writes their components as comma-separated text, and
 * Split reads them back, giving nothing unless the whole text fits. The setters here do not call
 * Save; ResetData does.
 */
#include "publisher_sdk/core/ks_playerpref_helper.h"

#include <charconv>

#include "engine/core/format.h"

namespace KestrelSDK::Utils {
namespace {

using platform::Preferences;

std::string Join(std::initializer_list<float> parts) {
    std::string text;
    for (float part : parts) {
        // The separator goes before every part but the first, so the text never ends in a comma,
        // which Split would refuse.
        if (!text.empty()) text += ',';
        text += engine::Format("{0}", part);
    }
    return text;
}

// Exactly `count` comma-separated floats, or nothing.
std::optional<std::vector<float>> Split(const std::string& text, size_t count) {
    std::vector<float> values;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        const std::string_view part =
            std::string_view(text).substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        float value = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        // from_chars stops at the first character it cannot use, so the end check is what refuses
        // "1.5x". The empty check covers an empty text, a doubled comma as in "1,,2" and a
        // trailing one as in "1,2,".
        if (part.empty() || error != std::errc() || end != part.data() + part.size()) return std::nullopt;
        values.push_back(value);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // A text of another length is refused rather than cut or padded: "1,2,3" read as a two-part
    // vector gives nothing.
    if (values.size() != count) return std::nullopt;
    return values;
}

} // namespace

void KSPlayerprefHelper::SetBool(const std::string& name, bool value) { Preferences::SetInt(name, value ? 1 : 0); }
bool KSPlayerprefHelper::GetBool(const std::string& name, bool defaultValue) {
    // Any stored integer other than 1, such as 2, reads as false even when the default is true.
    return Preferences::GetInt(name, defaultValue ? 1 : 0) == 1;
}
void KSPlayerprefHelper::SetInt(const std::string& name, int32_t value) { Preferences::SetInt(name, value); }
int32_t KSPlayerprefHelper::GetInt(const std::string& name, int32_t defaultValue) {
    return Preferences::GetInt(name, defaultValue);
}
void KSPlayerprefHelper::SetFloat(const std::string& name, float value) { Preferences::SetFloat(name, value); }
float KSPlayerprefHelper::GetFloat(const std::string& name, float defaultValue) {
    return Preferences::GetFloat(name, defaultValue);
}
void KSPlayerprefHelper::SetString(const std::string& name, const std::string& value) {
    Preferences::SetString(name, value);
}
std::string KSPlayerprefHelper::GetString(const std::string& name, const std::string& defaultValue) {
    return Preferences::GetString(name, defaultValue);
}

void KSPlayerprefHelper::SetVector2(const std::string& name, glm::vec2 value) {
    Preferences::SetString(name, Join({value.x, value.y}));
}
glm::vec2 KSPlayerprefHelper::GetVector2(const std::string& name, glm::vec2 defaultValue) {
    // For an absent key the default is itself joined to text and goes through Split like a stored
    // value; the fallback below serves text that does not parse.
    auto parts = Split(Preferences::GetString(name, Join({defaultValue.x, defaultValue.y})), 2);
    return parts ? glm::vec2((*parts)[0], (*parts)[1]) : defaultValue;
}
void KSPlayerprefHelper::SetVector3(const std::string& name, glm::vec3 value) {
    Preferences::SetString(name, Join({value.x, value.y, value.z}));
}
glm::vec3 KSPlayerprefHelper::GetVector3(const std::string& name, glm::vec3 defaultValue) {
    auto parts = Split(Preferences::GetString(name, Join({defaultValue.x, defaultValue.y, defaultValue.z})), 3);
    return parts ? glm::vec3((*parts)[0], (*parts)[1], (*parts)[2]) : defaultValue;
}
void KSPlayerprefHelper::SetQuaternion(const std::string& name, glm::quat value) {
    // The stored order is x, y, z, w, which differs from the order the glm constructor takes;
    // GetQuaternion relies on it.
    Preferences::SetString(name, Join({value.x, value.y, value.z, value.w}));
}
glm::quat KSPlayerprefHelper::GetQuaternion(const std::string& name, glm::quat defaultValue) {
    auto parts =
        Split(Preferences::GetString(name, Join({defaultValue.x, defaultValue.y, defaultValue.z, defaultValue.w})), 4);
    // The constructor takes w first, so the fourth stored part leads: stored parts 0, 0, 0, 1
    // become quat(1, 0, 0, 0), the identity.
    return parts ? glm::quat((*parts)[3], (*parts)[0], (*parts)[1], (*parts)[2]) : defaultValue;
}
void KSPlayerprefHelper::SetColor(const std::string& name, glm::vec4 value) {
    Preferences::SetString(name, Join({value.r, value.g, value.b, value.a}));
}
glm::vec4 KSPlayerprefHelper::GetColor(const std::string& name, glm::vec4 defaultValue) {
    // An absent key still yields the default here, since the default's own text is what gets
    // split.
    auto parts =
        Split(Preferences::GetString(name, Join({defaultValue.r, defaultValue.g, defaultValue.b, defaultValue.a})), 4);
    return parts ? glm::vec4((*parts)[0], (*parts)[1], (*parts)[2], (*parts)[3]) : glm::vec4(0);
}

void KSPlayerprefHelper::ResetData(const std::string& key) {
    // With nothing to delete, the store is not written out either.
    if (!Preferences::HasKey(key)) return;
    Preferences::DeleteKey(key);
    Preferences::Save();
}

} // namespace KestrelSDK::Utils
