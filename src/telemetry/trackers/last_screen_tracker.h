// Knows which screen or popup the player was looking at, for the run-exit event.
#pragma once

#include <string>
#include <string_view>

namespace marlow {

class LastScreenTracker {
public:
    static constexpr std::string_view HudBattle = "hud_battle";
    static constexpr std::string_view PopupBattleBagView = "popup_battle_bag_view";

    // Subscribes to every screen being shown or hidden; at application start.
    static void Init();
    static std::string Current();
    static void Reset();
    // For views that are not screens of their own.
    static void PushManual(std::string_view name);
    static void PopManual(std::string_view name);
    static void Remove(std::string_view name);
    static std::string ToSnakeCase(std::string_view name);
};

} // namespace marlow
