// The battle screen's collect flights: battle experience flies from the squad to the XP bar of the stat panel, and
// the looted key from the pick popup to the key slot, pausing at the screen centre with a spinning ring.
#include <glm/gtc/matrix_transform.hpp>

#include "battlebag/view/ui_battle_bag_item_view.h"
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
// The star shrinks on its way to the bar: a 96-unit picture lands about 53 units wide.
constexpr float XpFlyEndScale = 0.55f;

// Maps the middle of the local rectangle through the node's transform. The node's own world
// position would not do, as it marks the pivot, which may lie off the centre.
glm::vec3 WorldCentre(const engine::ui::RectTransform& rect) {
    return rect.GetNode().TransformPoint(glm::vec3(rect.LocalRect().Centre(), 0));
}

glm::vec2 WorldSize(const engine::ui::RectTransform& rect) {
    float width = 0, height = 0;
    HUDBattle::GetWorldRectSize(rect, width, height);
    return {width, height};
}

// Lower limit for each leg of the key's flight, so that a zero or negative duration setting still
// gives a short movement.
constexpr float MinKeyLegSeconds = 0.05f;
constexpr float DefaultKeyCenterScale = 2;
constexpr float DefaultRingSizeMultiplier = 1.5f;
constexpr float MinRingSeconds = 0.05f;
constexpr float FullTurnDegrees = 360;

// The rectangle is fetched for its side effect: a new child gets its RectTransform here, before
// callers position or size it.
engine::Node& AddUiChild(engine::Node& parent, std::string_view name) {
    engine::Node& node = parent.AddChild(std::string(name));
    engine::ui::RectTransform::Of(node);
    return node;
}

} // namespace

// What one key flight leaves behind: the ring at the centre, with its spin.
struct RoomKeyFlyCenterRingState {
    // These stay empty until the key reaches the centre, and for the whole flight when there is no
    // hold or no ring picture. Readers must therefore test them.
    engine::Ref<engine::Node> Go;
    engine::Ref<engine::ui::Image> Image;
    engine::tween::Tween RotateTween;

    // May run before a ring exists and more than once, since each handle is tested and then
    // cleared. The endless spin is stopped before the node it turns is destroyed.
    void Destroy() {
        if (RotateTween.Valid()) RotateTween.Kill();
        RotateTween = {};
        if (engine::Node* ring = Go.Get()) ring->Destroy();
        Go = {};
        Image = {};
    }
};

