/*
 * Runs a timed quest event: progress reported by type completes quests, claimed quests give
 * points, and points complete milestones whose rewards are handed out through an event. Initialize
 * reads the configuration, builds the lookup maps, then calls Load before Refresh, since Refresh
 * needs the start time and quest entries that Load prepares. The configuration holds the rules and
 * data_ holds the player's state; the maps tie both together by quest id. Public changes follow
 * one order: alter data_, save or mark it dirty, then raise Changed, so listeners see the finished
 * state. The day number comes from the start time and the clock and is not stored as a counter.
 */
#include "dailylibs/sevenday/seven_day_challenge.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/clock.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/json/json.h"
#include "platform/preferences.h"
#include "platform/resource_store.h"

namespace SevenDayChallenge {

namespace {

using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;

// Whether the clock can hold the moment: ticks counted from year 1 beyond the clock's own range are no moment.
bool Representable(int64_t ticks) {
    // The lower bound is tested first. Once it holds, the subtraction in the second test cannot
    // overflow, even for a very negative stored number.
    constexpr int64_t Epoch = SevenDayChallengeManager::TicksAtUnixEpoch;
    const int64_t limit =
        std::chrono::duration_cast<Ticks>(SevenDayChallengeManager::UtcTime::duration::max()).count() - 1;
    return ticks >= Epoch - limit && ticks - Epoch <= limit;
}

// What a null stands for inside an array of numbers: a milestone whose state was lost is still to be reached.
int NullNumberFor(std::string_view arrayName) { return arrayName == "milestoneStates" ? 1 : 0; }

// A copy of the text's value in which null members are dropped (they keep their defaults) and null numbers of
// number arrays take a default, so that a document with a few nulls still reads whole instead of being thrown away.
void CopyWithoutNulls(engine::json::View in, engine::json::Writer out, std::string_view name) {
    if (in.IsObject()) {
        out.SetObject();
        for (size_t i = 0; i < in.Size(); ++i)
            if (!in.At(i).IsNull()) CopyWithoutNulls(in.At(i), out.Member(in.Key(i)), in.Key(i));
        return;
    }
    if (in.IsArray()) {
        out.SetArray();
        // One number anywhere marks the whole array as numeric. In milestoneStates, [2, null]
        // becomes [2, 1]; under another name it becomes [2, 0]. Elements are replaced and not
        // dropped, because milestones are matched by position. An array of nulls alone has no
        // number and is copied as it is.
        bool numbers = false;
        for (size_t i = 0; i < in.Size(); ++i)
            numbers = numbers || in.At(i).IsNumber();
        for (size_t i = 0; i < in.Size(); ++i) {
            engine::json::View element = in.At(i);
            if (element.IsNull() && numbers)
                out.Append().SetInt(NullNumberFor(name));
            else
                CopyWithoutNulls(element, out.Append(), name);
        }
        return;
    }
    out.Copy(in);
}

// Parses, removes the nulls, then fills the target. Text that does not parse returns before the
// target is touched.
template <class T>
engine::json::Status ReadTolerant(T& target, std::string_view text) {
    engine::json::Value parsed;
    engine::json::Status status = engine::json::Parse(text, parsed);
    if (!status) return status;
    engine::json::Value cleaned;
    CopyWithoutNulls(parsed, engine::json::Writer(cleaned), {});
    return engine::json::Populate(target, cleaned);
}

} // namespace

std::unique_ptr<SevenDayChallengeManager> SevenDayChallengeManager::instance_;

// ---- storage

std::string PrefsSevenDayStorage::Load() { return platform::Preferences::GetString(key_, ""); }

void PrefsSevenDayStorage::Save(const std::string& json) {
    platform::Preferences::SetString(key_, json);
    platform::Preferences::Save();
}

void PrefsSevenDayStorage::Clear() {
    platform::Preferences::DeleteKey(key_);
    platform::Preferences::Save();
}

// ---- creation

SevenDayChallengeManager& SevenDayChallengeManager::Instance() {
    // First use without a prior Initialize takes the default configuration, the preferences
    // storage and an automatic start.
    if (!instance_) Initialize({}, nullptr, true);
    return *instance_;
}

// Replaces the current manager, so references and subscriptions held on the earlier one end with
// it. An empty configJson means the bundled document, and a null storage means the preferences.
SevenDayChallengeManager& SevenDayChallengeManager::Initialize(std::string_view configJson,
                                                               std::shared_ptr<ISevenDayChallengeStorage> storage,
                                                               bool autoStart) {
    std::string text(configJson);
    if (text.empty()) {
        if (auto document = platform::ResourceStore::Main().ReadText(DefaultConfigPath, {".json"})) {
            text = *document;
        } else {
            engine::Log::Error(
                "[SevenDayChallenge] Missing config at Resources/SevenDayChallenge/SevenDayChallengeConfig");
            // An empty object still reads, so the manager comes up with the configuration's
            // default values.
            text = "{}";
        }
    }
    auto config = std::make_shared<SevenDayChallengeConfig>();
    // A configuration that cannot be read is the caller's problem, not a silent default.
    if (auto status = ReadTolerant(*config, text); !status)
        throw std::invalid_argument("[SevenDayChallenge] Invalid config: " + status.Message());
    if (!storage) storage = std::make_shared<PrefsSevenDayStorage>("SevenDayChallenge.Save");
    // Swapped in only after the configuration has been read: when the read throws, the earlier
    // instance stays in place.
    instance_.reset(new SevenDayChallengeManager(std::move(config), std::move(storage), autoStart));
    instance_->Load();
    instance_->Refresh();
    return *instance_;
}

// Keeps its own copy of the configuration, because the maps built below point into that copy.
SevenDayChallengeManager::SevenDayChallengeManager(std::shared_ptr<SevenDayChallengeConfig> config,
                                                   std::shared_ptr<ISevenDayChallengeStorage> storage, bool autoStart)
    : UtcNow([] { return engine::Clock::Main().UtcNow(); }), config_(config ? *config : SevenDayChallengeConfig{}),
      storage(std::move(storage)), autoStart(autoStart) {
    BuildConfigMaps();
}

// Indexes quests by id. The stored pointers go into config_.days, so the maps must be rebuilt
// whenever those vectors change. When two quests share an id, the later one wins in both maps.
void SevenDayChallengeManager::BuildConfigMaps() {
    questConfigs.clear();
    questDay.clear();
    for (size_t day = 0; day < config_.days.size(); ++day)
        for (const SevenDayQuestConfig& quest : config_.days[day].quests) {
            // A quest without an id stands under "" like any other.
            questConfigs[quest.id] = &quest;
            // Days are counted from 0, the same base that IsDayUnlocked compares with.
            questDay[quest.id] = static_cast<int>(day);
        }
}

// ---- time

int64_t SevenDayChallengeManager::ToTicks(UtcTime utc) {
    // A tick is 100 nanoseconds, so one second after the Unix epoch is TicksAtUnixEpoch +
    // 10,000,000.
    return std::chrono::duration_cast<Ticks>(utc.time_since_epoch()).count() + TicksAtUnixEpoch;
}

SevenDayChallengeManager::UtcTime SevenDayChallengeManager::FromTicks(int64_t ticks) {
    // The cast to the clock's own unit can overflow for distant moments, which is why Load first
    // discards a start that Representable refuses.
    return UtcTime(std::chrono::duration_cast<UtcTime::duration>(Ticks(ticks - TicksAtUnixEpoch)));
}

// Finds the latest daily reset that is not in the future. With a reset hour of 5 and the time
// 03:00 on the 10th, today's reset is still ahead, so the result is 05:00 on the 9th.
SevenDayChallengeManager::UtcTime SevenDayChallengeManager::CurrentDayStartUtc() const {
    const UtcTime now = Now();
    const int hour = std::clamp(config_.dayResetHourUtc, 0, 23);
    UtcTime start = std::chrono::floor<std::chrono::days>(now) + std::chrono::hours(hour);
    if (start > now) start -= std::chrono::days(1);
    return start;
}

SevenDayChallengeManager::UtcTime SevenDayChallengeManager::StartTimeUtc() const {
    return FromTicks(data_.startTicksUtc);
}

SevenDayChallengeManager::UtcTime SevenDayChallengeManager::EndTimeUtc() const {
    return StartTimeUtc() + std::chrono::days(config_.eventDurationDays);
}

// The end moment itself is already outside the event.
bool SevenDayChallengeManager::IsActive() const { return IsStarted() && Now() < EndTimeUtc(); }

std::chrono::system_clock::duration SevenDayChallengeManager::TimeRemaining() const {
    if (!IsStarted()) return {};
    const auto left = EndTimeUtc() - Now();
    return left.count() > 0 ? left : std::chrono::system_clock::duration{};
}

// Counts full 24-hour periods since the start: 1.9 days give 1. The start lies on a reset hour
// when it is set here, so the number steps at the reset. A clock set back before the start gives
// 0. There is no upper limit, unlike CurrentDayIndex.
int SevenDayChallengeManager::DaysElapsed() const {
    if (!IsStarted()) return 0;
    const double days = std::chrono::duration<double, std::ratio<86400>>(Now() - StartTimeUtc()).count();
    return std::max(0, static_cast<int>(days));
}

int SevenDayChallengeManager::CurrentDayIndex() const { return std::clamp(DaysElapsed(), 0, DayCount - 1); }

// Does not ask whether the event is still active, so unlocked days stay unlocked, and their
// finished quests claimable, after the end.
bool SevenDayChallengeManager::IsDayUnlocked(int day) const { return IsStarted() && DaysElapsed() >= day; }

std::string SevenDayChallengeManager::FormatTimeRemaining() const {
    // Part seconds are dropped. 93784 seconds give "1d 2h 3m 4s".
    const int64_t total = std::chrono::floor<std::chrono::seconds>(TimeRemaining()).count();
    return engine::Format("{0}d {1}h {2}m {3}s", total / 86400, (total / 3600) % 24, (total / 60) % 60, total % 60);
}

bool SevenDayChallengeManager::StartEvent() {
    if (IsStarted()) return false;
    // The start is the last reset and not the present moment, so the first day can be shorter than
    // 24 hours.
    data_.startTicksUtc = ToTicks(CurrentDayStartUtc());
    Save();
    // Counts the first login. Refresh may raise Changed itself, so listeners must accept two calls
    // for one start.
    Refresh();
    Changed.Raise();
    return true;
}

// ---- load and save

void SevenDayChallengeManager::Load() {
    bool loaded = false;
    const std::string text = storage ? storage->Load() : std::string();
    if (!text.empty()) {
        // Read into a local, so a save that fails half way leaves nothing of itself in data_.
        SevenDayChallengeSave save;
        if (auto status = ReadTolerant(save, text); status) {
            data_ = std::move(save);
            loaded = true;
        } else {
            engine::Log::Warning("[SevenDayChallenge] Invalid save, reset. " + status.Message());
        }
    }
    if (!loaded) data_ = SevenDayChallengeSave{};
    // A start the clock cannot hold is no start.
    if (data_.startTicksUtc > 0 && !Representable(data_.startTicksUtc)) data_.startTicksUtc = 0;
    // With autoStart on, a missing or discarded start becomes the current day; with it off, the
    // event waits for StartEvent. The repairs from here on stay in memory until the next Save.
    if (data_.startTicksUtc < 1 && autoStart) data_.startTicksUtc = ToTicks(CurrentDayStartUtc());
    // The map holds positions and not pointers, because the push_back below may move the entries.
    questSaves.clear();
    for (size_t i = 0; i < data_.quests.size(); ++i)
        questSaves[data_.quests[i].id] = i;
    for (const SevenDayDayConfig& day : config_.days)
        for (const SevenDayQuestConfig& quest : day.quests) {
            // Quests new to the configuration get a fresh entry, while entries the save already
            // has keep their progress.
            if (questSaves.contains(quest.id)) continue;
            data_.quests.push_back({quest.id, 0, static_cast<int>(QuestState::Running)});
            questSaves[quest.id] = data_.quests.size() - 1;
        }
    for (auto& [id, config] : questConfigs) {
        SevenDayQuestSave* save = FindSave(id);
        if (!save) continue;
        const auto state = static_cast<QuestState>(save->state);
        // Running and Complete are worked out again from the progress, so a changed condition
        // takes effect: with progress 5, a condition raised from 5 to 8 turns Complete back into
        // Running. Claimed is left alone, so nothing can be claimed twice.
        if (state != QuestState::Running && state != QuestState::Complete) continue;
        save->state =
            static_cast<int>(save->progress >= config->condition ? QuestState::Complete : QuestState::Running);
    }
    // The list only grows. States beyond the configured milestones are kept.
    while (data_.milestoneStates.size() < config_.milestones.size())
        data_.milestoneStates.push_back(static_cast<int>(QuestState::Running));
}

void SevenDayChallengeManager::Save() {
    // A full save also covers any deferred progress, so the mark is cleared here for each caller.
    dirty = false;
    if (storage) storage->Save(engine::json::ToText(data_, engine::json::Style::Compact));
}

void SevenDayChallengeManager::FlushSave() {
    if (dirty) Save();
}

// Progress can arrive often, so it may be deferred until FlushSave. Claims and the start call Save
// directly and write the waiting progress along with their own change.
void SevenDayChallengeManager::ApplyProgressSaveRule() {
    if (DeferProgressSave)
        dirty = true;
    else
        Save();
}

void SevenDayChallengeManager::Refresh() {
    if (!IsActive()) return;
    const int day = DaysElapsed();
    // One login counts per event day, and further calls on the same day do nothing. Missed days
    // are not made up: coming back on day 4 after day 1 adds 1, not 3.
    if (data_.lastLoginDay >= day) return;
    data_.lastLoginDay = day;
    AddProgressInternal(LoginProgressType, 1);
    ApplyProgressSaveRule();
    Changed.Raise();
}

void SevenDayChallengeManager::ResetEvent() {
    // The waiting write belonged to the state that is being thrown away.
    dirty = false;
    if (storage) storage->Clear();
    // Load finds the cleared storage and rebuilds fresh entries, and with autoStart on it also
    // begins the event again from the current day.
    Load();
    Refresh();
    Changed.Raise();
}

void SevenDayChallengeManager::DebugSkipToNextDay() {
    if (!IsStarted()) return;
    // Moving the start back by a day raises DaysElapsed by one and brings the end a day nearer, so
    // enough calls finish the event.
    data_.startTicksUtc -= TicksPerDay;
    Save();
    Refresh();
    Changed.Raise();
}

void SevenDayChallengeManager::DebugCompleteAll(bool includeLockedDays) {
    for (auto& [id, config] : questConfigs) {
        SevenDayQuestSave* save = FindSave(id);
        if (!save || save->state != static_cast<int>(QuestState::Running)) continue;
        if (!includeLockedDays && !IsDayUnlocked(questDay[id])) continue;
        // Progress already above the condition is kept. The quests end as Complete and not
        // Claimed, so points still come through ClaimQuest.
        save->progress = std::max(save->progress, config->condition);
        save->state = static_cast<int>(QuestState::Complete);
    }
    Save();
    Changed.Raise();
}

// ---- quests

SevenDayQuestSave* SevenDayChallengeManager::FindSave(std::string_view id) {
    // The pointer goes into data_.quests and is good only until that vector grows or is loaded
    // again.
    auto found = questSaves.find(id);
    return found == questSaves.end() ? nullptr : &data_.quests[found->second];
}

// Adds to the running quests of one type and leaves saving and Changed to the caller. The result
// tells whether any quest was touched.
bool SevenDayChallengeManager::AddProgressInternal(std::string_view type, int amount) {
    bool touched = false;
    for (auto& [id, config] : questConfigs) {
        if (config->type != type) continue;
        SevenDayQuestSave* save = FindSave(id);
        if (!save || save->state != static_cast<int>(QuestState::Running)) continue;
        // The sum is not capped: progress 2 plus 5 against a condition of 3 is stored as 7. From
        // then on the quest is Complete and further amounts pass it by.
        save->progress += amount;
        if (save->progress >= config->condition) save->state = static_cast<int>(QuestState::Complete);
        touched = true;
    }
    return touched;
}

void SevenDayChallengeManager::AddProgress(std::string_view type, int amount) {
    // Nothing counts before the start or after the end, and a call that touches no quest neither
    // saves nor raises Changed.
    if (amount == 0 || !IsActive()) return;
    if (!AddProgressInternal(type, amount)) return;
    ApplyProgressSaveRule();
    Changed.Raise();
}

// Sets an absolute value where AddProgress adds. It also reaches Complete quests, so a lower value
// turns them back to Running; Claimed is final.
void SevenDayChallengeManager::SetProgress(std::string_view type, int value) {
    if (!IsActive()) return;
    bool changed = false;
    for (auto& [id, config] : questConfigs) {
        if (config->type != type) continue;
        SevenDayQuestSave* save = FindSave(id);
        if (!save || save->state == static_cast<int>(QuestState::Claimed) || save->progress == value) continue;
        save->progress = value;
        save->state = static_cast<int>(value >= config->condition ? QuestState::Complete : QuestState::Running);
        changed = true;
    }
    if (!changed) return;
    ApplyProgressSaveRule();
    Changed.Raise();
}

const SevenDayQuestConfig* SevenDayChallengeManager::GetQuestConfig(std::string_view id) const {
    auto found = questConfigs.find(id);
    return found == questConfigs.end() ? nullptr : found->second;
}

const SevenDayQuestSave* SevenDayChallengeManager::GetQuestSave(std::string_view id) const {
    auto found = questSaves.find(id);
    return found == questSaves.end() ? nullptr : &data_.quests[found->second];
}

QuestState SevenDayChallengeManager::GetQuestState(std::string_view id) const {
    const SevenDayQuestSave* save = GetQuestSave(id);
    return save ? static_cast<QuestState>(save->state) : QuestState::None;
}

int SevenDayChallengeManager::GetQuestProgress(std::string_view id) const {
    const SevenDayQuestSave* save = GetQuestSave(id);
    return save ? save->progress : 0;
}

// Gives -1 for an unknown id. Check for it before asking IsDayUnlocked, which accepts any negative
// day once the event has started.
int SevenDayChallengeManager::GetQuestDayIndex(std::string_view id) const {
    auto found = questDay.find(id);
    return found == questDay.end() ? -1 : found->second;
}

bool SevenDayChallengeManager::ClaimQuest(std::string_view id) {
    const SevenDayQuestConfig* config = GetQuestConfig(id);
    SevenDayQuestSave* save = FindSave(id);
    if (!config || !save) return false;
    // Complete alone is not enough; the progress is compared with the present condition as well.
    if (save->state != static_cast<int>(QuestState::Complete) || save->progress < config->condition) return false;
    // Progress counts for days still locked, so a quest may be finished early, but it can be
    // claimed only when its day opens.
    if (!IsDayUnlocked(GetQuestDayIndex(id))) return false;
    save->state = static_cast<int>(QuestState::Claimed);
    data_.points += config->points;
    // One claim can complete several milestones: going from 20 to 50 points completes those at 25
    // and 50 and leaves 75 running. The second bound covers a state list shorter than the
    // configuration.
    for (size_t i = 0; i < config_.milestones.size() && i < data_.milestoneStates.size(); ++i)
        if (config_.milestones[i].score <= data_.points &&
            data_.milestoneStates[i] == static_cast<int>(QuestState::Running))
            data_.milestoneStates[i] = static_cast<int>(QuestState::Complete);
    Save();
    Changed.Raise();
    return true;
}

void SevenDayChallengeManager::RequestGoToScreen(int screen) {
    if (!GoToScreenRequested.Empty()) GoToScreenRequested.Raise(screen);
}

// ---- milestones

int SevenDayChallengeManager::TotalPoints() const {
    // The length of the whole progress bar, not the points earned: segments of 20, 30 and 50 give
    // 100. The earned points are in data_.points.
    int total = 0;
    for (int segment : config_.progressScroll)
        total += segment;
    return total;
}

QuestState SevenDayChallengeManager::GetMilestoneState(int index) const {
    // The sign is tested before the cast, since a negative index would turn into a huge one. None
    // for a bad index is also what makes ClaimMilestone refuse it.
    if (index < 0 || static_cast<size_t>(index) >= data_.milestoneStates.size()) return QuestState::None;
    return static_cast<QuestState>(data_.milestoneStates[static_cast<size_t>(index)]);
}

bool SevenDayChallengeManager::ClaimMilestone(int index) {
    if (GetMilestoneState(index) != QuestState::Complete) return false;
    // A stored milestone beyond the configured ones has no rewards to give: it keeps its state until one exists.
    if (static_cast<size_t>(index) >= config_.milestones.size()) return false;
    // Claimed is set and saved before the reward goes out, so a listener that asks for the same
    // milestone again from inside RewardGranted gets false.
    data_.milestoneStates[static_cast<size_t>(index)] = static_cast<int>(QuestState::Claimed);
    Save();
    if (!RewardGranted.Empty()) RewardGranted.Raise(index, config_.milestones[static_cast<size_t>(index)].rewards);
    Changed.Raise();
    return true;
}

// Tells whether anything can be claimed now, by the same day rule as ClaimQuest, so a finished
// quest on a locked day does not count.
bool SevenDayChallengeManager::HasClaimable() const {
    for (const SevenDayQuestSave& save : data_.quests) {
        if (save.state != static_cast<int>(QuestState::Complete)) continue;
        const int day = GetQuestDayIndex(save.id);
        // Saved quests that are no longer configured have day -1 and are passed over.
        if (day >= 0 && IsDayUnlocked(day)) return true;
    }
    // Only milestones that can be claimed count.
    for (size_t i = 0; i < data_.milestoneStates.size() && i < config_.milestones.size(); ++i)
        if (data_.milestoneStates[i] == static_cast<int>(QuestState::Complete)) return true;
    return false;
}

} // namespace SevenDayChallenge
