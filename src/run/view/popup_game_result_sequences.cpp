// What plays between the end of a run and its result popup: the bag opens read-only, its coin items are collected
// one after another with floating labels, the rest of the loot is deposited, the bag closes and the popup opens
// with the collected coins.
#include <algorithm>

#include "battlebag/battle_bag_item_so.h"
#include "battlebag/battle_bag_manager.h"
#include "battlebag/battle_bag_run_end_blueprint.h"
#include "battlebag/battle_bag_settings.h"
#include "battlebag/view/popup_battle_bag.h"
#include "battlebag/view/ui_battle_bag_grid_view.h"
#include "battlebag/view/ui_battle_bag_item_view.h"
#include "combat/units/unit_base.h"
#include "engine/core/clock.h"
#include "engine/core/format.h"
#include "engine/render/camera_component.h"
#include "engine/scene/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "foundation/config/config_manager.h"
#include "foundation/config/game_config.h"
#include "foundation/core/number_format.h"
#include "foundation/localization/localization_manager.h"
#include "foundation/sound/sound_manager.h"
#include "items/blueprints/gear_blueprint_catalog.h"
#include "run/end/run_end_granted_rewards.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "run/view/hud_battle.h"
#include "run/view/popup_game_result.h"
#include "sidemodes/blueprint_fragment_type_extensions.h"
#include "sidemodes/farm_bp/farm_bp_run.h"
#include "sidemodes/farm_gold/farm_gold_run.h"
#include "sidemodes/run/side_mode_analytics.h"
#include "sidemodes/run/side_mode_run_state.h"
#include "sidemodes/system/side_mode_system.h"
#include "ui/hud/base_manager_hud.h"

