// The screens of the chapter packs: the home popup and the shop banner share one pager view that shows one active
// pack at a time (name, value badge, picture, reward cards), pages between packs with arrows and dots, and takes the
// shown pack with its button.
#pragma once

#include <glm/glm.hpp>

#include <vector>

#include "engine/core/object.h"
#include "engine/render/spare_region.h"
#include "engine/scene/component.h"
#include "engine/scene/scene.h"
#include "items/reward_data.h"
#include "ui/hud/base_hud.h"

namespace engine {
class Node;
}
namespace engine::ui {
class Button;
class Image;
class Label;
} // namespace engine::ui

namespace marlow {

struct ChapterPackEntry;

class UI_ChapterPackRewardCell : public engine::Component {
public:
    engine::Ref<engine::Node> cardRoot;
    void Bind(const RewardData* reward);
};

class UI_ChapterPackView : public engine::Component {
public:
    static constexpr glm::vec2 CurrentDotSize{80, 24};
    static constexpr glm::vec2 DotSize{24, 24};

    engine::Ref<engine::ui::Image> bannerImage;
    engine::Ref<engine::Node> valueRoot;
    engine::Ref<engine::ui::Label> valueText, titleText, oneTimeText;
    engine::TemplateBuilder rewardCellTemplate;
    engine::Ref<engine::Node> rewardRoot;
    engine::Ref<engine::ui::Button> btnTake, btnPrev, btnNext;
    engine::Ref<engine::Node> dotsRoot;
    engine::TemplateBuilder dotTemplate;
    glm::vec4 dotOnColor{1, 1, 1, 1};
    glm::vec4 dotOffColor{1, 1, 1, 0.35f};
    // On in the home popup (the pack's art, dots change size); off in the shop banner (its banner, colour only).
    bool IsPopupChapterPackInHome = true;
    // Where the pack is on offer, for its impression and its taking: the home popup's opening source or the shop.
    std::string offerLocation;

    const ChapterPackEntry* Current() const;
    int Count() const { return static_cast<int>(_packs.size()); }
    int Index() const { return _index; }
    size_t CellCount() const { return _cells.size(); }
    size_t DotCount() const { return _dots.size(); }
    const std::vector<engine::Ref<UI_ChapterPackRewardCell>>& Cells() const { return _cells; }
    const std::vector<engine::Ref<engine::ui::Image>>& Dots() const { return _dots; }

    // Reloads the active packs and shows one (the newest when jumping); false when none is active.
    bool Rebuild(bool jumpToNewest);
    void Step(int delta);
    void StepPrev() { Step(-1); }
    void StepNext() { Step(1); }
    void Render();
    void OnTake();
    // A new showing (the popup opens, the shop's page is opened): its packs are offers seen again.
    void ForgetOffersShown() { _offersReported.clear(); }

protected:
    void OnDisable() override { ForgetOffersShown(); }

private:
    void Wire();
    void RenderRewards();
    void RenderPaging();
    std::vector<const ChapterPackEntry*> _packs;
    // The packs reported as offers seen while this view shows: one impression each, however often it renders.
    std::vector<std::string> _offersReported;
    int _index = -1;
    std::vector<engine::Ref<UI_ChapterPackRewardCell>> _cells;
    std::vector<engine::Ref<engine::ui::Image>> _dots;
    engine::render::SpareRegion _defaultBanner;
    bool _wired = false;
};

class PopupChapterPack : public BaseHUD {
public:
    static constexpr const char* HudName = "PopupChapterPack";

    engine::Ref<UI_ChapterPackView> view;
    engine::Ref<engine::ui::Button> btnClose, btnOutside;
    engine::Ref<engine::ui::Label> textTitleChapterPacks;

    // Right after ChapterPackSystem::ShowPopup showed it: the newest pack, or closes at once when none is left.
    void SetData();
    static PopupChapterPack* Open();
    void OnPacksChanged();

    void Show(bool showInstantly, ShowCompleteCallback showComplete = {}) override;
    void Hide(bool hideInstantly, HideCompleteCallback hideComplete = {}) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Unsubscribe();
    bool _subscribed = false;
};

// The chapter pack banner of the shop's top-up tab.
class UI_ShopChapterPackBanner : public engine::Component {
public:
    engine::Ref<UI_ChapterPackView> view;
    engine::Ref<engine::ui::Label> ribbonText;
    void Refresh(bool jumpToNewest);
};

void RegisterChapterPackViews();
// The banner under the parent, as the shop's top-up page lays it out.
UI_ShopChapterPackBanner& BuildShopChapterPackBanner(engine::Node& parent);

} // namespace marlow
