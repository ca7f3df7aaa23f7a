// One cell of something a chapter or a level opens: a bag item or a feature, with its picture and name. The chapter
// unlock, new-chapter and feature unlock popups list them.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/ease.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"

namespace engine {
class Node;
}
namespace engine::ui {
class Image;
class Label;
class RectTransform;
} // namespace engine::ui

namespace marlow {

struct RankUnlockItemData;

class ChapterUnlockItemPreview : public engine::Component {
public:
    engine::Ref<engine::ui::RectTransform> iconRect;
    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::ui::Label> title;

    // Fills the cell from an unlock entry: a feature's own picture and name when it has a presentation, else the
    // bag item's; the entry's tooltip wins over every derived name.
    void Init(const RankUnlockItemData& unlockItem);
    void Init(const std::string& iconSprite, const std::string& titleText, const std::string& itemId,
              bool applyBattleBagIconPresentation);
    // A cell leaving its list gives its icon the template's tint back (feature pictures are drawn untinted).
    void OnReturnedToPool();

    bool IsFeatureUnlockIcon() const { return _isFeatureUnlockIcon; }
    const std::string& TitleText() const { return _titleText; }
    const std::string& IconSprite() const { return _iconSprite; }

    // Opaque black: item icons show as silhouettes of what is coming.
    static constexpr float TemplateTint[4] = {0, 0, 0, 1};

private:
    bool _isFeatureUnlockIcon = false;
    std::string _titleText;
    std::string _iconSprite;
};

// The cells of an unlock or reward list: built under a holder and removed together.
namespace unlock_cells {
// Removes every remembered cell, then whatever else is left under the holder, last child first.
void Clear(std::vector<engine::Ref<engine::Node>>& spawned, engine::Node* holder);
// Grows the panel from nothing to its size on real time (the game may be paused).
void PlayScaleIn(engine::Node* content, float duration, engine::tween::Ease ease = engine::tween::Ease::OutBack);
} // namespace unlock_cells

// Cell templates, sized for the unlock popups.
void BuildChapterUnlockItemPreview(engine::Node& root);
void BuildRankRewardItemPreviewCell(engine::Node& root);

} // namespace marlow
