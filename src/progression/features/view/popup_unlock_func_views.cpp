// The feature unlock popup: a dialog with the level's reward cells first, then one cell per feature it opens.
#include <string>

#include "campaign/home/view/campaign_popup_views.h"
#include "campaign/ui/chapter_unlock_item_preview.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "progression/features/view/popup_unlock_func.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/kit/kit.h"
#include "ui/kit/text_key.h"

namespace marlow {

namespace {

using kit::Unkeyed;

// Template builder: adds the popup component to the given root, builds the shared unlock panel
// under it and then wires the panel's parts into the popup's references. The popup checks most of
// these for null before use, so a part left unwired simply shows nothing.
void BuildPopupUnlockFunc(engine::Node& root) {
    engine::ui::RectTransform::Of(root).Stretch();
    root.Add<engine::ui::CanvasGroup>();
    auto& popup = root.Add<PopupUnlockFunc>();
    campaign_popup_views::UnlockPanel panel = campaign_popup_views::BuildUnlockPanel(
        root, "feature_unlock_title", "feature_unlock_rewards", "new_chapter_ok", 90);
    // The title is looked up by its path inside the frame, so renaming those nodes leaves the
    // reference empty and the title without the popup's own text.
    if (engine::Node* title = panel.Frame->Find("Title/Text"))
        popup.TextUnlock = engine::Ref<engine::ui::Label>(Unkeyed(title->Get<engine::ui::Label>()));
    // Created with empty text, as the popup fills it in each time it shows.
    auto& hint = kit::Label(*panel.Header, "",
                            {.at = kit::Centre(), .width = 780, .height = 80, .size = 40, .color = kit::Muted});
    popup.textTapToClose = engine::Ref<engine::ui::Label>(&hint);
    popup.btnClose = engine::Ref<engine::ui::Button>(panel.Close);
    popup.Content = engine::Ref<engine::Node>(panel.Frame);
    popup.rewardContainer = engine::Ref<engine::Node>(panel.Container);
    popup.rewardContentHolder = engine::Ref<engine::Node>(panel.Holder);
    popup.contentLayoutGroup =
        engine::Ref<engine::ui::VerticalLayoutGroup>(panel.Stack->Get<engine::ui::VerticalLayoutGroup>());
    // The templates are builder functions; the popup runs one for each cell it spawns.
    popup.rankRewardItemPreviewPrefab = BuildRankRewardItemPreviewCell;
    popup.unlockItemPreviewPrefab = BuildChapterUnlockItemPreview;
}

} // namespace

// The path is the HUD template folder followed by the popup's HudName, so the two must stay in
// step with whoever loads it. Calling this again changes nothing, because a path that already has
// a template is left alone.
void RegisterFeatureUnlockViews() {
    const std::string path = std::string(BaseManagerHUD::TemplateFolder) + PopupUnlockFunc::HudName;
    if (!engine::World::HasTemplate(path)) engine::World::RegisterTemplate(path, BuildPopupUnlockFunc);
}

} // namespace marlow
