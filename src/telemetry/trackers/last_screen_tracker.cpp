/*
 * Keeps a stack of screen names from which Current picks the topmost one still showing. Popups
 * enter and leave through the HUD visibility event that Init subscribes to; other screens use
 * PushManual and PopManual. Both push paths remove the name first, so a name is in the stack at
 * most once.
 */
#include "telemetry/trackers/last_screen_tracker.h"

#include <cctype>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/node.h"
#include "ui/hud/base_hud.h"
#include "ui/hud/base_manager_hud.h"

namespace marlow {
namespace {

struct Entry {
    std::string Name;
    // None for a manual entry.
    engine::Ref<BaseHUD> Hud;
    bool manual = false;
};

struct ScreenStack {
    std::vector<Entry> stack;
    engine::ListenerToken token = 0;
    bool subscribed = false;
};

ScreenStack& State() {
    static ScreenStack state;
    return state;
}

// A popup is a screen placed under the popup manager.
bool IsPopup(const BaseHUD* hud) {
    PopupManagerHUD* popups = PopupManagerHUD::Instance();
    return hud && popups && hud->GetNode().IsChildOf(popups->GetNode());
}

void OnHudVisibilityChanged(BaseHUD* hud, bool shown) {
    if (!IsPopup(hud)) return;
    const std::string name = LastScreenTracker::ToSnakeCase(hud->HUDName());
    // Serves both cases: a hidden popup is dropped, and one shown again moves to the top.
    LastScreenTracker::Remove(name);
    if (shown) State().stack.push_back({name, engine::Ref<BaseHUD>(hud), false});
}

} // namespace

void LastScreenTracker::Init() {
    ScreenStack& s = State();
    // Removing the earlier listener keeps repeated calls from handling each change twice.
    if (s.subscribed) BaseHUD::AnyVisibilityChanged.Remove(s.token);
    s.token = BaseHUD::AnyVisibilityChanged.Add([](BaseHUD* hud, bool shown) { OnHudVisibilityChanged(hud, shown); });
    s.subscribed = true;
}

std::string LastScreenTracker::Current() {
    const auto& stack = State().stack;
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        if (it->manual) return it->Name;
        // A popup that is gone or inactive is skipped but stays in the stack, so it counts again
        // once active. Manual entries count until popped.
        if (BaseHUD* hud = it->Hud.Get(); hud && hud->GetNode().ActiveInHierarchy()) return it->Name;
    }
    return std::string(HudBattle);
}

void LastScreenTracker::Reset() { State().stack.clear(); }

void LastScreenTracker::PushManual(std::string_view name) {
    Remove(name);
    State().stack.push_back({std::string(name), {}, true});
}

void LastScreenTracker::PopManual(std::string_view name) { Remove(name); }

void LastScreenTracker::Remove(std::string_view name) {
    std::erase_if(State().stack, [&](const Entry& e) { return e.Name == name; });
}

std::string LastScreenTracker::ToSnakeCase(std::string_view name) {
    std::string out;
    const auto upper = [](char c) { return std::isupper(static_cast<unsigned char>(c)) != 0; };
    const auto lower = [](char c) { return std::islower(static_cast<unsigned char>(c)) != 0; };
    const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (i > 0 && upper(c)) {
            const char prev = name[i - 1];
            const bool nextLower = i + 1 < name.size() && lower(name[i + 1]);
            // A capital starts a word after a lower-case letter or digit, or when it ends a run of
            // capitals: "PopupHUDShop" gives "popup_hud_shop".
            if (lower(prev) || digit(prev) || (upper(prev) && nextLower)) out += '_';
        }
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

} // namespace marlow