// Builds a throwaway copy of the key on an overlay and moves it with one sequence: a leg to the
// centre, the hold, a leg to the slot. With the default settings that is 1 + 1 + 1 = 3 seconds.
// Cleanup and the caller's callback sit in the kill handler, so both ways of ending go through the
// same code.
void HUDBattle::PlayRoomKeyCollectFly(UI_BattleBagItemView* sourceView, std::function<void()> onComplete) {
    engine::ui::Image* slot = roomKeyHudItem.Get();
    if (!slot) {
        if (onComplete) onComplete();
        return;
    }
    engine::ui::RectTransform& target = engine::ui::RectTransform::Of(slot->GetNode());
    // The slot may be hidden until the key lands: measure it shown.
    slot->GetNode().SetActive(true);
    const glm::vec3 targetPos = WorldCentre(target);
    const glm::vec2 targetWorldSize = WorldSize(target);
    const glm::vec2 targetSize = target.Size();
    // Hidden for the length of the flight, even if it was shown before, so that the key does not
    // appear in the slot while it is still flying. The kill handler shows it again.
    slot->GetNode().SetActive(false);

    // The starting rectangle is the view's icon if it has one, else the view's drag visual, else
    // none. The picture falls back separately, to the slot's own sprite.
    engine::ui::Image* icon = sourceView ? sourceView->FlyIconImage() : nullptr;
    engine::ui::RectTransform* source =
        icon ? &engine::ui::RectTransform::Of(icon->GetNode()) : (sourceView ? sourceView->DragVisualRect() : nullptr);
    const engine::render::Region sprite = icon && icon->Sprite ? icon->Sprite : slot->Sprite;

    engine::ui::Canvas* canvas = ResolveFlyCanvas(sourceView);
    engine::Node& flyParent = canvas ? canvas->GetNode() : GetNode();

    // The key and its ring are both children of this overlay, and the sequence is linked to it, so
    // one node stands for the lifetime of the whole flight.
    engine::Node& overlay = CreateRoomKeyFlyOverlay(flyParent);
    engine::Node& fly = AddUiChild(overlay, "RoomKeyFly");
    fly.SetAsLastSibling();
    auto& image = fly.Add<engine::ui::Image>();
    image.Sprite = sprite;
    image.RaycastTarget = false;
    image.PreserveAspect = true;
    engine::ui::RectTransform& flyRect = engine::ui::RectTransform::Of(fly);
    if (source) {
        CopyWorldRectVisual(*source, flyRect);
    } else {
        // With no rectangle to copy, the key takes the slot's size and starts at the view's
        // fly-from point. Without a view it starts over the slot itself.
        flyRect.SetAnchors(glm::vec2(0.5f), glm::vec2(0.5f));
        flyRect.SetSizeDelta(targetSize);
        fly.SetWorldPosition(sourceView ? sourceView->GetFlyFromWorldPosition() : targetPos);
        fly.SetLocalScale(glm::vec3(1));
    }
    // Hidden only after its rectangle was copied, so that the key is not seen twice. An icon can
    // only come from a view, so sourceView is not null here.
    if (icon && icon->Enabled()) sourceView->SetFlyIconVisible(false);

    // Both sizes are taken while the key's local scale is 1. The conversion goes through the
    // node's transform, so measuring after the key was enlarged would give too small an end size.
    const glm::vec2 keySize = flyRect.SizeDelta();
    const glm::vec2 endSize = WorldSizeToLocalSizeDelta(flyRect, targetWorldSize.x, targetWorldSize.y);
    const glm::vec3 centre = ResolveFlyCanvasCenterWorld(canvas, flyRect, targetPos);
    const float keyScale = roomKeyFlyCenterScale > 0 ? roomKeyFlyCenterScale : DefaultKeyCenterScale;
    const float leg = std::max(roomKeyFlyDuration, MinKeyLegSeconds);
    const float hold = std::max(roomKeyFlyCenterHoldDuration, 0.0f);

    auto ring = std::make_shared<RoomKeyFlyCenterRingState>();
    engine::Ref<HUDBattle> self(*this);
    engine::Ref<engine::Node> overlayRef(overlay);
    engine::Ref<engine::Node> flyRef(fly);
    auto sequence = tween::Sequence();
    // Only x and y head for the centre; z stays at the key's starting depth in both legs.
    sequence.Append(tween::Move(fly, {centre.x, centre.y, fly.WorldPosition().z}, leg).SetEase(tween::Ease::OutCubic));
    sequence.Join(tween::Scale(fly, keyScale, leg).SetEase(tween::Ease::OutCubic));
    AppendRoomKeyCenterHold(sequence, hold, ring, overlayRef, flyRef, centre, keySize, keyScale);
    // Progress of the size change from 0 to 1, shared by the tween's getter and setter, which
    // outlive this function.
    auto size = std::make_shared<float>(0.0f);
    engine::Ref<engine::ui::RectTransform> flyRectRef(flyRect);
    sequence.Append(
        tween::Move(fly, {targetPos.x, targetPos.y, fly.WorldPosition().z}, leg).SetEase(tween::Ease::InCubic));
    // The scale returns to 1 while the size blends from keySize to endSize. Both are needed:
    // endSize matches the slot's world size only at scale 1.
    sequence.Join(tween::Scale(fly, 1.0f, leg).SetEase(tween::Ease::InCubic));
    sequence.Join(tween::To([size] { return *size; },
                            [size, flyRectRef, keySize, endSize](float value) {
                                *size = value;
                                if (flyRectRef) flyRectRef->SetSizeDelta(glm::mix(keySize, endSize, value));
                            },
                            1.0f, leg)
                      .SetEase(tween::Ease::InCubic));
    // On kill as well as on completion: a popup closed in flight must not leave its caller waiting.
    auto finished = std::make_shared<bool>(false);
    sequence.SetLink(overlay).RealTime().OnKill([self, ring, overlayRef, finished, onComplete = std::move(onComplete)] {
        if (*finished) return;
        *finished = true;
        ring->Destroy();
        if (engine::Node* layer = overlayRef.Get()) layer->Destroy();
        // The key lands in its slot; the report of the key that follows sets the icon by the run.
        if (self)
            if (engine::ui::Image* keySlot = self->roomKeyHudItem.Get()) keySlot->GetNode().SetActive(true);
        if (onComplete) onComplete();
    });
}

