// The battle screen's dangerous-time notice: the game stands still while the effect and the clock blink, the text
// tells how much stronger the monsters are, and after a delay a tap lets time run again.
#include <cmath>

#include "engine/anim/tween.h"
#include "engine/core/clock.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/scene/node.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "foundation/core/number_format.h"
#include "foundation/localization/localization_manager.h"
#include "foundation/sound/sound_manager.h"
#include "run/view/hud_battle.h"
#include "run/view/slip_clock_module_ui.h"
#include "sidemodes/run/side_mode_run_state.h"
#include "ui/kit/kit.h"

namespace marlow {

namespace {

// Must match the name BuildDangerousTimeMilestoneNoti gives the notice's node; the deep search
// uses it when no reference has been set.
constexpr const char* NoticeName = "NotiDangerousTimeMilestone";
// Shortest time for one leg of a blink or pulse. The loops run there and back, so a full cycle
// lasts at least 0.1 s.
constexpr float MinHalfPeriod = 0.05f;
constexpr float DefaultPulseScale = 1.2f;

// Names can repeat under the root, so the first match in the order of GetAllInChildren wins; null
// when none matches.
template <class T>
T* FirstNamed(engine::Node& root, std::string_view name) {
    std::vector<T*> all;
    root.GetAllInChildren<T>(all, true);
    for (T* item : all)
        if (item->GetNode().Name() == name) return item;
    return nullptr;
}

} // namespace

// Fills only the references that are still empty, so both Ready and Begin can call it and repeated
// calls keep what was found. The template's builder sets just the notice and the effect; the other
// parts are found here by node name, so renaming a node there must be matched here.
void HUDBattle::ResolveDangerousTimeMilestoneRefs() {
    if (!notiDangerousTimeMilestone)
        if (engine::Node* found = GetNode().FindDeep(NoticeName))
            notiDangerousTimeMilestone = engine::Ref<engine::Node>(*found);
    engine::Node* notice = notiDangerousTimeMilestone.Get();
    if (!notice) return;
    if (!dangerousTimeMilestoneEffectImage)
        if (engine::Node* effect = notice->FindDeep("Effect"))
            if (auto* image = effect->Get<engine::ui::Image>())
                dangerousTimeMilestoneEffectImage = engine::Ref<engine::ui::Image>(*image);
    if (!dangerousTimeMilestoneMonsterPowerText)
        if (auto* label = FirstNamed<engine::ui::Label>(*notice, "TextMonsterPower"))
            dangerousTimeMilestoneMonsterPowerText = engine::Ref<engine::ui::Label>(*label);
    if (!dangerousTimeMilestoneTextTap) {
        engine::Node* tap = notice->Find("TextTap");
        if (!tap) tap = notice->FindDeep("TextTap");
        if (tap)
            if (auto* rect = tap->Get<engine::ui::RectTransform>())
                dangerousTimeMilestoneTextTap = engine::Ref<engine::ui::RectTransform>(*rect);
    }
    // Unlike the tap label above, these have no deep search to fall back on: the builder adds them
    // as the notice's own children.
    auto child = [notice](engine::Ref<engine::Node>& ref, std::string_view name) {
        if (ref) return;
        if (engine::Node* found = notice->Find(name)) ref = engine::Ref<engine::Node>(*found);
    };
    child(dangerousTimeMilestoneTextDes, "TextDes");
    child(dangerousTimeMilestoneImage, "Image");
    child(dangerousTimeMilestoneTextDesBP, "TextDesBPMode");
    child(dangerousTimeMilestoneImageBP, "ImageBPMode");
}

// Runs the whole notice in order: freeze, sound, delay, prompt, tap, release. When Begin refuses,
// it ends before the time scale was touched, so nothing has to be undone.
engine::Routine HUDBattle::CoPlayDangerousTimeMilestoneNoti(float milestoneEnemyStatMultiplier) {
    if (!BeginDangerousTimeMilestoneNoti(milestoneEnemyStatMultiplier)) co_return;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundFX(SoundFXID::SOUND_FX_Battle_DangerousTime);
    // Begin has set the time scale to 0, so a wait in game time would never finish.
    co_await WaitUnscaledSeconds(dangerousTimeMilestoneTapPromptDelay);
    ShowDangerousTimeMilestoneTapPrompt();
    // Taps before the prompt do nothing; the first one from the prompt's own frame on closes the notice.
    while (!IsScreenTapBegan())
        co_await engine::NextFrame{};
    EndDangerousTimeMilestoneNoti();
}

// Returns true only once the notice is up and time is stopped; after that the caller must reach
// EndDangerousTimeMilestoneNoti, or the game stays frozen. The texts and the clock are optional,
// but without the notice or its effect image it returns false.
bool HUDBattle::BeginDangerousTimeMilestoneNoti(float milestoneEnemyStatMultiplier) {
    ResolveDangerousTimeMilestoneRefs();
    engine::Node* notice = notiDangerousTimeMilestone.Get();
    engine::ui::Image* effect = dangerousTimeMilestoneEffectImage.Get();
    if (!notice || !effect) return false;
    // The loops are endless, so one left from an earlier notice would go on changing the same
    // image beside the new one.
    KillDangerousTimeMilestoneTweens();
    const float m = milestoneEnemyStatMultiplier > 0 ? milestoneEnemyStatMultiplier : 1.0f;
    if (auto* power = dangerousTimeMilestoneMonsterPowerText.Get()) power->SetText(FormatMonsterPowerBonusText(m));
    LocalizeDangerousTimeMilestoneTexts(m);
    if (auto* tap = dangerousTimeMilestoneTextTap.Get()) tap->GetNode().SetActive(false);
    ApplyDangerousTimeMilestoneModeVisual(SideModeRunState::IsFarmBP());
    // The fade goes from the current alpha to 0 and back, so it has to start from full.
    effect->Color.a = 1;
    notice->SetActive(true);
    engine::Clock::Main().SetTimeScale(0);
    // One leg of the blink, shared with the clock alert so both get the same timing: 0.4 gives a
    // 0.8 s cycle, and 0 is raised to 0.05.
    const float blink = std::max(dangerousTimeMilestoneEffectBlinkDuration, MinHalfPeriod);
    _dangerBlinkTween = engine::tween::Fade(*effect, 0, blink)
                            .SetEase(engine::tween::Ease::Linear)
                            .SetLoops(engine::tween::Infinite, engine::tween::LoopType::Yoyo)
                            .RealTime();
    BeginDangerousTimeMilestoneClockAlert(blink);
    return true;
}

// Prepares the effect image before the notice is needed, without showing anything or touching
// time.
void HUDBattle::ReadyDangerousTimeMilestoneNoti() {
    ResolveDangerousTimeMilestoneRefs();
    if (engine::ui::Image* effect = dangerousTimeMilestoneEffectImage.Get()) kit::AskAheadOfShowing(*effect);
}

// Puts back what Begin and the prompt changed, alpha and label scale included. Time goes to 1
// whatever the scale was before the notice, even if Begin never ran.
void HUDBattle::EndDangerousTimeMilestoneNoti() {
    KillDangerousTimeMilestoneTweens();
    EndDangerousTimeMilestoneClockAlert();
    engine::Clock::Main().SetTimeScale(1);
    if (auto* effect = dangerousTimeMilestoneEffectImage.Get()) effect->Color.a = 1;
    if (auto* tap = dangerousTimeMilestoneTextTap.Get()) tap->GetNode().SetLocalScale(glm::vec3(1));
    if (auto* notice = notiDangerousTimeMilestone.Get()) notice->SetActive(false);
}

// Turns the multiplier into a whole percentage gained: 1.25 gives 25, and zero or less counts as 1
// and gives 0. Rounding matters because 1.15f comes out just under 15, which a plain cast would
// cut to 14.
std::string HUDBattle::FormatMonsterPowerBonusText(float milestoneEnemyStatMultiplier) {
    const float m = milestoneEnemyStatMultiplier > 0 ? milestoneEnemyStatMultiplier : 1.0f;
    const float percent = (m - 1.0f) * 100.0f;
    return Loc::F("hud_danger_milestone_monster_power", static_cast<int>(std::nearbyint(percent)));
}

void HUDBattle::LocalizeDangerousTimeMilestoneTexts(float milestoneEnemyStatMultiplier) {
    engine::Node* notice = notiDangerousTimeMilestone.Get();
    if (!notice) return;
    std::vector<engine::ui::Label*> labels;
    notice->GetAllInChildren<engine::ui::Label>(labels, true);
    // Goes through every label instead of looking up single names, because both pictures carry a
    // TextMonsterRespawn.
    for (engine::ui::Label* label : labels) {
        const std::string& name = label->GetNode().Name();
        if (name == "TextDes") {
            label->SetText(Loc::Get("hud_danger_milestone_desc"));
        } else if (name == "TextDesBPMode") {
            label->SetText(Loc::Get("hud_danger_milestone_desc_bp"));
        } else if (name == "TextTap") {
            label->SetText(Loc::Get("hud_danger_milestone_tap_continue"));
        } else if (name == "TextMonsterPower") {
            // The comparison below is between finished texts, not multipliers, so 1.004, which
            // rounds to 0 percent, hides the line too.
            label->SetText(FormatMonsterPowerBonusText(milestoneEnemyStatMultiplier));
            // Monsters no stronger than before (the first stage's danger) make no line at all.
            label->GetNode().SetActive(FormatMonsterPowerBonusText(milestoneEnemyStatMultiplier) !=
                                       FormatMonsterPowerBonusText(1));
        } else if (name == "TextMonsterRespawn") {
            const engine::Node* parent = label->GetNode().Parent();
            const bool bp = parent && parent->Name() == "ImageBPMode";
            label->SetText(
                Loc::Get(bp ? "hud_danger_milestone_monster_respawn_bp" : "hud_danger_milestone_monster_respawn"));
        }
    }
}

// The two descriptions share one place on the card, as do the two pictures, so exactly one set may
// be visible.
void HUDBattle::ApplyDangerousTimeMilestoneModeVisual(bool isBPMode) {
    auto show = [](engine::Ref<engine::Node>& ref, bool visible) {
        if (engine::Node* node = ref.Get()) node->SetActive(visible);
    };
    show(dangerousTimeMilestoneTextDes, !isBPMode);
    show(dangerousTimeMilestoneImage, !isBPMode);
    show(dangerousTimeMilestoneTextDesBP, isBPMode);
    show(dangerousTimeMilestoneImageBP, isBPMode);
}

// Keeps the clock it finds, so that the matching End call reaches the same module without
// searching.
void HUDBattle::BeginDangerousTimeMilestoneClockAlert(float blinkHalfDuration) {
    if (!slipClockModule)
        if (auto* found = GetNode().GetInChildren<SlipClockModuleUI>(true))
            slipClockModule = engine::Ref<SlipClockModuleUI>(*found);
    if (auto* clock = slipClockModule.Get()) clock->BeginMilestoneDangerAlert(blinkHalfDuration);
}

void HUDBattle::EndDangerousTimeMilestoneClockAlert() {
    if (auto* clock = slipClockModule.Get()) clock->EndMilestoneDangerAlert();
}

// Without the label no prompt appears, yet the routine still goes on to wait for a tap.
void HUDBattle::ShowDangerousTimeMilestoneTapPrompt() {
    auto* tap = dangerousTimeMilestoneTextTap.Get();
    if (!tap) return;
    engine::Node& node = tap->GetNode();
    node.SetActive(true);
    node.SetLocalScale(glm::vec3(1));
    // A scale of 1 or less would not make the label grow, so 0.9 becomes 1.2 while 1.3 is kept.
    const float scale =
        dangerousTimeMilestoneTapPulseScale > 1 ? dangerousTimeMilestoneTapPulseScale : DefaultPulseScale;
    _dangerTapPulseTween =
        engine::tween::Scale(node, scale, std::max(dangerousTimeMilestoneTapPulseDuration, MinHalfPeriod))
            .SetEase(engine::tween::Ease::InOutSine)
            .SetLoops(engine::tween::Infinite, engine::tween::LoopType::Yoyo)
            .RealTime();
}

// Accepts a press of any pointer anywhere, whatever lies under it. With no event system it reports
// no tap, and the notice stays open.
bool HUDBattle::IsScreenTapBegan() {
    engine::input::EventSystem* events = engine::input::EventSystem::Current();
    if (!events) return false;
    for (const engine::input::PointerSample& sample : events->GetInput().Samples())
        if (sample.Type == engine::input::PointerSample::Kind::Down) return true;
    return false;
}

engine::Routine HUDBattle::WaitUnscaledSeconds(float seconds) {
    if (seconds <= 0) co_return;
    co_await engine::RealSeconds(seconds);
}

// Called at both ends of the notice, so on the first Begin neither handle has been given a tween
// yet.
void HUDBattle::KillDangerousTimeMilestoneTweens() {
    _dangerBlinkTween.Kill();
    _dangerBlinkTween = {};
    _dangerTapPulseTween.Kill();
    _dangerTapPulseTween = {};
}

bool HUDBattle::IsDangerousTimeMilestoneNotiShowing() const {
    const engine::Node* notice = notiDangerousTimeMilestone.Get();
    return notice && notice->ActiveSelf();
}

// End hides the notice but leaves this label's own flag alone, so the answer can stay true until
// the next Begin. Ask IsDangerousTimeMilestoneNotiShowing as well to know whether the prompt is on
// screen.
bool HUDBattle::IsDangerousTimeMilestoneTapPromptShown() const {
    const auto* tap = dangerousTimeMilestoneTextTap.Get();
    return tap && tap->GetNode().ActiveSelf();
}

} // namespace marlow
