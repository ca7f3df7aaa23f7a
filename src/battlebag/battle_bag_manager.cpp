/*
 * Finds a bag grid by its owner's pointer and runs loot, merge, room-key and expansion work on it.
 * Reads go through GetGridForPlayer, which gives null for an unknown owner; GetOrCreateGrid also
 * makes grids, and for that the run link must report a map bag size. Each grid made here gets a
 * listener that turns its changes into the manager's two bag events, and UnregisterPlayer and
 * UnhookAllGrids remove it before they drop a grid. Loot without a popup tries an empty fit, then
 * a merge, then merges pairs already in the bag to make room. Expansion has two steps:
 * TryBeginUpgradeBag pays and builds a preview, and CompleteUpgradeBag applies it.
 */
#include "battlebag/battle_bag_manager.h"

#include <algorithm>

#include "battlebag/battle_bag_craft.h"
#include "battlebag/battle_bag_effective_coin.h"
#include "battlebag/battle_bag_item_so.h"
#include "battlebag/view/popup_battle_bag.h"
#include "battlebag/view/popup_battle_bag_pick.h"
#include "engine/core/log.h"
#include "engine/json/json.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "platform/resource_store.h"
#include "rooms/lockkey/lock_key_run_state.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "run/view/hud_battle.h"
#include "ui/hud/base_manager_hud.h"

