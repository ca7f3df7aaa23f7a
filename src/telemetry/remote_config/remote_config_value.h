// One remote configuration value as callers get it: UTF-8 text held as bytes, read as a bool, a number or text.
// A number read from text that is not one gives 0.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace marlow {

class RemoteConfigValue {
public:
    RemoteConfigValue() = default;
    explicit RemoteConfigValue(std::string_view text) { SetStringValue(text); }

    const std::vector<uint8_t>& Data() const { return Data_; }
    void SetData(std::vector<uint8_t> data) { Data_ = std::move(data); }
    const std::vector<uint8_t>& ByteArrayValue() const { return Data_; }

    std::string StringValue() const { return std::string(Data_.begin(), Data_.end()); }
    void SetStringValue(std::string_view text) { Data_.assign(text.begin(), text.end()); }

    // "1", "true", "t", "yes", "y", "on" in any letter case; every other text is false.
    bool BooleanValue() const;
    // Invariant culture; 0 when the text is not such a number (a fraction is not an integer).
    double DoubleValue() const;
    float FloatValue() const;
    int64_t LongValue() const;
    int32_t IntegerValue() const;
    bool isNAN() const;

    // Replaces the bytes with the number's four bytes, least significant first (raw bytes, not text).
    void SetNumber(int32_t number);

private:
    std::vector<uint8_t> Data_;
};

} // namespace marlow
