#include "offers/chests/chest_open_flow.h"

#include <algorithm>

#include "campaign/home/hud_main_game.h"
#include "campaign/session/campaign_session_system.h"
#include "engine/core/log.h"
#include "foundation/game/game_manager.h"
#include "foundation/player/player_data.h"
#include "foundation/player/player_model.h"
#include "offers/chests/view/popup_open_chest.h"
#include "ui/effects/reward_fly_hold.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/popups/popup_reward_over_view.h"

namespace marlow {

namespace {

// How deep chests may open inside chests: a table where a chest contains itself, directly or through another,
// stops here instead of opening for ever.
constexpr int MaxNestedChestDepth = 8;
int nestedChestDepth = 0;

constexpr GameResourceType BarResourceTypes[] = {GameResourceType::Coin, GameResourceType::Gem,
                                                 GameResourceType::SkipAdsTicket, GameResourceType::Shard};

using OpenPtr = std::shared_ptr<PendingChestOpenData>;

PlayerModel* CurrentModel() {
    GameManager* game = GameManager::Instance();
    return game ? game->PlayerModel() : nullptr;
}

// The openings waiting to be presented; the head is the one on screen. The saved list holds a copy of each until
// its presentation ends. The queue belongs to one loaded profile: another one (a new main scene) starts empty. The
// profile is told by its model's serial, since a new model may be given the old one's freed address.
std::deque<OpenPtr>& Queue() {
    constexpr uint64_t NoProfile = 0;
    static std::deque<OpenPtr> queue;
    static uint64_t owner = NoProfile;
    const PlayerModel* model = CurrentModel();
    if (const uint64_t current = model ? model->Serial() : NoProfile; current != owner) {
        // The popup lets go of an opening of the old profile before the opening goes.
        if (PopupManagerHUD* popups = PopupManagerHUD::Instance())
            if (auto* popup = popups->GetHUD<PopupOpenChest>(); popup && popup->IsBusy()) popup->Hide(true);
        owner = current;
        queue.clear();
    }
    return queue;
}

bool SameOpening(const PendingChestOpenData& a, const PendingChestOpenData& b) {
    return a.ChestId == b.ChestId && a.Mult == b.Mult && a.Rewards == b.Rewards;
}

void RemoveFromSaved(const PendingChestOpenData& open) {
    auto* saved = ChestOpenFlow::SavedPending();
    if (!saved) return;
    const auto found =
        std::find_if(saved->begin(), saved->end(), [&](const PendingChestOpenData& s) { return SameOpening(s, open); });
    if (found != saved->end()) saved->erase(found);
}

void SaveNow() {
    if (GameManager* game = GameManager::Instance()) game->SaveGameNow();
}

void OnLastPresentationHidden() {
    CampaignSessionSystem::Instance().OnChestRewardPopupClosed();
    HUDMainGame::RequestCheckShowTutOpenChest();
}

} // namespace

void ChestOpenFlow::GrantAndPresent(const std::string& chestId, int mult, const std::vector<RewardData>& rewards) {
    GameManager* game = GameManager::Instance();
    PlayerModel* model = game ? game->PlayerModel() : nullptr;
    if (!model || rewards.empty()) return;
    auto open = std::make_shared<PendingChestOpenData>();
    open->ChestId = chestId;
    open->Mult = std::max(1, mult);
    open->Rewards = rewards;
    if (auto* saved = SavedPending()) saved->push_back(*open);
    Queue().push_back(open);
    GrantRewards(model, open.get());
    // The grant and the pending opening reach the save file together.
    game->SaveGameNow();
    PresentNext();
}

void ChestOpenFlow::GrantRewards(PlayerModel* playerModel, PendingChestOpenData* open) {
    if (!playerModel || !open) return;
    const auto snapshot = SnapshotBarResources(playerModel);
    for (const RewardData& reward : open->Rewards)
        if (reward.RewardType != RewardType::Chest) playerModel->AddRewardItem(reward);
    if (snapshot) {
        std::map<GameResourceType, float> deltas;
        for (GameResourceType type : BarResourceTypes)
            deltas[type] = GetResourceValue(playerModel, type) - snapshot->at(type);
        open->Hold = RewardFlyHold::HoldGrantedDeltas(&deltas);
    }
    // Nested chests come last: each is rolled, granted, saved and queued as an opening of its own.
    struct Depth {
        Depth() { ++nestedChestDepth; }
        ~Depth() { --nestedChestDepth; }
    } depth;
    for (const RewardData& reward : open->Rewards) {
        if (reward.RewardType != RewardType::Chest) continue;
        if (nestedChestDepth > MaxNestedChestDepth) {
            engine::Log::Error("[ChestOpenFlow] Chest {} inside {} is nested deeper than {}: not opened",
                               reward.CodeReward, open->ChestId, MaxNestedChestDepth);
            continue;
        }
        playerModel->AddRewardItem(reward);
    }
}

void ChestOpenFlow::PresentNext() {
    if (Queue().empty()) return;
    PopupManagerHUD* popups = PopupManagerHUD::Instance();
    if (!popups) return;
    if (auto* shown = popups->GetHUD<PopupOpenChest>(); shown && shown->IsShowing() && shown->IsBusy()) return;
    PopupOpenChest* popup = popups->ShowHUD<PopupOpenChest>();
    if (!popup) {
        PresentWithRewardOverview();
        return;
    }
    popup->Present(Queue().front().get());
}

void ChestOpenFlow::PresentWithRewardOverview() {
    std::vector<RewardData> all;
    while (!Queue().empty()) {
        OpenPtr open = Queue().front();
        Queue().pop_front();
        ReleaseHeldResources(open.get());
        all.insert(all.end(), open->Rewards.begin(), open->Rewards.end());
        RemoveFromSaved(*open);
    }
    SaveNow();
    PopupRewardOverView::ShowAlreadyGrantedRewards(
        all, [] { CampaignSessionSystem::Instance().OnChestRewardPopupClosed(); });
}

void ChestOpenFlow::OnPresentationFinished(PopupOpenChest* popup, PendingChestOpenData* open) {
    if (!open) return;
    ReleaseHeldResources(open);
    OpenPtr finished;
    if (!Queue().empty() && Queue().front().get() == open) {
        finished = Queue().front(); // keeps `open` alive until the end of this call
        Queue().pop_front();
    }
    RemoveFromSaved(*open);
    SaveNow();
    if (!popup) return;
    if (!Queue().empty()) {
        popup->Present(Queue().front().get());
        return;
    }
    popup->Hide(false, [](bool) { OnLastPresentationHidden(); });
}

void ChestOpenFlow::ReleaseHeldResources(PendingChestOpenData* open) {
    if (!open || !open->Hold) return;
    open->Hold->Release();
    open->Hold.reset();
}

void ChestOpenFlow::TryResumePending() {
    if (Queue().empty()) {
        auto* saved = SavedPending();
        if (!saved || saved->empty()) return;
        std::erase_if(*saved, [](const PendingChestOpenData& open) { return open.Rewards.empty(); });
        // Already granted before they were saved: presented only, with no bar amounts held.
        for (const PendingChestOpenData& open : *saved)
            Queue().push_back(std::make_shared<PendingChestOpenData>(open));
    }
    PresentNext();
}

bool ChestOpenFlow::HasPending() {
    if (!Queue().empty()) return true;
    const auto* saved = SavedPending();
    return saved && !saved->empty();
}

std::vector<PendingChestOpenData>* ChestOpenFlow::SavedPending() {
    PlayerModel* model = CurrentModel();
    return model ? &model->playerData.PendingChestOpens : nullptr;
}

std::optional<std::map<GameResourceType, float>> ChestOpenFlow::SnapshotBarResources(PlayerModel* playerModel) {
    if (!playerModel) return std::nullopt;
    std::map<GameResourceType, float> balances;
    for (GameResourceType type : BarResourceTypes)
        balances[type] = GetResourceValue(playerModel, type);
    return balances;
}

float ChestOpenFlow::GetResourceValue(PlayerModel* playerModel, GameResourceType type) {
    if (!playerModel) return 0;
    for (GameResourceType bar : BarResourceTypes)
        if (bar == type) return playerModel->GetResourceValue(type);
    return 0;
}

} // namespace marlow
