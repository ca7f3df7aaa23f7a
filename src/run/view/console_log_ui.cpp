/*
 * Runs the battle log as a chain of typed lines: a posted text either joins a queue or becomes a
 * pooled line, and the end of one line's typing starts the next. AddLogUI chooses between the two,
 * SpawnAndBeginTyping makes the line, and the completion handed to UI_TextLog::SetText leads back
 * through OnLineTyped to the queue. The current line and the queue are the state they share.
 * Experience lines are worded first and then take the same path.
 */
#include "run/view/console_log_ui.h"

#include <cmath>
#include <limits>

#include "engine/core/format.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "foundation/core/spawn.h"
#include "foundation/localization/localization_manager.h"
#include "rooms/roguelike/level_in_battle.h"
#include "rooms/roguelike/roguelike_system.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "ui/kit/kit.h"

namespace marlow {

// ---- one line

void UI_TextLog::Awake() {
    if (!textLog)
        if (auto* label = GetNode().Get<engine::ui::Label>()) textLog = engine::Ref<engine::ui::Label>(*label);
    if (textLog) textLog->Style.RichText = true;
}

void UI_TextLog::SetText(std::string text, std::function<void()> onTypingComplete) {
    // The former typing stops first; left running, it would go on setting the visible count on the
    // new text.
    _typing.Stop();
    _typingRunning = false;
    if (!textLog) {
        if (onTypingComplete) onTypingComplete();
        return;
    }
    textLog->SetText(std::move(text));
    // The line is as tall as its text (an experience line with a level-up takes two), before it is laid out.
    if (const float height = textLog->PreferredSize(1); height > 0)
        engine::ui::RectTransform::Of(textLog->GetNode()).SetSizeWithCurrentAnchors(1, height);
    textLog->SetVisibleCharacters(0);
    // The line takes its text's height before the typing measures it.
    engine::ui::LayoutRebuilder::ForceRebuild(GetNode());
    // Set before the routine starts, so that a typing which ends within that call keeps its own
    // false.
    _typingRunning = true;
    _typing = StartRoutine(CoType(std::move(onTypingComplete)));
}

bool UI_TextLog::IsTyping() const { return _typingRunning; }

void UI_TextLog::ShowAll() {
    _typing.Stop();
    _typingRunning = false;
    // -1 lifts the limit on visible characters, where 0 hides the whole text.
    if (textLog) textLog->SetVisibleCharacters(-1);
}

void UI_TextLog::OnDisable() {
    // A hidden line stops typing; its completion does not run.
    _typing.Stop();
    _typingRunning = false;
}

engine::Routine UI_TextLog::CoType(std::function<void()> onTypingComplete) {
    // Counted once, since SetText has already laid the line out. At 0.04 seconds a character, a
    // line of 50 takes about 2 seconds; an empty one skips the loop and completes.
    const int count = textLog ? textLog->Layout().CharacterCount() : 0;
    for (int i = 1; i <= count; ++i) {
        // Tested on every turn, as the label can go away while the routine waits.
        if (!textLog) break;
        textLog->SetVisibleCharacters(i);
        if (secondsPerCharacter > 0)
            co_await engine::RealSeconds(secondsPerCharacter);
        else
            co_await engine::NextFrame{};
    }
    if (textLog) textLog->SetVisibleCharacters(-1);
    // Cleared before the completion runs, so a callback that asks IsTyping gets false.
    _typingRunning = false;
    if (onTypingComplete) onTypingComplete();
}

// ---- the log

void ConsoleLogUI::AddLogUI(std::string text) {
    UI_TextLog* current = _currentTypingTextLog.Get();
    if (current && current->IsTyping()) {
        _queuedLogTexts.push_back(std::move(text));
        return;
    }
    // Hidden, the log keeps what arrives in order and types it once it shows again.
    if (!GetNode().ActiveInHierarchy()) {
        _queuedLogTexts.push_back(std::move(text));
        return;
    }
    SpawnAndBeginTyping(std::move(text));
}

void ConsoleLogUI::SpawnAndBeginTyping(std::string text) {
    engine::Node* container = textLogContainer ? textLogContainer.Get() : &GetNode();
    // At the container's own origin, for its layout to place.
    engine::Node* node =
        PoolManager::Instance().Spawn(uiTextLogPrefab, glm::vec3(0), NoRotation, container, true, true);
    UI_TextLog* line = node ? node->Get<UI_TextLog>() : nullptr;
    if (!line) {
        // Without a line component the text is dropped, and no line counts as typing.
        _currentTypingTextLog.Reset();
        return;
    }
    node->SetLocalScale(glm::vec3(1));
    engine::ui::RectTransform::Of(*node).Apply();
    node->SetSiblingIndex(container->ChildCount() - 1);
    // Stored before SetText: a line without a label completes inside that call, and OnLineTyped's
    // reset must come after this assignment, not before it.
    _currentTypingTextLog = engine::Ref<UI_TextLog>(*line);
    uiTextLogs.emplace_back(*line);
    engine::Ref<ConsoleLogUI> self(*this);
    line->SetText(std::move(text), [self] {
        if (self) self->OnLineTyped();
    });
}

void ConsoleLogUI::OnLineTyped() {
    _currentTypingTextLog.Reset();
    // A hidden log leaves the queue untouched; OnEnable takes it up again.
    if (_queuedLogTexts.empty() || !GetNode().ActiveInHierarchy()) return;
    std::string next = std::move(_queuedLogTexts.front());
    _queuedLogTexts.pop_front();
    SpawnAndBeginTyping(std::move(next));
}

void ConsoleLogUI::OnDisable() {
    // ShowAll does not run the completion, so finishing the line here does not pull the next text
    // from the queue.
    if (UI_TextLog* current = _currentTypingTextLog.Get()) current->ShowAll();
    _currentTypingTextLog.Reset();
}

void ConsoleLogUI::OnEnable() {
    // OnLineTyped serves as the restart: with no current line its reset changes nothing, and it
    // types the oldest waiting text.
    if (!_currentTypingTextLog && !_queuedLogTexts.empty()) OnLineTyped();
}

void ConsoleLogUI::ClearLog() {
    _queuedLogTexts.clear();
    _currentTypingTextLog.Reset();
    engine::Node* container = textLogContainer ? textLogContainer.Get() : &GetNode();
    // The children are gathered first because despawning can change the container's child list
    // during the walk.
    std::vector<engine::Node*> children;
    for (size_t i = 0; i < container->ChildCount(); ++i)
        children.push_back(&container->Child(i));
    for (engine::Node* child : children)
        Despawn(child, true);
    uiTextLogs.clear();
}

std::string ConsoleLogUI::FormatExperience(float experience) {
    // Whole within the float tolerance: plain digits.
    const float rounded = std::nearbyint(experience);
    // Relative to the amount: near 12 it is about 0.000012, so 12.000001 gives "12" while 12.5
    // goes on to the decimal format. The tiny floor keeps the tolerance above zero, so that an
    // amount of 0 passes the strict comparison.
    const float tolerance = std::max(0.000001f * std::max(std::fabs(experience), std::fabs(rounded)),
                                     8 * std::numeric_limits<float>::denorm_min());
    if (std::fabs(experience - rounded) < tolerance) return std::to_string(static_cast<long long>(rounded));
    // One decimal at most, a tie rounded away from zero as every number the game writes.
    return engine::FormatValue(static_cast<double>(experience), "0.#");
}

void ConsoleLogUI::AddLogAddExp(std::string_view causeKey, float experienceGained) {
    GamePlayManager* run = GamePlayManager::Instance();
    PlayerInstance* main = run ? run->MainPlayer() : nullptr;
    LevelInBattle* level = main && main->Roguelike() ? main->Roguelike()->levelInBattle() : nullptr;
    // The line shows the gain after the level's own adjustment; without a level the raw amount
    // stands.
    const float effective = level ? level->GetEffectiveExperienceGain(experienceGained) : experienceGained;
    const std::string amount = FormatExperience(effective);
    // The gain ends with a line break; a level-up takes the row after it.
    std::string line = (causeKey.empty() ? Loc::F("log_exp_gain_no_cause", amount)
                                         : Loc::F("log_exp_gain", Loc::Get(causeKey), amount)) +
                       "\n";
    if (level) {
        int newLevel = level->CurrentLevel;
        float xp = 0, next = 0;
        // A forecast written to local variables: from level 3, a gain that reaches level 4 sets
        // newLevel to 4 and adds the level-up row.
        level->GetProgressAfterHypotheticalGain(effective, newLevel, xp, next);
        if (newLevel > level->CurrentLevel) line += Loc::F("log_level_up", Loc::Get("log_level_up_label"), newLevel);
    }
    AddLogUI(std::move(line));
}

namespace {

void BuildTextLog(engine::Node& root) {
    auto& rect = engine::ui::RectTransform::Of(root);
    rect.SetSizeDelta({740, 44});
    auto& label = root.Add<engine::ui::Label>();
    label.Style.Font = engine::text::FontStyle::Body;
    label.Style.Size = 28;
    label.Style.Horizontal = engine::text::HorizontalAlignment::Left;
    label.Style.Vertical = engine::text::VerticalAlignment::Top;
    // As tall as its text: an experience line with its level-up takes two rows.
    root.Add<engine::ui::ContentSizeFitter>().SetFit(engine::ui::ContentSizeFitter::Fit::Unconstrained,
                                                     engine::ui::ContentSizeFitter::Fit::PreferredSize);
    auto& line = root.Add<UI_TextLog>();
    line.textLog = engine::Ref<engine::ui::Label>(label);
}

} // namespace

void RegisterConsoleLogTemplates() {
    // Repeated calls are harmless, as a template already registered is kept.
    if (engine::World::HasTemplate(UI_TextLog::TemplatePath)) return;
    engine::World::RegisterTemplate(UI_TextLog::TemplatePath, BuildTextLog);
}

} // namespace marlow
