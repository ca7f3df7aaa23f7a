// A test bench for the power-up cards' rarity intro effects: it drops a row of cards in as the level-up pick does and
// fires each card's effect, in a layout of rarities that the keys, its own panel or SetLayout choose. Space replays;
// 1 gives Common, Rare, Epic; 2, 3 and 4 all Common, all Rare, all Epic.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/ease.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/render/batch.h"
#include "engine/render/spare_region.h"
#include "engine/scene/component.h"
#include "items/rarity.h"

namespace engine::ui {
class Label;
class RectTransform;
} // namespace engine::ui

namespace marlow {

class UI_CardIntroFX;
class UI_CardRoguelike;

class CardIntroFXPreview : public engine::Component {
public:
    static constexpr const char* Title = "Card Intro FX Preview";
    static constexpr const char* ReplayText = "Replay  [Space]";
    static constexpr const char* MixedText = "Common / Rare / Epic  [1]";
    static constexpr const char* AllCommonText = "All Common  [2]";
    static constexpr const char* AllRareText = "All Rare  [3]";
    static constexpr const char* AllEpicText = "All Epic  [4]";
    static constexpr const char* FreezeText = " Freeze timeScale (like popup)";
    // The panel's box in pixels from the top-left corner, scaled by PanelScaleFor the screen's height.
    static constexpr float PanelX = 10, PanelY = 10, PanelWidth = 260, PanelHeight = 400;
    // max(1, screen height / 1080).
    static float PanelScaleFor(int screenHeight);

    // ---- set by the bench's template
    std::vector<engine::Ref<UI_CardRoguelike>> cards;
    // Behind all cards: the back part of the effects.
    engine::Ref<engine::ui::RectTransform> fxLayer;
    std::string commonFX, rareFX, epicFX;                 // effect template paths
    engine::render::SpareRegion commonBG, rareBG, epicBG; // card backgrounds
    // The panel; the toggle's tick mirrors freezeTimeScale.
    engine::Ref<engine::ui::RectTransform> panel;
    engine::Ref<engine::ui::Label> freezeTick;

    // ---- tuning
    bool freezeTimeScale = true;
    float fromOffsetY = 120;
    float dropDuration = 0.25f; // real seconds
    float stagger = 0.15f;      // real seconds between two cards' drops
    engine::tween::Ease dropEase = engine::tween::Ease::OutBack;
    // The share of the drop after which a card's effect fires; 1 fires it as the card lands.
    float fxAtDropProgress = 0.7f;

    // Stops a replay under way and starts again from the first step.
    void Replay();
    // Any layout: card k takes entry k, the cards past its end its last entry.
    void SetLayout(std::vector<Rarity> layout);
    void ToggleFreezeTimeScale();

    const std::vector<Rarity>& Layout() const { return _layout; }
    const std::vector<engine::Ref<UI_CardIntroFX>>& Spawned() const { return _spawned; }
    bool Replaying() const { return !_routine.Done(); }
    // The rarity that card k shows in the current layout.
    Rarity RarityOfCard(size_t k) const;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine CoReplay();
    // Plays the effect it is given, when that one still exists: a replay meanwhile gave the card another.
    engine::Routine CoPlayFxAfter(engine::Ref<UI_CardIntroFX> fx, size_t index, float seconds);
    void PrepareCard(size_t k);
    void ReadKeys();
    void FitPanel();
    const engine::render::Region& BackgroundOf(Rarity rarity) const;
    const std::string& EffectOf(Rarity rarity) const;

    std::vector<Rarity> _layout{Rarity::Common, Rarity::Rare, Rarity::Epic};
    std::vector<engine::Ref<UI_CardIntroFX>> _spawned;
    std::vector<glm::vec2> _restPositions;
    engine::RoutineHandle _routine;
};

// The bench on a screen of its own: three cards in a row over a dimmed backdrop, its panel and a way back.
void BuildCardIntroFXPreview(engine::Node& root);
inline constexpr const char* CardIntroFXPreviewTemplatePath = "Dev/CardIntroFXPreview";
void RegisterCardIntroFXPreview();

} // namespace marlow