// Adds steps whose intervals total `hold`. With a hold of 1 and a fade lead of 0.2, the ring
// appears, 0.8 seconds pass, the fade starts and 0.2 seconds pass. A hold of 0 adds nothing, so
// the legs follow each other directly and no ring is made.
void HUDBattle::AppendRoomKeyCenterHold(engine::tween::SequenceTween& sequence, float hold,
                                        std::shared_ptr<RoomKeyFlyCenterRingState> ring,
                                        engine::Ref<engine::Node> flyParent, engine::Ref<engine::Node> key,
                                        glm::vec3 centre, glm::vec2 keySize, float keyScale) {
    if (hold <= 0) return;
    const bool hasRing = !roomKeyFlyCenterRingSprite.empty();
    // The lead is capped by the hold: a hold of 0.1 with a lead of 0.2 fades for 0.1 and skips the
    // first interval. Without a ring it is 0, leaving one plain interval.
    const float fadeLead = hasRing ? std::min(hold, std::max(roomKeyFlyCenterRingFadeLeadTime, 0.0f)) : 0.0f;
    engine::Ref<HUDBattle> self(*this);
    // Runs when the key arrives, not while the sequence is being built, so the nodes are held as
    // references and looked up again at that moment.
    sequence.AppendCallback([self, ring, flyParent, key, centre, keySize, keyScale] {
        if (self) self->SpawnRoomKeyCenterRing(ring.get(), flyParent.Get(), key.Get(), centre, keySize, keyScale);
    });
    if (hold - fadeLead > 0) sequence.AppendInterval(hold - fadeLead);
    if (fadeLead > 0) {
        sequence.AppendCallback([ring, fadeLead] {
            // The fade runs beside the sequence rather than in it. The interval of the same length
            // that follows keeps the key waiting until the fade is over.
            if (engine::ui::Image* image = ring->Image.Get()) tween::Fade(*image, 0.0f, fadeLead).RealTime();
        });
        sequence.AppendInterval(fadeLead);
    }
}

void HUDBattle::SpawnRoomKeyCenterRing(RoomKeyFlyCenterRingState* ring, engine::Node* flyParent, engine::Node* key,
                                       glm::vec3 centre, glm::vec2 keySize, float keyScale) {
    if (roomKeyFlyCenterRingSprite.empty() || !flyParent || !ring) return;
    // Removes a ring left in this state first; overwriting the handles would leave its node and
    // spin running with no owner.
    ring->Destroy();
    engine::Node& node = AddUiChild(*flyParent, "RoomKeyFlyCenterRing");
    // Just under the key.
    if (key && key->Parent() == flyParent) {
        // Later siblings are drawn on top. The ring takes the key's index and the key then moves
        // to the end, which puts the ring behind it.
        node.SetSiblingIndex(key->SiblingIndex());
        key->SetAsLastSibling();
    } else {
        node.SetAsLastSibling();
    }
    engine::ui::RectTransform& rect = engine::ui::RectTransform::Of(node);
    rect.SetAnchors(glm::vec2(0.5f), glm::vec2(0.5f));
    rect.SetPivot(glm::vec2(0.5f));
    const float multiplier =
        roomKeyFlyCenterRingSizeMultiplier > 0 ? roomKeyFlyCenterRingSizeMultiplier : DefaultRingSizeMultiplier;
    // The multiplier applies to the unscaled key. As the ring also grows to the key's scale, the
    // ratio holds on screen: a key of 100 at scale 2 shows as 200, its ring of 150 as 300.
    rect.SetSizeDelta(keySize * multiplier);
    node.SetWorldPosition(centre);
    // Starts at nothing, for the pop at the end of this method to grow it.
    node.SetLocalScale(glm::vec3(0));
    node.SetLocalEuler(glm::vec3(0));
    auto& image = node.Add<engine::ui::Image>();
    image.Sprite = kit::Picture(roomKeyFlyCenterRingSprite, keySize * multiplier);
    image.RaycastTarget = false;
    image.PreserveAspect = true;
    image.Color = glm::vec4(glm::vec3(roomKeyFlyCenterRingColor), 1);
    ring->Go = engine::Ref<engine::Node>(node);
    ring->Image = engine::Ref<engine::ui::Image>(image);
    engine::Ref<engine::Node> spinning(node);
    auto angle = std::make_shared<float>(0.0f);
    // Each turn restarts from 0 after reaching 360, which is the same angle, so the linear spin
    // shows no jump. It repeats until the ring's state kills it or the node goes.
    ring->RotateTween = tween::To([angle] { return *angle; },
                                  [angle, spinning](float value) {
                                      *angle = value;
                                      // Clockwise, as the screen looks at it.
                                      if (engine::Node* turning = spinning.Get())
                                          turning->SetLocalEuler({0, 0, -value});
                                  },
                                  FullTurnDegrees, std::max(roomKeyFlyCenterRingRotateDuration, MinRingSeconds))
                            .SetEase(tween::Ease::Linear)
                            .SetLoops(tween::Infinite, tween::LoopType::Restart)
                            .SetLink(node)
                            .RealTime();
    tween::Scale(node, keyScale > 0 ? keyScale : 1.0f, std::max(roomKeyFlyCenterRingPopDuration, MinRingSeconds))
        .SetEase(tween::Ease::OutBack)
        .RealTime();
}

