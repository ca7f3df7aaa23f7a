/*
 * Runs a replayable card drop and builds the screen around it. The keys and the layout buttons end
 * in Replay, which restarts CoReplay; that routine resets the cards through PrepareCard, then
 * starts the drops and, for each card, a CoPlayFxAfter routine that fires the effect.
 * BuildCardIntroFXPreview fills the component's public fields, and Start needs the cards in place,
 * since it records the rest positions that later replays return to. The clock's time scale is
 * global state: CoReplay sets it and OnDestroy puts it back to 1.
 */
#include "rooms/cards/view/card_intro_fx_preview.h"

#include <algorithm>
#include <string_view>

#include "engine/anim/tween.h"
#include "engine/core/clock.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "foundation/config/config_manager.h"
#include "items/rarity_set_up.h"
#include "rooms/cards/view/card_deal.h"
#include "rooms/cards/view/cards_views.h"
#include "rooms/cards/view/ui_card_intro_fx.h"
#include "rooms/cards/view/ui_card_roguelike.h"
#include "rooms/roguelike/power_up_config.h"
#include "rooms/roguelike/roguelike_system.h"
#include "ui/kit/kit.h"

namespace marlow {

namespace {

using engine::ui::RectTransform;
namespace tween = engine::tween;

} // namespace

// ---- the replay

void CardIntroFXPreview::Start() {
    // Recorded once, before the first PrepareCard lifts the pivots. Read anew at each replay, the
    // position of a card caught in mid-drop would count as its rest, and the cards would creep
    // upwards.
    _restPositions.clear();
    for (const auto& card : cards) {
        RectTransform* pivot = card ? card->Pivol() : nullptr;
        _restPositions.push_back(pivot ? pivot->AnchoredPosition() : glm::vec2(0));
    }
    _spawned.assign(cards.size(), {});
    FitPanel();
    Replay();
}

void CardIntroFXPreview::Replay() {
    // This stops the drop sequence only. CoPlayFxAfter routines of the earlier run keep waiting,
    // and come to nothing because PrepareCard destroys the effects they refer to.
    _routine.Stop();
    _routine = StartRoutine(CoReplay());
}

void CardIntroFXPreview::SetLayout(std::vector<Rarity> layout) {
    _layout = std::move(layout);
    Replay();
}

// Changes the flag and its tick, not the clock: the new value takes effect when CoReplay next
// begins.
void CardIntroFXPreview::ToggleFreezeTimeScale() {
    freezeTimeScale = !freezeTimeScale;
    if (freezeTick) freezeTick->SetText(freezeTimeScale ? "X" : "");
}

// An empty layout gives Common for every card. With the single entry Rare, card 0 takes it by
// index and cards 1 and 2 take it through back().
Rarity CardIntroFXPreview::RarityOfCard(size_t k) const {
    if (_layout.empty()) return Rarity::Common;
    return k < _layout.size() ? _layout[k] : _layout.back();
}

// Every rarity but Rare and Epic falls to the common background. EffectOf makes the same choice,
// and the two must agree or a card would pair one rarity's frame with another's effect.
const engine::render::Region& CardIntroFXPreview::BackgroundOf(Rarity rarity) const {
    if (rarity == Rarity::Rare) return rareBG;
    if (rarity == Rarity::Epic) return epicBG;
    return commonBG;
}

const std::string& CardIntroFXPreview::EffectOf(Rarity rarity) const {
    if (rarity == Rarity::Rare) return rareFX;
    if (rarity == Rarity::Epic) return epicFX;
    return commonFX;
}

// Puts card k into its state before the drop: unseen at scale 0, lifted by fromOffsetY, with the
// frame and a fresh effect of its rarity. Needs k to be within both cards and _spawned, which
// CoReplay ensures.
void CardIntroFXPreview::PrepareCard(size_t k) {
    UI_CardRoguelike* card = cards[k].Get();
    RectTransform* pivot = card ? card->Pivol() : nullptr;
    if (!pivot) return;
    // Comes before the pivot is moved, as a tween left from an interrupted replay would go on
    // pulling it to its rest position.
    CardDeal::KillTweens(*card);
    pivot->GetNode().SetLocalScale(glm::vec3(0));
    const glm::vec2 rest = k < _restPositions.size() ? _restPositions[k] : glm::vec2(0);
    pivot->SetAnchoredPosition(rest + glm::vec2(0, fromOffsetY));
    const Rarity rarity = RarityOfCard(k);
    if (card->ImageBG) card->ImageBG->Sprite = BackgroundOf(rarity);
    // The slot is emptied as well, so that a card whose rarity has no effect path, or whose
    // template fails, ends with an empty reference instead of the last run's effect.
    if (UI_CardIntroFX* previous = _spawned[k].Get()) previous->GetNode().Destroy();
    _spawned[k] = {};
    const std::string& effect = EffectOf(rarity);
    if (effect.empty()) return;
    engine::Node* node = GetWorld().Instantiate(effect, &pivot->GetNode());
    UI_CardIntroFX* fx = node ? node->Get<UI_CardIntroFX>() : nullptr;
    if (!fx) return;
    fx->AttachToCard(pivot, fxLayer.Get());
    _spawned[k] = engine::Ref<UI_CardIntroFX>(*fx);
}

engine::Routine CardIntroFXPreview::CoReplay() {
    // The drop and its waits run on real time, so they play while the game stands still as under a popup.
    engine::Clock::Main().SetTimeScale(freezeTimeScale ? 0.0f : 1.0f);
    // The cards list is public and may have changed size since Start, while PrepareCard indexes
    // _spawned without a check.
    _spawned.resize(cards.size());
    for (size_t k = 0; k < cards.size(); ++k)
        PrepareCard(k);
    co_await engine::NextFrame{};
    for (size_t i = 0; i < cards.size(); ++i) {
        UI_CardRoguelike* card = cards[i].Get();
        if (RectTransform* pivot = card ? card->Pivol() : nullptr) {
            pivot->GetNode().SetLocalScale(glm::vec3(1));
            const glm::vec2 rest = i < _restPositions.size() ? _restPositions[i] : glm::vec2(0);
            tween::MoveAnchored(*pivot, rest, dropDuration).SetEase(dropEase).RealTime();
            // The effect is timed from the start of its own card's drop: 0.25 s times 0.7 is 0.175
            // s by default. The clamp keeps it between the start of the drop and the landing, so a
            // progress of 1.5 fires it at 0.25 s.
            StartRoutine(CoPlayFxAfter(i < _spawned.size() ? _spawned[i] : engine::Ref<UI_CardIntroFX>(), i,
                                       dropDuration * std::clamp(fxAtDropProgress, 0.0f, 1.0f)));
        }
        // A card without a pivot is skipped above but still takes its stagger, so the others keep
        // their times: 0, 0.15 and 0.3 s for three cards.
        if (i + 1 < cards.size() && stagger > 0) co_await engine::RealSeconds(stagger);
    }
    // The routine ends once the last drop has started, not when it lands: that card is still
    // moving and its effect still waiting.
    _routine = {};
}

engine::Routine CardIntroFXPreview::CoPlayFxAfter(engine::Ref<UI_CardIntroFX> fx, size_t index, float seconds) {
    co_await engine::RealSeconds(seconds);
    // The list may have shrunk during the wait, so the index is tested again. The card's present
    // background goes to the effect along with the pivot, so PrepareCard's choice of frame reaches
    // it too.
    if (index >= cards.size()) co_return;
    UI_CardRoguelike* card = cards[index].Get();
    if (UI_CardIntroFX* effect = fx.Get(); effect && card) effect->Play(card->Pivol(), card->BackgroundSprite());
}

// ---- keys and panel

void CardIntroFXPreview::Update() {
    ReadKeys();
    FitPanel();
}

// Every frame, as the screen is now: the box at (10, 10) of 260 x 400 pixels, times max(1, screen height / 1080).
void CardIntroFXPreview::FitPanel() {
    if (!panel) return;
    const engine::ui::Canvas* canvas = engine::ui::Canvas::Of(panel->GetNode());
    // Converts screen pixels into canvas units. A missing canvas or a scale factor that is not
    // positive counts as 1, which also avoids a division by zero.
    const float unitsPerPixel = canvas && canvas->ScaleFactor() > 0 ? 1.0f / canvas->ScaleFactor() : 1.0f;
    // On a screen 2160 high PanelScaleFor gives 2; with a canvas factor of 2 the result is 2 x 0.5
    // = 1. On one 720 high the ratio 0.67 is raised to 1, so the panel does not shrink below its
    // pixel size.
    const float scale = PanelScaleFor(engine::ui::Screen::Size().y) * unitsPerPixel;
    panel->GetNode().SetLocalScale({scale, scale, 1});
    panel->SetAnchoredPosition({PanelX * scale, -PanelY * scale});
}

float CardIntroFXPreview::PanelScaleFor(int screenHeight) { return std::max(1.0f, float(screenHeight) / 1080.0f); }

// The tests are independent, so two keys pressed in one frame start two replays, of which the
// later one stays.
void CardIntroFXPreview::ReadKeys() {
    auto* events = engine::input::EventSystem::Current();
    if (!events) return;
    const auto& input = events->GetInput();
    if (input.KeyPressed(' ')) Replay();
    if (input.KeyPressed('1')) SetLayout({Rarity::Common, Rarity::Rare, Rarity::Epic});
    if (input.KeyPressed('2')) SetLayout({Rarity::Common});
    if (input.KeyPressed('3')) SetLayout({Rarity::Rare});
    if (input.KeyPressed('4')) SetLayout({Rarity::Epic});
}

// CoReplay may have set the scale to 0. Without this the rest of the game would stand still after
// the bench is closed.
void CardIntroFXPreview::OnDestroy() { engine::Clock::Main().SetTimeScale(1); }

// ---- the bench's screen

namespace {

constexpr int BenchSortOrder = 40; // over the home screens and the developer's panel
constexpr size_t CardCount = 3;
constexpr float CardGap = 24;
constexpr float BackdropAlpha = 0.92f;
// The panel is laid out in pixels of a screen 1080 high, in its own box of 260 x 400: a title and six rows.
constexpr float PanelPad = 8;
constexpr float PanelTitleHeight = 34;
// The title and six rows take 34 + 6 x 58 = 382 of the panel's 400 units.
constexpr float PanelRowHeight = 58;
constexpr float PanelTextSize = 18;
// The kit's buttons are made at the least tapping size and scaled down into a row.
constexpr float ButtonMade = 96;
constexpr float ButtonTextSize = 30;

// A button of the panel with its words as they stand, one row of the box.
// `tickRoom` keeps the button's left end clear for a toggle's tick.
kit::ButtonHandle PanelButton(engine::Node& box, std::string_view text, int row, kit::Style style, float tickRoom = 0) {
    // The row is 244 x 52, so shrink is 52 / 96, about 0.54. The button is made about 450 x 96 and
    // comes back to 244 x 52 once scaled.
    const float width = CardIntroFXPreview::PanelWidth - 2 * PanelPad;
    const float height = PanelRowHeight - 6;
    const float shrink = height / ButtonMade;
    auto button = kit::Button(box, "", style,
                              {.at = kit::TopLeft(PanelPad, PanelTitleHeight + float(row) * PanelRowHeight),
                               .size = {width / shrink, ButtonMade}});
    button.GetNode().SetLocalScale({shrink, shrink, 1});
    // With a tickRoom of 40 the label's centre moves 20 to the right and its width drops by 40, so
    // the left edge gives way by 40 and the right edge stays.
    kit::Label(button.GetNode(), text,
               {.at = kit::Centre(tickRoom * 0.5f, 0),
                .width = width / shrink - 24 - tickRoom,
                .height = ButtonTextSize * 1.4f,
                .size = ButtonTextSize,
                .wrap = false,
                .heavy = true});
    return button;
}

void BuildPanel(engine::Node& root, CardIntroFXPreview& bench) {
    engine::Node& box = kit::Panel(root, {.at = kit::TopLeft(CardIntroFXPreview::PanelX, CardIntroFXPreview::PanelY),
                                          .size = {CardIntroFXPreview::PanelWidth, CardIntroFXPreview::PanelHeight}});
    box.SetName("PreviewPanel");
    bench.panel = engine::Ref<RectTransform>(RectTransform::Of(box));
    // The title is set at the kit's least text size and scaled down into the box, like the buttons' words.
    constexpr float titleShrink = PanelTextSize / ButtonTextSize;
    auto& title = kit::Label(box, CardIntroFXPreview::Title,
                             {.at = kit::Top(6),
                              .width = (CardIntroFXPreview::PanelWidth - 2 * PanelPad) / titleShrink,
                              .height = ButtonTextSize * 1.4f,
                              .size = ButtonTextSize,
                              .wrap = false,
                              .heavy = true});
    title.GetNode().SetLocalScale({titleShrink, titleShrink, 1});
    // The click handlers hold this reference instead of the component itself, so a click after the
    // bench has gone does nothing.
    engine::Ref<CardIntroFXPreview> owner(bench);
    auto layout = [owner](std::vector<Rarity> rarities) {
        return [owner, rarities] {
            if (owner) owner->SetLayout(rarities);
        };
    };
    PanelButton(box, CardIntroFXPreview::ReplayText, 0, kit::Yellow).OnClick([owner] {
        if (owner) owner->Replay();
    });
    PanelButton(box, CardIntroFXPreview::MixedText, 1, kit::Blue)
        .OnClick(layout({Rarity::Common, Rarity::Rare, Rarity::Epic}));
    PanelButton(box, CardIntroFXPreview::AllCommonText, 2, kit::Grey).OnClick(layout({Rarity::Common}));
    PanelButton(box, CardIntroFXPreview::AllRareText, 3, kit::Blue).OnClick(layout({Rarity::Rare}));
    PanelButton(box, CardIntroFXPreview::AllEpicText, 4, kit::Purple).OnClick(layout({Rarity::Epic}));
    // The toggle: a tick box and its words.
    constexpr float TickRoom = 40;
    auto toggle = PanelButton(box, CardIntroFXPreview::FreezeText, 5, kit::Green, TickRoom);
    toggle.OnClick([owner] {
        if (owner) owner->ToggleFreezeTimeScale();
    });
    // Shows the flag's starting value; later changes reach the label through freezeTick, which
    // ToggleFreezeTimeScale writes to.
    auto& tick = kit::Label(toggle.GetNode(), bench.freezeTimeScale ? "X" : "",
                            {.at = kit::Left(14),
                             .width = TickRoom,
                             .height = ButtonTextSize * 1.4f,
                             .size = ButtonTextSize,
                             .heavy = true});
    bench.freezeTick = engine::Ref<engine::ui::Label>(tick);
}

} // namespace

void BuildCardIntroFXPreview(engine::Node& root) {
    root.Add<engine::ui::Canvas>().SetSortOrder(BenchSortOrder);
    auto& rootScaler = root.Add<engine::ui::CanvasScaler>();
    rootScaler.MatchWidthOrHeight = 0.5f;
    rootScaler.KeepReferenceWhole = true;
    // Over the screens below: the bench's own backdrop, nearly opaque.
    engine::Node& backdrop = root.AddChild("Backdrop");
    RectTransform::Of(backdrop).Stretch();
    auto& shade = backdrop.Add<engine::ui::Image>();
    shade.Color = glm::vec4(glm::vec3(kit::Backdrop), BackdropAlpha);
    auto& bench = root.Add<CardIntroFXPreview>();
    bench.commonFX = std::string(CardIntroFxCommonTemplatePath);
    bench.rareFX = std::string(CardIntroFxRareTemplatePath);
    bench.epicFX = std::string(CardIntroFxEpicTemplatePath);

    // Added before the row of cards, so that the back part of the effects lies behind them.
    engine::Node& layer = root.AddChild("FxLayer");
    RectTransform::Of(layer).Stretch();
    bench.fxLayer = engine::Ref<RectTransform>(RectTransform::Of(layer));
    engine::Node& row = kit::Row(root, {.at = kit::Centre(0, -120), .gap = CardGap});
    row.SetName("Cards");
    // The cards show the first power-ups of the catalogue, so that the effects play over real faces.
    std::vector<std::string> faces;
    // Without a catalogue the list stays empty and the cards keep the look their template gives
    // them. Null entries are passed over and do not use up one of the three places.
    if (const auto& catalogue = ConfigManager::PowerUpConfig())
        for (const auto& [id, config] : *catalogue)
            if (config && faces.size() < CardCount) faces.push_back(id);
    // A card that cannot be made is left out, and the bench runs with those it has.
    for (size_t k = 0; k < CardCount; ++k)
        if (engine::Node* node = root.GetWorld().Instantiate(CardRoguelikeTemplatePath, &row))
            if (auto* card = node->Get<UI_CardRoguelike>()) {
                if (k < faces.size()) card->SetData(RewardPowerUp{faces[k], 1, 1});
                card->SetInteractable(false);
                bench.cards.emplace_back(*card);
            }
    // The rarities' frames as the cards show them.
    if (!bench.cards.empty() && bench.cards.front()) {
        // The pictures are looked up through a card, so the first one serves for all three
        // rarities. With no cards the backgrounds keep their default values.
        const UI_CardRoguelike& card = *bench.cards.front();
        bench.commonBG = card.BackgroundPicture(RaritySetUp::GetRarityBG(Rarity::Common));
        bench.rareBG = card.BackgroundPicture(RaritySetUp::GetRarityBG(Rarity::Rare));
        bench.epicBG = card.BackgroundPicture(RaritySetUp::GetRarityBG(Rarity::Epic));
    }
    BuildPanel(root, bench);
    // Destroying the root takes the bench component with it, whose OnDestroy sets the clock
    // running again.
    engine::Ref<engine::Node> self(root);
    kit::Button(root, "dev_battle_close", kit::Red, {.at = kit::Bottom(200), .size = {340, 124}}).OnClick([self] {
        if (self) self->Destroy();
    });
}

void RegisterCardIntroFXPreview() {
    if (!engine::World::HasTemplate(CardIntroFXPreviewTemplatePath))
        engine::World::RegisterTemplate(CardIntroFXPreviewTemplatePath, BuildCardIntroFXPreview);
}

} // namespace marlow
