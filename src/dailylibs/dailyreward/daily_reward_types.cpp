/*
 * Turns the config JSON into the days of a reward cycle, hands out a day's entries and their shown
 * amounts, and supplies default storage, granting, icons and texts. Parsing goes through private
 * records first, so a broken document never yields a half-filled config. Days are 1-based for
 * callers and 0-based in the vector, and blank days and entries are kept so that positions hold.
 * The defaults write to the preference store, log instead of granting, and remember each icon
 * lookup.
 */
#include "dailylibs/dailyreward/daily_reward_types.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/json/json.h"
#include "platform/preferences.h"
#include "platform/resource_store.h"

namespace MW::DailyRewards {

namespace {

// The document's form of the records: the host's object never travels in it.
struct RewardJson {
    int Type = 0;
    std::string CodeName;
    double Quantity = 0;
    std::string IconName;
    RECORD(Type, CodeName, Quantity, IconName)
};
// The optional fields let a null in the document be told from a record with default values;
// FromJson turns each such null into a blank day, a blank entry or an entry without a reward.
struct EntryJson {
    std::optional<RewardJson> RewardType;
    std::string formatValue;
    std::string Frame;
    RECORD(RewardType, formatValue, Frame)
};
struct DayJson {
    std::vector<std::optional<EntryJson>> ItemDailyRewards;
    RECORD(ItemDailyRewards)
};
struct DocumentJson {
    std::vector<std::optional<DayJson>> DailyReward;
    RECORD(DailyReward)
};

} // namespace

// Only Quantity is scaled: 50 with multiplier 2 gives 100. UserData is a shared pointer, so the
// copy refers to the same host object, whose own amount stays unscaled.
RewardData RewardData::Clone(int multiplier) const {
    RewardData copy = *this;
    copy.Quantity = Quantity * multiplier;
    return copy;
}

std::string ItemDailyRewardSpecialData::GetDisplayValue() const {
    if (!RewardType) return {};
    const std::string pattern = formatValue.empty() ? "{0}" : formatValue;
    return engine::Format(pattern, RewardType->Quantity);
}

// With 7 days, day 1 is index 0 and day 7 is index 6, while 0 and 8 give null. The pointer leads
// into this config, so it holds only while the config lives and its day list is not changed.
const std::vector<ItemDailyRewardSpecialData>* DailyRewardConfigs::GetRewards(int dayId) const {
    if (dayId < 1 || dayId > DayCount()) return nullptr;
    return &DailyReward[static_cast<size_t>(dayId - 1)].ItemDailyRewards;
}

std::shared_ptr<DailyRewardConfigs> DailyRewardConfigs::FromJson(std::string_view json) {
    if (json.empty()) return nullptr;
    DocumentJson document;
    // On failure the partly filled document is dropped whole and the caller gets null, not the
    // days read so far.
    if (auto status = engine::json::Populate(document, json); !status) {
        engine::Log::Error("[DailyReward] Invalid config json: " + status.Message());
        return nullptr;
    }
    auto configs = std::make_shared<DailyRewardConfigs>();
    for (const auto& day : document.DailyReward) {
        // The day is added before the null test, so later days keep their numbers: in [A, null,
        // C], C is still day 3 and day 2 has no entries. The reference stays valid because the
        // outer vector does not grow until the next pass.
        DailyRewardConfig& added = configs->DailyReward.emplace_back();
        if (!day) continue;
        for (const auto& entry : day->ItemDailyRewards) {
            ItemDailyRewardSpecialData& item = added.ItemDailyRewards.emplace_back();
            // A null entry stays as a blank one, since the last day's cell assigns entries to its
            // views by position.
            if (!entry) continue;
            item.formatValue = entry->formatValue;
            item.Frame = entry->Frame;
            if (entry->RewardType) {
                RewardData reward;
                reward.Type = entry->RewardType->Type;
                reward.CodeName = entry->RewardType->CodeName;
                reward.Quantity = entry->RewardType->Quantity;
                reward.IconName = entry->RewardType->IconName;
                item.RewardType = std::move(reward);
            }
        }
    }
    return configs;
}

// ---- default providers

int PrefsDailyRewardStorage::GetInt(const std::string& key, int defaultValue) {
    return platform::Preferences::GetInt(key, defaultValue);
}
// Setting a value does not call Save; that is a separate step, so several values can be written
// before one save.
void PrefsDailyRewardStorage::SetInt(const std::string& key, int value) { platform::Preferences::SetInt(key, value); }
std::string PrefsDailyRewardStorage::GetString(const std::string& key, const std::string& defaultValue) {
    return platform::Preferences::GetString(key, defaultValue);
}
void PrefsDailyRewardStorage::SetString(const std::string& key, const std::string& value) {
    platform::Preferences::SetString(key, value);
}
void PrefsDailyRewardStorage::Save() { platform::Preferences::Save(); }

// The ad flag plays no part in the output, and the quantities are logged exactly as passed in.
void LogOnlyGranter::Grant(int dayId, const std::vector<RewardData>& rewards, bool /*watchedAd*/) {
    engine::Log::Warning(engine::Format("[DailyReward] No IDailyRewardGranter assigned. Day {0} rewards were NOT given "
                                        "to the player. ",
                                        dayId) +
                         "Assign DailyReward.Granter = new YourGranter();");
    for (const RewardData& reward : rewards)
        engine::Log::Info(
            engine::Format("[DailyReward]   -> {0} x{1} (type {2})", reward.CodeName, reward.Quantity, reward.Type));
}

std::string ResourcesIconProvider::GetIcon(const std::string& iconKey) {
    if (iconKey.empty()) return {};
    // A remembered miss is an empty string and is returned here as well, so a picture added after
    // the first lookup is not noticed by this instance.
    if (auto found = cache_.find(iconKey); found != cache_.end()) return found->second;
    const std::string path = folder_ + "/" + iconKey;
    std::string picture;
    // A path the store refuses and a path with no matching file both end as an empty picture. The
    // key carries no extension; the one of the file found is appended to the result.
    if (platform::ResourceStore::IsSafePath(path))
        if (auto file = platform::ResourceStore::Main().Find(path, {".svg", ".png"}))
            picture = path + file->extension().string();
    cache_.emplace(iconKey, picture);
    return picture;
}

DefaultDailyRewardLocalizer::DefaultDailyRewardLocalizer()
    : Texts{{"POPUP_DAILYREWARDS_TITLE", "Daily Rewards"},
            {"POPUP_DAILYREWARDS_DES", "Return tomorrow for the next reward"},
            {"POP_DAILY_DAY", "Day {0}"},
            {"POPUP_DAILYREWARD_CLAIM_TITLE", "Today's Reward"},
            {"CLAIM", "Claim"},
            {"CLAIM_X", "Claim x{0}"},
            {"NotFoundRewardAd", "Reward ad is currently unavailable. Please wait a minute."}} {}

// An unknown key comes back as itself, so a missing text shows up on screen by its key.
// Placeholders such as {0} are returned unfilled.
std::string DefaultDailyRewardLocalizer::Get(const std::string& key) {
    if (key.empty()) return {};
    if (auto found = Texts.find(key); found != Texts.end()) return found->second;
    return key;
}

} // namespace MW::DailyRewards
