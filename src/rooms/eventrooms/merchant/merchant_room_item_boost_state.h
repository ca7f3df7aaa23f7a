// One run player's merchant boosts: for each item kind, the percent by which its coin value grows for the rest of
// the run. Boosts of one kind from several merchants add up.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace marlow {

class MerchantRoomItemBoostState {
public:
    // Ignored for an empty id or a percent of 0 or less.
    void ApplyBoost(std::string_view itemId, float percent);
    // The percent over 100; 0 for an id without a boost.
    float GetBoostFraction(std::string_view itemId) const;
    std::map<std::string, float> CopyPercents() const { return {percents_.begin(), percents_.end()}; }
    void Clear() { percents_.clear(); }

private:
    std::map<std::string, float, std::less<>> percents_;
};

} // namespace marlow
