// The bag service of a run: one grid per run player (the main player, the AI rivals, the boss), made on demand at
// the level's bag size; the grids' changes forwarded as bag events; the merge rule and merges; room keys; coin
// totals; bag expansion with its payment; the bag popups; and the fixed order of attempts that puts loot into the
// bags of players without a popup. A process-wide scene component, kept across scene loads.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "battlebag/bag_cell.h"
#include "battlebag/battle_bag_grid.h"
#include "battlebag/battle_bag_item_data.h"
#include "battlebag/battle_bag_settings.h"
#include "battlebag/battle_bag_upgrade_config.h"
#include "engine/anim/ease.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"

namespace marlow {

class BattleBagItemSO;
class BaseHUD;
// The run player whose bag it is (the run controller's PlayerInstance); keys by identity.
using BagOwner = engine::Component;

// What the bag needs of the run in progress. The run controller installs it; without it there is no run: no map
// settings (so no grids) and no main player.
// GamePlayManager installs it when it wakes (CurrMapInfor's SizeBagWidth/SizeBagHeight, its MainPlayer).
struct BattleBagRunLink {
    // The bag size in cells of the current map settings.
    struct MapBagSize {
        int SizeBagWidth = 0;
        int SizeBagHeight = 0;
    };
    // None without a run or without map settings (CurrMapInfor).
    std::function<std::optional<MapBagSize>()> CurrentMapBagSize;
    std::function<BagOwner*()> MainPlayer;
};

class BattleBagManager : public engine::Component {
public:
    static constexpr const char* ObjectName = "BattleBagManager";
    // Forced merges tried for one offer before it is given up.
    static constexpr int CollectForcedMergeCap = 512;

    // ---- the manager's own settings
    int width = 8;
    int height = 6;
    float cellWidth = 120;
    float cellHeight = 120;
    std::shared_ptr<const BattleBagDragFeelSO> dragFeel;
    std::shared_ptr<const RunEndBagPresentationSO> runEndBagPresentation;

    engine::Event<> OnBagChanged;
    engine::Event<BagOwner*> OnBagChangedForPlayer;
    engine::Event<> OnPickPopupHideComplete;
    // Only grows: callers compare it before and after handing out loot to learn whether the pick popup opened.
    int PickPopupOpenCount = 0;

    // ---- singleton
    // The registered manager, else the first in the scene, else a new object named "BattleBagManager".
    static BattleBagManager* Instance();
    static BattleBagManager* ExistingInstance() { return _instance.Get(); }
    static void SetRunLink(BattleBagRunLink link);
    static BagOwner* MainPlayer();

    float CellWidth() const { return cellWidth; }
    float CellHeight() const { return cellHeight; }
    const std::shared_ptr<const BattleBagDragFeelSO>& DragFeel() const { return dragFeel; }
    const std::shared_ptr<const RunEndBagPresentationSO>& RunEndBagPresentation() const {
        return runEndBagPresentation;
    }
    float DragFollowDuration() const;
    engine::tween::Ease DragFollowEase() const;
    engine::tween::Ease DragReturnEase() const;
    glm::vec2 DragPivotScreenOffset() const;
    glm::vec2 ScreenPointForGridDuringDrag(glm::vec2 pointerScreenPosition) const;
    // The popup's own settings when given, else the manager's, else the shipped asset, else the defaults (the same
    // object on every call).
    static std::shared_ptr<const RunEndBagPresentationSO>
    ResolveRunEndBagPresentation(std::shared_ptr<const RunEndBagPresentationSO> popupPresentation);

    // ---- grids
    BattleBagGridRef GetOrCreateGrid(BagOwner* owner);
    BattleBagGridRef GetGridForPlayer(const BagOwner* owner) const;
    bool TryGetGrid(const BagOwner* owner, BattleBagGridRef& grid) const;
    std::shared_ptr<BattleBagData> GetBagDataForPlayer(const BagOwner* owner) const;
    // The main player's.
    BattleBagGridRef Grid() const;
    std::shared_ptr<BattleBagData> BagData() const;
    void UnregisterPlayer(const BagOwner* owner);
    // Drops every grid with its contents.
    void InitializeFromSerializedSize();
    void Initialize(int gridWidth, int gridHeight);
    void UnhookAllGrids();

    // ---- contents
    void ClearAllItemsForPlayer(const BagOwner* owner);
    bool RemoveItem(const BagOwner* owner, const std::string& uid);
    bool RemoveItem(const std::string& uid);
    bool HasRoomKeyInBag(const BagOwner* owner) const;
    bool RemoveRoomKeyFromBag(BagOwner* owner);
    bool ConsumeRoomKeyFromPlayer(BagOwner* owner);
    int GetTotalCoinValue(const BagOwner* owner) const;
    int GetTotalCoinValue() const;

