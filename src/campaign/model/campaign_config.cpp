#include "campaign/model/campaign_config.h"

#include <algorithm>
#include <charconv>

namespace marlow {
namespace {

std::optional<int> ParseLevelKey(std::string_view key) {
    int value = 0;
    auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), value);
    if (error != std::errc{} || end != key.data() + key.size()) return std::nullopt;
    return value;
}

} // namespace

void CampaignChapter::NormalizeAfterLoad() {
    for (auto it = Levels.begin(); it != Levels.end(); ++it)
        if (auto number = ParseLevelKey(it->first); number && *number > 0) it.value().LevelInChapter = *number;
}

const CampaignLevel* CampaignChapter::GetLevel(int n) const {
    if (auto found = Levels.find(std::to_string(n)); found != Levels.end()) return &found->second;
    for (const auto& [key, level] : Levels)
        if (level.LevelInChapter == n) return &level;
    return nullptr;
}

const CampaignLevel* CampaignChapter::GetNearestLevel(int n) const {
    if (const CampaignLevel* exact = GetLevel(n)) return exact;
    const CampaignLevel* below = nullptr;
    const CampaignLevel* lowest = nullptr;
    int belowNumber = 0, lowestNumber = 0;
    for (const auto& [key, level] : Levels) {
        int number = level.LevelInChapter;
        if (number < 1) number = ParseLevelKey(key).value_or(0);
        if (number < 1) continue;
        if (number <= n && (!below || number > belowNumber)) below = &level, belowNumber = number;
        if (!lowest || number < lowestNumber) lowest = &level, lowestNumber = number;
    }
    return below ? below : lowest;
}

ThemeType CampaignChapter::GetPrimaryThemeType() const {
    const CampaignLevel* first = GetNearestLevel(1);
    return first ? first->ThemeType : ThemeType::Apartment;
}

void CampaignConfig::NormalizeAfterLoad() {
    for (auto it = Chapters.begin(); it != Chapters.end(); ++it) {
        it.value().ChapterId = it->first;
        it.value().NormalizeAfterLoad();
    }
}

std::vector<const CampaignChapter*> CampaignConfig::GetChaptersOrdered() const {
    std::vector<const CampaignChapter*> ordered;
    for (const auto& [id, chapter] : Chapters)
        ordered.push_back(&chapter);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const CampaignChapter* a, const CampaignChapter* b) { return a->SortOrder < b->SortOrder; });
    return ordered;
}

const CampaignChapter* CampaignConfig::GetChapterById(std::string_view chapterId) const {
    if (chapterId.empty()) return nullptr;
    auto found = Chapters.find(std::string(chapterId));
    return found == Chapters.end() ? nullptr : &found->second;
}

const CampaignChapter* CampaignConfig::GetFirstChapter() const {
    auto ordered = GetChaptersOrdered();
    return ordered.empty() ? nullptr : ordered.front();
}

const CampaignChapter* CampaignConfig::GetNextChapter(std::string_view chapterId) const {
    auto ordered = GetChaptersOrdered();
    for (size_t i = 0; i < ordered.size(); ++i)
        if (ordered[i]->ChapterId == chapterId) return i + 1 < ordered.size() ? ordered[i + 1] : nullptr;
    return nullptr;
}

std::string CampaignConfig::GetInitialChapterId() const {
    if (!InitialChapterId.empty() && Chapters.contains(InitialChapterId)) return InitialChapterId;
    if (const CampaignChapter* first = GetFirstChapter()) return first->ChapterId;
    return std::string(FallbackChapterId);
}

int CampaignConfig::ToGlobalLevelIndex(std::string_view chapterId, int levelInChapter) const {
    int sum = 0;
    for (const CampaignChapter* chapter : GetChaptersOrdered()) {
        const int count = std::max(chapter->GetLevelCount(), 1);
        if (chapter->ChapterId == chapterId) return sum + std::clamp(levelInChapter, 1, count);
        sum += count;
    }
    return std::max(sum, 1);
}

bool CampaignConfig::TryFromGlobalLevelIndex(int globalIndex, std::string& chapterId, int& levelInChapter) const {
    chapterId = GetInitialChapterId();
    levelInChapter = 1;
    const auto ordered = GetChaptersOrdered();
    if (ordered.empty()) return false;
    int rest = std::max(globalIndex, 1);
    for (const CampaignChapter* chapter : ordered) {
        const int count = std::max(chapter->GetLevelCount(), 1);
        if (count >= rest) {
            chapterId = chapter->ChapterId;
            levelInChapter = rest;
            return true;
        }
        rest -= count;
    }
    chapterId = ordered.back()->ChapterId;
    levelInChapter = std::max(ordered.back()->GetLevelCount(), 1);
    return true;
}

int CampaignConfig::GetTotalLevelCount() const {
    int sum = 0;
    for (const CampaignChapter* chapter : GetChaptersOrdered())
        sum += std::max(chapter->GetLevelCount(), 1);
    return std::max(sum, 1);
}

} // namespace marlow
