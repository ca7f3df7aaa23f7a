// Registers the templates of the level-up card pick and of the learned-skills popup.
#pragma once

namespace marlow {

// The power-up card, which other popups deal too.
inline constexpr const char* CardRoguelikeTemplatePath = "HUD/Roguelike/CardRoguelike";

void RegisterCardViews();

} // namespace marlow