    // ---- merging
    // Two different records of one base id and tier whose next tier exists; never room keys.
    static bool CanMerge(const BattleBagItemData* a, const BattleBagItemData* b);
    static const BattleBagItemSO* GetMergeResultConfig(const BattleBagItemData* lifted);
    // The item that alone covers the lifted footprint at the position, when the two merge.
    BattleBagItemRef GetMergeTarget(const BattleBagGrid* grid, const BattleBagItemData* lifted, BagCell position,
                                    int rotation) const;
    BattleBagItemRef GetMergeTarget(const BattleBagItemData* lifted, BagCell position, int rotation) const;
    // Replaces the target (in the grid) by the next tier, made from the lifted item (out of the grid).
    static bool TryMergeIntoGrid(BattleBagGrid* grid, const BattleBagItemRef& lifted, const BattleBagItemRef& target);
    static void UpgradeItem(BattleBagItemData* item);

    // ---- popups and skill cells
    BaseHUD* ShowBagPopup(BagOwner* viewOwner);
    bool ShowPickPopup(const std::vector<BattleBagItemRef>& availableItems, BagOwner* rewardOwner);
    bool ShowOrAppendPickPopup(const std::vector<BattleBagItemRef>& availableItems, BagOwner* rewardOwner);
    static void TryBeginContainerTimeFlowForMainLootBag(BagOwner* rewardOwner);
    bool ShowSkillCellRevealPopup(BagOwner* owner, BagCell cell, SkillCellBuffType buffType, bool isNewCell);
    bool ApplyBagSkillCellPowerUp(BagOwner* owner, SkillCellBuffType buffType, float multiplier, BagCell& cell,
                                  bool& isNewCell);
    bool TryUnlockBonusBagCells(BagOwner* owner, int count, std::vector<BagCell>& newCells);
    void NotifyPickPopupHideComplete() { OnPickPopupHideComplete.Raise(); }

    // ---- placing without a popup
    int TryAutoPlaceOffers(BagOwner* owner, const std::vector<BattleBagItemRef>& offers);
    // The loot of players without a popup: an empty fit, else a merge at drop, else a forced merge of the bag's
    // lowest-tier pair and again; an offer that fits nowhere is dropped.
    int TryCollectPickableOffersIntoBag(BagOwner* owner, const std::vector<BattleBagItemRef>& offers);
    static bool TryPlacePickOfferEmptyFit(BattleBagGrid* grid, const BattleBagItemRef& offer);
    bool TryMergePickOfferOntoCompatibleBagItem(BattleBagGrid* grid, const BattleBagItemRef& offer, int gridWidth,
                                                int gridHeight);
    static bool TryForceLowestTierMergeOnGrid(BattleBagGrid* grid);

    // ---- expansion with payment
    bool CanUpgradeBag(const BagOwner* owner, std::optional<BattleBagUpgradeTier>& nextTier) const;
    // Pays (unless paid with an ad or a free use) and picks; the preview is ready to complete.
    bool TryBeginUpgradeBag(const BagOwner* owner, std::optional<BattleBagUpgradeTier>& tier,
                            BattleBagGrid::UpgradePreview& preview, bool payWithAd);
    void CompleteUpgradeBag(const BagOwner* owner, const std::optional<BattleBagUpgradeTier>& tier,
                            const BattleBagGrid::UpgradePreview& preview);
    bool TryUpgradeBag(const BagOwner* owner, std::vector<BagCell>& newCells);

    // ---- the developer's auto-arrange (no game flow calls it)
    // Rebuilds the bag to hold the most valuable selection of its items plus the offers.
    bool CheatAutoArrangeBagMaxCoin(BagOwner* owner, const std::vector<BattleBagItemRef>& rewardOffers);
    static std::vector<BattleBagItemRef>
    CheatBuildAtomsFromSourcesUnmerged(const std::vector<BattleBagItemRef>& sources);
    // Packs the atoms onto a scratch copy of the layout, larger and dearer first; the anchors in atom order.
    static bool CheatTryFindPackedLayoutDeterministic(const BattleBagData& layout,
                                                      const std::vector<BattleBagItemRef>& atoms,
                                                      std::vector<BagCell>& anchors);
    static bool CheatTryForceLowestTierMergeOnAtoms(std::vector<BattleBagItemRef>& atoms);
    static bool CheatRemoveWorstSourceItem(std::vector<BattleBagItemRef>& sources);
    static bool CheatTryGreedyPlaceAll(BattleBagGrid& scratch, const std::vector<BattleBagItemRef>& ordered);
    static bool CheatCompareAtomsForGreedyPack(const BattleBagItemRef& a, const BattleBagItemRef& b);
    // The merge rule without the room-key exclusion.
    static bool CheatCanMergePairForCheat(const BattleBagItemData* a, const BattleBagItemData* b);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Registered {
        const BagOwner* Key = nullptr;
        engine::Ref<BagOwner> Owner;
        BattleBagGridRef Grid;
    };

    void HandleGridChanged(const engine::Ref<BagOwner>& owner);
    Registered* Find(const BagOwner* owner);
    const Registered* Find(const BagOwner* owner) const;
    static std::string OwnerName(const BagOwner* owner);

    inline static engine::Ref<BattleBagManager> _instance;
    inline static std::shared_ptr<const RunEndBagPresentationSO> s_fallbackRunEndBagPresentation;
    inline static BattleBagRunLink runLink_;
    // _gridByPlayer and _gridChangedHandlers in one list: the handler is this manager's listener on the grid.
    std::vector<Registered> _gridByPlayer;
};

} // namespace marlow
