// Registers the templates of the level-up card pick and of the learned-skills popup.
#pragma once

namespace marlow {

// The power-up card, which other popups deal too.
inline constexpr const char* CardRoguelikeTemplatePath = "HUD/Roguelike/CardRoguelike";
// The rarity intro effects that the card's other popups play too.
inline constexpr const char* CardIntroFxCommonTemplatePath = "HUD/Roguelike/CardIntroFX_Common";
inline constexpr const char* CardIntroFxRareTemplatePath = "HUD/Roguelike/CardIntroFX_Rare";
inline constexpr const char* CardIntroFxEpicTemplatePath = "HUD/Roguelike/CardIntroFX_Epic";
inline constexpr const char* CardIntroFxLegendaryTemplatePath = "HUD/Roguelike/CardIntroFX_Legendary";

void RegisterCardViews();

} // namespace marlow
