// Presents a chapter that has just opened, with one cell per item it brings. The campaign session queues the
// chapters and opens it; closing it marks the chapter shown and opens the next queued one.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/ease.h"
#include "engine/core/object.h"
#include "engine/scene/scene.h"
#include "ui/hud/base_hud.h"

namespace engine {
class Node;
}
namespace engine::ui {
class Button;
class Label;
class VerticalLayoutGroup;
} // namespace engine::ui

namespace marlow {

struct CampaignChapter;

class PopupUnlockNewChapter : public BaseHUD {
public:
    static constexpr const char* HudName = "PopupUnlockNewChapter";

    engine::Ref<engine::ui::Label> TextZoneName, textTitle, textUnlocked, textClose;
    engine::Ref<engine::ui::Button> btnClose;
    engine::Ref<engine::Node> Content;
    engine::TemplateBuilder itemPreviewPrefab;
    engine::Ref<engine::Node> unlockContainer;
    engine::Ref<engine::Node> unlockContentHolder;
    engine::Ref<engine::ui::VerticalLayoutGroup> contentLayoutGroup;
    float contentScaleInDuration = 0.35f;
    engine::tween::Ease contentScaleInEase = engine::tween::Ease::OutBack;

    void SetChapterUnlockData(const CampaignChapter* chapter);
    bool IsShowingChapter(const std::string& chapterId) const;
    const std::string& ZoneUnlockId() const { return _zoneUnlockId; }
    size_t CellCount() const { return zoneUnlockItemPreviewSpawned.size(); }

    void Show(bool showInstantly, ShowCompleteCallback showComplete = {}) override;
    void Hide(bool hideInstantly, HideCompleteCallback hideComplete = {}) override;
    void OnButtonBack() override;

private:
    std::vector<engine::Ref<engine::Node>> zoneUnlockItemPreviewSpawned;
    std::string _zoneUnlockId;
};

} // namespace marlow