// One progress value from 0 to 1 drives both position and size, and each step works out the
// clock's place anew. With the cubic ease the preview has covered an eighth of the way at half
// time.
void HUDBattle::PlayItemPreviewFlyToContainerTime(engine::ui::RectTransform* previewRoot,
                                                  std::function<void()> onComplete) {
    if (!previewRoot || !containerTime) {
        if (onComplete) onComplete();
        return;
    }
    engine::Node& preview = previewRoot->GetNode();
    engine::ui::Canvas* canvas = engine::ui::Canvas::Of(preview);
    // The preview leaves its own parent but keeps its world placement. Without a canvas above it,
    // it goes under this screen instead.
    preview.SetParent(canvas ? &canvas->GetNode() : &GetNode(), true);
    preview.SetAsLastSibling();

    // The clock may still be sliding back in from the edge: the flight aims at where it is on each step.
    const glm::vec3 from = preview.WorldPosition();
    const glm::vec2 fromSize = previewRoot->SizeDelta();
    const glm::vec2 previewWorld = WorldSize(*previewRoot);
    const glm::vec2 previewLocal = previewRoot->Size();
    // World units per local unit on each axis, used to turn the clock's world size into the
    // preview's units. An empty preview reads as 1, and the lower limit keeps the later division
    // away from zero.
    const glm::vec2 worldPerLocal = glm::max(glm::vec2(previewLocal.x > 0 ? previewWorld.x / previewLocal.x : 1,
                                                       previewLocal.y > 0 ? previewWorld.y / previewLocal.y : 1),
                                             glm::vec2(1e-4f));
    engine::Ref<HUDBattle> self(*this);
    engine::Ref<engine::ui::RectTransform> rect(*previewRoot);
    auto step = [self, rect, from, fromSize, previewLocal, worldPerLocal](float progress) {
        // The screen, the preview or the clock may disappear during the flight; the remaining
        // steps then do nothing.
        if (!self || !rect || !self->containerTime) return;
        engine::ui::RectTransform* landing = self->containerTime.Get();
        const auto corners = landing->WorldCorners();
        const glm::vec2 landingSize = WorldSize(*landing);
        const glm::vec2 centre = glm::vec2(corners[0] + corners[2]) * 0.5f;
        // The node is positioned by its pivot, so the target is shifted from the clock's centre by
        // the pivot's offset. With a pivot of (0.5, 0) and a clock 40 high, it lies 20 below the
        // centre.
        const glm::vec2 target = centre + (rect->Pivot() - glm::vec2(0.5f)) * landingSize;
        // The size delta is changed by the difference in size, which also works when anchors
        // stretch the preview. At 0.5 world units per local unit, a clock 60 wide needs 120; a
        // preview 200 wide changes by -80, whether its delta began at 200 or at 0.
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
            // Hidden before the callback, so the caller continues with the preview already off the
            // screen.
            if (rect) rect->GetNode().SetActive(false);
            if (onComplete) onComplete();
        });
}

// Measures along the edges between corners, so a turned rectangle gives its true sides and not the
// extent of its bounding box.
void HUDBattle::GetWorldRectSize(const engine::ui::RectTransform& rt, float& worldWidth, float& worldHeight) {
    const auto corners = rt.WorldCorners();
    worldWidth = glm::distance(corners[0], corners[3]);
    worldHeight = glm::distance(corners[0], corners[1]);
}

