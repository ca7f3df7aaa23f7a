// `autoplay N`: whole runs played through the game's input by the autoplayer's judgement, one line a run, and a
// failure when the game stops making progress.
#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <deque>
#include <set>

#include "campaign/model/campaign_config.h"
#include "campaign/model/campaign_system.h"
#include "campaign/run/campaign_run_context.h"
#include "combat/battle/battle_turn_base_manager.h"
#include "playtest/autoplay.h"
#include "playtest/autoplay_coverage.h"
#include "playtest/autoplay_fights.h"
#include "playtest/session.h"
#include "run/game_play_manager.h"

namespace playtest {
namespace {

// After a tap or drag the game gets this long to answer before the next look.
constexpr int SettleFrames = 12;
// A calendar jump while waiting for energy counts this much against the stall limit.
constexpr double PassTimeStallSeconds = 10;
// How many of the last different actions a stall lists.
constexpr size_t RecentActions = 8;
// What the autoplayer met is looked at once in this many looks.
constexpr int CoverageEveryLooks = 8;

// What counts as progress: a room entered, a popup opened or closed, a fight started or ended, a run begun or
// ended, and a fight under way wearing someone down (AutoplayFightWear). Two looks with the same state made no
// progress.
struct ProgressState {
    std::string Rooms;
    std::set<std::string> Popups;
    bool Fighting = false;
    bool InRun = false;
    int RunsEnded = 0;
    friend bool operator==(const ProgressState&, const ProgressState&) = default;
};

bool InRun(const AutoplayScreen& screen) { return screen.PathHolding("ScreenManagerHUD/HUDBattle/Panel/") != nullptr; }

ProgressState ProgressOf(const AutoplayScreen& screen, int runsEnded) {
    ProgressState state{.InRun = InRun(screen), .RunsEnded = runsEnded};
    state.Rooms = screen.TextAt("HUDBattle/Panel/ProgressRoom");
    constexpr std::string_view popups = "PopupManagerHUD/";
    for (const ScreenItem& item : screen.Items())
        if (item.Path.starts_with(popups)) {
            const size_t end = item.Path.find('/', popups.size());
            state.Popups.insert(item.Path.substr(0, end));
        }
    const marlow::BattleTurnBaseManager* battles = marlow::BattleTurnBaseManager::Instance();
    state.Fighting = battles && battles->ActiveBattleCount() > 0;
    return state;
}

// "Level 1-2" on the home screen is the run's chapter and level.
std::string LevelOf(const AutoplayScreen& screen) {
    std::string level = screen.TextAt("HUDMainGame/TextLevel");
    if (const size_t space = level.rfind(' '); space != std::string::npos) level = level.substr(space + 1);
    return level;
}

// The campaign level of the run under way, as "1-2"; empty for a side-mode run or without one.
std::string RunLevel(const marlow::GamePlayManager* game) {
    const marlow::CampaignConfig* config = marlow::CampaignSystem::Config();
    const auto* context = game ? game->CurrCampaignRunContext().get() : nullptr;
    if (!config || !context || context->SideMode || config->GetChapterOrdinalNumber(context->ChapterId) < 1) return {};
    return fmt::format("{}-{}", config->GetChapterOrdinalNumber(context->ChapterId),
                       std::max(context->LevelInChapter, 1));
}

// The label of the campaign's last level as the home screen shows it ("5-10"); empty without a campaign.
std::string LastLevelLabel() {
    const marlow::CampaignConfig* config = marlow::CampaignSystem::Config();
    if (!config) return {};
    const std::vector<const marlow::CampaignChapter*> chapters = config->GetChaptersOrdered();
    if (chapters.empty()) return {};
    return fmt::format("{}-{}", chapters.size(), chapters.back()->GetLevelCount());
}

} // namespace

bool Session::Autoplay(int count, AutoplayWays ways, std::string& error) {
    AutoplayMemory memory;
    memory.Bare = ways.Bare;
    AutoplayCoverage coverage;
    AutoplayFights fights;
    AutoplayFightWear wear;
    int looks = 0;
    const std::string lastLevel = LastLevelLabel();
    bool campaignWon = false;
    // Game seconds played, and the clock the stall limit runs on (which also counts waits for energy).
    double gameSeconds = 0;
    double stallClock = 0;
    double waitedForEnergy = 0;
    double lastProgress = 0;
    ProgressState last;
    bool first = true;
    int runsEnded = 0;
    // The run under way.
    bool inRun = false;
    double runStart = 0;
    int runRooms = 0;
    std::string level = "?";
    std::string result;
    // The run is over and its result has not been read yet.
    bool endPending = false;
    double endedAt = 0;
    // The last few actions, for the message when the game stalls.
    std::deque<std::string> recent;

    for (;;) {
        memory.Now = stallClock;
        const std::vector<ScreenItem> items = Scan();
        const AutoplayScreen screen(items);
        if (looks++ % CoverageEveryLooks == 0) coverage.Look(app_->World());
        fights.Look();

        if (!InRun(screen)) {
            if (std::string shown = LevelOf(screen); !shown.empty()) level = shown;
        }
        const marlow::GamePlayManager* game = marlow::GamePlayManager::Instance();
        memory.TutorialRun = game && game->IsTutorialRun();
        const bool over = game && game->RunEnded();
        const std::string shownResult = ReadRunResult(items);
        // The run's HUD stays up under the result, so a run begins only when the HUD shows one still going.
        const bool nowInRun = InRun(screen) && !over && shownResult.empty();
        if (nowInRun && !inRun && !endPending) {
            inRun = true;
            runStart = gameSeconds;
            runRooms = 0;
            result.clear();
            memory.ExitWhy.clear();
            // A new player's first run starts by itself, before any home screen could name its level; a run
            // begun where the home screen's level was hidden or never shown names its own.
            if (game && game->IsTutorialRun())
                level = "tutorial";
            else if (std::string own = RunLevel(game); !own.empty())
                level = std::move(own);
        }
        if (inRun) {
            int visited = 0, total = 0;
            if (ReadFraction(screen.TextAt("HUDBattle/Panel/ProgressRoom"), visited, total)) runRooms = visited;
            if (!nowInRun) {
                coverage.Look(app_->World());
                inRun = false;
                endPending = true;
                endedAt = gameSeconds;
            }
        }
        // The result popup says how the run ended; it comes after the bag's payout. A run that left its HUD
        // without one (the game went home by itself) is reported as such once the wait is over.
        const bool home = screen.LiveControl("HUDMainGame/StartBattleButton") != nullptr;
        if (endPending) {
            if (!shownResult.empty()) result = shownResult;
            if (!result.empty() || home || gameSeconds - endedAt >= AutoplayStallSeconds) {
                endPending = false;
                ++runsEnded;
                fmt::print("run level={} result={} rooms={} seconds={:.0f}{}{}\n", level,
                           result.empty() ? "none" : result, runRooms, endedAt - runStart, fights.TakeRunSummary(),
                           result == "extract" && !memory.ExitWhy.empty() ? " why=" + memory.ExitWhy : "");
                std::fflush(stdout);
                if (ways.Campaign && result == "win" && level == lastLevel) campaignWon = true;
                if (result.empty()) {
                    error = fmt::format("run {} of {} ended without showing its result", runsEnded, count);
                    return false;
                }
            }
        }
        // The last result is collected too: the autoplay ends back home.
        if ((runsEnded >= count || campaignWon) && !endPending && home) break;

        const ProgressState state = ProgressOf(screen, runsEnded);
        const bool wore = wear.Wore();
        if (first || !(state == last) || wore) {
            lastProgress = stallClock;
            last = state;
            first = false;
        } else if (stallClock - lastProgress >= AutoplayStallSeconds) {
            std::string trail;
            for (const std::string& what : recent)
                trail += "\n    " + what;
            // What the popups on screen hold, with why a control of theirs takes no tap: what the autoplayer
            // waited on.
            std::string shown;
            for (const ScreenItem& item : items)
                if (item.Path.starts_with("PopupManagerHUD/"))
                    shown += fmt::format("\n    {}{}{}{}",
                                         item.Tappable  ? "[tap] "
                                         : item.Control ? "[---] "
                                                        : "",
                                         item.Text.empty() ? "" : "\"" + item.Text + "\" ", item.Path,
                                         item.Blocker.empty() ? "" : " (" + item.Blocker + ")");
            error = fmt::format("no progress for {:g} game seconds in run {} of {}; the last actions:{}{}{}",
                                AutoplayStallSeconds, runsEnded + 1, count, trail,
                                shown.empty() ? "" : "\n  the popups shown:", shown);
            return false;
        }

        const AutoplayAction action = DecideAutoplay(items, memory);
        if (recent.empty() || recent.back() != action.What) recent.push_back(action.What);
        if (recent.size() > RecentActions) recent.pop_front();
        switch (action.Type) {
        case AutoplayAction::Kind::Wait:
            Step(FramesFor(action.Seconds));
            gameSeconds += FramesFor(action.Seconds) * FrameSeconds;
            break;
        case AutoplayAction::Kind::Tap:
            Tap(action.At);
            Step(SettleFrames);
            gameSeconds += (SettleFrames + 2) * FrameSeconds;
            break;
        case AutoplayAction::Kind::Drag:
            DragAndRest(action.At, action.To);
            Step(SettleFrames);
            gameSeconds += (SettleFrames + DragFrames + DragRestFrames + 2) * FrameSeconds;
            break;
        case AutoplayAction::Kind::PassTime:
            app_->World().GetClock().JumpUtc(std::chrono::seconds(std::llround(action.Seconds)));
            Step(1);
            gameSeconds += FrameSeconds;
            waitedForEnergy += PassTimeStallSeconds;
            break;
        }
        stallClock = gameSeconds + waitedForEnergy;
        if (std::string errors = TakeLoggedErrors(); !errors.empty()) {
            error = fmt::format("in run {} of {}, after \"{}\": {}", runsEnded + 1, count, action.What, errors);
            return false;
        }
        if (app_->World().QuitRequested()) {
            error = fmt::format("the game quit after \"{}\"", action.What);
            return false;
        }
    }
    coverage.Look(app_->World());
    if (ways.Campaign)
        fmt::print("campaign {} after {} runs (last level {})\n", campaignWon ? "finished" : "not finished", runsEnded,
                   lastLevel);
    fmt::print("{}", coverage.Report());
    std::fflush(stdout);
    return true;
}

} // namespace playtest
