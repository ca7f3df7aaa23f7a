// The battle effects of the player mechanics: the puff of hearts when a hero rises again.
#pragma once

namespace marlow::RoguelikeEffects {

inline constexpr const char* HeartPuffPath = "Effects/Roguelike/HeartPuff";

void RegisterTemplates();

} // namespace marlow::RoguelikeEffects