namespace marlow {

namespace {

// The bag popup in run-end view, which lends its presentation settings while it shows.
engine::Ref<PopupBattleBag>& RunEndBagPopup() {
    // Function-local slot handed out by reference, so the sequences fill it by assignment and
    // CoHideBattleBagAndWait empties it with Reset. PresentationSettings reads it on each call.
    static engine::Ref<PopupBattleBag> popup;
    return popup;
}

// The campaign sequences call this before they test the popup manager, so the run's interface is
// switched off even when nothing can be presented afterwards. Either singleton may be absent, and
// then its half is skipped.
void HideRunElements() {
    if (HUDBattle* hud = HUDBattle::Instance()) hud->OffUIObjectForRunEnd();
    if (GamePlayManager* gameplay = GamePlayManager::Instance()) gameplay->DisableAllAINotify();
}

// Acts only as a gate: the list's contents are not used here, and the text shown comes from a
// localization key. A missing config counts as an empty list, so the bag opens without a tooltip.
bool HasTooltipList(bool win) {
    const auto& config = ConfigManager::GameConfig();
    if (!config) return false;
    return win ? !config->TooltipCollectItemBagWhenWin.empty() : !config->TooltipCollectItemBagWhenLose.empty();
}

struct Chain {
    // Shared rather than a plain int, because the callbacks handed to the item views keep a copy
    // and may still run after the Chain itself has been destroyed.
    std::shared_ptr<int> Pending = std::make_shared<int>(0);
    int32_t Collected = 0;
    // The sequence lost its host, popup manager or bag manager on the way: no result opens.
    bool Broken = false;
};

} // namespace

// Depends on the slot in RunEndBagPopup: a sequence has to store its popup there before calling
// this, or the popup's own settings are not considered. With the slot empty, a null pointer goes
// to the resolver. Callers use the result without a null check.
std::shared_ptr<const RunEndBagPresentationSO> PopupGameResult::PresentationSettings() {
    std::shared_ptr<const RunEndBagPresentationSO> popupSettings;
    if (PopupBattleBag* popup = RunEndBagPopup().Get()) popupSettings = popup->RunEndPresentation();
    return BattleBagManager::ResolveRunEndBagPresentation(popupSettings);
}

// ---- waits and scales

engine::Routine PopupGameResult::CoWaitRealtimeSeconds(float seconds) {
    if (seconds <= 0) co_return;
    // The deadline is taken once from the real-time clock, unlike the opening delays of the
    // campaign sequences, which use GameSeconds. A zero or negative duration has already returned
    // above without giving up a frame.
    const double end = engine::Clock::Main().RealTime() + seconds;
    while (engine::Clock::Main().RealTime() < end)
        co_await engine::NextFrame{};
}

engine::Routine PopupGameResult::CoWaitBagChainPending(std::shared_ptr<int> pendingBox,
                                                       engine::Ref<engine::Object> host) {
    // The host is part of the condition, so the wait also ends when the host disappears with items
    // still pending. Returning therefore doesn't prove that the count reached zero, and callers
    // that go on to use the host must test it again. A null box counts as nothing pending.
    while (pendingBox && *pendingBox > 0 && host)
        co_await engine::NextFrame{};
}

engine::Routine PopupGameResult::CoHideBattleBagAndWait(engine::Ref<PopupManagerHUD> popupManager) {
    PopupManagerHUD* popups = popupManager.Get();
    if (!popups) co_return;
    PopupBattleBag* bag = popups->GetHUD<PopupBattleBag>();
    if (bag) bag->SetRunEndBagPresentation(false);
    // The slot is cleared only if it still holds this popup. From here on PresentationSettings no
    // longer sees the popup's settings, so sequences that need them after the hide must have read
    // them earlier.
    if (RunEndBagPopup().Get() == bag) RunEndBagPopup().Reset();
    popups->HideHUD(PopupBattleBag::HudName, false);
    engine::Ref<PopupBattleBag> watched = bag ? engine::Ref<PopupBattleBag>(*bag) : engine::Ref<PopupBattleBag>();
    // Ends when the popup stops showing or when the reference goes empty because the popup was
    // destroyed. The result popup is opened after this returns, so the two don't overlap.
    while (watched && watched->IsShowing())
        co_await engine::NextFrame{};
}

float PopupGameResult::GetBagItemChainDurationScale(int itemIndex, int totalItems) {
    const auto settings = PresentationSettings();
    const float first = settings->itemChainDurationScaleFirst;
    const float last = settings->itemChainDurationScaleLast;
    // The first item, and an item that stands alone, take the first scale. This also keeps the
    // division by totalItems - 1 below away from zero.
    if (itemIndex < 1 || totalItems < 2) return first;
    // With two items the general formula would give the second one t = 1 and jump straight to the
    // last scale, so it takes the midpoint instead: with scales 1.0 and 0.4 it gets 0.7.
    if (totalItems == 2) return first + (last - first) * 0.5f;
    // Linear from first to last over the item indexes. With scales 1.0 and 0.4 and five items,
    // index 2 gives t = 2/4 and a scale of 0.7, and index 4 gives 0.4. The clamp holds an index
    // past the end at the last scale.
    const float t = std::clamp(static_cast<float>(itemIndex) / static_cast<float>(totalItems - 1), 0.0f, 1.0f);
    return first + t * (last - first);
}

std::pair<float, float> PopupGameResult::GetRunEndChainAnimScales(int itemIndex, int totalItems) {
    const auto settings = PresentationSettings();
    const float chain = GetBagItemChainDurationScale(itemIndex, totalItems);
    // The collect scale comes first and the float scale second, and callers unpack them in that
    // order. Both carry the same chain factor: with a chain scale of 0.7 and a collect setting of
    // 0.5, the collect animation runs at 0.35.
    return {chain * settings->itemCollectDurationScale, chain * settings->goldFloatDurationScale};
}

void PopupGameResult::StartRunEndCollectableRewardFloats(BattleBagManager* bagManager, PlayerInstance* owner,
                                                         const std::string& uid, int32_t coinValue,
                                                         engine::Ref<engine::Object> host,
                                                         engine::Ref<engine::Node> floatParent, glm::vec3 worldStart,
                                                         float floatDurationScale) {
    BattleBagRunEndBlueprintRoll::Result rolled;
    // The roll comes before the host and parent checks, so losing either of them costs the player
    // the labels but not the roll.
    const bool granted =
        BattleBagRunEndBlueprintRoll::TryRollGrantFromBagItem(bagManager, owner, uid, coinValue, rolled);
    if (!host || !floatParent) return;
    // The labels live as long as the host that runs them.
    auto* runner = dynamic_cast<engine::Component*>(host.Get());
    if (!runner) return;
    if (coinValue > 0)
        runner->StartRoutine(CoFloatGoldLabel(floatParent, worldStart, coinValue, host, floatDurationScale));
    if (!granted || !rolled.HasGrant()) return;
    // The blueprint label follows the gold label, and the gap shrinks with the same scale as the
    // labels: 0.5 seconds at a scale of 0.6 becomes 0.3. Without coins there is no gold label to
    // follow, so the delay is zero.
    const float delay =
        coinValue < 1 ? 0.0f : PresentationSettings()->GoldToBlueprintFloatDelaySeconds() * floatDurationScale;
    runner->StartRoutine(CoFloatBlueprintGrantLabelAfterDelay(floatParent, worldStart, rolled.EquipmentType,
                                                              rolled.Amount, host, floatDurationScale, delay, nullptr));
}

// ---- the collect chain shared by the win, the extraction and the defeat

namespace {

// The chain is taken by reference and lives in the caller's coroutine frame, so this routine has
// to be awaited there and not started on its own. The outcome is reported through the chain:
// Collected holds the sum, and Broken tells the caller to stop.
engine::Routine CoCollectChain(Chain& chain, BattleBagManager* bagManager, engine::Ref<PlayerInstance> main,
                               engine::Ref<PopupManagerHUD> popups, engine::Ref<GamePlayManager> host,
                               engine::Ref<UI_BattleBagGridView> gridView, std::vector<CollectableStep> steps) {
    // Counts the steps that were actually presented and serves as the index for the animation
    // scales. A step without coins is skipped and doesn't advance it, while total is the length of
    // the whole list.
    int presented = 0;
    const int total = static_cast<int>(steps.size());
    engine::Ref<BattleBagManager> bag =
        bagManager ? engine::Ref<BattleBagManager>(*bagManager) : engine::Ref<BattleBagManager>();
    for (const CollectableStep& step : steps) {
        if (step.CoinValue < 1) continue;
        // Holds each item back until the previous one's removal callback has run, which is what
        // makes the collection go one after another. The first item has nothing to wait for.
        if (presented > 0) co_await PopupGameResult::CoWaitBagChainPending(chain.Pending, host);
        // The sum is built from the step list and not from the animation or the roll, so an item
        // without a view in the grid counts just the same.
        chain.Collected += step.CoinValue;
        // The wait above may have spanned many frames, and it also returns when the host is gone,
        // so the references are tested again before each item.
        if (!host || !popups || !bag) {
            chain.Broken = true;
            co_return;
        }
        const auto [collectScale, floatScale] = PopupGameResult::GetRunEndChainAnimScales(presented, total);
        engine::Ref<engine::Node> floatParent(popups->GetNode());
        UI_BattleBagItemView* view = nullptr;
        if (gridView && gridView->TryGetItemView(step.Uid, view) && view) {
            // Raised before the animation starts, so a callback that fired at once would bring the
            // count back to zero and not below it.
            ++*chain.Pending;
            std::shared_ptr<int> pending = chain.Pending;
            const std::string uid = step.Uid;
            const int32_t coins = step.CoinValue;
            // The first callback takes the item out of the bag and releases the chain; the second
            // starts the reward labels at the position it is given. Both capture copies and
            // references, not this frame's locals, because they can outlast the loop pass that
            // created them.
            view->PlayWinCollectAndHide(
                [pending, bag, main, uid](glm::vec3) {
                    if (BattleBagManager* manager = bag.Get()) manager->RemoveItem(main.Get(), uid);
                    // Outside the manager check on purpose of the count: if the bag manager has
                    // gone, the item can't be removed, but the chain must still be released or it
                    // would wait for as long as the host lives.
                    --*pending;
                },
                collectScale,
                [bag, main, uid, coins, host, floatParent, floatScale](glm::vec3 at) {
                    PopupGameResult::StartRunEndCollectableRewardFloats(bag.Get(), main.Get(), uid, coins, host,
                                                                        floatParent, at, floatScale);
                });
        } else {
            // Without a view there is nothing to animate: the labels start at the world origin and
            // the item is removed at once. Pending isn't raised, so the next step doesn't wait for
            // this one.
            PopupGameResult::StartRunEndCollectableRewardFloats(bag.Get(), main.Get(), step.Uid, step.CoinValue, host,
                                                                floatParent, glm::vec3{0}, floatScale);
            bag->RemoveItem(main.Get(), step.Uid);
        }
        ++presented;
    }
    // The loop waits only before a following step, so the last item needs its own wait here. While
    // the host lives, this keeps the caller's deposit and hide from starting before that item has
    // left the bag.
    co_await PopupGameResult::CoWaitBagChainPending(chain.Pending, host);
}

// Returns null when there is no popup manager. The defeat and side-mode sequences test for that,
// and the win sequence passes the pointer on to ApplyRunEndResult as it is.
PopupGameResult* OpenResult(PopupManagerHUD* popups) { return popups ? popups->ShowHUD<PopupGameResult>() : nullptr; }

// The bag popup's grid, held by reference across the collect chain's frames.
engine::Ref<UI_BattleBagGridView> GridOf(PopupBattleBag& bag) {
    // A popup without a grid gives an empty reference, and the collect chain then handles its
    // items through the branch that needs no view.
    return bag.GridView() ? engine::Ref<UI_BattleBagGridView>(*bag.GridView()) : engine::Ref<UI_BattleBagGridView>();
}

} // namespace

// ---- the campaign sequences

engine::Routine PopupGameResult::CoPresentWinRunEnd(engine::Ref<GamePlayManager> host,
                                                    std::optional<std::string> chestRewardChestId, bool isRetreat) {
    PopupManagerHUD* popupsNow = PopupManagerHUD::Instance();
    BattleBagManager* bagManager = BattleBagManager::ExistingInstance();
    HideRunElements();
    if (!popupsNow) co_return;
    engine::Ref<PopupManagerHUD> popups(*popupsNow);
    // The host and the popup manager may disappear during this delay, hence the check that
    // follows. The player is looked up only afterwards, so it is the one present when the bag
    // opens.
    co_await engine::GameSeconds(isRetreat ? RunEndRetreatLoseGrantDelaySeconds : RunEndWinHelicopterWaitSeconds);
    if (!host || !popups) co_return;
    PlayerInstance* mainNow = host->MainPlayer();
    PopupBattleBag* bagPopup =
        mainNow && bagManager ? dynamic_cast<PopupBattleBag*>(bagManager->ShowBagPopup(mainNow)) : nullptr;
    // No player, no bag manager or no popup of the expected type: the loot is finalized in one go
    // and the result opens without the bag or the floating labels.
    if (!bagPopup) {
        const int32_t total = FinalizeRunEndBagLoot(bagManager, mainNow);
        ApplyRunEndResult(OpenResult(popups.Get()), total, chestRewardChestId, isRetreat);
        co_return;
    }
    engine::Ref<PlayerInstance> main(*mainNow);
    bagPopup->SetRunEndBagPresentation(true);
    // Must come before the PresentationSettings call below, which looks for the popup's settings
    // in this slot.
    RunEndBagPopup() = engine::Ref<PopupBattleBag>(*bagPopup);
    // Read while the coin items are still in the bag. It stands as the total when there are no
    // steps to present; otherwise the chain's own sum replaces it.
    const int32_t preview = SumCollectableCoinValue(bagManager, mainNow);
    if (HasTooltipList(true)) bagPopup->SetTooltip(Loc::Get("battlebag_tooltip_win"), "");
    // Recorded while the bag is still untouched, since the collect chain and the deposit come
    // later.
    RecordRunEndBagEarnStatistics(bagManager, mainNow);
    const auto settings = PresentationSettings();
    co_await CoWaitRealtimeSeconds(settings->bagOpenSettleSeconds);
    // Two more frames pass even when the settle time is zero, so the item views are never looked
    // up in the same frame in which the popup was opened.
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    if (!host || !main) co_return;
    std::vector<CollectableStep> steps;
    BuildCollectableStepsIntoBuffer(bagManager, main.Get(), steps, true);
    int32_t total = preview;
    if (steps.empty()) {
        // With nothing to collect, the deposit comes before the viewing pause, so losing the host
        // or the popup during the pause doesn't hold it up. In the other branch it has to follow
        // the chain, which still removes items from the bag.
        DepositItemsFromBattleBag(bagManager, main.Get());
        co_await CoWaitRealtimeSeconds(settings->bagNoCollectableViewSeconds);
    } else {
        Chain chain;
        engine::Ref<UI_BattleBagGridView> grid = GridOf(*bagPopup);
        co_await CoCollectChain(chain, bagManager, main, popups, host, grid, std::move(steps));
        if (chain.Broken) co_return;
        total = chain.Collected;
        DepositItemsFromBattleBag(bagManager, main.Get());
    }
    co_await CoHideBattleBagAndWait(popups);
    ApplyRunEndResult(OpenResult(popups.Get()), total, chestRewardChestId, isRetreat);
}

// An extraction is the win sequence without a chest. The flag selects the other opening delay and
// is passed on to ApplyRunEndResult.
engine::Routine PopupGameResult::CoPresentRetreatRunEnd(engine::Ref<GamePlayManager> host) {
    co_await CoPresentWinRunEnd(std::move(host), std::nullopt, true);
}

engine::Routine PopupGameResult::CoPresentLoseRunEnd(engine::Ref<GamePlayManager> host) {
    PopupManagerHUD* popupsNow = PopupManagerHUD::Instance();
    BattleBagManager* bagManager = BattleBagManager::ExistingInstance();
    HideRunElements();
    if (!popupsNow) co_return;
    engine::Ref<PopupManagerHUD> popups(*popupsNow);
    co_await engine::GameSeconds(RunEndRetreatLoseGrantDelaySeconds);
    if (!host || !popups) co_return;
    // Captures the popup manager's reference by reference, so it may be called only while this
    // coroutine's frame exists. It serves both the direct path and the end of the full sequence,
    // and does nothing if the popup can't be opened.
    auto showLose = [&popups](int32_t total) {
        if (PopupGameResult* popup = OpenResult(popups.Get())) {
            popup->TryShowChestRewardContainerIfBuilt(std::nullopt, false);
            popup->SetLose(total);
        }
    };
    PlayerInstance* mainNow = host->MainPlayer();
    PopupBattleBag* bagPopup =
        mainNow && bagManager ? dynamic_cast<PopupBattleBag*>(bagManager->ShowBagPopup(mainNow)) : nullptr;
    if (!bagPopup) {
        showLose(FinalizeRunEndBagLoot(bagManager, mainNow));
        co_return;
    }
    engine::Ref<PlayerInstance> main(*mainNow);
    bagPopup->SetRunEndBagPresentation(true);
    RunEndBagPopup() = engine::Ref<PopupBattleBag>(*bagPopup);
    if (HasTooltipList(false)) bagPopup->SetTooltip(Loc::Get("battlebag_tooltip_lose"), "");
    RecordRunEndBagEarnStatistics(bagManager, mainNow);
    const auto settings = PresentationSettings();
    co_await CoWaitRealtimeSeconds(settings->bagOpenSettleSeconds);
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    if (!host || !main) co_return;
    std::vector<CollectableStep> steps;
    BuildCollectableStepsIntoBuffer(bagManager, main.Get(), steps, true);
    int32_t total = 0;
    if (steps.empty()) {
        DepositItemsFromBattleBag(bagManager, main.Get());
        co_await CoWaitRealtimeSeconds(settings->bagNoCollectableViewSeconds);
        co_await CoHideBattleBagAndWait(popups);
        total = SumCollectableCoinValue(bagManager, main.Get());
    } else {
        Chain chain;
        engine::Ref<UI_BattleBagGridView> grid = GridOf(*bagPopup);
        co_await CoCollectChain(chain, bagManager, main, popups, host, grid, std::move(steps));
        if (chain.Broken) co_return;
        // The chain has removed its coin items from the bag by now, so the total comes from its
        // running sum.
        total = chain.Collected;
        DepositItemsFromBattleBag(bagManager, main.Get());
        co_await CoHideBattleBagAndWait(popups);
    }
    showLose(total);
}

// ---- the side-mode sequences

engine::Routine PopupGameResult::CoPlayFarmBPExitGem(engine::Ref<GamePlayManager> host) {
    HideRunElements();
    const std::string text = FarmBPRun::FormatExitLootText();
    PopupManagerHUD* popupsNow = PopupManagerHUD::Instance();
    // An empty loot text means there is nothing to announce, so the sound and the pause are
    // skipped along with the label.
    if (!popupsNow || !host || text.empty()) co_return;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundFX(SoundFXID::SOUND_FX_RoomBattleWon);
    engine::Ref<PopupManagerHUD> popups(*popupsNow);
    auto* canvas = &engine::ui::RectTransform::Of(popupsNow->GetNode());
    // The player may be null here; the position then falls back to that of the canvas.
    const glm::vec3 at = ResolveUiWorldPositionOverUnit(canvas, host->MainPlayer());
    // Awaited rather than started on the host, so the pause below begins only after the label has
    // finished.
    co_await CoFloatGemLabel(engine::Ref<engine::Node>(popupsNow->GetNode()), at, text, host);
    co_await CoWaitRealtimeSeconds(SideModeAfterGemPauseSeconds);
}

// Shows each blueprint fragment in the bag leaving it with its value floating up. It grants
// nothing. The tier values are taken by value, so the pointer to them used below stays valid
// across the waits.
engine::Routine
PopupGameResult::CoPlayFarmBPFragmentSale(engine::Ref<GamePlayManager> host, engine::Ref<PopupManagerHUD> popups,
                                          engine::Ref<BattleBagManager> bagManager, engine::Ref<PlayerInstance> owner,
                                          engine::Ref<UI_BattleBagGridView> gridView, std::vector<int32_t> tierValues) {
    const auto bag = bagManager ? bagManager->GetBagDataForPlayer(owner.Get()) : nullptr;
    if (!bag) co_return;
    // The fragments are copied out first because the callbacks remove items from the bag while the
    // sequence is still running, which would disturb a loop over the bag's own list.
    std::vector<BattleBagItemRef> steps;
    for (const BattleBagItemRef& item : bag->items) {
        const BattleBagItemSO* definition = item ? item->Config() : nullptr;
        if (definition && definition->IsBlueprintFragment()) steps.push_back(item);
    }
    const auto settings = PresentationSettings();
    if (steps.empty()) {
        co_await CoWaitRealtimeSeconds(settings->bagNoCollectableViewSeconds);
        co_return;
    }
    std::shared_ptr<int> pending = std::make_shared<int>(0);
    const int total = static_cast<int>(steps.size());
    for (int i = 0; i < total; ++i) {
        // This reference is used again after the wait below. That holds because steps isn't
        // changed once it has been filled.
        const BattleBagItemRef& item = steps[static_cast<size_t>(i)];
        const BattleBagItemSO* definition = item->Config();
        // The fragment's level selects its value from the tier table. A value of 25 for a type
        // without equipment reads "+25 <sprite name=BlueprintRandom>".
        const std::string text =
            engine::Format("+{0} <sprite name={1}>", FarmBPSettlement::GetTierValue(&tierValues, item->level),
                           GetFragmentSpriteName(static_cast<int>(definition->BlueprintFragmentType())));
        if (i > 0) co_await CoWaitBagChainPending(pending, host);
        if (!host) co_return;
        const auto [collectScale, floatScale] = GetRunEndChainAnimScales(i, total);
        const std::string uid = item->uid;
        UI_BattleBagItemView* view = nullptr;
        // A fragment without a view is removed silently, with no label. The count isn't raised, so
        // the next fragment follows without waiting for it.
        if (!gridView || !gridView->TryGetItemView(uid, view) || !view) {
            if (BattleBagManager* manager = bagManager.Get()) manager->RemoveItem(owner.Get(), uid);
            continue;
        }
        // Raised before the animation and lowered by its removal callback, as in the coin chain,
        // so the next fragment starts only after this one has left the bag.
        ++*pending;
        engine::Ref<engine::Node> floatParent =
            popups ? engine::Ref<engine::Node>(popups->GetNode()) : engine::Ref<engine::Node>();
        view->PlayWinCollectAndHide(
            [pending, bagManager, owner, uid](glm::vec3) {
                if (BattleBagManager* manager = bagManager.Get()) manager->RemoveItem(owner.Get(), uid);
                --*pending;
            },
            collectScale,
            [host, floatParent, text, floatScale](glm::vec3 at) {
                // The label runs on the host, and both references are tested when the callback
                // fires, since either may have gone since the animation began.
                if (host && floatParent)
                    host->StartRoutine(CoFloatTextLabel(floatParent, at, text, BlueprintFloatLabelColor,
                                                        engine::Ref<engine::Object>(*host.Get()), floatScale));
            });
    }
    co_await CoWaitBagChainPending(pending, host);
}

// Reads the fragments from the bag, so it has to run before CoPresentFarmBPRunEnd, whose sale
// removes them. Without a config the tier table is empty. The returned total is the sum of what
// was computed, whether the run was won or lost.
int32_t PopupGameResult::SettleFarmBPRunEnd(PlayerInstance* mainPlayer, bool won) {
    const auto config = SideModeRunState::FarmBPConfig();
    const std::vector<int32_t> tierValues = config ? config->TierValues : std::vector<int32_t>{};
    const std::vector<FarmBPFragment> fragments = FarmBPRun::CollectBagFragments(mainPlayer);
    const FarmBPSettlementTotals totals = FarmBPSettlement::Compute(fragments, &tierValues);
    FarmBPRun::GrantSettlement(&totals, won);
    SideModeAnalytics::SendRunEnd(won, &fragments);
    SideModeRunState::MarkRunCompleted();
    return totals.Total();
}

// This mode has no losing outcome here: the run is reported as won, with no fragments, and the
// presentation likewise passes true to the result popup.
int32_t PopupGameResult::SettleFarmGoldRunEnd() {
    const int32_t coins = FarmGoldRun::GrantResult();
    SideModeAnalytics::SendRunEnd(true, nullptr);
    SideModeRunState::MarkRunCompleted();
    return coins;
}

// The blueprint count is only printed in the details line and isn't recalculated, so it has to
// come from a settlement made beforehand.
engine::Routine PopupGameResult::CoPresentFarmBPRunEnd(engine::Ref<GamePlayManager> host, bool won,
                                                       int32_t blueprints) {
    PopupManagerHUD* popupsNow = PopupManagerHUD::Instance();
    BattleBagManager* bagManagerNow = BattleBagManager::ExistingInstance();
    HideRunElements();
    if (!popupsNow || !host) co_return;
    engine::Ref<PopupManagerHUD> popups(*popupsNow);
    engine::Ref<BattleBagManager> bagManager =
        bagManagerNow ? engine::Ref<BattleBagManager>(*bagManagerNow) : engine::Ref<BattleBagManager>();
    PlayerInstance* mainNow = host->MainPlayer();
    engine::Ref<PlayerInstance> main = mainNow ? engine::Ref<PlayerInstance>(*mainNow) : engine::Ref<PlayerInstance>();
    const auto config = SideModeRunState::FarmBPConfig();
    const std::vector<int32_t> tierValues = config ? config->TierValues : std::vector<int32_t>{};
    // Taken before the first wait and kept for the details line at the end. It stays empty after a
    // defeat, and nothing is appended then.
    const std::string exitLoot = won ? FarmBPRun::FormatExitLootText() : std::string();

    if (!won) {
        if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundFX(SoundFXID::SOUND_FX_Lose);
        co_await CoWaitRealtimeSeconds(SideModeLoseHoldSeconds);
        if (!host) co_return;
    }

    // The blueprints were the player's from the run's end: the sale below only presents them.
    PopupBattleBag* bagPopup =
        main && bagManager ? dynamic_cast<PopupBattleBag*>(bagManager->ShowBagPopup(main.Get())) : nullptr;
    // Without a bag popup the sale is skipped and the result opens directly. The settlement isn't
    // affected.
    if (bagPopup) {
        bagPopup->SetRunEndBagPresentation(true);
        RunEndBagPopup() = engine::Ref<PopupBattleBag>(*bagPopup);
        engine::Ref<UI_BattleBagGridView> grid = GridOf(*bagPopup);
        // The settings are read after the slot was filled above, so the popup's own values can
        // apply.
        co_await CoWaitRealtimeSeconds(PresentationSettings()->bagOpenSettleSeconds);
        co_await engine::NextFrame{};
        co_await engine::NextFrame{};
        if (!host) co_return;
        co_await CoPlayFarmBPFragmentSale(host, popups, bagManager, main, grid, tierValues);
        if (!host) co_return;
        co_await CoHideBattleBagAndWait(popups);
    }

    // The manager may have gone during the waits; Get then gives null, no popup opens and the
    // sequence ends quietly.
    if (PopupGameResult* popup = OpenResult(popups.Get())) {
        std::string details = engine::Format(FarmBPDetailsFormat, SideModeRunState::Stage(), blueprints);
        if (!exitLoot.empty()) details += "  " + exitLoot;
        popup->SetSideModeResult(won, FarmBPResultTitle(won), details);
    }
}

std::string PopupGameResult::FarmBPResultTitle(bool won) { return won ? FarmBPEscapedTitle : FarmBPDefeatedTitle; }

// Has no bag phase and no waits: the result opens in the same pass that hides the run's interface.
engine::Routine PopupGameResult::CoPresentFarmGoldRunEnd(engine::Ref<GamePlayManager> host, int32_t coins) {
    HideRunElements();
    PopupManagerHUD* popupsNow = PopupManagerHUD::Instance();
    if (!popupsNow || !host) co_return;
    engine::Ref<PopupManagerHUD> popups(*popupsNow);
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundFX(SoundFXID::SOUND_FX_RoomBattleWon);
    if (PopupGameResult* popup = OpenResult(popups.Get()))
        popup->SetSideModeResult(true, FarmGoldTitle,
                                 "Earned " + Extensions_Number::FormatGold(coins) + " <sprite name=Coin>");
}

std::string PopupGameResult::GetFragmentSpriteName(int fragmentType) {
    // Filled in by the lookup and read only if that succeeds. A fragment type that maps to no
    // equipment gets the generic sprite name instead.
    EquipmentType equipment{};
    if (BlueprintFragmentTypeExtensions::TryGetEquipmentType(static_cast<BlueprintFragmentType>(fragmentType),
                                                             equipment))
        return GearBlueprintCatalog::GetBlueprintTmpSpriteName(equipment);
    return "BlueprintRandom";
}

// Falls back step by step: the world origin without a canvas, the canvas's own position when the
// leader, the camera or the projection is missing, and otherwise the point over the leader.
glm::vec3 PopupGameResult::ResolveUiWorldPositionOverUnit(engine::ui::RectTransform* canvasRect,
                                                          PlayerInstance* player) {
    if (!canvasRect) return glm::vec3{0};
    UnitBase* leader = player ? player->Leader() : nullptr;
    engine::Camera* camera = engine::Camera::Main();
    if (!leader || !camera) return canvasRect->GetNode().WorldPosition();
    // The leader's centre on screen, then on the canvas plane; a leader behind the camera keeps the default.
    const glm::vec3 screen = camera->WorldToScreenPoint(leader->PosCenter());
    if (screen.z <= 0) return canvasRect->GetNode().WorldPosition();
    const std::optional<glm::vec2> local = engine::ui::ScreenToLocalPoint(canvasRect->GetNode(), {screen.x, screen.y});
    if (!local) return canvasRect->GetNode().WorldPosition();
    // The local point lies in the canvas plane, so its depth is zero before it is turned back into
    // a world position.
    return canvasRect->GetNode().TransformPoint(glm::vec3(*local, 0));
}

} // namespace marlow
