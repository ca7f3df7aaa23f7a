/*
 * Decides which rewards can be claimed and keeps claims, the bought level and taken tiers in one
 * JSON save. The constructor runs Load, which repairs the save until every configured line has a
 * record; later changes reach the storage before Changed is raised. A reward is claimable when its
 * line is active through a tier, its level is reached by play or purchase, and its level is not
 * yet in the line's claimed list. One manager is active at a time, and Initialize replaces it.
 */
#include "offers/growthfund/library/growth_fund_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/json/json.h"
#include "platform/preferences.h"
#include "platform/resource_store.h"

namespace GrowthFund {

namespace {

bool Contains(const std::vector<int32_t>& list, int32_t value) { return std::ranges::find(list, value) != list.end(); }

} // namespace

// ---- storage

std::string PrefsGrowthFundStorage::Load() { return platform::Preferences::GetString(key_); }

void PrefsGrowthFundStorage::Save(const std::string& json) {
    // SetString is followed by an explicit Save, so that a claim is written out at once and does
    // not wait for a later flush.
    platform::Preferences::SetString(key_, json);
    platform::Preferences::Save();
}

void PrefsGrowthFundStorage::Clear() {
    platform::Preferences::DeleteKey(key_);
    platform::Preferences::Save();
}

// ---- the active manager

GrowthFundManager& GrowthFundManager::Instance() {
    // Empty text and a null storage select the default configuration file and the preferences
    // storage, so first use without setup still gets a manager.
    if (!instance_) Initialize({}, nullptr);
    return *instance_;
}

std::shared_ptr<GrowthFundManager> GrowthFundManager::Initialize(const std::string& configJson,
                                                                 std::shared_ptr<IGrowthFundStorage> storage) {
    std::string text = configJson;
    if (text.empty()) {
        if (auto shipped = platform::ResourceStore::Main().ReadText(DefaultConfigPath, {".json"})) {
            text = *shipped;
        } else {
            engine::Log::Error("[GrowthFund] Missing config at Resources/GrowthFund/GrowthFundConfig");
            text = "{}";
        }
    }
    GrowthFundConfig config;
    // A failed read is only logged. The manager is created with whatever was filled in, so the
    // result is never null.
    if (auto status = engine::json::Populate(config, text, DefaultConfigPath); !status)
        engine::Log::Warning("[GrowthFund] Config: {}", status.Message());
    if (!storage) storage = std::make_shared<PrefsGrowthFundStorage>(DefaultStorageKey);
    // Listeners and the level provider belong to the old manager and do not carry over; whoever
    // still holds that one has an object that is no longer active.
    instance_ = std::make_shared<GrowthFundManager>(std::move(config), std::move(storage));
    return instance_;
}

GrowthFundManager::GrowthFundManager(GrowthFundConfig config, std::shared_ptr<IGrowthFundStorage> storage)
    : Config(std::move(config)), storage_(std::move(storage)) {
    Load();
}

// ---- the save

void GrowthFundManager::Load() {
    // Starting from a fresh save lets ResetData reuse this method: with empty or unreadable text
    // the defaults simply stay.
    Data = GrowthFundSave{};
    const std::string text = storage_ ? storage_->Load() : std::string();
    if (!text.empty()) {
        engine::json::Value parsed;
        if (auto status = engine::json::Parse(text, parsed, "GrowthFund.Save"); !status) {
            engine::Log::Warning("[GrowthFund] Invalid save, reset. {}", status.Message());
        } else if (!parsed.Read().IsObject()) {
            engine::Log::Warning("[GrowthFund] Invalid save, reset. not an object");
        } else if (auto read = engine::json::Populate(Data, parsed.Read(), "GrowthFund.Save"); !read) {
            // A member that cannot be read (a null list, a wrong type) keeps its empty default.
            engine::Log::Warning("[GrowthFund] Save: {}", read.Message());
        }
    }
    MigrateLegacyTier();
    // Null entries become empty records and missing ones are appended. Saved lines beyond the
    // configured count are kept, so their claims survive a shorter configuration.
    for (auto& line : Data.lines)
        if (!line) line = std::make_shared<GrowthFundLineSave>();
    while (Data.lines.size() < Config.Lines.size())
        Data.lines.push_back(std::make_shared<GrowthFundLineSave>());
}

// Turns the single number takenTier into entries of takenTiers: 3 adds tiers 2 and 3, 2 adds only
// tier 2, 1 adds none, and higher values are capped at TIER_3. Zeroing the number keeps the step
// from repeating. Nothing is stored here; the result goes out with the next Save.
void GrowthFundManager::MigrateLegacyTier() {
    const int legacy = Data.takenTier;
    if (legacy < 1) return;
    for (int tier = 2; tier <= std::min(legacy, static_cast<int>(GrowthFundTier::TIER_3)); ++tier)
        if (!Contains(Data.takenTiers, tier)) Data.takenTiers.push_back(tier);
    Data.takenTier = 0;
}

void GrowthFundManager::Save() {
    if (storage_) storage_->Save(engine::json::ToText(Data, engine::json::Style::Compact));
}

void GrowthFundManager::ResetData() {
    // The storage must be cleared before Load, which would otherwise read the old save back.
    if (storage_) storage_->Clear();
    Load();
    Changed.Raise();
}

// ---- level and tiers

int GrowthFundManager::PlayerLevel() const { return PlayerLevelProvider ? PlayerLevelProvider() : Data.playerLevel; }

// Sets only the stored level, which PlayerLevel ignores while a PlayerLevelProvider is present.
void GrowthFundManager::SetPlayerLevel(int level) {
    if (level == Data.playerLevel) return;
    Data.playerLevel = level;
    Save();
    Changed.Raise();
}

bool GrowthFundManager::IsTierTaken(GrowthFundTier tier) const {
    return tier != GrowthFundTier::NONE && Contains(Data.takenTiers, static_cast<int32_t>(tier));
}

std::string GrowthFundManager::TakenTiersText() const {
    if (Data.takenTiers.empty()) return "NONE";
    std::string text;
    for (int32_t tier : Data.takenTiers) {
        if (!text.empty()) text += ",";
        text += engine::EnumName(static_cast<GrowthFundTier>(tier));
    }
    return text;
}

bool GrowthFundManager::IsLineActive(int lineIndex) const {
    return lineIndex < 1 || IsTierTaken(static_cast<GrowthFundTier>(lineIndex + 1));
}

const GrowthFundTierConfig* GrowthFundManager::GetTierConfig(GrowthFundTier tier) const {
    for (const auto& entry : Config.Tiers)
        if (entry && entry->Tier == static_cast<int32_t>(tier)) return entry.get();
    return nullptr;
}

void GrowthFundManager::UnlockTier(GrowthFundTier tier) {
    if (tier == GrowthFundTier::NONE || IsTierTaken(tier)) return;
    Data.takenTiers.push_back(static_cast<int32_t>(tier));
    Save();
    Changed.Raise();
}

// ---- rows and rewards

const GrowthFundLineConfig* GrowthFundManager::Line(int lineIndex) const {
    if (lineIndex < 0 || lineIndex >= static_cast<int>(Config.Lines.size())) return nullptr;
    return Config.Lines[lineIndex].get();
}

// Grows the saved list up to the index and so can always return a record. The index must not be
// negative; Claim ensures that by calling CanClaim first.
GrowthFundLineSave& GrowthFundManager::LineSave(int lineIndex) {
    while (static_cast<int>(Data.lines.size()) <= lineIndex)
        Data.lines.push_back(std::make_shared<GrowthFundLineSave>());
    auto& line = Data.lines[lineIndex];
    if (!line) line = std::make_shared<GrowthFundLineSave>();
    return *line;
}

const GrowthFundRewardConfig* GrowthFundManager::GetReward(int lineIndex, int rewardIndex) const {
    const GrowthFundLineConfig* line = Line(lineIndex);
    if (!line || rewardIndex < 0 || rewardIndex >= static_cast<int>(line->Rewards.size())) return nullptr;
    return line->Rewards[rewardIndex].get();
}

// Claims are stored by UnlockLevel and not by position. Moving a reward within its line keeps it
// claimed, while changing its UnlockLevel makes it count as unclaimed, so levels within a line
// need to be distinct.
bool GrowthFundManager::IsClaimed(int lineIndex, int rewardIndex) const {
    const GrowthFundRewardConfig* reward = GetReward(lineIndex, rewardIndex);
    if (!reward || lineIndex >= static_cast<int>(Data.lines.size()) || !Data.lines[lineIndex]) return false;
    return Contains(Data.lines[lineIndex]->claimedLevels, reward->UnlockLevel);
}

// With player level 4 and boughtLevel 10, rewards up to level 10 count as reached in every line.
int GrowthFundManager::ReachedLevel() const { return std::max(PlayerLevel(), Data.boughtLevel); }

bool GrowthFundManager::IsLevelReached(int lineIndex, int rewardIndex) const {
    const GrowthFundRewardConfig* reward = GetReward(lineIndex, rewardIndex);
    return reward && ReachedLevel() >= reward->UnlockLevel;
}

int GrowthFundManager::RowCount() const {
    const GrowthFundLineConfig* line = Line(0);
    return line ? static_cast<int>(line->Rewards.size()) : 0;
}

int GrowthFundManager::NextLockedRow() const {
    const int rows = RowCount();
    int row = 0;
    while (row < rows && IsLevelReached(0, row))
        ++row;
    return row;
}

const GrowthFundRowUnlockConfig* GrowthFundManager::GetRowUnlock(int rowIndex) const {
    if (rowIndex < 0 || rowIndex >= static_cast<int>(Config.RowUnlocks.size())) return nullptr;
    const GrowthFundRowUnlockConfig* unlock = Config.RowUnlocks[rowIndex].get();
    // An entry with no item code or a price of zero or less means that the row is not for sale.
    return unlock && unlock->Price > 0 && !unlock->ItemCodeName.empty() ? unlock : nullptr;
}

bool GrowthFundManager::UnlockNextRow() {
    // With every row reached the index equals RowCount, GetReward gives null and nothing changes.
    const GrowthFundRewardConfig* reward = GetReward(0, NextLockedRow());
    if (!reward) return false;
    // The purchase raises one level shared by all lines, so it also opens their rewards up to that
    // level; max keeps it from ever dropping.
    Data.boughtLevel = std::max(Data.boughtLevel, reward->UnlockLevel);
    Save();
    Changed.Raise();
    return true;
}

bool GrowthFundManager::CanClaim(int lineIndex, int rewardIndex) const {
    return IsLineActive(lineIndex) && IsLevelReached(lineIndex, rewardIndex) && !IsClaimed(lineIndex, rewardIndex);
}

bool GrowthFundManager::Claim(int lineIndex, int rewardIndex) {
    if (!CanClaim(lineIndex, rewardIndex)) return false;
    // The dereference relies on CanClaim, which is false for a missing reward.
    const GrowthFundRewardConfig& reward = *GetReward(lineIndex, rewardIndex);
    // The claim is recorded and stored before RewardClaimed is raised, so a handler that claims
    // the same reward again is refused.
    LineSave(lineIndex).claimedLevels.push_back(reward.UnlockLevel);
    Save();
    RewardClaimed.Raise(lineIndex, reward);
    Changed.Raise();
    return true;
}

bool GrowthFundManager::HasClaimable() const {
    for (int line = 0; line < static_cast<int>(Config.Lines.size()); ++line) {
        const GrowthFundLineConfig* config = Line(line);
        if (!config) continue;
        for (int row = 0; row < static_cast<int>(config->Rewards.size()); ++row)
            if (CanClaim(line, row)) return true;
    }
    return false;
}

} // namespace GrowthFund
