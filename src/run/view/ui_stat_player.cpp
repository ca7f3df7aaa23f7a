/*
 * Keeps the HUD widgets in step with a bound unit and with the main player's in-run level. Setup
 * subscribes to their change events and repaints everything, and Release removes those same
 * subscriptions, so the two must stay mirror images. Stat events lead straight to text and bar
 * refreshes. A positive experience event instead becomes an XpGainPlan, which PlanXpFill splits
 * into steps and PlayXpGainAnimation plays as one tween sequence. While it plays,
 * _xpGainAnimActive holds back level text updates and makes new callbacks wait, until
 * FinishXpAnimation clears the flag and runs them.
 */
#include "run/view/ui_stat_player.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "battlebag/battle_bag_manager.h"
#include "combat/power/player_power_calculator.h"
#include "combat/stats/combat_stats.h"
#include "combat/stats/stat.h"
#include "combat/units/unit_base.h"
#include "engine/scene/node.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "foundation/config/config_manager.h"
#include "foundation/core/number_format.h"
#include "foundation/sound/sound_manager.h"
#include "rooms/roguelike/level_in_battle.h"
#include "rooms/roguelike/roguelike_system.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "run/view/hp_bar.h"

namespace marlow {

namespace tween = engine::tween;

namespace {
// Setup and Release both walk this list, so a stat added here is subscribed and unsubscribed
// together. Health is left out because its event goes to OnHealthChanged.
constexpr StatType DamageStats[] = {StatType::Damage, StatType::Armor, StatType::SpeedAttack};

// Guards divisors: zero or less becomes 1, but a positive value below 1, such as 0.5, passes
// unchanged.
float AtLeastOne(float need) { return need <= 0 ? 1 : need; }

void PlaySound(SoundFXID sound) {
    if (auto* sounds = SoundManager::Instance()) sounds->PlaySoundFX(sound);
}
} // namespace

std::string UI_StatPlayer::LevelText(int level) { return fmt::format("Lv.{}", level); }

// Current health is capped at the maximum, so 120 of 100 reads as 100 of 100. A null unit gives an
// empty text.
std::string UI_StatPlayer::FormatHp(UnitBase* unit) {
    if (!unit) return {};
    const float max = AtLeastOne(unit->GetMaxStat(StatType::Health));
    const float current = std::min(unit->GetCurStat(StatType::Health), max);
    return Extensions_Number::FormatShortNumber(current) + "/" + Extensions_Number::FormatShortNumber(max);
}

// Nothing pads the result to two decimals: 7.5 prints as 7.5, not 7.50.
std::string UI_StatPlayer::FormatArmor(float armor) {
    const float scaled = armor * 100.0f;
    const float rounded = std::nearbyint(scaled) / 100.0f;
    return fmt::format("{}", rounded);
}

// Starting at level 3 with 40 XP, needs of 100 and 150 and a gain of 100, the first step fills to
// 1 and shows level 4. The 40 left over then make a last step to 40 / 150, about 0.27.
std::vector<XpFillStep> UI_StatPlayer::PlanXpFill(const XpGainPlan& plan, float levelUpSeconds, float lastSeconds) {
    std::vector<XpFillStep> steps;
    auto need = [&](int level) { return AtLeastOne(plan.need ? plan.need(level) : 1); };
    int level = plan.startLevel;
    float xp = plan.startXp;
    float gain = plan.gain;
    // A level whose need is never met by the gain ends the loop; the guard only stops a need that never grows.
    for (int guard = 0; gain > 0 && guard < 10000; ++guard) {
        const float room = need(level) - xp;
        // A gain that just equals the room still counts as the last step: it fills to 1 with
        // levelAfter 0.
        if (gain <= room) {
            steps.push_back({(xp + gain) / need(level), lastSeconds, 0});
            break;
        }
        steps.push_back({1, levelUpSeconds, level + 1});
        // A start above the need makes the room negative, and subtracting it carries the surplus
        // on: 120 XP of 100 with a gain of 10 leaves 30 for the next level.
        gain -= room;
        ++level;
        xp = 0;
    }
    return steps;
}

// Can run repeatedly: once the references are cleared, later calls find nothing to remove.
void UI_StatPlayer::Release() {
    if (UnitBase* unit = unitOwner.Get()) {
        if (unit->Stats) unit->Stats->Health.OnChangeValue.Remove(*this, &UI_StatPlayer::OnHealthChanged);
        for (StatType type : DamageStats)
            if (Stat* stat = unit->GetStat(type)) stat->OnChangeValue.Remove(*this, &UI_StatPlayer::OnStatChanged);
    }
    unitOwner.Reset();
    // Must come before _roguelike is reset, because BoundLevel needs it to confirm the level.
    if (LevelInBattle* level = BoundLevel()) {
        level->OnXpChange.Remove(*this, &UI_StatPlayer::OnExperienceChanged);
        level->OnLevelUp.Remove(*this, &UI_StatPlayer::OnLevelChanged);
    }
    _roguelike.reset();
    _levelInBattle = nullptr;
}

// The stored raw pointer is only compared here, not dereferenced, so a level that has been
// replaced or destroyed yields null and callers skip their work.
LevelInBattle* UI_StatPlayer::BoundLevel() const {
    auto roguelike = _roguelike.lock();
    return roguelike && _levelInBattle && roguelike->levelInBattle() == _levelInBattle ? _levelInBattle : nullptr;
}

// Releasing first keeps a second call from subscribing twice. With a null unit the panel still
// binds to the main player's level.
void UI_StatPlayer::Setup(UnitBase* unit) {
    Release();
    if (unit) {
        unitOwner = engine::Ref<UnitBase>(*unit);
        if (unit->Stats) unit->Stats->Health.OnChangeValue.Add(*this, &UI_StatPlayer::OnHealthChanged);
        for (StatType type : DamageStats)
            if (Stat* stat = unit->GetStat(type)) stat->OnChangeValue.Add(*this, &UI_StatPlayer::OnStatChanged);
    }
    const GamePlayManager* run = GamePlayManager::Instance();
    const PlayerInstance* main = run ? run->MainPlayer() : nullptr;
    if (main && main->Roguelike() && main->Roguelike()->levelInBattle()) {
        _roguelike = main->RoguelikeRef();
        _levelInBattle = main->Roguelike()->levelInBattle();
        _levelInBattle->OnXpChange.Add(*this, &UI_StatPlayer::OnExperienceChanged);
        _levelInBattle->OnLevelUp.Add(*this, &UI_StatPlayer::OnLevelChanged);
    }
    RefreshAll();
}

void UI_StatPlayer::OnStatChanged() {
    RefreshDamageArmor();
    RefreshDps();
}

void UI_StatPlayer::RefreshAll() {
    RefreshHpVisual(true);
    RefreshDamageArmor();
    RefreshDps();
    OnLevelChanged();
    // An amount of 0 means "snap to the current state": it stops a running fill and lets waiting
    // callbacks go.
    OnExperienceChanged(0);
}

void UI_StatPlayer::RefreshHpVisual(bool instant) {
    UnitBase* unit = unitOwner.Get();
    if (!unit) return;
    if (auto* text = textHpCurrent.Get()) text->SetText(FormatHp(unit));
    if (!sliderHP) return;
    // The trail component is found or created on first use, then kept in hpBarDelayedFill for
    // later refreshes.
    if (!hpBarDelayedFill)
        if (auto* fill = UI_HpBarDelayedFill::GetOrAdd(&GetNode(), sliderHP.Get()))
            hpBarDelayedFill = engine::Ref<UI_HpBarDelayedFill>(*fill);
    const float max = AtLeastOne(unit->GetMaxStat(StatType::Health));
    const float current = std::min(unit->GetCurStat(StatType::Health), max);
    if (auto* fill = hpBarDelayedFill.Get()) fill->SetNormalized(current / max, instant);
}

void UI_StatPlayer::RefreshDamageArmor() {
    UnitBase* unit = unitOwner.Get();
    if (!unit) return;
    if (auto* text = textDamage.Get())
        text->SetText(Extensions_Number::FormatShortNumber(unit->GetMaxStat(StatType::Damage)));
    if (auto* text = textArmor.Get()) text->SetText(FormatArmor(unit->GetMaxStat(StatType::Armor)));
}

// The figure comes from the main player's bag, not from unitOwner, so it refreshes even with no
// unit bound. Without a bag manager the calculator is given a null grid.
void UI_StatPlayer::RefreshDps() {
    auto* text = textDps.Get();
    auto* run = GamePlayManager::Instance();
    PlayerInstance* player = run ? run->MainPlayer() : nullptr;
    if (!text || !player) return;
    // The bag's weapons as they lie in the grid, with their skill cells.
    BattleBagManager* bags = BattleBagManager::ExistingInstance();
    BattleBagGridRef grid = bags ? bags->GetGridForPlayer(player) : nullptr;
    text->SetText(Extensions_Number::FormatShortNumber(PlayerPowerCalculator::CalculateDpsForBag(player, grid.get())));
}

void UI_StatPlayer::SetLevelText(int level) {
    if (auto* text = textLevel.Get()) text->SetText(LevelText(level));
}

void UI_StatPlayer::SetXpBar(float value) {
    if (auto* slider = sliderXP.Get()) slider->SetNormalizedValue(std::clamp(value, 0.0f, 1.0f));
}

void UI_StatPlayer::OnLevelChanged() {
    // During a fill the sequence drives this text. Writing the real level now would show the final
    // number before the bar gets there.
    if (_xpGainAnimActive) return;
    if (LevelInBattle* level = BoundLevel()) SetLevelText(level->CurrentLevel);
}

void UI_StatPlayer::OnExperienceChanged(float xpAmount) {
    if (xpAmount <= 0) {
        _xpSliderTween.Kill();
        _xpSliderTween = {};
        // The queue is released with the flag, or the run's grant queue would wait for a fill that never ends.
        FinishXpAnimation();
        // Looked up after the callbacks have run, so whatever they changed in the level is what
        // gets shown.
        if (LevelInBattle* level = BoundLevel(); level && sliderXP) {
            const float need = level->XpToNextLevel();
            SetXpBar(level->CurrentXP / (need > 0 ? need : 1));
            SetLevelText(level->CurrentLevel);
        }
        return;
    }
    LevelInBattle* level = BoundLevel();
    if (!level || !sliderXP) return;
    // The base amount in whole points; the leader's gain bonus may add a fraction, which the fill keeps.
    const float baseXp = std::nearbyint(xpAmount);
    XpGainPlan plan;
    // The level already includes the gain at this point, so the start is worked back from it,
    // while the end is read directly from its current state.
    level->GetStateBeforeGain(baseXp, plan.startLevel, plan.startXp);
    // The level-up rule's own need: the last level fills towards the cap.
    const LevelInBattleConfig* table = ConfigManager::LevelInBattleConfig().get();
    const int lastLevel = table ? static_cast<int>(table->XpLevels.size()) : 0;
    // Captures the raw level pointer, so it may only be called while the level is alive.
    // PlayXpGainAnimation uses it before returning and does not keep it in the sequence.
    plan.need = [level, lastLevel](int at) {
        return at >= lastLevel ? LevelInBattle::CapXpToNextLevel : level->GetXpToNextLevelForLevel(at);
    };
    plan.gain = level->GetEffectiveExperienceGain(baseXp);
    plan.endLevel = level->CurrentLevel;
    plan.endFraction = level->CurrentXP / AtLeastOne(plan.need(plan.endLevel));
    PlayXpGainAnimation(plan);
}

// A restart leaves callbacks queued and the flag set, so waiters are held until the newer fill
// ends.
void UI_StatPlayer::PlayXpGainAnimation(const XpGainPlan& plan) {
    auto need = [&](int level) { return AtLeastOne(plan.need ? plan.need(level) : 1); };
    _xpSliderTween.Kill(); // a killed fill runs no end step
    _xpSliderTween = {};
    _xpGainAnimActive = true;
    SetLevelText(plan.startLevel);
    SetXpBar(plan.startXp / need(plan.startLevel));
    // Copied because the completion callback runs after the plan reference may be gone.
    const int endLevel = plan.endLevel;
    const float endFraction = plan.endFraction;
    if (plan.gain <= 0) {
        SetXpBar(endFraction);
        SetLevelText(endLevel);
        FinishXpAnimation();
        return;
    }
    PlaySound(SoundFXID::SOUND_FX_XpFillTick);
    auto sequence = tween::Sequence();
    for (const XpFillStep& step : PlanXpFill(plan, xpLevelUpFillDuration, xpSliderTweenDuration)) {
        auto* slider = sliderXP.Get();
        // With no slider, an interval of the same length keeps level texts, sounds and the end
        // step on schedule.
        if (slider)
            sequence.Append(tween::To([slider] { return slider->NormalizedValue(); },
                                      [slider](float value) { slider->SetNormalizedValue(value); }, step.target,
                                      step.seconds)
                                .SetEase(tween::Ease::OutCubic));
        else
            sequence.AppendInterval(step.seconds);
        // The bar drops to empty before the next step, so each new level fills from 0.
        if (step.levelAfter > 0)
            sequence.AppendCallback([this, level = step.levelAfter] {
                SetXpBar(0);
                SetLevelText(level);
                PlaySound(SoundFXID::SOUND_FX_LevelUpInBattle);
            });
    }
    // The end values come from the level's own state, so the panel finishes on them whatever the
    // steps added up to.
    sequence.RealTime().SetLink(*this).OnComplete([this, endLevel, endFraction] {
        SetLevelText(endLevel);
        SetXpBar(endFraction);
        // Cleared before the callbacks run, since one of them may start a new fill whose handle a
        // later clear would lose.
        _xpSliderTween = {};
        FinishXpAnimation();
    });
    _xpSliderTween = sequence;
}

// The flag drops first, so a callback that asks to wait again runs at once unless a new fill has
// begun.
void UI_StatPlayer::FinishXpAnimation() {
    _xpGainAnimActive = false;
    std::vector<std::function<void()>> waiting;
    // Swapped out so that callbacks adding to the queue do not change the vector being looped
    // over.
    waiting.swap(_xpPresentationComplete);
    for (auto& callback : waiting)
        callback();
}

// With no fill playing, the callback runs inside this call, before it returns. An empty function
// is ignored.
void UI_StatPlayer::RunWhenXpGainPresentationComplete(std::function<void()> onComplete) {
    if (!onComplete) return;
    if (!_xpGainAnimActive) {
        onComplete();
        return;
    }
    _xpPresentationComplete.push_back(std::move(onComplete));
}

void UI_StatPlayer::SetXpBarVisible(bool visible) {
    auto* slider = sliderXP.Get();
    if (!slider) return;
    if (slider->GetNode().ActiveSelf() != visible) slider->GetNode().SetActive(visible);
}

engine::ui::RectTransform* UI_StatPlayer::XpBarRect() const {
    auto* slider = sliderXP.Get();
    return slider ? &engine::ui::RectTransform::Of(slider->GetNode()) : nullptr;
}

engine::Node* UI_StatPlayer::HpGroup() const {
    auto* slider = sliderHP.Get();
    return slider ? &slider->GetNode() : nullptr;
}

// Takes the first target available: xpFlyTarget, the slider's fill, the slider itself, then the
// panel's own position.
glm::vec3 UI_StatPlayer::GetXpFlyTargetWorldPosition() const {
    auto centre = [](engine::ui::RectTransform& rect) {
        // Corners 0 and 2 are diagonal opposites, so their mean is the centre wherever the pivot
        // lies.
        const auto corners = rect.WorldCorners();
        return (corners[0] + corners[2]) * 0.5f;
    };
    if (auto* target = xpFlyTarget.Get()) return centre(*target);
    if (auto* slider = sliderXP.Get()) {
        if (auto* fill = slider->FillRect.Get()) return centre(*fill);
        return centre(engine::ui::RectTransform::Of(slider->GetNode()));
    }
    return GetNode().WorldPosition();
}

// Waiting callbacks are run rather than dropped, so their callers can go on. Afterwards nothing is
// bound, and the panel needs a new Setup to follow a unit again.
void UI_StatPlayer::OnDisable() {
    _xpSliderTween.Kill();
    _xpSliderTween = {};
    FinishXpAnimation();
    Release();
}

void UI_StatPlayer::OnDestroy() { Release(); }

} // namespace marlow