namespace marlow {
namespace {

// A settings asset from the resource store, or null when it is missing or unreadable.
template <class T>
std::shared_ptr<const T> LoadSettings(const char* path) {
    const std::optional<std::string> text = platform::ResourceStore::Main().ReadText(path, {".json"});
    if (!text) return nullptr;
    auto settings = std::make_shared<T>();
    // Populate fills a fresh object, so a parse error throws away a half-filled one and the caller
    // sees null, the same result as for a missing asset.
    if (auto status = engine::json::Populate(*settings, *text, std::string(path) + ".json"); !status) {
        status.Log();
        return nullptr;
    }
    return settings;
}

} // namespace

// ---- singleton

BattleBagManager* BattleBagManager::Instance() {
    if (_instance) return _instance.Get();
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    // The static reference is set in Awake, so a manager that has not woken yet is found only by
    // this search; without it a second node would be created.
    if (auto* found = world->FindFirst<BattleBagManager>()) return found;
    engine::Node& node = world->ActiveScene().CreateNode(ObjectName);
    return &node.Add<BattleBagManager>();
}

// The link is static: it can be installed before any manager exists, and it outlives the manager
// that uses it.
void BattleBagManager::SetRunLink(BattleBagRunLink link) { runLink_ = std::move(link); }

// Calling an empty std::function throws, so an uninstalled link has to read as no main player.
BagOwner* BattleBagManager::MainPlayer() { return runLink_.MainPlayer ? runLink_.MainPlayer() : nullptr; }

void BattleBagManager::Awake() {
    // A second manager removes its own node and returns before it touches the shared reference, so
    // the first one stays registered.
    if (_instance && _instance.Get() != this) {
        GetNode().Destroy();
        return;
    }
    _instance = engine::Ref<BattleBagManager>(*this);
    GetWorld().DontDestroyOnLoad(GetNode());
    // Settings that were assigned beforehand win; the resource store only fills the empty ones,
    // and a failed load leaves them null for the getters to handle.
    if (!dragFeel) dragFeel = LoadSettings<BattleBagDragFeelSO>(BattleBagDragFeelSO::ResourcePath);
    if (!runEndBagPresentation)
        runEndBagPresentation = LoadSettings<RunEndBagPresentationSO>(RunEndBagPresentationSO::ResourcePath);
    // Initializing drops the grids, so it is skipped when players were registered before this
    // call.
    if (_gridByPlayer.empty()) InitializeFromSerializedSize();
}

void BattleBagManager::OnDestroy() {
    // The duplicate that Awake destroys also ends up here and must not clear the reference to the
    // live manager.
    if (_instance.Get() != this) return;
    _instance.Reset();
    // Grids are shared and may outlive the manager, while their listeners capture this, so the
    // listeners have to go with it.
    UnhookAllGrids();
}

// ---- settings

float BattleBagManager::DragFollowDuration() const { return dragFeel ? dragFeel->DragFollowDuration() : 0.12f; }

// Each drag getter carries its own built-in value, so dragging still works when the asset could
// not be loaded.
engine::tween::Ease BattleBagManager::DragFollowEase() const {
    return dragFeel ? dragFeel->DragFollowEase() : engine::tween::Ease::OutQuad;
}

engine::tween::Ease BattleBagManager::DragReturnEase() const {
    return dragFeel ? dragFeel->DragReturnEase() : engine::tween::Ease::InOutQuad;
}

glm::vec2 BattleBagManager::DragPivotScreenOffset() const {
    return dragFeel ? dragFeel->DragPivotScreenOffset() : glm::vec2(0, 0);
}

// Applies the drag offset to the pointer: with an offset of (0, 40), a pointer at (300, 200) is
// tested against the grid at (300, 240). Without an asset the point is unchanged.
glm::vec2 BattleBagManager::ScreenPointForGridDuringDrag(glm::vec2 pointerScreenPosition) const {
    return pointerScreenPosition + DragPivotScreenOffset();
}

std::shared_ptr<const RunEndBagPresentationSO>
BattleBagManager::ResolveRunEndBagPresentation(std::shared_ptr<const RunEndBagPresentationSO> popupPresentation) {
    if (popupPresentation) return popupPresentation;
    // This is checked on each call and comes before the cached fallback, so a manager that appears
    // later with its own settings takes over.
    if (BattleBagManager* manager = Instance(); manager && manager->runEndBagPresentation)
        return manager->runEndBagPresentation;
    // A failed load is cached too, as a default-constructed object, so a missing asset is asked
    // for once and not on every call.
    if (!s_fallbackRunEndBagPresentation) {
        s_fallbackRunEndBagPresentation = LoadSettings<RunEndBagPresentationSO>(RunEndBagPresentationSO::ResourcePath);
        if (!s_fallbackRunEndBagPresentation)
            s_fallbackRunEndBagPresentation = std::make_shared<const RunEndBagPresentationSO>();
    }
    return s_fallbackRunEndBagPresentation;
}

// ---- grids

BattleBagManager::Registered* BattleBagManager::Find(const BagOwner* owner) {
    if (!owner) return nullptr;
    // The address alone is not enough: a new owner may be allocated where a destroyed one was. The
    // entry's reference must still be live, or the newcomer would inherit the old grid.
    for (Registered& entry : _gridByPlayer)
        if (entry.Key == owner && entry.Owner) return &entry;
    return nullptr;
}

const BattleBagManager::Registered* BattleBagManager::Find(const BagOwner* owner) const {
    // The cast only shares the search; the other overload changes nothing, and the result is const
    // again on return.
    return const_cast<BattleBagManager*>(this)->Find(owner);
}

std::string BattleBagManager::OwnerName(const BagOwner* owner) { return owner ? owner->GetNode().Name() : "null"; }

// The listener keeps a reference and not a raw pointer, so the owner is resolved when the event is
// raised. General listeners hear of the change before the per-player ones.
void BattleBagManager::HandleGridChanged(const engine::Ref<BagOwner>& owner) {
    OnBagChanged.Raise();
    OnBagChangedForPlayer.Raise(owner.Get());
}

BattleBagGridRef BattleBagManager::GetOrCreateGrid(BagOwner* owner) {
    if (!owner) return nullptr;
    // An unset function and a link that reports no map settings end the same way: an error in the
    // log and no grid.
    const auto size = runLink_.CurrentMapBagSize ? runLink_.CurrentMapBagSize() : std::nullopt;
    if (!size) {
        engine::Log::Error("[BattleBag] GetOrCreateGrid: CurrMapInfor is null.");
        return nullptr;
    }
    // Each player's grid is at least 1 by 1.
    const int w = std::max(size->SizeBagWidth, 1);
    const int h = std::max(size->SizeBagHeight, 1);
    // The sizes compared are base sizes after clamping. If an owner with a 5 by 4 grid asks again
    // on a 6 by 4 map, the old grid is unregistered and a new one is made; nothing is copied
    // across.
    if (Registered* entry = Find(owner)) {
        // An expanded bag keeps its base size, and so its grid.
        if (entry->Grid->BaseWidth() == w && entry->Grid->BaseHeight() == h) return entry->Grid;
        UnregisterPlayer(owner);
    }
    std::erase_if(_gridByPlayer, [&](const Registered& entry) { return entry.Key == owner; }); // a dead owner's
    auto grid = std::make_shared<BattleBagGrid>(std::make_shared<BattleBagData>(w, h));
    engine::Ref<BagOwner> ref(*owner);
    // The listener is added under this manager, which is how RemoveAll(*this) later finds it.
    grid->OnGridChanged.Add(*this, [this, ref] { HandleGridChanged(ref); });
    _gridByPlayer.push_back({owner, ref, grid});
    return grid;
}

BattleBagGridRef BattleBagManager::GetGridForPlayer(const BagOwner* owner) const {
    const Registered* entry = Find(owner);
    return entry ? entry->Grid : nullptr;
}

bool BattleBagManager::TryGetGrid(const BagOwner* owner, BattleBagGridRef& grid) const {
    // The output is always overwritten, so after a failed call it holds null and not the caller's
    // earlier grid.
    grid = GetGridForPlayer(owner);
    return grid != nullptr;
}

std::shared_ptr<BattleBagData> BattleBagManager::GetBagDataForPlayer(const BagOwner* owner) const {
    const BattleBagGridRef grid = GetGridForPlayer(owner);
    return grid ? grid->DataPtr() : nullptr;
}

// Without a main player the owner is null, which Find rejects, so the result is null as well.
BattleBagGridRef BattleBagManager::Grid() const { return GetGridForPlayer(MainPlayer()); }

std::shared_ptr<BattleBagData> BattleBagManager::BagData() const { return GetBagDataForPlayer(MainPlayer()); }

void BattleBagManager::UnregisterPlayer(const BagOwner* owner) {
    if (!owner) return;
    // Goes by key alone and not through Find, so an entry whose owner has already died is removed
    // too.
    for (auto it = _gridByPlayer.begin(); it != _gridByPlayer.end();) {
        if (it->Key == owner) {
            it->Grid->OnGridChanged.RemoveAll(*this);
            it = _gridByPlayer.erase(it);
        } else {
            ++it;
        }
    }
}

void BattleBagManager::UnhookAllGrids() {
    // The listeners are removed before the list is cleared, because anyone still holding a grid
    // would otherwise go on raising this manager's events.
    for (Registered& entry : _gridByPlayer)
        if (entry.Grid) entry.Grid->OnGridChanged.RemoveAll(*this);
    _gridByPlayer.clear();
}

void BattleBagManager::InitializeFromSerializedSize() {
    // The players' grids do not take their size from width and height; GetOrCreateGrid asks the
    // run link. What matters to players here is that all grids are dropped, and with no owner left
    // only the general event is raised.
    UnhookAllGrids();
    width = std::max(width, 1);
    height = std::max(height, 1);
    OnBagChanged.Raise();
}

void BattleBagManager::Initialize(int gridWidth, int gridHeight) {
    UnhookAllGrids();
    width = gridWidth;
    height = gridHeight;
    OnBagChanged.Raise();
}

// ---- contents

void BattleBagManager::ClearAllItemsForPlayer(const BagOwner* owner) {
    if (BattleBagGridRef grid = GetGridForPlayer(owner)) grid->ClearAllItems();
}

bool BattleBagManager::RemoveItem(const BagOwner* owner, const std::string& uid) {
    BattleBagGridRef grid = GetGridForPlayer(owner);
    // The lookup comes first so that the result tells whether the item really was in this bag.
    if (!grid || uid.empty() || !grid->GetItemData(uid)) return false;
    grid->Remove(uid);
    return true;
}

bool BattleBagManager::RemoveItem(const std::string& uid) { return RemoveItem(MainPlayer(), uid); }

bool BattleBagManager::HasRoomKeyInBag(const BagOwner* owner) const {
    const BattleBagGridRef grid = GetGridForPlayer(owner);
    if (!grid) return false;
    return std::any_of(grid->Data().items.begin(), grid->Data().items.end(), [](const BattleBagItemRef& item) {
        return item && item->Config() && item->Config()->isRoomKey;
    });
}

bool BattleBagManager::RemoveRoomKeyFromBag(BagOwner* owner) {
    BattleBagGridRef grid = GetOrCreateGrid(owner);
    if (!grid) return false;
    const auto& items = grid->Data().items;
    // Runs from the end, so with keys at indexes 1 and 4 the one at 4 goes. Only one key is taken,
    // and the loop returns right after Remove because that changes the list being walked. An empty
    // bag never enters the loop.
    for (size_t i = items.size(); i-- > 0;) {
        if (items[i] && items[i]->Config() && items[i]->Config()->isRoomKey) {
            grid->Remove(items[i]->uid);
            return true;
        }
    }
    return false;
}

bool BattleBagManager::ConsumeRoomKeyFromPlayer(BagOwner* owner) {
    const bool removed = RemoveRoomKeyFromBag(owner);
    // The carrier record is cleared even when the bag held no key; the returned value speaks only
    // of the bag.
    LockKeyRunState::ClearKeyCarrier(dynamic_cast<const PlayerInstance*>(owner));
    return removed;
}

int BattleBagManager::GetTotalCoinValue(const BagOwner* owner) const {
    const BattleBagGridRef grid = GetGridForPlayer(owner);
    return grid ? BattleBagEffectiveCoin::SumEffectiveCoinValues(grid.get()) : 0;
}

int BattleBagManager::GetTotalCoinValue() const { return GetTotalCoinValue(MainPlayer()); }

// ---- merging

bool BattleBagManager::CanMerge(const BattleBagItemData* a, const BattleBagItemData* b) {
    if (!a || !b) return false;
    const BattleBagItemSO* configA = a->Config();
    const BattleBagItemSO* configB = b->Config();
    if ((configA && configA->isRoomKey) || (configB && configB->isRoomKey)) return false;
    // Equal uids mean one and the same record, which cannot merge with itself.
    if (a->uid == b->uid || a->itemId != b->itemId || a->level != b->level) return false;
    // Looking up the next tier for one of them is enough, since both have the same id and level by
    // now.
    return GetMergeResultConfig(a) != nullptr;
}

const BattleBagItemSO* BattleBagManager::GetMergeResultConfig(const BattleBagItemData* lifted) {
    if (!lifted) return nullptr;
    // The key is the base id, an underscore and the next level: an item "gem" at level 2 asks for
    // "gem_3". No entry under that key means the top tier, and CanMerge then refuses.
    return BattleBagItemSO::GetFromID(lifted->itemId + "_" + std::to_string(lifted->level + 1));
}

BattleBagItemRef BattleBagManager::GetMergeTarget(const BattleBagGrid* grid, const BattleBagItemData* lifted,
                                                  BagCell position, int rotation) const {
    // The config is needed for the footprint, so a record without one can have no target.
    if (!grid || !lifted || !lifted->Config()) return nullptr;
    const std::string uid = grid->GetSingleOccupantUid(lifted->Config(), position, rotation);
    if (uid.empty()) return nullptr;
    BattleBagItemRef target = grid->GetItemData(uid);
    // The target may be null here; CanMerge turns that down.
    return CanMerge(lifted, target.get()) ? target : nullptr;
}

BattleBagItemRef BattleBagManager::GetMergeTarget(const BattleBagItemData* lifted, BagCell position,
                                                  int rotation) const {
    return GetMergeTarget(Grid().get(), lifted, position, rotation);
}

bool BattleBagManager::TryMergeIntoGrid(BattleBagGrid* grid, const BattleBagItemRef& liftedIn,
                                        const BattleBagItemRef& targetIn) {
    // Copies: the caller may pass elements of the grid's item list, which the merge rearranges.
    const BattleBagItemRef lifted = liftedIn;
    const BattleBagItemRef target = targetIn;
    // Everything is checked before the first change, so a refused merge leaves the grid as it was.
    if (!grid || !CanMerge(lifted.get(), target.get())) return false;
    const BagCell anchor = target->gridPosition;
    const int rotation = target->rotation;
    // The target has to leave first, because the merged item is placed at the same anchor and
    // would collide with it.
    grid->Remove(target->uid);
    BattleBagItemRef merged = BattleBagItemData::CloneMergedFrom(lifted, target, anchor, rotation);
    if (grid->TryPlace(merged)) return true;
    // The next tier may be larger than the space the target left.
    target->gridPosition = anchor;
    target->rotation = rotation;
    grid->TryPlace(target);
    engine::Log::Warning("[BattleBag] TryMergeIntoGrid: failed to place '{}'. Target restored.",
                         merged->itemKeyConfig());
    // Only the target is put back. The lifted item is still outside the grid, and the caller
    // decides where it goes.
    return false;
}

void BattleBagManager::UpgradeItem(BattleBagItemData* item) {
    if (item) ++item->level;
}

// ---- popups and skill cells

BaseHUD* BattleBagManager::ShowBagPopup(BagOwner* viewOwner) {
    if (!PopupManagerHUD::Instance()) {
        engine::Log::Error("[BattleBag] PopupManagerHUD.Instance is null.");
        return nullptr;
    }
    // A null owner stands for the main player.
    if (!viewOwner) viewOwner = MainPlayer();
    BaseHUD* shown = PopupManagerHUD::Instance()->ShowHUD(PopupBattleBag::HudName, false, true, {}, {viewOwner});
    return dynamic_cast<PopupBattleBag*>(shown);
}

bool BattleBagManager::ShowPickPopup(const std::vector<BattleBagItemRef>& availableItems, BagOwner* rewardOwner) {
    if (!PopupManagerHUD::Instance()) {
        engine::Log::Error("[BattleBag] PopupManagerHUD.Instance is null.");
        return false;
    }
    auto* popup = PopupManagerHUD::Instance()->ShowHUD<PopupBattleBagPick>();
    if (!popup) {
        engine::Log::Error("[BattleBag] ShowHUD<PopupBattleBagPick> returned null.");
        return false;
    }
    // Counted only once the popup exists, so a failed attempt does not look like an opened popup
    // to callers comparing the counter.
    ++PickPopupOpenCount;
    // An owner that is not a PlayerInstance reaches the popup as null.
    popup->SetData(availableItems, dynamic_cast<PlayerInstance*>(rewardOwner));
    TryBeginContainerTimeFlowForMainLootBag(rewardOwner);
    return true;
}

bool BattleBagManager::ShowOrAppendPickPopup(const std::vector<BattleBagItemRef>& availableItems,
                                             BagOwner* rewardOwner) {
    if (availableItems.empty()) return false;
    if (!PopupManagerHUD::Instance()) {
        engine::Log::Error("[BattleBag] PopupManagerHUD.Instance is null.");
        return false;
    }
    // An open popup takes the loot into its list and keeps its own reward owner.
    if (auto* popup = PopupBattleBagPick::Loaded(); popup && popup->IsShowing()) {
        // Appending neither raises PickPopupOpenCount nor starts the container time flow; both
        // belong to opening the popup.
        popup->AppendPickOffers(availableItems);
        return true;
    }
    return ShowPickPopup(availableItems, rewardOwner);
}

void BattleBagManager::TryBeginContainerTimeFlowForMainLootBag(BagOwner* rewardOwner) {
    if (!rewardOwner) rewardOwner = MainPlayer();
    auto* run = GamePlayManager::Instance();
    // The cast brings both sides to the same pointer type, so this compares identity. Loot for
    // anyone but the run's main player leaves the time flow alone.
    if (!run || !rewardOwner || rewardOwner != static_cast<engine::Component*>(run->MainPlayer())) return;
    if (auto* hud = HUDBattle::Instance()) hud->BeginContainerTimeFlow();
}

bool BattleBagManager::ShowSkillCellRevealPopup(BagOwner* owner, BagCell cell, SkillCellBuffType buffType,
                                                bool isNewCell) {
    if (!owner || !PopupManagerHUD::Instance()) return false;
    PopupBattleBagPick* popup = PopupBattleBagPick::Loaded();
    // A pick popup already on screen is reused. Otherwise one is shown directly with a reveal
    // argument and not through ShowPickPopup, so the open counter stays as it is.
    if (!popup || !popup->IsShowing())
        popup = dynamic_cast<PopupBattleBagPick*>(PopupManagerHUD::Instance()->ShowHUD(
            PopupBattleBagPick::HudName, false, true, {}, {PopupBattleBagPick::SkillCellRevealShow{}}));
    if (!popup) return false;
    popup->BeginSkillCellReveal(dynamic_cast<PlayerInstance*>(owner), cell, buffType, isNewCell);
    return true;
}

bool BattleBagManager::ApplyBagSkillCellPowerUp(BagOwner* owner, SkillCellBuffType buffType, float multiplier,
                                                BagCell& cell, bool& isNewCell) {
    // The outputs are reset before the first exit, so a failed call never leaves stale values with
    // the caller.
    cell = {0, 0};
    isNewCell = false;
    BattleBagGridRef grid = GetOrCreateGrid(owner);
    if (!grid) return false;
    return grid->ApplyOrUpgradeSkillCellBuff(buffType, multiplier, cell, isNewCell);
}

bool BattleBagManager::TryUnlockBonusBagCells(BagOwner* owner, int count, std::vector<BagCell>& newCells) {
    newCells.clear();
    BattleBagGridRef grid = GetOrCreateGrid(owner);
    if (!grid) return false;
    return grid->TryUnlockBonusCells(count, newCells);
}

// ---- placing without a popup

bool BattleBagManager::TryPlacePickOfferEmptyFit(BattleBagGrid* grid, const BattleBagItemRef& offer) {
    if (!grid || !offer || !offer->Config()) return false;
    BagCell anchor;
    int rotation = 0;
    if (!grid->TryFindFirstPlacement(offer->Config(), anchor, rotation)) return false;
    offer->gridPosition = anchor;
    offer->rotation = 0;
    return grid->TryPlace(offer);
}

bool BattleBagManager::TryMergePickOfferOntoCompatibleBagItem(BattleBagGrid* grid, const BattleBagItemRef& offer,
                                                              int gridWidth, int gridHeight) {
    if (!grid || !offer || !offer->Config()) return false;
    // The search writes trial positions into the offer itself, so both exits put the saved ones
    // back. On success the grid holds a new merged record, not the offer.
    const BagCell anchor = offer->gridPosition;
    const int rotation = offer->rotation;
    const auto restore = [&] {
        offer->gridPosition = anchor;
        offer->rotation = rotation;
    };
    // Row-major: the first anchor whose whole footprint lies on one mergeable item wins.
    for (int y = 0; y < gridHeight; ++y)
        for (int x = 0; x < gridWidth; ++x) {
            offer->gridPosition = {x, y};
            offer->rotation = 0;
            BattleBagItemRef target = GetMergeTarget(grid, offer.get(), {x, y}, 0);
            // A merge can still fail when the next tier does not fit. TryMergeIntoGrid then puts
            // the target back, and the scan moves on to the next anchor.
            if (target && TryMergeIntoGrid(grid, offer, target)) {
                restore();
                return true;
            }
        }
    restore();
    return false;
}

bool BattleBagManager::TryForceLowestTierMergeOnGrid(BattleBagGrid* grid) {
    if (!grid || grid->Data().items.size() < 2) return false;
    const auto& items = grid->Data().items;
    std::optional<std::pair<size_t, size_t>> best;
    for (size_t i = 0; i < items.size(); ++i) {
        // An item without a next tier cannot start a pair, so the inner loop is skipped for it.
        if (!items[i] || !items[i]->Config() || !GetMergeResultConfig(items[i].get())) continue;
        for (size_t j = i + 1; j < items.size(); ++j) {
            if (!CanMerge(items[i].get(), items[j].get())) continue;
            if (!best) {
                best = {i, j};
                continue;
            }
            // Both items of a pair share id and level, so comparing the first of each is enough.
            // Among pairs of "gem" at level 3, "ring" at level 1 and "coin" at level 1, the coins
            // win: level 1 beats 3, and "coin" sorts before "ring".
            const BattleBagItemData& current = *items[best->first];
            const BattleBagItemData& candidate = *items[i];
            // The lowest tier; then the smallest id; then the first pair met.
            if (candidate.level < current.level ||
                (candidate.level == current.level && candidate.itemId < current.itemId))
                best = {i, j};
        }
    }
    if (!best) return false;
    // The references are copied out because Lift changes the list, after which the stored indexes
    // no longer count.
    BattleBagItemRef a = items[best->first];
    BattleBagItemRef b = items[best->second];
    // The item with the smaller uid stays as the target.
    BattleBagItemRef target = a->uid < b->uid ? a : b;
    BattleBagItemRef liftedRecord = a->uid < b->uid ? b : a;
    const BagCell anchor = liftedRecord->gridPosition;
    const int rotation = liftedRecord->rotation;
    // The merge expects one item outside the grid. Lifting it also frees its cells, which gives a
    // larger next tier more room.
    BattleBagItemRef lifted = grid->Lift(liftedRecord->uid);
    // After a failed merge the target has already been put back by the callee, so only the lifted
    // item is left to restore.
    if (lifted && TryMergeIntoGrid(grid, lifted, target)) return true;
    if (lifted) {
        lifted->gridPosition = anchor;
        lifted->rotation = rotation;
        if (!grid->TryPlace(lifted))
            engine::Log::Warning("[BattleBag] TryForceLowestTierMergeOnGrid: failed to restore lifted item after "
                                 "merge failure.");
    }
    return false;
}

int BattleBagManager::TryAutoPlaceOffers(BagOwner* owner, const std::vector<BattleBagItemRef>& offers) {
    if (!owner || offers.empty()) return 0;
    BattleBagGridRef grid = GetOrCreateGrid(owner);
    if (!grid) return 0;
    int count = 0;
    for (const BattleBagItemRef& offer : offers) {
        if (!offer || !offer->Config()) continue;
        BagCell anchor;
        int rotation = 0;
        // Offers are placed in list order, and each sees the cells taken by those before it.
        // Nothing is merged on this path, so a full bag turns the rest away with a warning.
        if (grid->TryFindFirstPlacement(offer->Config(), anchor, rotation)) {
            offer->gridPosition = anchor;
            offer->rotation = rotation;
            if (grid->TryPlace(offer)) ++count;
        } else {
            engine::Log::Warning("[BattleBag] Could not place offer '{}' for '{}'.", offer->itemKeyConfig(),
                                 OwnerName(owner));
        }
    }
    return count;
}

int BattleBagManager::TryCollectPickableOffersIntoBag(BagOwner* owner, const std::vector<BattleBagItemRef>& offers) {
    if (!owner || offers.empty()) return 0;
    BattleBagGridRef grid = GetOrCreateGrid(owner);
    if (!grid) return 0;
    const int w = grid->Data().gridWidth;
    const int h = grid->Data().gridHeight;
    int count = 0;
    for (size_t index = 0; index < offers.size(); ++index) {
        const BattleBagItemRef& offer = offers[index];
        if (!offer || !offer->Config()) continue;
        // Each forced merge makes one item out of two, so a bag of 5 items allows at most 4 before
        // no pair is left. The cap is a backstop on top of that.
        for (int forcedMerges = 0;; ++forcedMerges) {
            if (forcedMerges >= CollectForcedMergeCap) {
                engine::Log::Warning("[BattleBag] TryCollectPickableOffersIntoBag: iteration cap for offer '{}' on "
                                     "'{}'.",
                                     offer->itemKeyConfig(), OwnerName(owner));
                break;
            }
            // A merge is tried only when no empty fit exists. Both are tried again after a forced
            // merge, which may have freed cells or made a partner: two level 1 gems become a level
            // 2 gem, onto which a waiting level 2 gem can merge.
            if (TryPlacePickOfferEmptyFit(grid.get(), offer) ||
                TryMergePickOfferOntoCompatibleBagItem(grid.get(), offer, w, h)) {
                ++count;
                break;
            }
            // No pair is left, so the offer is given up. Merges already forced for it stay in the
            // bag.
            if (!TryForceLowestTierMergeOnGrid(grid.get())) {
                engine::Log::Warning("[BattleBag] Could not place offer '{}' for '{}' (no empty cell, merge-at-drop "
                                     "failed, no lowest-tier bag merge).",
                                     offer->itemKeyConfig(), OwnerName(owner));
                break;
            }
        }
    }
    return count;
}

// ---- expansion with payment

bool BattleBagManager::CanUpgradeBag(const BagOwner* owner, std::optional<BattleBagUpgradeTier>& nextTier) const {
    nextTier.reset();
    BattleBagGridRef grid;
    if (!TryGetGrid(owner, grid)) return false;
    // The tier is read only after CanUpgrade succeeds. When just the money is lacking, the result
    // is false but nextTier stays filled, so a caller can still show the cost.
    return grid->CanUpgrade(nextTier) && BuildingRecycleRunState::CanAfford(nextTier->RecycleCost);
}

bool BattleBagManager::TryBeginUpgradeBag(const BagOwner* owner, std::optional<BattleBagUpgradeTier>& tier,
                                          BattleBagGrid::UpgradePreview& preview, bool payWithAd) {
    preview = {};
    tier.reset();
    BattleBagGridRef grid;
    if (!TryGetGrid(owner, grid)) return false;
    // Works on a local tier, so the caller's stays empty on every failed exit.
    std::optional<BattleBagUpgradeTier> next;
    if (!grid->CanUpgrade(next)) return false;
    bool spent = false;
    if (!payWithAd) {
        if (!BuildingRecycleRunState::TrySpend(next->RecycleCost)) return false;
        // Remembers whether anything was taken, so an expansion that cost nothing or was paid with
        // an ad is never refunded.
        spent = next->RecycleCost > 0;
    }
    std::vector<BagCell> picked;
    // Payment comes before the pick, so a failed pick has to give it back: with a cost of 30,
    // TrySpend takes 30 and AddResource returns 30.
    if (!grid->TryPickUpgradeCells(&*next, picked)) {
        if (spent) BuildingRecycleRunState::AddResource(next->RecycleCost);
        return false;
    }
    tier = next;
    // The cost is already taken, while the new cells are applied only by CompleteUpgradeBag, so a
    // caller that gets true has to go on to it.
    preview = grid->BuildUpgradePreview(picked);
    return true;
}

void BattleBagManager::CompleteUpgradeBag(const BagOwner* owner, const std::optional<BattleBagUpgradeTier>& tier,
                                          const BattleBagGrid::UpgradePreview& preview) {
    BattleBagGridRef grid;
    if (!TryGetGrid(owner, grid) || !tier) return;
    // Both calls must get the preview that TryBeginUpgradeBag built for this owner's grid, as the
    // cells to commit come from it.
    grid->ApplyUpgradeNormalization(preview);
    grid->CommitUpgradeCells(&*tier, preview);
    engine::Log::Info("[BattleBagUpgrade] owner={} level={} unlocked={} enabled={} recycleLeft={}", OwnerName(owner),
                      grid->Data().upgradeLevel, preview.NewCells.size(), grid->EnabledCellCount(),
                      BuildingRecycleRunState::TotalResource());
}

bool BattleBagManager::TryUpgradeBag(const BagOwner* owner, std::vector<BagCell>& newCells) {
    newCells.clear();
    std::optional<BattleBagUpgradeTier> tier;
    BattleBagGrid::UpgradePreview preview;
    // This route pays with the recycle resource and completes at once, with no pause between the
    // two steps. On failure newCells stays empty.
    if (!TryBeginUpgradeBag(owner, tier, preview, false)) return false;
    CompleteUpgradeBag(owner, tier, preview);
    newCells = preview.NewCells;
    return true;
}

} // namespace marlow
