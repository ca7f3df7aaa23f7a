/*
 * Sends reward pictures flying across the UI to the resource bar or a home tab, as a burst of
 * small icons or as a shrinking copy of the whole card. FlyResourceWithLabel shows an amount first
 * and then hands over to FlyResource, which turns one resource into a request for Play;
 * FlyRewardCards goes through a list of cards and picks Play or FlyGhost for each. Targets are
 * first brought onto the layer's plane by ToLayerWorld, because bar, card and layer may sit on
 * different canvases. Arrivals are reported to a shared RewardFlyHold through OnRewardArrived, and
 * the flying nodes are destroyed when their sequence is killed. The flights run on real time and
 * share one settings object and, unless the caller names a layer, one default layer under the
 * singleton.
 */
#include "ui/effects/collect_fly_fx_system.h"

#include "campaign/home/main_tabs_bottom.h"
#include "offers/chests/shop_chest_key_catalog.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/widgets/ui_tab_button.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "foundation/sound/sound_manager.h"
#include "items/game_resource_type_display.h"
#include "ui/effects/resource_bar.h"
#include "ui/effects/reward_fly_hold.h"

namespace marlow {

using engine::Node;
using engine::tween::Tween;
using engine::ui::RectTransform;
namespace tween = engine::tween;

namespace {

// Used just for the canvas that FindRootCanvas creates itself; a canvas found in the scene keeps
// its own order.
constexpr int FlyCanvasSortOrder = 5000;
constexpr float PunchSeconds = 0.25f;
constexpr int PunchVibrato = 6;
constexpr float PunchElasticity = 0.5f;
// A factor on the ghost's starting scale, not an absolute scale: a ghost that starts at 1.5 ends
// at 0.6.
constexpr float GhostEndScale = 0.4f;
constexpr float AmountLabelWidth = 400;
// Floor for GetCounterDuration, so that a single icon with a short flight still leaves the counter
// time to run.
constexpr float MinCounterSeconds = 0.15f;

// A uniform point of the unit disc (two draws, one a statement).
glm::vec2 RandomInUnitDisc() {
    const float angle = engine::Random::Range(0.0f, 2.0f * std::numbers::pi_v<float>);
    // The square root keeps the points even over the area. A draw of 0.25 gives radius 0.5, and
    // the disc of that radius holds a quarter of the area; without the root the points would crowd
    // at the centre.
    const float radius = std::sqrt(engine::Random::Value());
    return {std::cos(angle) * radius, std::sin(angle) * radius};
}

// In the default rounding mode a half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
// Icon counts and the label's amount both use it, so they round alike.
int RoundHalfEven(float value) { return static_cast<int>(std::nearbyint(value)); }

// A rect's position is its pivot, which need not be its middle, so the centre of the local rect is
// transformed instead. Nodes without a rect fall back to their position.
glm::vec3 WorldCentre(const Node& node) {
    if (auto* rect = node.Get<RectTransform>()) return node.TransformPoint(glm::vec3(rect->LocalRect().Centre(), 0));
    return node.WorldPosition();
}

// The nearest enclosing canvas, whether or not it draws on its own.
engine::ui::Canvas* EnclosingCanvas(const Node& node) { return node.GetInParent<engine::ui::Canvas>(true); }

// Null stands for a screen overlay, which draws without a camera. The mode and camera are taken
// from the canvas that Canvas::Of finds, and from the given canvas when it finds none.
engine::Camera* CanvasCamera(const engine::ui::Canvas& canvas) {
    const engine::ui::Canvas* root = engine::ui::Canvas::Of(canvas.GetNode());
    if (!root) root = &canvas;
    return root->Mode() == engine::ui::RenderMode::ScreenOverlay ? nullptr : root->WorldCamera();
}

// The pictures and texts of a UI subtree, copied onto new nodes under `parent` (what a ghost of a card shows).
void CopyVisuals(const Node& source, Node& copy) {
    if (auto* rect = source.Get<RectTransform>()) {
        RectTransform& to = RectTransform::Of(copy);
        to.SetAnchors(rect->AnchorMin(), rect->AnchorMax());
        to.SetPivot(rect->Pivot());
        to.SetSizeDelta(rect->SizeDelta());
        to.SetAnchoredPosition(rect->AnchoredPosition());
    }
    copy.SetLocalRotation(source.LocalRotation());
    copy.SetLocalScale(source.LocalScale());
    if (auto* image = source.Get<engine::ui::Image>()) {
        auto& to = copy.Add<engine::ui::Image>();
        to.Sprite = image->Sprite;
        to.Type = image->Type;
        to.Fill = image->Fill;
        to.Origin = image->Origin;
        to.FillAmount = image->FillAmount;
        to.FillClockwise = image->FillClockwise;
        to.PreserveAspect = image->PreserveAspect;
        to.PixelsPerUnit = image->PixelsPerUnit;
        // Takes the colour the source is drawn with, not its plain Color field; the label below
        // does the same.
        to.Color = image->DrawColor();
        to.Material = image->Material;
        // The copy is decoration and must not catch touches meant for the UI beneath it.
        to.RaycastTarget = false;
        to.SetEnabled(image->Enabled());
    }
    if (auto* label = source.Get<engine::ui::Label>()) {
        auto& to = copy.Add<engine::ui::Label>();
        to.Style = label->Style;
        to.Color = label->DrawColor();
        to.SetText(label->Text());
        to.SetEnabled(label->Enabled());
    }
    if (auto* group = source.Get<engine::ui::CanvasGroup>())
        copy.Add<engine::ui::CanvasGroup>().SetAlpha(group->Alpha());
    for (size_t i = 0; i < source.ChildCount(); ++i) {
        const Node& child = source.Child(i);
        // Inactive children are left out with their whole subtree, so the copy needs no active
        // flags of its own. Disabled images and labels are copied, but stay disabled.
        if (!child.ActiveSelf()) continue;
        CopyVisuals(child, copy.AddChild(child.Name()));
    }
}

} // namespace

// ---- instance and layer

void UI_CollectFlyFXSystem::Awake() {
    // A second instance removes its whole node and returns before making a layer, so the first one
    // stays in charge.
    if (_instance && _instance.Get() != this) {
        GetNode().Destroy();
        return;
    }
    _instance = engine::Ref<UI_CollectFlyFXSystem>(*this);
    InitLayer(GetNode());
}

void UI_CollectFlyFXSystem::OnDestroy() {
    // A duplicate destroyed by Awake also comes through here; the check keeps it from clearing the
    // reference to the surviving instance.
    if (_instance.Get() == this) _instance.Reset();
}

// Returns the live instance or builds one under the topmost screen canvas, so callers need no
// set-up in the scene.
UI_CollectFlyFXSystem& UI_CollectFlyFXSystem::Instance() {
    if (_instance) return *_instance;
    Node& scratch = engine::World::Require().ActiveScene().Root();
    Node& canvas = FindRootCanvas(scratch);
    Node& node = canvas.AddChild("UI_CollectFlyFXSystem");
    RectTransform::Of(node).Stretch();
    auto& system = node.Add<UI_CollectFlyFXSystem>();
    // Covers both cases: if Awake already ran inside Add, the instance is set and InitLayer finds
    // its layer; if not, both are done here, before the caller uses the system.
    if (!_instance) _instance = engine::Ref<UI_CollectFlyFXSystem>(system);
    system.InitLayer(node);
    return system;
}

engine::ui::RectTransform* UI_CollectFlyFXSystem::DefaultLayer() { return Instance()._flyLayer.Get(); }

// Picks the active root canvas with the highest sort order, leaving out world-space ones, and
// creates an overlay canvas in the scene of `scratch` when there is none.
Node& UI_CollectFlyFXSystem::FindRootCanvas(Node& scratch) {
    engine::ui::Canvas* best = nullptr;
    for (engine::ui::Canvas* canvas : engine::ui::Canvas::All()) {
        if (!canvas->IsActiveAndEnabled() || canvas->Mode() == engine::ui::RenderMode::World || !canvas->IsRoot())
            continue;
        // With equal orders the later canvas in the list wins: for 10, 20, 20 the second 20 is
        // taken.
        if (!best || canvas->SortOrder() >= best->SortOrder()) best = canvas;
    }
    if (best) return best->GetNode();
    Node& created = scratch.GetScene().CreateNode("CollectFlyCanvas");
    auto& canvas = created.Add<engine::ui::Canvas>();
    canvas.SetMode(engine::ui::RenderMode::ScreenOverlay);
    canvas.SetSortOrder(FlyCanvasSortOrder);
    created.Add<engine::ui::CanvasScaler>();
    canvas.Refresh();
    return created;
}

void UI_CollectFlyFXSystem::InitLayer(Node& parent) {
    // Does nothing once a layer exists, which lets Awake and Instance both call it without making
    // two.
    if (!_flyLayer) _flyLayer = engine::Ref<RectTransform>(CreateLayer(parent, "FlyLayer"));
}

RectTransform& UI_CollectFlyFXSystem::CreateLayer(Node& parent, const std::string& name) {
    Node& node = parent.AddChild(name);
    RectTransform& rect = RectTransform::Of(node);
    rect.Stretch();
    // Being the last sibling, the layer draws over what the parent already holds.
    node.SetAsLastSibling();
    return rect;
}

engine::ui::CanvasGroup& UI_CollectFlyFXSystem::GetOrAddCanvasGroup(Node& object) {
    return object.GetOrAdd<engine::ui::CanvasGroup>();
}

// Makes a copy of the card on the layer, at the place and size the card has at local scale 1,
// whatever its scale is at the moment. The caller gets a node it has to destroy; FlyGhost does so
// when its sequence is killed.
Node* UI_CollectFlyFXSystem::CreateGhost(Node& source, RectTransform& layer) {
    const glm::vec3 sourceScale = source.LocalScale();
    // A card may be shrunk or in the middle of a scale animation. At scale 1 both the measured
    // centre and the scale that CopyVisuals copies are those of the full card; the old scale is
    // put back right after the copy.
    source.SetLocalScale(glm::vec3(1));
    const glm::vec3 centre = WorldCentre(source);
    Node& ghost = layer.GetNode().AddChild(source.Name());
    CopyVisuals(source, ghost);
    source.SetLocalScale(sourceScale);

    RectTransform& rect = RectTransform::Of(ghost);
    const RectTransform* sourceRect = source.Get<RectTransform>();
    // Replaces the anchors copied from the card. Stretched anchors would measure against the layer
    // instead of the card's parent; with both at the middle, the size delta is the size itself.
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta(sourceRect ? sourceRect->Size() : glm::vec2(0));
    const float parentScale = source.Parent() ? source.Parent()->LossyScale().x : 1.0f;
    const float parentScaleY = source.Parent() ? source.Parent()->LossyScale().y : 1.0f;
    const glm::vec3 layerScale = layer.GetNode().LossyScale();
    // Makes up for the difference between the two parents. A card whose parent has a world scale
    // of 2, on a layer of 0.5, needs a local scale of 4 to look the same. A layer scale of 0 gives
    // 1 instead of a division by zero.
    ghost.SetLocalScale({layerScale.x != 0 ? parentScale / layerScale.x : 1.0f,
                         layerScale.y != 0 ? parentScaleY / layerScale.y : 1.0f, 1.0f});
    // Comes after the pivot is set to the middle, so that placing the node places its centre.
    ghost.SetWorldPosition(centre);
    auto& group = GetOrAddCanvasGroup(ghost);
    group.SetBlocksRaycasts(false);
    group.SetInteractable(false);
    return &ghost;
}

// ---- counts and targets

float UI_CollectFlyFXSystem::GetCounterDuration(int iconCount) {
    const CollectFlySettings& s = Settings();
    return std::max(MinCounterSeconds, s.IconStagger * float(std::max(0, iconCount - 1)) + s.Duration * 0.5f);
}

int UI_CollectFlyFXSystem::GetResourceIconCount(float amount) {
    const CollectFlySettings& s = Settings();
    // The root keeps large amounts from flooding the screen: 100 gives 10 icons before the limits
    // apply. Amounts below 1, negative ones too, count as 1.
    const int count = RoundHalfEven(std::sqrt(std::max(amount, 1.0f)));
    const int low = std::max(1, s.MinResourceIcons);
    const int high = std::max(1, s.MaxResourceIcons);
    // The lower limit is tested first, so it wins for small counts even if the settings have the
    // minimum above the maximum.
    if (count < low) return low;
    if (count > high) return high;
    return count;
}

namespace {

// A resource code read as one of the named resource types (never a bare number outside them).
std::optional<GameResourceType> ParseResourceCode(const RewardData& reward) {
    if (reward.RewardType != RewardType::Resource) return std::nullopt;
    auto parsed = engine::ParseEnum<GameResourceType>(reward.CodeReward);
    if (!parsed) return std::nullopt;
    for (const auto& entry : engine::EnumEntries<GameResourceType>())
        if (entry.Value == *parsed) return parsed;
    return std::nullopt;
}

} // namespace

std::optional<GameResourceType> UI_CollectFlyFXSystem::TryGetBarResourceType(const RewardData& reward) {
    auto type = ParseResourceCode(reward);
    if (!type) return std::nullopt;
    // These four named resources give no type here, and neither does a reward that is not a
    // resource or whose code is unknown.
    switch (*type) {
    case GameResourceType::Gold:
    case GameResourceType::Shard:
    case GameResourceType::Energy:
    case GameResourceType::Hammer:
        return std::nullopt;
    default:
        return type;
    }
}

std::optional<GameResourceType> UI_CollectFlyFXSystem::TryGetBarFlyTargetType(const RewardData& reward) {
    // Energy is turned away by TryGetBarResourceType but does have a flight target, so it is let
    // through before asking it.
    if (ParseResourceCode(reward) == GameResourceType::Energy) return GameResourceType::Energy;
    return TryGetBarResourceType(reward);
}

ResourceBar* UI_CollectFlyFXSystem::GetTargetBar(const RewardFlyHold* hold, const RewardFlyTarget* target,
                                                 GameResourceType type) {
    // A bar the hold already knows for this type takes precedence; the flight target is asked when
    // there is no hold or it has no such bar.
    if (hold)
        if (ResourceBar* bar = hold->GetBar(type)) return bar;
    return RewardFlyTarget::Resolve(target, type);
}

void UI_CollectFlyFXSystem::OnRewardArrived(const std::shared_ptr<RewardFlyHold>& hold,
                                            std::optional<GameResourceType> type, float counterDuration) {
    // Does nothing for a reward without a bar type, so card flights to a tab can share the same
    // arrival callback.
    if (!hold || !type) return;
    // The sound depends on the hold accepting the arrival; when Arrive returns false it stays
    // silent.
    if (!hold->Arrive(*type, counterDuration)) return;
    if (auto* sound = SoundManager::Instance()) sound->PlaySoundFX(SoundFXID::SOUND_FX_ExchangeCoin);
}

// Moves a world point from the owner's canvas to the layer's plane so that it appears at the same
// spot on screen. Without an owner, without a canvas on either side, or when the screen point does
// not meet the plane, the result is `fallback`; callers here pass the untouched point for it.
glm::vec3 UI_CollectFlyFXSystem::ToLayerWorld(RectTransform& layer, glm::vec3 worldPosition, const Node* owner,
                                              glm::vec3 fallback) {
    if (!owner) return fallback;
    engine::ui::Canvas* ownerCanvas = EnclosingCanvas(*owner);
    engine::ui::Canvas* layerCanvas = EnclosingCanvas(layer.GetNode());
    if (!ownerCanvas || !layerCanvas) return fallback;
    if (CanvasCamera(*ownerCanvas) == CanvasCamera(*layerCanvas) &&
        engine::ui::Canvas::Of(*owner) == engine::ui::Canvas::Of(layer.GetNode()))
        return worldPosition; // one canvas: the point is already on the layer's plane
    // Screen space is the common ground of two canvases: world units of an overlay and of a camera
    // canvas cannot be compared directly.
    const glm::vec2 screen = ownerCanvas->WorldToScreen(worldPosition);
    const auto onLayer = layerCanvas->ScreenToCanvasPlane(screen);
    return onLayer ? *onLayer : fallback;
}

void UI_CollectFlyFXSystem::Punch(Node* target, float strength) {
    // Callers may pass a target that has gone in the meantime, or a strength of 0 to switch the
    // effect off.
    if (!target || strength <= 0) return;
    // Ends what still runs on the node first, so that two punches do not pull at the same scale
    // when arrivals follow closely.
    tween::Kill(target, true);
    tween::PunchScale(*target, glm::vec3(strength), PunchSeconds, PunchVibrato, PunchElasticity).RealTime();
}

// ---- playing a request

Node& UI_CollectFlyFXSystem::CreateFlyIcon(RectTransform& layer, const engine::render::Region& icon, glm::vec2 size) {
    Node& node = layer.GetNode().AddChild("CollectFlyIcon");
    RectTransform::Of(node).Place({0.5f, 0.5f}, {0, 0}, size);
    auto& image = node.Add<engine::ui::Image>();
    image.Sprite = icon;
    image.PreserveAspect = true;
    image.RaycastTarget = false;
    return node;
}

Tween UI_CollectFlyFXSystem::Play(const CollectFlyRequest& request) {
    float endTime = 0;
    return Play(request, endTime);
}

// Starts one sequence per icon: pop out to a random point, wait for its turn, fly to the target.
// Returns the last icon's sequence and sets `endTime` to the seconds from now until it lands.
// Without an icon, a target or a layer it returns an invalid tween and `endTime` stays 0; a count
// below 1 still sends one icon.
Tween UI_CollectFlyFXSystem::Play(const CollectFlyRequest& request, float& endTime) {
    endTime = 0;
    if (!request.Icon || !request.Target) return {};
    RectTransform* layer = request.Layer ? request.Layer : DefaultLayer();
    if (!layer) return {};
    const CollectFlySettings& s = Settings();
    const int count = std::max(1, request.Count);
    // Both sides must be positive; otherwise the size from the settings is used for both.
    const glm::vec2 size = request.IconSize.x > 0 && request.IconSize.y > 0 ? request.IconSize : glm::vec2(s.IconSize);
    // The radius is in layer units while the icons are placed in world units: 100 on a layer
    // scaled by 0.01 is a spread of 1.
    const float spread = s.SpawnRadius * layer->GetNode().LossyScale().x;
    const engine::Ref<Node> punchTarget =
        request.PunchTarget ? engine::Ref<Node>(*request.PunchTarget) : engine::Ref<Node>();

    Tween last;
    for (int i = 0; i < count; ++i) {
        Node& icon = CreateFlyIcon(*layer, request.Icon, size);
        icon.SetWorldPosition(request.WorldStart);
        icon.SetLocalScale(glm::vec3(0));
        const glm::vec2 disc = RandomInUnitDisc() * spread;
        const glm::vec3 spreadPoint = request.WorldStart + glm::vec3(disc, 0);

        const engine::Ref<Node> iconRef(icon);
        // Shared because the callback writes it and the flight tween reads it later, after this
        // function has returned.
        auto flightStart = std::make_shared<glm::vec3>(spreadPoint);
        auto target = request.Target;
        auto seq = tween::Sequence();
        seq.Append(tween::Move(icon, spreadPoint, s.PopDuration).SetEase(engine::tween::Ease::OutQuad))
            .Join(tween::Scale(icon, 1.0f, s.PopDuration).SetEase(engine::tween::Ease::OutBack));
        // The wait sits after the pop, so the icons burst out together and leave one by one. With
        // a stagger of 0.05 the fourth icon (i = 3) waits 0.15 seconds.
        if (i > 0 && s.IconStagger > 0) seq.AppendInterval(s.IconStagger * float(i));
        // Reads the position at the moment of departure, so an icon carried along with its layer
        // while waiting does not jump back to the old point.
        seq.AppendCallback([iconRef, flightStart] {
            if (iconRef) *flightStart = iconRef->WorldPosition();
        });
        seq.Append(tween::To([] { return 0.0f; },
                             [iconRef, flightStart, target](float t) {
                                 // The target is asked again on each update, so a request can
                                 // follow something that moves. At t = 0 the icon is at its start
                                 // and at t = 1 exactly on the target.
                                 if (iconRef) iconRef->SetWorldPosition(*flightStart + (target() - *flightStart) * t);
                             },
                             1.0f, s.Duration)
                       .SetEase(engine::tween::Ease::InCubic)
                       .SetLink(icon))
            .Join(tween::Scale(icon, s.EndScale, s.Duration).SetEase(engine::tween::Ease::InQuad));
        // Icon 0 has no stagger, so it is the first to land and the one that reports the first
        // arrival.
        const bool first = i == 0;
        const bool lastIcon = i == count - 1;
        const float punch = s.PunchScale;
        // The callbacks are copied out of the request, which may no longer exist when the icons
        // land.
        seq.OnComplete(
            [first, lastIcon, punch, punchTarget, onFirst = request.OnFirstArrived, onLast = request.OnLastArrived] {
                if (first && onFirst) onFirst();
                if (lastIcon) {
                    Punch(punchTarget.Get(), punch);
                    if (onLast) onLast();
                }
            });
        seq.OnKill([iconRef] {
            if (iconRef) iconRef->Destroy();
        });
        seq.SetDelay(request.Delay).RealTime().SetTarget(&icon).SetLink(icon);
        last = seq;
    }
    // Matches the longest sequence. With a delay of 0.2, a pop of 0.2, a stagger of 0.05, 5 icons
    // and a flight of 0.6, the end is at 0.2 + 0.2 + 0.2 + 0.6 = 1.2 seconds.
    endTime = request.Delay + s.PopDuration + s.IconStagger * float(count - 1) + s.Duration;
    return last;
}

// ---- resource flights

Tween UI_CollectFlyFXSystem::FlyResource(const engine::render::Region& icon, glm::vec3 worldStart, Node* startOwner,
                                         GameResourceType resourceType, float amount,
                                         std::shared_ptr<RewardFlyHold> hold, const RewardFlyTarget* target,
                                         RectTransform* layer) {
    ResourceBar* bar = GetTargetBar(hold.get(), target, resourceType);
    // Without a picture or a visible bar nothing will arrive, so the hold is released at once
    // instead of waiting for an arrival.
    if (!icon || !bar || !bar->IsActiveAndEnabled()) {
        if (hold) hold->Release();
        return {};
    }
    if (!layer) layer = DefaultLayer();
    // A null owner means the start is already on the layer's plane, as it is when
    // FlyResourceWithLabel calls.
    if (startOwner) worldStart = ToLayerWorld(*layer, worldStart, startOwner, worldStart);
    const glm::vec3 iconPosition = bar->GetResourceIconWorldPosition(resourceType);
    const glm::vec3 end = ToLayerWorld(*layer, iconPosition, &bar->GetNode(), iconPosition);
    const int count = GetResourceIconCount(amount);
    const float counterDuration = GetCounterDuration(count);

    RectTransform* iconRect = bar->GetResourceIconRect(resourceType);
    CollectFlyRequest request;
    request.Icon = icon;
    request.WorldStart = worldStart;
    // The end point is fixed at the start of the flight; the icons do not follow a bar that moves
    // afterwards.
    request.Target = [end] { return end; };
    request.Layer = layer;
    request.Count = count;
    request.PunchTarget = iconRect ? &iconRect->GetNode() : nullptr;
    request.OnFirstArrived = [hold, resourceType, counterDuration] {
        OnRewardArrived(hold, resourceType, counterDuration);
    };
    Tween flight = Play(request);
    // Play gave no flight, so no icon will report to the hold; this is the other exit that has to
    // release it.
    if (!flight.Valid() && hold) hold->Release();
    return flight;
}

Node& UI_CollectFlyFXSystem::CreateAmountLabel(RectTransform& layer, GameResourceType resourceType, float amount,
                                               const engine::ui::Label* styleSource, const CollectFlySettings& s) {
    Node& node = layer.GetNode().AddChild("CollectFlyLabel");
    RectTransform::Of(node).Place({0.5f, 0.5f}, {0, 0}, {AmountLabelWidth, s.LabelFontSize * 1.5f});
    auto& label = node.Add<engine::ui::Label>();
    // Borrows just the look of the source label; size, alignment and wrapping are set below in
    // either case.
    if (styleSource) {
        label.Style.Font = styleSource->Style.Font;
        label.Style.Outline = styleSource->Style.Outline;
        label.Style.OutlineColor = styleSource->Style.OutlineColor;
        label.Material = styleSource->Material;
    } else {
        label.Style.Font = engine::text::FontStyle::Title;
    }
    label.Style.Size = s.LabelFontSize;
    label.Style.Horizontal = engine::text::HorizontalAlignment::Center;
    label.Style.Vertical = engine::text::VerticalAlignment::Middle;
    label.Style.Wrap = false;
    // Needed for the sprite tag at the end of the text, which would otherwise show as plain
    // letters.
    label.Style.RichText = true;
    label.Style.AutoSize = false;
    label.RaycastTarget = false;
    label.SetText("+" + GameResourceTypeDisplay::FormatAmount(resourceType, RoundHalfEven(amount)) +
                  " <sprite name=" + GameResourceTypeDisplay::GetTmpSpriteName(resourceType) + ">");
    return node;
}

// Pops up an amount label that rises, sends the icons off from where it stopped, and fades it.
// Whoever ends the chain deals with the hold: this label until the icons leave, FlyResource from
// then on.
Tween UI_CollectFlyFXSystem::FlyResourceWithLabel(const engine::render::Region& icon, glm::vec3 worldStart,
                                                  Node* startOwner, GameResourceType resourceType, float amount,
                                                  std::shared_ptr<RewardFlyHold> hold,
                                                  const engine::ui::Label* styleSource, const RewardFlyTarget* target,
                                                  RectTransform* layer) {
    if (!layer) layer = DefaultLayer();
    if (!layer) {
        if (hold) hold->Release();
        return {};
    }
    if (startOwner) worldStart = ToLayerWorld(*layer, worldStart, startOwner, worldStart);
    const CollectFlySettings& s = Settings();
    Node& label = CreateAmountLabel(*layer, resourceType, amount, styleSource, s);
    // Has to come before the tweens are built, because the rise reads the label's local position
    // to work out its end.
    label.SetWorldPosition(worldStart);
    label.SetLocalScale(glm::vec3(0));
    auto& group = GetOrAddCanvasGroup(label);

    const engine::Ref<Node> labelRef(label);
    const engine::Ref<RectTransform> layerRef(*layer);
    // Tells whether the hold has been passed on to FlyResource; shared by the launch and the kill
    // callback.
    auto flown = std::make_shared<bool>(false);
    // The flight leaves after the label has shown for a while: the caller's target may be gone by then.
    auto targetCopy = target ? std::make_shared<RewardFlyTarget>(*target) : nullptr;
    // The rise spans pop and hold together: 0.2 + 0.4 gives 0.6 seconds, and the icons leave when
    // it is over.
    const float riseSeconds = s.LabelPopDuration + s.LabelHold;
    auto seq = tween::Sequence();
    seq.Append(tween::Scale(label, 1.0f, s.LabelPopDuration).SetEase(engine::tween::Ease::OutBack))
        .Join(tween::MoveLocal(label, label.LocalPosition() + glm::vec3(0, s.LabelRise, 0), riseSeconds)
                  .SetEase(engine::tween::Ease::OutCubic));
    seq.AppendCallback([labelRef, layerRef, flown, targetCopy, hold, icon, resourceType, amount] {
        // Leaves `flown` false when label or layer is gone, so the kill callback below still
        // releases the hold.
        if (!labelRef || !layerRef) return;
        *flown = true;
        // FlyResource releases the hold itself if it cannot start. The flag is already set by
        // then, so the kill callback does not release it a second time.
        FlyResource(icon, labelRef->WorldPosition(), nullptr, resourceType, amount, hold, targetCopy.get(),
                    layerRef.Get());
    });
    seq.Append(tween::Fade(group, 0.0f, s.LabelFadeDuration));
    seq.OnKill([labelRef, flown, hold] {
        if (!*flown && hold) hold->Release();
        if (labelRef) labelRef->Destroy();
    });
    seq.RealTime().SetTarget(&label).SetLink(label);
    return seq;
}

// ---- card flights

void UI_CollectFlyFXSystem::HideCard(Node& card, float delay, const CollectFlySettings& s) {
    // A scale animation still running on the card would work against the hiding.
    tween::Kill(&card, false);
    // With no hide time the card vanishes at once and `delay` has no effect.
    if (s.CardHideDuration <= 0) {
        card.SetLocalScale(glm::vec3(0));
        return;
    }
    tween::Scale(card, 0.0f, s.CardHideDuration).SetDelay(delay).SetEase(engine::tween::Ease::InBack).RealTime();
}

// Converts the image's size to layer units, so that the flying icon starts as large as the picture
// looks: a width of 100 at scale 0.5 on a layer of 0.25 gives 200. A layer scale of 0 leaves the
// side unconverted.
glm::vec2 UI_CollectFlyFXSystem::GetDisplaySize(const engine::ui::Image& image, const RectTransform& layer) {
    const glm::vec2 size = image.Rect().Size();
    const glm::vec3 scale = image.GetNode().LossyScale();
    const glm::vec3 layerScale = layer.GetNode().LossyScale();
    return {layerScale.x != 0 ? size.x * scale.x / layerScale.x : size.x,
            layerScale.y != 0 ? size.y * scale.y / layerScale.y : size.y};
}

Tween UI_CollectFlyFXSystem::FlyGhost(Node& card, RectTransform& layer, glm::vec3 target, Node* bounce, float delay,
                                      const std::shared_ptr<RewardFlyHold>& hold, std::optional<GameResourceType> type,
                                      float& endTime) {
    const CollectFlySettings& s = Settings();
    Node* ghost = CreateGhost(card, layer);
    // The ghost stands in the card's place from this moment, even while its own delay is still
    // running, so the card is hidden without waiting.
    card.SetLocalScale(glm::vec3(0));
    endTime = 0;
    if (!ghost) return {};
    const engine::Ref<Node> ghostRef(*ghost);
    const engine::Ref<Node> bounceRef = bounce ? engine::Ref<Node>(*bounce) : engine::Ref<Node>();
    const float duration = s.Duration;
    const float punch = s.PunchScale;
    auto seq = tween::Sequence();
    seq.Append(tween::Move(*ghost, target, duration).SetEase(engine::tween::Ease::InBack))
        .Join(tween::Scale(*ghost, ghost->LocalScale() * GhostEndScale, duration).SetEase(engine::tween::Ease::InQuad));
    seq.OnComplete([hold, type, duration, bounceRef, punch] {
        // A ghost is a single arrival, so the flight time serves as the counter time instead of
        // GetCounterDuration.
        OnRewardArrived(hold, type, duration);
        Punch(bounceRef.Get(), punch);
    });
    seq.OnKill([ghostRef] {
        if (ghostRef) ghostRef->Destroy();
    });
    seq.SetDelay(delay).RealTime().SetTarget(ghost).SetLink(*ghost);
    endTime = duration + delay;
    return seq;
}

namespace {

// The home bar's tab for a reward the resource bar does not count: the shop's for a chest key, else the gear's.
Node* HomeTabTarget(const RewardData& reward) {
    const ScreenManagerHUD* screens = ScreenManagerHUD::Instance();
    const auto* bar = screens ? screens->GetHUD<MainTabsBottom>() : nullptr;
    // Null sends the caller to its fallback point on the layer.
    if (!bar || !bar->IsActiveAndEnabled()) return nullptr;
    std::string chestId;
    const bool chestKey = reward.RewardType == RewardType::Resource &&
                          ShopChestKeyCatalog::TryParseChestIdFromResourceCode(reward.CodeReward, chestId);
    UITabButton* tab = bar->GetTabButton(chestKey ? TabButtonEnum::Shop : TabButtonEnum::Equipment);
    return tab && tab->IsActiveAndEnabled() ? &tab->GetNode() : nullptr;
}

} // namespace

// Pairs cards and rewards by index and returns the flight that ends last, so a caller can wait for
// the whole group through one tween. A null layer or an empty list gives an invalid tween; the
// default layer is not used here.
Tween UI_CollectFlyFXSystem::FlyRewardCards(std::span<const FlyCard> cards, std::span<const RewardData> rewards,
                                            RectTransform* layer, std::shared_ptr<RewardFlyHold> hold,
                                            const RewardFlyTarget* flyTarget) {
    if (!layer) return {};
    // Cards without a reward, or rewards without a card, are ignored.
    const size_t n = std::min(cards.size(), rewards.size());
    if (n == 0) return {};
    const CollectFlySettings& s = Settings();
    // Where a reward goes that has neither a visible bar nor a visible tab: the layer's bottom
    // edge, at local x 0.
    const glm::vec3 fallback = layer->GetNode().TransformPoint(glm::vec3(0, layer->LocalRect().Min.y, 0));

    Tween kept;
    // Below any real end time, so the first valid flight is always kept.
    float keptEnd = -1;
    for (size_t i = 0; i < n; ++i) {
        Node* card = cards[i].Card;
        if (!card) continue;
        const RewardData& reward = rewards[i];
        const std::optional<GameResourceType> type = TryGetBarFlyTargetType(reward);
        ResourceBar* bar = type ? GetTargetBar(hold.get(), flyTarget, *type) : nullptr;

        glm::vec3 target = fallback;
        Node* bounce = nullptr;
        if (type && bar && bar->IsActiveAndEnabled()) {
            const glm::vec3 iconPosition = bar->GetResourceIconWorldPosition(*type);
            target = ToLayerWorld(*layer, iconPosition, &bar->GetNode(), iconPosition);
            if (RectTransform* iconRect = bar->GetResourceIconRect(*type)) bounce = &iconRect->GetNode();
        } else if (Node* tab = HomeTabTarget(reward)) {
            // What the bar does not count lands on the tab where it can be used.
            const glm::vec3 centre = WorldCentre(*tab);
            target = ToLayerWorld(*layer, centre, tab, centre);
            bounce = tab;
        }
        // Uses the index in the list, so a skipped null card still leaves its gap in the rhythm.
        const float delay = s.CardStagger * float(i);

        float endTime = 0;
        Tween flight;
        engine::ui::Image* image = cards[i].ImageItem;
        // Icons need a visible picture to copy; a card without one flies as a whole ghost instead.
        if (image && image->Sprite && image->IsActiveAndEnabled()) {
            // Bar resources use the root rule of GetResourceIconCount. Other items fly one icon
            // per piece up to the limit: a value of 7 with a limit of 5 gives 5, and 0 still gives
            // 1.
            const int count =
                type ? GetResourceIconCount(reward.RewardValue)
                     : std::min(std::max(1, s.MaxItemIcons), std::max(1, RoundHalfEven(reward.RewardValue)));
            HideCard(*card, delay, s);
            const float counterDuration = GetCounterDuration(count);
            CollectFlyRequest request;
            request.Icon = image->Sprite;
            request.WorldStart = WorldCentre(image->GetNode());
            request.Target = [target] { return target; };
            request.Layer = layer;
            request.Count = count;
            request.IconSize = GetDisplaySize(*image, *layer);
            request.Delay = delay;
            request.PunchTarget = bounce;
            // Captured by value, since it runs long after this loop has ended. The hold lives at
            // least as long as the callback that refers to it.
            request.OnFirstArrived = [hold, type, counterDuration] { OnRewardArrived(hold, type, counterDuration); };
            flight = Play(request, endTime);
        } else {
            flight = FlyGhost(*card, *layer, target, bounce, delay, hold, type, endTime);
        }
        // On equal end times the later card wins. Comparing is needed because a ghost and an icon
        // burst take different times, so the last card need not be the last to land.
        if (flight.Valid() && endTime >= keptEnd) {
            kept = flight;
            keptEnd = endTime;
        }
    }
    return kept;
}

} // namespace marlow
