/*
 * Builds and fills the cells that show an unlocked bag item or feature, and clears or animates
 * lists of them. A builder function makes the frame, icon and label under a root node, then adds
 * the component and hands it references to those parts. The first Init resolves a picture and a
 * name from an unlock entry and passes them to the second, which draws them. The feature flag set
 * by the first is read by the second and by OnReturnedToPool, so it has to be set before anything
 * is drawn.
 */
#include "campaign/ui/chapter_unlock_item_preview.h"

#include <algorithm>

#include "battlebag/battle_bag_item_so.h"
#include "campaign/model/map_info.h"
#include "campaign/ui/rank_reward_item_preview.h"
#include "engine/anim/tween.h"
#include "engine/scene/node.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "foundation/localization/localization_manager.h"
#include "ui/kit/kit.h"
#include "ui/sprites/sprite_store_config.h"

namespace marlow {

namespace {

constexpr float CellIconSize = 150;
constexpr glm::vec2 CellSize{188, 240};
constexpr float BagItemRotatedScale = 1.2f;

// The unsigned char parameter matters: std::tolower is undefined for most negative values, which a
// plain char can hold for non-ASCII bytes.
std::string ToLower(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The cell's frame with its picture and the name under it.
void BuildCellFrame(engine::Node& root, engine::ui::RectTransform*& iconRect, engine::ui::Image*& icon,
                    engine::ui::Label*& title) {
    engine::ui::RectTransform::Of(root).SetSizeDelta(CellSize);
    engine::Node& frame = kit::ItemFrame(root, {.at = kit::Top(0), .size = CellSize.x, .style = kit::Blue});
    frame.SetName("Frame");
    engine::Node& iconNode = frame.AddChild("Icon");
    auto& rect = engine::ui::RectTransform::Of(iconNode);
    rect.SetSizeDelta({CellIconSize, CellIconSize});
    icon = &iconNode.Add<engine::ui::Image>();
    icon->PreserveAspect = true;
    icon->RaycastTarget = false;
    iconRect = &rect;
    // Room for a name that takes two lines in a longer language.
    title = &kit::Label(root, "",
                        {.at = kit::Bottom(-16), .width = CellSize.x + 40, .height = 64, .size = 30, .heavy = true});
    title->RaycastTarget = false;
}

} // namespace

// Each source fills the picture or the name while it is still empty, so the order of the steps is
// the order of preference: tooltip, feature name, localized item name, bag item name.
void ChapterUnlockItemPreview::Init(const RankUnlockItemData& unlockItem) {
    std::string titleText = unlockItem.Tooltip;
    const std::string& itemId = unlockItem.ItemId;
    std::string sprite;
    bool applyBag = true;
    FeatureUnlockPresentationEntry presentation;
    _isFeatureUnlockIcon = SpriteStoreConfig::TryGetFeatureUnlockPresentation(itemId, presentation);
    if (_isFeatureUnlockIcon) {
        // A display name equal to the id counts as no name, which leaves the title empty for the
        // later sources.
        if (titleText.empty())
            if (std::string name = SpriteStoreConfig::GetFeatureUnlockDisplayName(itemId); name != itemId)
                titleText = std::move(name);
        // A feature's own picture skips the bag item's icon presentation; a feature without one
        // falls back to the bag item's icon and keeps that presentation.
        if (std::string featureIcon = SpriteStoreConfig::TryGetFeatureUnlockIcon(itemId); !featureIcon.empty()) {
            sprite = std::move(featureIcon);
            applyBag = false;
        }
    }
    // An id "Axe" is looked up as "Axe_1" here, while its name key below is "item_name_axe".
    const BattleBagItemSO* bagItem = BattleBagItemSO::GetFromID(itemId + "_1");
    if (sprite.empty() && bagItem) sprite = bagItem->Icon();
    if (titleText.empty()) {
        std::string localized;
        if (Loc::TryGet("item_name_" + ToLower(itemId), localized)) titleText = std::move(localized);
    }
    if (titleText.empty() && bagItem) titleText = bagItem->DisplayName();
    Init(sprite, titleText, itemId, applyBag);
}

// Called on its own, this overload leaves the feature flag as it was, and that flag decides
// whether the icon turns white. Parts that are not set are skipped one by one.
void ChapterUnlockItemPreview::Init(const std::string& iconSprite, const std::string& titleText,
                                    const std::string& itemId, bool applyBattleBagIconPresentation) {
    _iconSprite = iconSprite;
    _titleText = titleText;
    if (icon) {
        icon->Sprite = iconSprite.empty()
                           ? engine::render::Region{}
                           : kit::Picture(iconSprite, engine::ui::RectTransform::Of(icon->GetNode()).Size());
        icon->SetEnabled(!iconSprite.empty());
        if (_isFeatureUnlockIcon) icon->Color = {1, 1, 1, 1};
    }
    if (title) {
        title->GetNode().SetActive(!titleText.empty());
        title->SetText(titleText);
    }
    if (iconRect) {
        // Reset comes first, so the presentation of an earlier item does not carry over when a
        // cell is filled again.
        BattleBagItemSO::ResetIconPresentation(iconRect.Get());
        if (applyBattleBagIconPresentation && !itemId.empty())
            if (const BattleBagItemSO* definition = BattleBagItemSO::GetFromID(itemId + "_1")) {
                definition->ApplyIconPresentation(iconRect.Get());
                if (definition->IconRotationZ() != 0) iconRect->GetNode().SetLocalScale(glm::vec3(BagItemRotatedScale));
            }
    }
}

void ChapterUnlockItemPreview::OnReturnedToPool() {
    // Only a feature cell had its tint changed by Init, so the flag must be tested here before it
    // is cleared below.
    if (_isFeatureUnlockIcon && icon)
        icon->Color = {TemplateTint[0], TemplateTint[1], TemplateTint[2], TemplateTint[3]};
    _isFeatureUnlockIcon = false;
}

namespace unlock_cells {

void Clear(std::vector<engine::Ref<engine::Node>>& spawned, engine::Node* holder) {
    auto release = [](engine::Node& cell) {
        if (auto* preview = cell.Get<ChapterUnlockItemPreview>()) preview->OnReturnedToPool();
        cell.SetActive(false);
        cell.Destroy();
    };
    for (engine::Ref<engine::Node>& cell : spawned)
        if (cell) release(*cell);
    spawned.clear();
    if (!holder) return;
    // Counting down keeps the remaining indexes valid if a child leaves the holder while it is
    // being destroyed. An empty holder fails the first test and Child is not called.
    for (size_t i = holder->ChildCount(); i-- > 0;)
        release(holder->Child(i));
}

void PlayScaleIn(engine::Node* content, float duration, engine::tween::Ease ease) {
    if (!content) return;
    // An earlier tween on the same panel is stopped first, or both would drive its scale.
    engine::tween::Kill(content);
    content->SetLocalScale(glm::vec3(0));
    engine::tween::Scale(*content, 1.0f, duration).SetEase(ease).RealTime();
}

} // namespace unlock_cells

void BuildChapterUnlockItemPreview(engine::Node& root) {
    engine::ui::RectTransform* rect = nullptr;
    engine::ui::Image* image = nullptr;
    engine::ui::Label* label = nullptr;
    BuildCellFrame(root, rect, image, label);
    // The icon starts as a silhouette; Init turns it white for a feature.
    image->Color = {ChapterUnlockItemPreview::TemplateTint[0], ChapterUnlockItemPreview::TemplateTint[1],
                    ChapterUnlockItemPreview::TemplateTint[2], ChapterUnlockItemPreview::TemplateTint[3]};
    auto& cell = root.Add<ChapterUnlockItemPreview>();
    cell.iconRect = engine::Ref<engine::ui::RectTransform>(rect);
    cell.icon = engine::Ref<engine::ui::Image>(image);
    cell.title = engine::Ref<engine::ui::Label>(label);
}

void BuildRankRewardItemPreviewCell(engine::Node& root) {
    engine::ui::RectTransform* rect = nullptr;
    engine::ui::Image* image = nullptr;
    engine::ui::Label* label = nullptr;
    BuildCellFrame(root, rect, image, label);
    // The frame is found by the name BuildCellFrame gave it and restyled from blue to yellow. The
    // icon keeps its own colours, with no silhouette tint.
    if (engine::Node* frame = root.Find("Frame")) kit::SetItemFrame(*frame, kit::Yellow, {});
    auto& cell = root.Add<RankRewardItemPreview>();
    cell.iconRect = engine::Ref<engine::ui::RectTransform>(rect);
    cell.icon = engine::Ref<engine::ui::Image>(image);
    cell.title = engine::Ref<engine::ui::Label>(label);
}

} // namespace marlow
