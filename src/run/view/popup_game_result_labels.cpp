// The result popup's floating labels: coins, blueprints and side-mode loot rising and fading over the run-end bag or
// the squad. Each label is a routine of its own; several run at once.
#include <algorithm>

#include "battlebag/battle_bag_manager.h"
#include "battlebag/battle_bag_settings.h"
#include "engine/anim/tween.h"
#include "engine/core/clock.h"
#include "engine/core/format.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "foundation/core/number_format.h"
#include "foundation/core/pool_manager.h"
#include "foundation/localization/localization_manager.h"
#include "foundation/sound/sound_manager.h"
#include "items/blueprints/gear_blueprint_catalog.h"
#include "run/view/popup_game_result.h"
#include "ui/kit/kit.h"

namespace marlow {

namespace tween = engine::tween;

namespace {

constexpr const char* GoldFloatLabelTemplate = "HUD/WinGoldFloatLabel";
// Callers' duration scales are clamped to this range: 0.1 becomes 0.28 and 2 becomes 1, so a label
// can be hurried but not slowed down.
constexpr float MinDurationScale = 0.28f;
constexpr float MaxDurationScale = 1;
// Extra seconds allowed beyond the tweens before a label is released. At scale 1 the slack is
// 0.035; at 0.28 the product is 0.0098, so the minimum of 0.012 applies.
constexpr float MinEndSlack = 0.012f;
constexpr float EndSlackPerScale = 0.035f;
constexpr float GemPopSeconds = 0.25f;
constexpr glm::vec2 LabelSize{420, 64};
constexpr float LabelTextSize = 44;

// The label object: a rectangle with a canvas group and an outlined heavy text that takes no taps.
void BuildWinGoldFloatLabel(engine::Node& root) {
    engine::ui::RectTransform::Of(root).SetSizeDelta(LabelSize);
    auto& group = root.Add<engine::ui::CanvasGroup>();
    group.SetBlocksRaycasts(false);
    group.SetInteractable(false);
    auto& label = kit::Label(root, "",
                             {.at = kit::Fill(0),
                              .width = LabelSize.x,
                              .height = LabelSize.y,
                              .size = LabelTextSize,
                              .color = PopupGameResult::GoldFloatLabelColor,
                              .wrap = false,
                              .heavy = true});
    label.RaycastTarget = false;
}

// Both references are empty when nothing could be spawned, so callers test the node. The object
// belongs to the pool and goes back through Release.
struct FloatingLabel {
    engine::Ref<engine::Node> node;
    engine::Ref<engine::ui::CanvasGroup> group;
};

// Spawns the label under the parent at the world point, its text set; none without a parent.
FloatingLabel SpawnGoldFloatLabel(const engine::Ref<engine::Node>& parent, glm::vec3 worldStart,
                                  const std::string& text, const glm::vec4* color) {
    if (!parent) return {};
    // Registered at the first label, so no set-up call is needed beforehand.
    if (!engine::World::HasTemplate(GoldFloatLabelTemplate))
        engine::World::RegisterTemplate(GoldFloatLabelTemplate, BuildWinGoldFloatLabel);
    engine::Node* spawned = PoolManager::Instance().Spawn(GoldFloatLabelTemplate, glm::vec3(0), NoRotation);
    if (!spawned) return {};
    engine::Node& node = *spawned;
    node.SetName("WinGoldFloatLabel(pooled)");
    node.SetActive(true);
    node.SetParent(parent.Get(), false);
    // The last sibling is drawn over the others, so a new label lies on top of those already
    // floating.
    node.SetAsLastSibling();
    auto* group = node.Get<engine::ui::CanvasGroup>();
    if (!group) group = &node.Add<engine::ui::CanvasGroup>();
    group->SetBlocksRaycasts(false);
    group->SetInteractable(false);
    // Release leaves the alpha at 0, so a label coming back from the pool would be invisible
    // without this.
    group->SetAlpha(1);
    auto* label = node.GetInChildren<engine::ui::Label>();
    if (!label) label = &node.Add<engine::ui::Label>();
    label->RaycastTarget = false;
    label->SetText(text);
    // A null colour leaves the label with the one it has, which on a reused label is that of its
    // last use.
    if (color) label->Color = *color;
    // Placed after the change of parent, so that the point holds under the new parent.
    node.SetWorldPosition(worldStart);
    return {engine::Ref<engine::Node>(&node), engine::Ref<engine::ui::CanvasGroup>(group)};
}

// Back to its pool, faded out; a label that was scaled for its pop stands at its own size again.
void Release(FloatingLabel& label, bool restoreScale = false) {
    if (!label.node) return;
    // The tweens have to end before the label returns to the pool, or they would go on moving and
    // fading it for its next user.
    tween::Kill(label.node.Get());
    if (label.group) {
        tween::Kill(label.group.Get());
        label.group->SetAlpha(0);
    }
    if (restoreScale) label.node->SetLocalScale(glm::vec3(1));
    PoolManager::Instance().Kill(label.node.Get());
}

// Shared by the gold, text and blueprint labels. It watches the tween frame by frame instead of
// awaiting it, so it can also end when the host or the label goes away; each way out of the loop
// leads to Release.
engine::Routine CoRiseAndFade(FloatingLabel label, glm::vec3 worldStart, engine::Ref<engine::Object> host,
                              float durationScale) {
    if (!label.node) co_return;
    const float scale = std::clamp(durationScale, MinDurationScale, MaxDurationScale);
    const auto presentation = BattleBagManager::ResolveRunEndBagPresentation(nullptr);
    const float move = presentation->GoldFloatMoveDuration() * scale;
    const float fade = presentation->GoldFloatFadeDuration() * scale;
    auto sequence = tween::Sequence();
    sequence.Append(tween::Move(*label.node, worldStart + glm::vec3(0, presentation->GoldFloatRisePixels(), 0), move)
                        .SetEase(tween::Ease::OutQuad));
    // Joined, so the fade starts together with the rise and does not wait for it. Without a canvas
    // group the label only rises.
    if (label.group) sequence.Join(tween::Fade(*label.group, 0.0f, fade).SetEase(tween::Ease::InQuad));
    sequence.SetTarget(label.node.Get()).RealTime();
    const engine::Clock& clock = engine::Clock::Main();
    // The two tweens overlap, so the longer one counts and not their sum. With a scaled move of
    // 0.5, a fade of 0.4 and scale 0.5, the deadline is 0.5 plus 0.0175 seconds from now.
    const double end = clock.RealTime() + std::max(move, fade) + std::max(MinEndSlack, EndSlackPerScale * scale);
    while (true) {
        if (!host || !label.node) break;
        // The deadline ends the wait even if the sequence does not report itself done.
        if (sequence.Done() || clock.RealTime() >= end) break;
        co_await engine::NextFrame{};
    }
    Release(label);
}

} // namespace

engine::Routine PopupGameResult::CoFloatGoldLabel(engine::Ref<engine::Node> parent, glm::vec3 worldStart,
                                                  int32_t coinAmount, engine::Ref<engine::Object> host,
                                                  float durationScale) {
    const std::string text = Loc::F("result_float_gold", Extensions_Number::FormatGold(coinAmount));
    // The template's own colour, given again: a pooled label may come back tinted by a blueprint or gem label.
    FloatingLabel label = SpawnGoldFloatLabel(parent, worldStart, text, &GoldFloatLabelColor);
    // Leaving here also skips the sound, so no coin is heard without a label.
    if (!label.node) co_return;
    if (auto* sound = SoundManager::Instance()) sound->PlaySoundFX(SoundFXID::SOUND_FX_ExchangeCoin);
    co_await CoRiseAndFade(label, worldStart, host, durationScale);
}

// Text and colour are taken by value, so they live in the routine and the caller's own may go. If
// no label is spawned, CoRiseAndFade returns at once, which is why there is no check here.
engine::Routine PopupGameResult::CoFloatTextLabel(engine::Ref<engine::Node> parent, glm::vec3 worldStart,
                                                  std::string text, glm::vec4 color, engine::Ref<engine::Object> host,
                                                  float durationScale) {
    FloatingLabel label = SpawnGoldFloatLabel(parent, worldStart, text, &color);
    co_await CoRiseAndFade(label, worldStart, host, durationScale);
}

engine::Routine PopupGameResult::CoFloatBlueprintGrantLabel(engine::Ref<engine::Node> parent, glm::vec3 worldStart,
                                                            EquipmentType blueprintType, int32_t amount,
                                                            engine::Ref<engine::Object> host, float durationScale) {
    // An amount of 3 gives +3 followed by a sprite tag that names the blueprint's icon.
    const std::string text = engine::Format("+{0} <sprite name={1}>", amount,
                                            GearBlueprintCatalog::GetBlueprintTmpSpriteName(blueprintType));
    FloatingLabel label = SpawnGoldFloatLabel(parent, worldStart, text, &BlueprintFloatLabelColor);
    co_await CoRiseAndFade(label, worldStart, host, durationScale);
}

// Waits, then runs the plain blueprint label to its end. A delay of zero or less starts it
// straight away.
engine::Routine PopupGameResult::CoFloatBlueprintGrantLabelAfterDelay(engine::Ref<engine::Node> parent,
                                                                      glm::vec3 worldStart, EquipmentType blueprintType,
                                                                      int32_t amount, engine::Ref<engine::Object> host,
                                                                      float durationScale, float delaySeconds,
                                                                      std::function<void()> onComplete) {
    if (delaySeconds > 0) co_await engine::RealSeconds(delaySeconds);
    co_await CoFloatBlueprintGrantLabel(parent, worldStart, blueprintType, amount, host, durationScale);
    // Called after the label has finished, also when none could be spawned or it ended early, so a
    // caller counting completions still gets this one.
    if (onComplete) onComplete();
}

// Unlike the other labels, the phases follow one another: pop, rise, hold, fade. The label
// therefore stays fully opaque until the hold is over.
engine::Routine PopupGameResult::CoFloatGemLabel(engine::Ref<engine::Node> parent, glm::vec3 worldStart,
                                                 std::string text, engine::Ref<engine::Object> host) {
    FloatingLabel label = SpawnGoldFloatLabel(parent, worldStart, text, &GemFloatLabelColor);
    if (!label.node) co_return;
    // Starts from nothing, since the pop scales up from the current size.
    label.node->SetLocalScale(glm::vec3(0));
    auto sequence = tween::Sequence();
    sequence.Append(tween::Scale(*label.node, SideModeGemLabelScale, GemPopSeconds).SetEase(tween::Ease::OutBack));
    sequence.Append(
        tween::Move(*label.node, worldStart + glm::vec3(0, SideModeGemRisePixels, 0), SideModeGemRiseSeconds)
            .SetEase(tween::Ease::OutQuad));
    sequence.AppendInterval(SideModeGemHoldSeconds);
    if (label.group)
        sequence.Append(tween::Fade(*label.group, 0.0f, SideModeGemFadeSeconds).SetEase(tween::Ease::InQuad));
    sequence.SetTarget(label.node.Get()).RealTime();
    // There is no deadline here: the loop ends when the sequence is done or the host or label is
    // gone.
    while (host && label.node && !sequence.Done())
        co_await engine::NextFrame{};
    // The pop leaves the label at the gem scale. Spawning does not reset the scale, so without the
    // restore the next label from the pool would appear at that size.
    Release(label, true);
}

} // namespace marlow
