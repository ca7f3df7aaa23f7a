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
#include "run/view/ui_stat_player.h"
#include "ui/kit/kit.h"

namespace marlow {

namespace tween = engine::tween;

namespace {
constexpr float XpFlyEndScale = 0.55f;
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
