// The battle screen's collect flights: battle experience flies from the squad to the XP bar of the stat panel.
#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/tween.h"
#include "engine/render/camera_component.h"
#include "engine/scene/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "run/player_instance.h"
#include "run/view/hud_battle.h"
#include "run/view/slip_clock_module_ui.h"
#include "run/view/ui_stat_player.h"
#include "ui/kit/kit.h"

namespace marlow {

namespace tween = engine::tween;

namespace {
constexpr float XpFlyEndScale = 0.55f;

glm::vec2 WorldSize(const engine::ui::RectTransform& rect) {
    const auto corners = rect.WorldCorners();
    return glm::vec2(corners[2] - corners[0]);
}
} // namespace

void HUDBattle::PlayItemPreviewFlyToContainerTime(engine::ui::RectTransform* previewRoot,
                                                  std::function<void()> onComplete) {
    if (!previewRoot || !containerTime) {
        if (onComplete) onComplete();
        return;
    }
    engine::Node& preview = previewRoot->GetNode();
    engine::ui::Canvas* canvas = engine::ui::Canvas::Of(preview);
    preview.SetParent(canvas ? &canvas->GetNode() : &GetNode(), true);
    preview.SetAsLastSibling();

    // The clock may still be sliding back in from the edge: the flight aims at where it is on each step.
    const glm::vec3 from = preview.WorldPosition();
    const glm::vec2 fromSize = previewRoot->SizeDelta();
    const glm::vec2 previewWorld = WorldSize(*previewRoot);
    const glm::vec2 previewLocal = previewRoot->Size();
    const glm::vec2 worldPerLocal = glm::max(glm::vec2(previewLocal.x > 0 ? previewWorld.x / previewLocal.x : 1,
                                                       previewLocal.y > 0 ? previewWorld.y / previewLocal.y : 1),
                                             glm::vec2(1e-4f));
    engine::Ref<HUDBattle> self(*this);
    engine::Ref<engine::ui::RectTransform> rect(*previewRoot);
    auto step = [self, rect, from, fromSize, previewLocal, worldPerLocal](float progress) {
        if (!self || !rect || !self->containerTime) return;
        // The strip slides the clock's box in and out; the box is what the preview lands on.
        engine::ui::RectTransform* landing = self->containerTime.Get();
        if (SlipClockModuleUI* clock = self->slipClockModule.Get(); clock && clock->GetNode().ActiveInHierarchy())
            landing = &engine::ui::RectTransform::Of(clock->GetNode());
        const auto corners = landing->WorldCorners();
        const glm::vec2 landingSize = WorldSize(*landing);
        const glm::vec2 centre = glm::vec2(corners[0] + corners[2]) * 0.5f;
        const glm::vec2 target = centre + (rect->Pivot() - glm::vec2(0.5f)) * landingSize;
        const glm::vec2 endSize = fromSize + (landingSize / worldPerLocal - previewLocal);
        rect->GetNode().SetWorldPosition({glm::mix(glm::vec2(from), target, progress), from.z});
        rect->SetSizeDelta(glm::mix(fromSize, endSize, progress));
    };
    auto progress = std::make_shared<float>(0.0f);
    tween::To([progress] { return *progress; },
              [progress, step](float value) {
                  *progress = value;
                  step(value);
              },
              1.0f, roomKeyFlyDuration)
        .SetEase(tween::Ease::InCubic)
        .SetLink(preview)
        .RealTime()
        // On kill as well as on completion: a preview destroyed in flight must not leave its caller waiting.
        .OnKill([rect, onComplete = std::move(onComplete)] {
            if (rect) rect->GetNode().SetActive(false);
            if (onComplete) onComplete();
        });
}

bool HUDBattle::TryProjectWorldPointToCanvasWorld(glm::vec3 worldPoint, const engine::ui::Canvas* canvas,
                                                  glm::vec3& canvasWorldPos) {
    canvasWorldPos = glm::vec3(0);
    engine::Camera* camera = engine::Camera::Main();
    if (!canvas || !camera) return false;
    const glm::vec3 screen = camera->WorldToScreenPoint(worldPoint);
    if (screen.z <= 0) return false;
    const std::optional<glm::vec3> onCanvas = canvas->ScreenToCanvasPlane(glm::vec2(screen));
    if (!onCanvas) return false;
    canvasWorldPos = *onCanvas;
    return true;
}

void HUDBattle::KillBattleExpFly() {
    if (_battleExpFlySequence.Valid()) _battleExpFlySequence.Kill();
    _battleExpFlySequence = {};
}

bool HUDBattle::TryPlayBattleExpCollectFly(PlayerInstance* player, int baseXp, std::function<void()> onComplete) {
    engine::ui::Image* image = battleExpFlyImage.Get();
    UI_StatPlayer* stats = uiStatPlayer.Get();
    if (baseXp < 1 || !player || !image || !image->Sprite || !stats) return false;
    const engine::ui::Canvas* canvas = engine::ui::Canvas::Of(GetNode());
    glm::vec3 start;
    if (!TryProjectWorldPointToCanvasWorld(player->GetNode().WorldPosition() + battleExpFlyStartWorldOffset, canvas,
                                           start))
        return false;
    const glm::vec3 target = stats->GetXpFlyTargetWorldPosition();
    engine::Node& fly = image->GetNode();
    fly.SetAsLastSibling();
    image->RaycastTarget = false;
    image->PreserveAspect = true;
    fly.SetWorldPosition(start);
    fly.SetLocalScale(glm::vec3(0));
    fly.SetActive(true);
    KillBattleExpFly();
    auto sequence = tween::Sequence();
    sequence.Append(tween::Scale(fly, 1.0f, battleExpFlyPopDuration).SetEase(tween::Ease::OutBack));
    sequence.Append(tween::Move(fly, target, battleExpFlyDuration).SetEase(tween::Ease::InCubic));
    sequence.Join(tween::Scale(fly, XpFlyEndScale, battleExpFlyDuration).SetEase(tween::Ease::InCubic));
    sequence.RealTime().OnComplete([self = engine::Ref<HUDBattle>(this), onComplete = std::move(onComplete)] {
        if (self) {
            if (engine::ui::Image* flown = self->battleExpFlyImage.Get()) {
                flown->GetNode().SetActive(false);
                flown->GetNode().SetLocalScale(glm::vec3(1));
            }
            self->_battleExpFlySequence = {};
        }
        if (onComplete) onComplete();
    });
    _battleExpFlySequence = sequence;
    return true;
}

} // namespace marlow

namespace marlow {

void BuildHudBattleCollectFlights(engine::Node& root, HUDBattle& hud) {
    constexpr float ExpFlySize = 96;
    engine::Node& fly = root.AddChild("BattleExpFly");
    engine::ui::RectTransform::Of(fly).SetSizeDelta({ExpFlySize, ExpFlySize});
    auto& image = fly.Add<engine::ui::Image>();
    image.Sprite = kit::Picture("icons/star.svg", {ExpFlySize, ExpFlySize});
    image.PreserveAspect = true;
    image.RaycastTarget = false;
    fly.SetActive(false);
    hud.battleExpFlyImage = engine::Ref<engine::ui::Image>(&image);
}

} // namespace marlow