glm::vec2 HUDBattle::WorldSizeToLocalSizeDelta(const engine::ui::RectTransform& rt, float worldWidth,
                                               float worldHeight) {
    // The fourth component is 0, so the size is converted as a direction and the node's position
    // does not enter. At a world scale of 0.5, a world width of 50 becomes 100. The absolute value
    // drops signs that a turned or mirrored node would bring in.
    const glm::vec3 local = glm::vec3(rt.GetNode().WorldToLocal() * glm::vec4(worldWidth, worldHeight, 0, 0));
    return glm::abs(glm::vec2(local));
}

engine::ui::Canvas* HUDBattle::ResolveFlyCanvas(UI_BattleBagItemView* sourceView) {
    engine::ui::Canvas* canvas = sourceView ? engine::ui::Canvas::Of(sourceView->GetNode()) : nullptr;
    return canvas ? canvas : engine::ui::Canvas::Of(GetNode());
}

glm::vec3 HUDBattle::ResolveFlyCanvasCenterWorld(engine::ui::Canvas* flyCanvas, engine::ui::RectTransform& flyRt,
                                                 glm::vec3 fallback) {
    if (!flyCanvas) flyCanvas = engine::ui::Canvas::Of(flyRt.GetNode());
    return flyCanvas ? WorldCentre(engine::ui::RectTransform::Of(flyCanvas->GetNode())) : fallback;
}

engine::Node& HUDBattle::CreateRoomKeyFlyOverlay(engine::Node& flyParent) {
    engine::Node& overlay = AddUiChild(flyParent, "RoomKeyFlyOverlay");
    engine::ui::RectTransform::Of(overlay).Stretch();
    overlay.SetAsLastSibling();
    return overlay;
}

void HUDBattle::CopyWorldRectVisual(const engine::ui::RectTransform& sourceRt, engine::ui::RectTransform& flyRt) {
    engine::Node& fly = flyRt.GetNode();
    // With both anchors at one point the size delta is the full size, whatever the parent's size.
    flyRt.SetAnchors(glm::vec2(0.5f), glm::vec2(0.5f));
    flyRt.SetPivot(sourceRt.Pivot());
    fly.SetWorldRotation(sourceRt.GetNode().WorldRotation());
    fly.SetLocalScale(glm::vec3(1));
    fly.SetWorldPosition(WorldCentre(sourceRt));
    const glm::vec2 world = WorldSize(sourceRt);
    // Must come after the rotation and scale are set, since the conversion reads them from the
    // flying node's transform.
    flyRt.SetSizeDelta(WorldSizeToLocalSizeDelta(flyRt, world.x, world.y));
}

bool HUDBattle::TryProjectWorldPointToCanvasWorld(glm::vec3 worldPoint, const engine::ui::Canvas* canvas,
                                                  glm::vec3& canvasWorldPos) {
    // Cleared first, so that every failing return leaves zero in the output and not an old value.
    canvasWorldPos = glm::vec3(0);
    engine::Camera* camera = engine::Camera::Main();
    if (!canvas || !camera) return false;
    const glm::vec3 screen = camera->WorldToScreenPoint(worldPoint);
    // The depth is zero or negative for a point level with or behind the camera, where the
    // projected x and y would be misleading.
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

// All refusals come before the image is touched, so a false result leaves the screen as it was.
// Otherwise the star pops up over the player for 0.12 seconds and flies for 0.5 with the default
// settings. The target is read once, at the start.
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
    // Flights share one image, so an earlier one must stop before new tweens move and scale the
    // same node.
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
            // Cleared before the callback, because the callback may start another flight, whose
            // handle a later reset would wipe.
            self->_battleExpFlySequence = {};
        }
        if (onComplete) onComplete();
    });
    _battleExpFlySequence = sequence;
    return true;
}

} // namespace marlow

namespace marlow {

namespace {
constexpr const char* RoomKeyRingPicture = "effects/key_ring.svg";
// The main action's yellow: the ring reads as the key's glow.
constexpr glm::vec4 KeyRingGold{1, 0xc5 / 255.0f, 0x33 / 255.0f, 1};
} // namespace

// The star is built once and stays inactive between flights. Its sprite matters beyond looks: an
// experience flight is refused when the image has none.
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
    // A path that is not empty is what turns the ring on; the centre hold checks it before
    // spawning one.
    hud.roomKeyFlyCenterRingSprite = RoomKeyRingPicture;
    hud.roomKeyFlyCenterRingColor = KeyRingGold;
}

} // namespace marlow
