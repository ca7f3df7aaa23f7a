/*
 * Builds the offers' entries on the home screen and registers the templates of the offer screens.
 * Each entry comes from the same feature button builder, whose returned parts are then stored on
 * the home HUD or on a component that runs the entry. The chest and the fund are wired into
 * HUDMainGame, while the starter pack is wired into a component of its own.
 */
#include "offers/view/offer_home_buttons.h"

#include "campaign/home/hud_main_game.h"
#include "campaign/home/view/home_views.h"
#include "engine/scene/node.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "offers/chapterreward/view/popup_chapter_reward.h"
#include "offers/growthfund/view/popup_growth_fund.h"
#include "offers/packs/view/popup_chapter_pack.h"
#include "offers/starterpack/view/popup_starter_pack.h"
#include "offers/view/offer_view_parts.h"
#include "ui/kit/kit.h"
#include "ui/widgets/noti_icon_view.h"

namespace marlow {

using offer_views::Keep;

void BuildOfferHomeButtons(engine::Node& leftColumn, engine::Node& rightColumn, engine::Node& homeRoot,
                           HUDMainGame& home) {
    // Of the three entries, this one alone is built with true as the last argument, and its Lock
    // is the only one dereferenced. Reading Lock from the others would need a check first.
    HomeFeatureButton chest = BuildHomeFeatureButton(rightColumn, "ChapterRewardButton",
                                                     "icons/features/chapter_reward.svg", "home_chapter_reward", true);
    home.chestButton = Keep(*chest.Button);
    home.chapterRewardLockFunction = Keep(*chest.Lock);
    home.chapterRewardNotiIconView = Keep(*chest.Dot);
    auto& item = chest.Root->Add<UI_ChapterRewardItem>();
    // The same dot is referenced by the home HUD and by the chest's item, so both can change it.
    item.notiIcon = Keep(*chest.Dot);
    home.chapterRewardItem = Keep(item);

    HomeFeatureButton fund = BuildHomeFeatureButton(rightColumn, "GrowthFundButton", "icons/features/growth_fund.svg",
                                                    "home_growth_fund", false);
    home.growthFundButton = Keep(*fund.Button);
    home.growthFundRoot = Keep(*fund.Root);
    home.growthFundNotiIconView = Keep(*fund.Dot);

    // The starter pack's button shows and hides itself, so its component stays on a holder that is always active.
    HomeFeatureButton starter = BuildHomeFeatureButton(leftColumn, "StarterPackButton",
                                                       "icons/features/starter_pack.svg", "home_starter_pack", false);
    engine::Node& holder = homeRoot.AddChild("StarterPackHomeButton");
    // The holder has no size of its own; it exists to carry the component, while the visible
    // button lives in the left column.
    engine::ui::RectTransform::Of(holder).SetSizeDelta({0, 0});
    auto& button = holder.Add<UI_StarterPackHomeButton>();
    button.buttonRoot = Keep(*starter.Root);
    button.button = Keep(*starter.Button);
    button.redDot = Keep(*starter.Dot);
    // Without a "Tile" node no countdown pill is made, and timerText stays an empty reference.
    if (engine::Node* tile = starter.Root->Find("Tile")) {
        engine::Node& pill = offer_views::Child(*tile, "Timer", kit::Bottom(-8), {150, 48});
        auto& face = pill.Add<engine::ui::Image>();
        face.Sprite = kit::Picture(kit::art::Pill, {150, 48}, glm::vec4(22));
        face.Type = engine::ui::ImageType::Sliced;
        face.RaycastTarget = false;
        button.timerText = Keep(offer_views::Text(pill, "TimerText", 28, kit::Centre(), {146, 40}, true));
    }
    // Starts hidden, until the component on the holder switches it on. Only the button's root is
    // switched off, so the holder stays active.
    starter.Root->SetActive(false);
}

void RegisterOfferViews() {
    RegisterChapterRewardViews();
    RegisterChapterPackViews();
    RegisterGrowthFundViews();
    RegisterStarterPackViews();
}

} // namespace marlow
