// The battle screen's event log: short localized lines that type themselves out letter by letter, one at a time in
// the order they were posted. Lines posted while one types wait in a queue.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/scene/component.h"

namespace engine::ui {
class Label;
}

namespace marlow {

// One line of the log, typed out at a steady pace on real time.
class UI_TextLog : public engine::Component {
public:
    static constexpr const char* TemplatePath = "HUD/Console/UI_TextLog";

    engine::Ref<engine::ui::Label> textLog;
    float secondsPerCharacter = 0.04f;

    // Stops a running typing, then types the text (rich text; markup is not counted); without a label the
    // completion runs at once.
    void SetText(std::string text, std::function<void()> onTypingComplete);
    bool IsTyping() const;
    // Shows the whole text at once and stops typing without running the completion.
    void ShowAll();

protected:
    void Awake() override;
    void OnDisable() override;

private:
    engine::Routine CoType(std::function<void()> onTypingComplete);
    engine::RoutineHandle _typing;
    bool _typingRunning = false;
};

class ConsoleLogUI : public engine::Component {
public:
    std::string uiTextLogPrefab = UI_TextLog::TemplatePath;
    engine::Ref<engine::Node> textLogContainer;

    void AddLogUI(std::string text);
    // The experience line of the main player's battle win, before the experience is added.
    void AddLogAddExp(std::string_view causeKey, float experienceGained);
    void ClearLog();

    const std::vector<engine::Ref<UI_TextLog>>& Lines() const { return uiTextLogs; }
    size_t QueuedCount() const { return _queuedLogTexts.size(); }
    UI_TextLog* CurrentTypingLine() const { return _currentTypingTextLog.Get(); }

    // The amount as the line writes it: whole numbers as digits, else one decimal at most ("12", "12.5").
    static std::string FormatExperience(float experience);

protected:
    // Hidden at a battle's start: the line being typed is finished at once, so it never stays cut off; the queue
    // waits and goes on, in order, when the log shows again.
    void OnDisable() override;
    void OnEnable() override;

private:
    void SpawnAndBeginTyping(std::string text);
    void OnLineTyped();

    std::vector<engine::Ref<UI_TextLog>> uiTextLogs;
    std::deque<std::string> _queuedLogTexts;
    engine::Ref<UI_TextLog> _currentTypingTextLog;
};

// Registers the line template "HUD/Console/UI_TextLog".
void RegisterConsoleLogTemplates();

} // namespace marlow
