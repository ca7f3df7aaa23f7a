/*
 * Runs two polling trackers that each keep one analytics user property up to date. Once a second
 * TrySend waits for analytics to be ready, works out the value, compares it with the last one
 * sent, and sends and stores it only when it differs. The last sent values live in preferences, so
 * a restart does not repeat them. The date helpers turn clock, file and stored text into local
 * calendar dates, so that a day changes at local midnight.
 */
#include "telemetry/trackers/active_day_tracker.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>

#include "campaign/model/campaign_config.h"
#include "campaign/model/campaign_system.h"
#include "engine/core/clock.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "foundation/game/game_manager.h"
#include "foundation/player/profile_documents.h"
#include "foundation/save/saving_system.h"
#include "platform/preferences.h"
#include "telemetry/analytics/firebase_manager.h"
#include "telemetry/analytics/user_property_keys.h"

namespace marlow {
namespace {

using std::chrono::year_month_day;

year_month_day LocalDateOf(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&seconds, &local);
    // std::tm counts years from 1900 and months from 0: tm_year 124 with tm_mon 0 is January 2024.
    return year_month_day{std::chrono::year(local.tm_year + 1900), std::chrono::month(local.tm_mon + 1),
                          std::chrono::day(local.tm_mday)};
}

std::string DateText(year_month_day date) {
    return engine::Format("{0:D4}-{1:D2}-{2:D2}", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                          static_cast<unsigned>(date.day()));
}

// Exactly "yyyy-MM-dd".
std::optional<year_month_day> ParseDate(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    // With digits checked here, the std::stoi calls below cannot throw, and signs or spaces are
    // refused.
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
    const year_month_day date{std::chrono::year(std::stoi(text.substr(0, 4))),
                              std::chrono::month(static_cast<unsigned>(std::stoi(text.substr(5, 2)))),
                              std::chrono::day(static_cast<unsigned>(std::stoi(text.substr(8, 2))))};
    // Refuses well-formed text that names no real day, such as "2023-02-30".
    if (!date.ok()) return std::nullopt;
    return date;
}

// The file's creation (birth) time where the file system keeps one, else its last change.
std::chrono::system_clock::time_point CreationTime(const std::string& path) {
    struct statx info{};
    // The exception is caught in LoadOrInitFirstOpenDate, which then falls back to today.
    if (statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_CTIME, &info) != 0)
        throw std::runtime_error(std::string("stat failed: ") + std::strerror(errno));
    // The requested mask is only a wish; the returned stx_mask tells whether the birth time was
    // really filled in.
    const statx_timestamp stamp = (info.stx_mask & STATX_BTIME) ? info.stx_btime : info.stx_ctime;
    return std::chrono::system_clock::time_point(std::chrono::seconds(stamp.tv_sec));
}

int DaysBetween(year_month_day from, year_month_day to) {
    // Going through sys_days counts real calendar days: 2024-02-28 to 2024-03-01 is 2. A device
    // date set back before the first open would give a negative count, which becomes 0.
    const int days = (std::chrono::sys_days(to) - std::chrono::sys_days(from)).count();
    return std::max(days, 0);
}

// Callers use FirebaseManager::Instance() without a null check of their own once this returns
// true.
bool AnalyticsReady() {
    FirebaseManager* manager = FirebaseManager::Instance();
    return manager && manager->IsInitProcessFinished() && manager->IsFirebaseActive();
}

// The node is made in the active scene first, then kept across scene loads. Without a world
// nothing is created and no error is raised.
void CreatePersistent(const char* name, auto add) {
    engine::World* world = engine::World::Current();
    if (!world) return;
    engine::Node& node = world->ActiveScene().CreateNode(name);
    add(node);
    world->DontDestroyOnLoad(node);
}

} // namespace

year_month_day LocalToday() { return LocalDateOf(engine::Clock::Main().UtcNow()); }

// ---- ActiveDayTracker

void ActiveDayTracker::Create() {
    CreatePersistent("ActiveDayTracker", [](engine::Node& node) { node.Add<ActiveDayTracker>(); });
}

