// The current chapter's boss on the home screen, idling. The home screen hands it the chapter's boss template; the
// preview does not keep the template's object: it copies its figure (rig and skin) into one UI figure of its own and
// loops the idle animation, and the static boss picture goes while the animated boss shows. Showing the same
// template again only makes sure it shows and moves; what a template holds is read once for the app's life.
#pragma once

#include <glm/glm.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/anim/rig.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"

namespace engine {
class Node;
class RigPlayer;
} // namespace engine
namespace engine::ui {
class Image;
class RectTransform;
class UiRig;
} // namespace engine::ui

namespace marlow {

class UI_CampaignBossPreview : public engine::Component {
public:
    // What a template's figure is made of.
    struct CachedSkeletonSource {
        std::shared_ptr<const engine::RigDefinition> DataAsset;
        engine::RigSkin Skin;
    };
    static constexpr const char* IdleAnimationCandidates[] = {"Idle", "idle"};

    // ---- scene data; empty ones take their defaults at creation
    engine::Ref<engine::Node> previewRoot;           // the preview's own node
    engine::Ref<engine::ui::UiRig> graphicReference; // the first UI figure among the descendants
    engine::Ref<engine::ui::Image> staticBossImage;  // the preview node's own image
    glm::vec2 previewSize{194, 280};
    float graphicLocalScale = 0.35f;
    bool applyPreviewLayout = false;
    bool fitToPreviewBox = true;
    // The part of the box the boss fills.
    float fitFill = 0.9f;

    // A template path; empty clears.
    void ShowPreview(const std::string& source);
    void Clear();
    void HideForHud();
    void RefreshLayout();
    // The template shown; empty for none.
    const std::string& ShownSource() const { return _shownSourceId; }
    // How often a template's figure was put on the renderer (a repeated show of the same one does not count).
    int InitialiseCount() const { return _initialiseCount; }

    static bool TryResolveSkeletonFromSource(const std::string& source, CachedSkeletonSource& result);
    // "Idle", else "idle", else the first animation whose name contains "idle" in any case, else the first one;
    // empty for no data or no animations.
    static std::string ResolveIdleAnimationName(const engine::RigDefinition* skeletonData);
    static void ApplyBottomCenterPivot(engine::ui::RectTransform* rect);
    // Forgets every template read (tests).
    static void ClearSourceCache() { SourceCache().clear(); }

protected:
    void Awake() override;

private:
    engine::ui::UiRig* ResolveGraphic();
    engine::RigPlayer* Player() const;
    void ShowRenderer();
    void PlayIdle();
    void ApplyPreviewLayout(engine::ui::RectTransform& rect) const;
    void FitToBox();
    static std::map<std::string, CachedSkeletonSource>& SourceCache();

    engine::Ref<engine::ui::UiRig> _graphic;
    std::string _shownSourceId;
    int _initialiseCount = 0;
};

// The boss templates of the chapters ("Prefab/BossPreview/<chapter id>"): a boss figure each.
void RegisterBossPreviewTemplates();

} // namespace marlow
