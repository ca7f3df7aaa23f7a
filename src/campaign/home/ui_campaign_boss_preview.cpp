/*
 * Turns a template path into an animated boss inside one reusable UI figure. ShowPreview resolves
 * the path to a rig and skin, from the shared cache or by building the template briefly and taking
 * them from it, then sets them on its own player, starts the idle loop and fits the figure to its
 * box. _shownSourceId remembers what is on the renderer, so a repeated request skips that work. A
 * path that gives no rig ends in Clear. RegisterBossPreviewTemplates must have run before the
 * chapters' paths can be resolved.
 */
#include "campaign/home/ui_campaign_boss_preview.h"

#include <algorithm>
#include <cctype>

#include "engine/anim/rig_player.h"
#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_rig.h"

namespace marlow {

namespace {

constexpr const char* LogTag = "[UI_CampaignBossPreview]";

bool ContainsIdle(std::string_view name) {
    std::string lower(name);
    // The unsigned char parameter matters: tolower is undefined for negative values, which a plain
    // char can hold for non-ASCII letters.
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower.find("idle") != std::string::npos;
}

} // namespace

std::map<std::string, UI_CampaignBossPreview::CachedSkeletonSource>& UI_CampaignBossPreview::SourceCache() {
    // One cache for all previews, created on first use and keyed by template path.
    static std::map<std::string, CachedSkeletonSource> cache;
    return cache;
}

void UI_CampaignBossPreview::Awake() {
    if (!previewRoot) previewRoot = engine::Ref<engine::Node>(GetNode());
    if (!staticBossImage)
        if (auto* image = GetNode().Get<engine::ui::Image>()) staticBossImage = engine::Ref<engine::ui::Image>(*image);
    ResolveGraphic();
}

engine::ui::UiRig* UI_CampaignBossPreview::ResolveGraphic() {
    // Looked up once and then kept; a reference set in the scene beats the search among the
    // children.
    if (!_graphic) {
        if (graphicReference)
            _graphic = graphicReference;
        else if (auto* found = GetNode().GetInChildren<engine::ui::UiRig>(true))
            _graphic = engine::Ref<engine::ui::UiRig>(*found);
    }
    return _graphic.Get();
}

// Takes the player linked to the figure, else the one on its node, else adds one. It is therefore
// null only while no figure has been resolved, and a call can change the node.
engine::RigPlayer* UI_CampaignBossPreview::Player() const {
    engine::ui::UiRig* graphic = _graphic.Get();
    if (!graphic) return nullptr;
    if (engine::RigPlayer* player = graphic->Player.Get()) return player;
    engine::Node& node = graphic->GetNode();
    if (auto* player = node.Get<engine::RigPlayer>()) return player;
    return &node.Add<engine::RigPlayer>();
}

void UI_CampaignBossPreview::ShowPreview(const std::string& source) {
    if (source.empty()) {
        Clear();
        return;
    }
    engine::ui::UiRig* graphic = ResolveGraphic();
    if (!graphic) {
        if (previewRoot) previewRoot->SetActive(false);
        return;
    }
    engine::RigPlayer* player = Player();
    auto& rect = engine::ui::RectTransform::Of(graphic->GetNode());
    // The same boss is already on the renderer: it is made visible again, and the idle starts only
    // if nothing is playing, so a running loop does not jump back to its start.
    if (source == _shownSourceId && player->Rig()) {
        ShowRenderer();
        ApplyBottomCenterPivot(&rect);
        if (!player->Current()) PlayIdle();
        return;
    }
    CachedSkeletonSource resolved;
    if (!TryResolveSkeletonFromSource(source, resolved)) {
        Clear();
        return;
    }
    ShowRenderer();
    // Runs before the fit on purpose: with both flags set, FitToBox replaces the size and scale
    // given here, and only the anchors remain.
    if (applyPreviewLayout) ApplyPreviewLayout(rect);
    player->SetRig(resolved.DataAsset);
    player->SetSkin(resolved.Skin);
    // The boss moves on while a popup freezes the game, and never takes a tap meant for the screen.
    player->SetRealTime(true);
    graphic->RaycastTarget = false;
    ++_initialiseCount;
    _shownSourceId = source;
    PlayIdle();
    // Needs the rig and skin set above, because the figure is measured with them.
    if (fitToPreviewBox) FitToBox();
    ApplyBottomCenterPivot(&rect);
}

void UI_CampaignBossPreview::ShowRenderer() {
    if (staticBossImage) staticBossImage->SetEnabled(false);
    if (previewRoot) previewRoot->SetActive(true);
    if (_graphic) _graphic->GetNode().SetActive(true);
}

void UI_CampaignBossPreview::PlayIdle() {
    engine::RigPlayer* player = Player();
    if (!player || !player->Rig()) return;
    const std::string idle = ResolveIdleAnimationName(player->Rig());
    // Empty when the rig has no animations; the figure then stays without one.
    if (idle.empty()) return;
    player->SetAnimation(idle, true);
    // A step of zero applies the start of the loop without moving time on.
    player->Advance(0);
}

void UI_CampaignBossPreview::Clear() {
    // Forgetting the path makes the next ShowPreview of the same boss set it up in full. The
    // cached rig stays, so the template need not be built again.
    _shownSourceId.clear();
    if (_graphic) {
        if (engine::RigPlayer* player = Player()) player->Stop();
        _graphic->GetNode().SetActive(false);
    }
    if (staticBossImage) staticBossImage->SetEnabled(true);
    if (previewRoot) previewRoot->SetActive(false);
}

void UI_CampaignBossPreview::HideForHud() {
    // Unlike Clear, this keeps the figure and its path, so showing the same boss afterwards takes
    // the short way in ShowPreview.
    if (previewRoot) previewRoot->SetActive(false);
}

// Repeats the sizing steps of ShowPreview for the boss on display, for use after a layout setting
// has changed. The animation carries on, and without a rig nothing happens.
void UI_CampaignBossPreview::RefreshLayout() {
    engine::ui::UiRig* graphic = ResolveGraphic();
    engine::RigPlayer* player = graphic ? Player() : nullptr;
    if (!player || !player->Rig()) return;
    auto& rect = engine::ui::RectTransform::Of(graphic->GetNode());
    if (applyPreviewLayout) ApplyPreviewLayout(rect);
    if (fitToPreviewBox) FitToBox();
    ApplyBottomCenterPivot(&rect);
}

void UI_CampaignBossPreview::ApplyPreviewLayout(engine::ui::RectTransform& rect) const {
    rect.SetAnchorMin({0.5f, 0.5f});
    rect.SetAnchorMax({0.5f, 0.5f});
    // The fixed layout ignores the figure's real size: by default a 194 by 280 rectangle scaled by
    // 0.35 comes out at 67.9 by 98.
    rect.SetSizeDelta(previewSize);
    ApplyBottomCenterPivot(&rect);
    rect.GetNode().SetLocalScale(glm::vec3(graphicLocalScale));
}

void UI_CampaignBossPreview::FitToBox() {
    engine::RigPlayer* player = Player();
    if (!player || !player->Rig()) return;
    // The renderer's rectangle takes the figure's own size (rig units are design units), then scales into the box.
    engine::RigPose setup;
    // Measured in the setup pose, not the current frame, so the scale does not depend on when this
    // is called.
    player->Rig()->SetupPose(setup);
    const std::optional<engine::RigRect> bounds = player->Rig()->Bounds(setup, player->Skin());
    if (!bounds) return;
    const glm::vec2 size = bounds->Size();
    // An empty figure would mean a division by zero below.
    if (size.x <= 0 || size.y <= 0) return;
    auto& rect = engine::ui::RectTransform::Of(_graphic->GetNode());
    rect.SetSizeDelta(size);
    // The tighter side decides, which keeps the proportions. A 400 by 700 figure in a 194 by 280
    // box gives 0.485 and 0.4; 0.9 times 0.4 is 0.36, so it shows at 144 by 252.
    const float scale = fitFill * std::min(previewSize.x / size.x, previewSize.y / size.y);
    rect.GetNode().SetLocalScale(glm::vec3(scale));
}

void UI_CampaignBossPreview::ApplyBottomCenterPivot(engine::ui::RectTransform* rect) {
    if (!rect) return;
    // The middle of the bottom edge is pinned to the anchor point, so figures of different heights
    // stand on the same line.
    rect->SetPivot({0.5f, 0});
    rect->SetAnchoredPosition({0, 0});
}

bool UI_CampaignBossPreview::TryResolveSkeletonFromSource(const std::string& source, CachedSkeletonSource& result) {
    result = {};
    if (source.empty()) return false;
    auto& cache = SourceCache();
    // Only successes are stored, so a path that failed is tried afresh on the next request.
    if (auto found = cache.find(source); found != cache.end() && found->second.DataAsset) {
        result = found->second;
        return true;
    }
    engine::World* world = engine::World::Current();
    engine::Node* instance = world ? world->Instantiate(source, nullptr) : nullptr;
    if (!instance) {
        engine::Log::Warning("{} No boss template at {}", LogTag, source);
        return false;
    }
    // A UI figure first, else a figure of the world.
    engine::RigPlayer* figure = nullptr;
    std::vector<engine::ui::UiRig*> graphics;
    instance->GetAllInChildren<engine::ui::UiRig>(graphics, true);
    for (engine::ui::UiRig* graphic : graphics) {
        engine::RigPlayer* player =
            graphic->Player ? graphic->Player.Get() : graphic->GetNode().Get<engine::RigPlayer>();
        if (player && player->Rig()) {
            figure = player;
            break;
        }
    }
    if (!figure) {
        std::vector<engine::RigPlayer*> players;
        instance->GetAllInChildren<engine::RigPlayer>(players, true);
        for (engine::RigPlayer* player : players)
            if (player->Rig()) {
                figure = player;
                break;
            }
    }
    // Taken before the instance is destroyed; the shared pointer keeps the rig alive after that.
    if (figure) result = {figure->SharedRig(), figure->Skin()};
    // Only what it holds was wanted: the template's object goes at once.
    instance->SetActive(false);
    instance->Destroy();
    if (!result.DataAsset) return false;
    cache[source] = result;
    return true;
}

std::string UI_CampaignBossPreview::ResolveIdleAnimationName(const engine::RigDefinition* skeletonData) {
    if (!skeletonData || skeletonData->Animations.empty()) return {};
    for (const char* candidate : IdleAnimationCandidates)
        if (skeletonData->FindAnimation(candidate)) return candidate;
    // Reached only when neither exact name exists. With "Attack" and "Idle_Loop" this picks
    // "Idle_Loop"; with "Walk" and "Attack" the line after the loop falls back to "Walk".
    for (const auto& animation : skeletonData->Animations)
        if (ContainsIdle(animation.Name)) return animation.Name;
    return skeletonData->Animations.front().Name;
}

// ---- the chapters' boss templates

namespace {

struct BossFigure {
    const char* ChapterId;
    const char* Rig;
};
// The chapter id is also the end of the template path: "Chapter_School" is registered as
// "Prefab/BossPreview/Chapter_School", and ShowPreview has to be given exactly that.
constexpr BossFigure ChapterBosses[] = {
    {"Chapter_Apartment", "rigs/enemies/boss.json"},
    {"Chapter_Hospital", "rigs/enemies/boss_hospital.json"},
    {"Chapter_Office", "rigs/enemies/boss_office.json"},
    {"Chapter_PoliceStation", "rigs/enemies/boss_policestation.json"},
    {"Chapter_School", "rigs/enemies/boss_school.json"},
};
constexpr const char* BossSkin = "Default";

} // namespace

void RegisterBossPreviewTemplates() {
    for (const BossFigure& boss : ChapterBosses) {
        const std::string path = std::string("Prefab/BossPreview/") + boss.ChapterId;
        // Makes repeated calls harmless and leaves a template already registered under the path in
        // place.
        if (engine::World::HasTemplate(path)) continue;
        // The rig is set only when the template is instantiated, not at registration. The root
        // gets a plain player and no UI figure, so TryResolveSkeletonFromSource finds it in its
        // second search.
        engine::World::RegisterTemplate(path, [rig = std::string(boss.Rig)](engine::Node& root) {
            auto& player = root.Add<engine::RigPlayer>();
            if (player.SetRig(rig)) player.SetSkin(BossSkin);
        });
    }
}

} // namespace marlow