// Works without a tracker in the world; the first call may itself fix and store the first-open
// date.
int ActiveDayTracker::ActiveDay() { return DaysBetween(LoadOrInitFirstOpenDate(), LocalToday()); }

year_month_day ActiveDayTracker::LoadOrInitFirstOpenDate() {
    if (auto stored = ParseDate(platform::Preferences::GetString(FirstOpenDateKey))) return *stored;
    year_month_day candidate = LocalToday();
    try {
        const std::string savePath = SavingSystem::GetGameSavePath();
        if (std::filesystem::exists(savePath)) {
            const year_month_day created = LocalDateOf(CreationTime(savePath));
            // Lets a player whose save is older than the stored date keep the earlier start: a
            // save created on 2024-03-01 and first seen here on 2024-03-10 gives active day 9. A
            // file date later than today is ignored.
            if (std::chrono::sys_days(created) < std::chrono::sys_days(candidate)) candidate = created;
        }
    } catch (const std::exception& error) {
        engine::Log::Warning("[ActiveDayTracker] Cannot read save file date: {}", error.what());
    }
    // Stored after a failed file read as well, so later calls return the same date from the first
    // line.
    platform::Preferences::SetString(FirstOpenDateKey, DateText(candidate));
    platform::Preferences::Save();
    return candidate;
}

void ActiveDayTracker::Start() {
    // Must come before the loop, whose first check runs TrySend and counts from this field.
    _firstOpenDate = LoadOrInitFirstOpenDate();
    StartRoutine(Loop());
}

engine::Routine ActiveDayTracker::Loop() {
    // Never ends by itself, because the day can change while the game runs.
    while (true) {
        TrySend();
        co_await engine::RealSeconds(CheckInterval);
    }
}

void ActiveDayTracker::TrySend() {
    // Nothing is stored on this way out, so the next check tries again.
    if (!AnalyticsReady()) return;
    const int day = DaysBetween(_firstOpenDate, LocalToday());
    // The default -1 can never equal a day, which is at least 0, so day 0 is sent too.
    if (day == platform::Preferences::GetInt(LastSentKey, -1)) return;
    FirebaseManager::Instance()->SetUserProperties(UserPropertyKeys::ActiveDay, std::to_string(day));
    platform::Preferences::SetInt(LastSentKey, day);
    platform::Preferences::Save();
}

// ---- CurrentLevelTracker

void CurrentLevelTracker::Create() {
    CreatePersistent("CurrentLevelTracker", [](engine::Node& node) { node.Add<CurrentLevelTracker>(); });
}

// Only stores the index; the polling loop sends it later, so this can be called before analytics
// is ready.
void CurrentLevelTracker::MarkLevelStarted(int globalLevelIndex) {
    platform::Preferences::SetInt(StartedLevelKey, std::max(globalLevelIndex, 0));
    platform::Preferences::Save();
}

void CurrentLevelTracker::Start() { StartRoutine(Loop()); }

engine::Routine CurrentLevelTracker::Loop() {
    while (true) {
        TrySend();
        co_await engine::RealSeconds(CheckInterval);
    }
}

void CurrentLevelTracker::TrySend() {
    if (!AnalyticsReady()) return;
    GameManager* manager = GameManager::Instance();
    // The player model and the campaign configuration are required even when a started level is
    // already stored.
    if (!manager || !manager->PlayerModel()) return;
    if (!CampaignSystem::Config()) return;
    // Before the first run start: the level before the campaign's current one, from the configuration checked above.
    int level = platform::Preferences::HasKey(StartedLevelKey) ? platform::Preferences::GetInt(StartedLevelKey)
                                                               : CampaignSystem::Instance().GetGlobalLevelIndex() - 1;
    // With no level started yet, a campaign index of 5 gives 4, and index 0 gives -1, which is
    // raised to 0.
    level = std::max(level, 0);
    if (level == platform::Preferences::GetInt(LastSentKey, -1)) return;
    FirebaseManager::Instance()->SetUserProperties(UserPropertyKey, std::to_string(level));
    platform::Preferences::SetInt(LastSentKey, level);
    platform::Preferences::Save();
}

} // namespace marlow
