/*
 * Keeps one player's power-up state during a run: it counts pending card picks, deals weighted
 * offers, and copies out and restores what was taken. A pick enters through
 * RegisterPendingCardPick and is served by CheckShowPowerUpPopup, which opens the card popup for
 * the main player and draws and applies a card directly for other owners. A normal deal first
 * rolls a rarity and then cards of that rarity, both over pools from GetEligibleOffersForRarity.
 * Those pools walk the ids in _powerUpDatas, so Init must fill it before anything can be dealt.
 */
#include "rooms/roguelike/roguelike_system.h"

#include <algorithm>
#include <stdexcept>

#include "progression/premium/premium_card_system.h"

#include "campaign/model/campaign_config.h"
#include "campaign/model/map_info.h"
#include "campaign/model/weapon_pool_system.h"
#include "combat/perks/weapon_perk_pipeline.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/scene.h"
#include "foundation/config/config_manager.h"
#include "foundation/core/random_helper.h"
#include "items/gear/gear_skill_buff_pipeline.h"
#include "rooms/cards/view/popup_roguelike.h"
#include "rooms/roguelike/level_in_battle.h"
#include "rooms/roguelike/player_roguelike_buff.h"
#include "rooms/roguelike/power_up_config.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "sidemodes/run/side_mode_run_state.h"
#include "ui/hud/base_manager_hud.h"

namespace marlow {

namespace {

// The number of cards drawn for an automatic pick, of which one is applied.
constexpr int OffersPerPick = 3;

bool Contains(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// A weighted draw: the first index whose running total passes S x r; none when the sum is not positive.
std::optional<size_t> WeightedIndex(const std::vector<float>& weights) {
    float sum = 0;
    for (float weight : weights)
        sum += weight;
    if (sum <= 0) return std::nullopt;
    const float r = static_cast<float>(RandomHelper::NextDouble());
    // Example: weights 70, 25 and 5 with r = 0.8 give a target of 80. The running total is 70
    // after the first entry and 95 after the second, so index 1 is drawn.
    const float target = sum * r;
    float running = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        // An entry without a positive weight can never be chosen, even when the target is 0.
        if (weights[i] <= 0) continue;
        running += weights[i];
        if (target < running) return i;
    }
    return std::nullopt;
}

// Whether the power-up's unlock weapon belongs to this run's weapons; `reason` says why not.
bool PassesPoolRule(const PowerUpConfig& config, std::string& reason) {
    reason.clear();
    // The rules below are tried from the most specific to the most general, and the first one that
    // applies decides: the level's own weapons, then the tutorial's, then the zone's. A power-up
    // with an open condition skips them all.
    const std::string weapon = config.ResolvePoolUnlockWeaponId();
    if (weapon.empty()) return true;
    const GamePlayManager* run = GamePlayManager::Instance();
    const MapInfo* map = run ? run->CurrMapInfor().get() : nullptr;
    if (map) {
        const auto levelWeapons = map->GetResolvedLevelWeaponIds();
        // A level that names weapons settles the question alone, so a weapon missing here is
        // refused even if the zone pool holds it. An empty list leaves the decision to the rules
        // below.
        if (!levelWeapons.empty()) {
            if (Contains(levelWeapons, weapon)) return true;
            reason = "weapon " + weapon + " not in level weapon pool";
            return false;
        }
    }
    if (run && run->IsTutorialRun()) {
        if (map && Contains(map->GetResolvedTutorialWeaponIds(), weapon)) return true;
        reason = "weapon " + weapon + " not in tutorial weapon pool";
        return false;
    }
    const auto zone = run ? run->CurrentZoneId() : std::nullopt;
    // Without a zone, or in a tutorial chapter, there is no pool to test against and the power-up
    // passes.
    if (!zone || zone->empty() || CampaignConfig::IsTutorialChapterId(*zone)) return true;
    if (Contains(WeaponPoolSystem::Instance().GetChapterNextRunWeapons(*zone), weapon)) return true;
    reason = "weapon " + weapon + " not in zone pool";
    return false;
}

// The map's multiplier touches only power-ups tied to an unlock weapon: a Weight of 10 with a
// multiplier of 1.5 becomes 15. Without a map the factor is 1. A result of 0 or less keeps the
// power-up out of the offers.
float OfferWeight(const PowerUpConfig& config) {
    const float weight = static_cast<float>(config.Weight);
    const std::string weapon = config.ResolvePoolUnlockWeaponId();
    if (weapon.empty()) return weight;
    const GamePlayManager* run = GamePlayManager::Instance();
    const MapInfo* map = run ? run->CurrMapInfor().get() : nullptr;
    return weight * (map ? LevelWeaponMultiple::Resolve(&map->NewWeaponRoguelikeWeightMultiplier, weapon) : 1.0f);
}

// A perk's value for a player: the applied tiers of every power-up it uses that grants the perk, summed.
float SumPerkValues(GroupUnit& squad, std::string_view codeName) {
    // Squads that are not players, and players without a roguelike system, contribute 0.
    auto* player = dynamic_cast<PlayerInstance*>(&squad);
    RoguelikeSystem* roguelike = player ? player->Roguelike() : nullptr;
    if (!roguelike) return 0;
    float total = 0;
    for (const RewardPowerUp& used : roguelike->GetListPowerUpUsed()) {
        const PowerUpConfig* config = RoguelikeSystem::GetPowerUPConfig(used.powerUpID);
        if (!config || !config->HasWeaponPerk() || config->WeaponPerkCodeName != codeName) continue;
        // Each applied tier adds its own value, so tiers worth 5 and 3 give the perk 8, and a
        // second power-up with the same perk code adds on top.
        for (const PowerUpPerlevel* tier : roguelike->CollectAppliedPerlevels(used.powerUpID))
            total += tier->value;
    }
    return total;
}

} // namespace

// ---- life and picks

RoguelikeSystem::RoguelikeSystem(PlayerInstance* owner) {
    if (!owner) throw std::invalid_argument("owner");
    _owner = engine::Ref<PlayerInstance>(*owner);
}

// Defined here, where level_in_battle.h is included, because the unique_ptr to LevelInBattle needs
// the complete type to delete it.
RoguelikeSystem::~RoguelikeSystem() = default;

PlayerInstance* RoguelikeSystem::Owner() const { return _owner.Get(); }

void RunFreeUses::Reset() {
    // The grant is read from the premium card benefits at this moment and stays fixed afterwards,
    // until the next Reset or a Restore.
    Granted = PremiumCardSystem::GetBenefitSum(_benefit);
    Used = 0;
}

// A negative granted value means that none was saved and keeps the grant from the last Reset; a
// negative used count becomes 0.
void RunFreeUses::Restore(int granted, int used) {
    if (granted >= 0) Granted = granted;
    Used = std::max(used, 0);
}

bool RunFreeUses::TryConsume() {
    // Restore may set Used above Granted; the difference is then negative and the use is refused
    // as well.
    if (Granted - Used < 1) return false;
    ++Used;
    return true;
}

// Returns everything to the start of a run, so saved progress has to be restored after this call
// or it would be wiped.
void RoguelikeSystem::Init() {
    _pendingCardPicks = 0;
    _roguelikeRerollAdsUsed = 0;
    _roguelikeGetAllAdsUsed = 0;
    FreeReroll.Reset();
    FreeGetAll.Reset();
    FreeExpandBag.Reset();
    _hasLastBagSkillReveal = false;
    // Both maps are emptied before the sync, because SyncPowerUpPoolFromConfig only adds missing
    // ids and would keep old stack counts.
    _powerUpDatas.clear();
    _powerUpAppliedTiers.clear();
    SyncPowerUpPoolFromConfig();
    _levelInBattle = std::make_unique<LevelInBattle>(Owner(), 1, 0);
    PlayerInstance* owner = Owner();
    WeaponPerkPipeline::ResetForPlayer(owner);
    PlayerRoguelikeBuffPipeline::ResetForPlayer(owner);
    // The lookup receives the squad with each call, so this one function serves every player and
    // setting it again for another owner does no harm.
    WeaponPerkResolver::SetPlayerPerkLookup(SumPerkValues);
    GearSkillBuffPipeline::ResetForPlayer(owner);
}

bool RoguelikeSystem::IsMainOwner() const {
    const GamePlayManager* run = GamePlayManager::Instance();
    return run && Owner() && run->MainPlayer() == Owner();
}

// For the main player the pick is only counted and waits until CheckShowPowerUpPopup is called;
// for any other owner it is resolved at once. When a win is imminent, the main player's pick is
// not counted at all.
void RoguelikeSystem::RegisterPendingCardPick() {
    if (IsMainOwner() && ShouldSkipCardPickForImminentWin()) return;
    ++_pendingCardPicks;
    if (!IsMainOwner()) CheckShowPowerUpPopup();
}

bool RoguelikeSystem::ShouldSkipCardPickForImminentWin() const {
    if (!IsMainOwner()) return false;
    // The boss room is cleared and the run goes on: the win comes before any card.
    const GamePlayManager* gameplay = GamePlayManager::Instance();
    return gameplay && gameplay->CanWinGamePlay();
}

// Returns true only when the popup was really shown. False covers several cases: nothing pending,
// the bag open with the picks kept, picks dropped, no popup available, or a bot's pick already
// applied.
bool RoguelikeSystem::CheckShowPowerUpPopup() {
    if (_pendingCardPicks <= 0) return false;
    if (const GamePlayManager* run = GamePlayManager::Instance(); run && run->IsBattleBagHudOpen()) return false;
    // The win may have come within reach after the picks were registered, so the test is repeated
    // here and clears what has piled up.
    if (ShouldSkipCardPickForImminentWin()) {
        _pendingCardPicks = 0;
        return false;
    }
    if (IsMainOwner() && !CanDealOffers()) {
        // A popup without cards could never close and would keep the game paused. The pick is dropped, and so is
        // every other pending one, which would find the same empty pool; the caller goes on as after a pick.
        engine::Log::Warning("[RoguelikeSystem] no power-up can be offered: {} pending pick(s) dropped",
                             _pendingCardPicks);
        _pendingCardPicks = 0;
        return false;
    }
    // Taken off before the pick is served: AutoPickPowerUpForBot calls back into this method, and
    // without the earlier decrement that chain would not end.
    --_pendingCardPicks;
    if (IsMainOwner()) {
        // Without a popup to show it in (no popup manager, or a build without the card screen) the pick waits for
        // the next ask instead of being lost.
        PopupManagerHUD* popups = PopupManagerHUD::Instance();
        if (popups && engine::World::HasTemplate(PopupRoguelike::TemplatePath) &&
            popups->ShowHUD(PopupRoguelike::HudName, false, true, {}, {}))
            return true;
        ++_pendingCardPicks;
        return false;
    }
    AutoPickPowerUpForBot();
    return false;
}

void RoguelikeSystem::AutoPickPowerUpForBot() {
    const std::vector<RewardPowerUp> offers = RandomPowerUp(OffersPerPick);
    // The weights have already acted in the draw of the offers, so the card among them is chosen
    // by a plain random index. With no offers the pick is simply used up.
    if (!offers.empty())
        ApplyPowerUp(offers[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(offers.size())))], false);
    if (HasPendingCardPicks()) CheckShowPowerUpPopup();
}

void RoguelikeSystem::TryChainPendingCardPicks() {
    if (HasPendingCardPicks()) CheckShowPowerUpPopup();
}

// ---- offers

std::vector<RewardPowerUp> RoguelikeSystem::RandomPowerUp(int count) {
    return RollPowerUps(count, [](Rarity) { return true; });
}

std::vector<RewardPowerUp> RoguelikeSystem::RandomPowerUpCommonOrRare(int count) {
    return RollPowerUps(count, [](Rarity rarity) { return rarity == Rarity::Common || rarity == Rarity::Rare; });
}

// Skips the rarity roll and draws straight from the Epic pool, so the tier weights have no
// influence and the result is empty when that pool is.
std::vector<RewardPowerUp> RoguelikeSystem::RandomPowerUpEpic(int count) {
    return PickPowerUpsForRarity(Rarity::Epic, count);
}

// Applies the same filters as RollPowerUps with every rarity accepted, so that a popup is not
// opened on an empty deal. The two must be changed together.
bool RoguelikeSystem::CanDealOffers() const {
    const auto tiers = RoguelikeTierConfig::Resolve();
    return std::any_of(tiers->TierWeights.begin(), tiers->TierWeights.end(), [this](const auto& entry) {
        return entry && entry->Weight > 0 && !GetEligibleOffersForRarity(entry->Rarity).empty();
    });
}

// One rarity is rolled for the whole deal, and the cards are then drawn within it. The result can
// hold fewer than count cards and is not topped up from another rarity.
std::vector<RewardPowerUp> RoguelikeSystem::RollPowerUps(int count, const std::function<bool(Rarity)>& accepts) {
    if (count <= 0) return {};
    std::vector<Rarity> candidates;
    std::vector<float> weights;
    const auto tiers = RoguelikeTierConfig::Resolve();
    for (const auto& entry : tiers->TierWeights) {
        if (!entry || entry->Weight <= 0 || !accepts(entry->Rarity)) continue;
        // Rarities without cards are left out before the roll, so their share passes to the rest:
        // with weights 70, 25, 5 and 1 and no Common card left, Rare is drawn with 25 in 31.
        if (GetEligibleOffersForRarity(entry->Rarity).empty()) continue;
        candidates.push_back(entry->Rarity);
        weights.push_back(entry->Weight);
    }
    if (candidates.empty()) return {};
    const auto index = WeightedIndex(weights);
    if (!index) return {};
    return PickPowerUpsForRarity(candidates[*index], count);
}

// Draws without replacement. The weights are rebuilt in each round because the pool shrinks, and
// the loop ends early when the pool runs dry.
std::vector<RewardPowerUp> RoguelikeSystem::PickPowerUpsForRarity(Rarity rarity, int count) {
    if (count <= 0) return {};
    std::vector<RewardPowerUp> pool = GetEligibleOffersForRarity(rarity);
    std::vector<RewardPowerUp> picked;
    while (static_cast<int>(picked.size()) < count && !pool.empty()) {
        std::vector<float> weights;
        weights.reserve(pool.size());
        for (const auto& offer : pool)
            weights.push_back(offer.weight);
        const auto index = WeightedIndex(weights);
        if (!index) break;
        // A copy, not a reference: erase_if below moves the pool's elements while its predicate
        // still reads the chosen card.
        const RewardPowerUp chosen = pool[*index];
        picked.push_back(chosen);
        const PowerUpConfig* chosenConfig = GetPowerUPConfig(chosen.powerUpID);
        // Removes the other tiers of the chosen power-up along with everything that conflicts with
        // it, so no two cards of a deal exclude each other.
        std::erase_if(pool, [&](const RewardPowerUp& offer) {
            if (offer.powerUpID == chosen.powerUpID) return true;
            const PowerUpConfig* config = GetPowerUPConfig(offer.powerUpID);
            return chosenConfig && config && chosenConfig->ConflictsWithOffer(config);
        });
    }
    return picked;
}

std::vector<RewardPowerUp> RoguelikeSystem::GetEligibleOffersForRarity(Rarity rarity) const {
    std::vector<RewardPowerUp> pool;
    // Before Init has created the level object, level 1 is assumed.
    const int level = _levelInBattle ? _levelInBattle->CurrentLevel : 1;
    for (const auto& [id, stack] : _powerUpDatas) {
        const PowerUpConfig* config = GetPowerUPConfig(id);
        if (!config || level < config->LevelUnlock) continue;
        if (std::string reason; !PassesPoolRule(*config, reason)) continue;
        if (SideModeRunState::IsPowerUpExcluded(id, config)) continue;
        const std::vector<int> levels = GetEligibleLevels(id, *config, rarity);
        const float weight = OfferWeight(*config);
        if (levels.empty() || weight <= 0) continue;
        // Each eligible tier becomes its own entry with the full weight, so a power-up of weight
        // 10 with two eligible tiers enters the draw with 20 in total.
        for (int tier : levels)
            pool.push_back({id, tier, weight});
    }
    return pool;
}

// Deals again in the rarity of the current cards instead of rolling a new one. The current cards
// are not excluded, so the same ones can come up again.
std::vector<RewardPowerUp> RoguelikeSystem::RerollPowerUpOffers(const std::vector<RewardPowerUp>& currentOffers,
                                                                int count) {
    Rarity rarity = Rarity::None;
    if (currentOffers.empty() || count <= 0 || !TryResolveOfferRarity(currentOffers, rarity)) return {};
    return PickPowerUpsForRarity(rarity, count);
}

bool RoguelikeSystem::CanRerollPowerUpOffers(const std::vector<RewardPowerUp>& currentOffers) const {
    Rarity rarity = Rarity::None;
    return !currentOffers.empty() && TryResolveOfferRarity(currentOffers, rarity) &&
           !GetEligibleOffersForRarity(rarity).empty();
}

// Compares the enum's numeric values, so this rule depends on the order in which Rarity is
// declared. One card above Rare blocks the whole deal.
bool RoguelikeSystem::CanUseRoguelikeGetAllForOffers(const std::vector<RewardPowerUp>& offers) const {
    if (offers.empty()) return false;
    return std::all_of(offers.begin(), offers.end(), [](const RewardPowerUp& offer) {
        return static_cast<int>(GetOfferRarity(offer)) <= static_cast<int>(Rarity::Rare);
    });
}

// Gives the rarity of the power-up's first tier, not of the offered one; the offered tier only has
// to exist. With tiers Common and Rare, an offer at level 2 gives Common here and Rare from
// GetOfferTierRarity.
Rarity RoguelikeSystem::GetOfferRarity(const RewardPowerUp& offer) {
    const PowerUpConfig* config = GetPowerUPConfig(offer.powerUpID);
    if (!config || !GetPowerUpPerlevelConfig(offer.powerUpID, offer.level)) return Rarity::None;
    return config->ResolvePoolRarity();
}

Rarity RoguelikeSystem::GetOfferTierRarity(const RewardPowerUp& offer) {
    const PowerUpPerlevel* tier = GetPowerUpPerlevelConfig(offer.powerUpID, offer.level);
    return tier ? tier->rarity : Rarity::None;
}

// The first card stands for the whole deal, since a deal is drawn from a single rarity. An unknown
// power-up or tier gives None and therefore false.
bool RoguelikeSystem::TryResolveOfferRarity(const std::vector<RewardPowerUp>& offers, Rarity& rarity) {
    rarity = offers.empty() ? Rarity::None : GetOfferRarity(offers.front());
    return rarity != Rarity::None;
}

// ---- counters

namespace {

// The member pointer lets both ad counters share one lookup. Without a loaded game config the
// limit is 0, so no ad use is offered.
int AdsMaxPerRun(int GameConfig::* member) {
    const auto& config = ConfigManager::GameConfig();
    return config ? (*config).*member : 0;
}

} // namespace

int RoguelikeSystem::GetRoguelikeRerollAdsRemaining() const {
    // Clamped at 0, because a restored count can exceed the configured limit: a limit of 3 with 5
    // used leaves 0, not -2.
    return std::max(AdsMaxPerRun(&GameConfig::RoguelikeRerollAdsMaxPerRun) - _roguelikeRerollAdsUsed, 0);
}

int RoguelikeSystem::GetRoguelikeGetAllAdsRemaining() const {
    return std::max(AdsMaxPerRun(&GameConfig::RoguelikeGetAllAdsMaxPerRun) - _roguelikeGetAllAdsUsed, 0);
}

bool RoguelikeSystem::TryConsumeRoguelikeRerollAdUse() {
    if (GetRoguelikeRerollAdsRemaining() < 1) return false;
    ++_roguelikeRerollAdsUsed;
    return true;
}

bool RoguelikeSystem::TryConsumeRoguelikeGetAllAdUse() {
    if (GetRoguelikeGetAllAdsRemaining() < 1) return false;
    ++_roguelikeGetAllAdsUsed;
    return true;
}

// ---- the run checkpoint

tsl::ordered_map<std::string, int> RoguelikeSystem::CopyPowerUpStacks() const { return _powerUpDatas; }

// Power-ups with an empty tier list are left out, so the copy names only those with a recorded
// tier.
tsl::ordered_map<std::string, std::vector<int>> RoguelikeSystem::CopyPowerUpAppliedTiers() const {
    tsl::ordered_map<std::string, std::vector<int>> copy;
    for (const auto& [id, tiers] : _powerUpAppliedTiers)
        if (!tiers.empty()) copy[id] = tiers;
    return copy;
}

void RoguelikeSystem::RestoreLevelAndXp(int level, float xp) {
    // Allows restoring when Init has not created the level object yet.
    if (!_levelInBattle) _levelInBattle = std::make_unique<LevelInBattle>(Owner());
    _levelInBattle->Restore(level, xp);
}

void RoguelikeSystem::RestoreAdsUsed(int rerollAdsUsed, int getAllAdsUsed) {
    _roguelikeRerollAdsUsed = std::max(rerollAdsUsed, 0);
    _roguelikeGetAllAdsUsed = std::max(getAllAdsUsed, 0);
    // The three free-use counters are restored from the checkpoint's Granted and Used right after, by
    // the player record's restore (RunFreeUses::Restore).
}

// Replays the exact tiers in their saved order, unlike ReapplySavedPowerUpStacks, which has only
// counts and must derive the tiers from them.
void RoguelikeSystem::ReapplySavedPowerUpAppliedTiers(
    const tsl::ordered_map<std::string, std::vector<int>>& appliedTiers) {
    for (const auto& [id, tiers] : appliedTiers) {
        if (id.empty()) continue;
        for (int tier : tiers)
            ReapplySavedPowerUp(id, tier);
    }
}

void RoguelikeSystem::ReapplySavedPowerUpStacks(const tsl::ordered_map<std::string, int>& stacks) {
    for (const auto& [id, stack] : stacks) {
        if (id.empty() || stack < 1) continue;
        const int tiers = GetPowerUpMaxTierCount(id);
        // Counts up through the tiers and stays on the last one: a stack of 3 with two tiers
        // replays tiers 1, 2 and 2. The fallback to tier 1 covers a power-up without tiers.
        for (int i = 1; i <= stack; ++i)
            ReapplySavedPowerUp(id, tiers < 1 ? 1 : std::min(i, tiers));
    }
}

void RoguelikeSystem::ReapplySavedPowerUp(const std::string& id, int tierLevel) {
    const PowerUpConfig* config = GetPowerUPConfig(id);
    // An id that is no longer in the catalogue is passed over, so an old checkpoint can still be
    // restored.
    if (!config) return;
    // The bag restores its own skill cells: only the tier is recorded.
    if (PowerUpTypeExtensions::IsBagSkillCellType(config->PowerUpType)) {
        RecordTier(id, *config, std::max(tierLevel, 1));
        return;
    }
    ApplyPowerUp({id, tierLevel, 0}, true);
}

// The ids stay in the map with a count of 0, because the offer pools are built from its keys;
// clearing it would leave nothing to deal until the next sync.
void RoguelikeSystem::ResetPowerUpProgress() {
    _powerUpAppliedTiers.clear();
    // An ordered_map iterator gives only const access to its entry, so the count is written
    // through value().
    for (auto it = _powerUpDatas.begin(); it != _powerUpDatas.end(); ++it)
        it.value() = 0;
}

void RoguelikeSystem::SyncPowerUpPoolFromConfig() {
    const auto& catalogue = ConfigManager::PowerUpConfig();
    if (!catalogue) return;
    // Only missing ids are added, so counts already collected survive a repeated sync. New ids
    // follow the catalogue's order.
    for (const auto& [id, record] : *catalogue)
        if (_powerUpDatas.find(id) == _powerUpDatas.end()) _powerUpDatas[id] = 0;
}

// Lists each power-up once, with the first tier found while going from Common up to Legendary.
std::vector<RewardPowerUp> RoguelikeSystem::GetListPowerUpAvailable() const {
    std::vector<RewardPowerUp> available;
    for (Rarity rarity : {Rarity::Common, Rarity::Rare, Rarity::Epic, Rarity::Legendary}) {
        for (const RewardPowerUp& offer : GetEligibleOffersForRarity(rarity)) {
            const bool seen = std::any_of(available.begin(), available.end(),
                                          [&](const RewardPowerUp& kept) { return kept.powerUpID == offer.powerUpID; });
            if (!seen) available.push_back(offer);
        }
    }
    return available;
}

// ---- the catalogue

const PowerUpConfig* RoguelikeSystem::GetPowerUPConfig(const std::string& id) {
    const auto& catalogue = ConfigManager::PowerUpConfig();
    if (!catalogue) return nullptr;
    auto found = catalogue->find(id);
    return found == catalogue->end() ? nullptr : found->second.get();
}

const PowerUpPerlevel* RoguelikeSystem::GetPowerUpPerlevelConfig(const std::string& id, int level) {
    const PowerUpConfig* config = GetPowerUPConfig(id);
    // Levels start at 1 and the vector at 0: with three tiers, levels 1 to 3 map to entries 0 to
    // 2, while 0 and 4 give null.
    if (!config || level < 1 || level > static_cast<int>(config->powerUpPerlevelConfigs.size())) return nullptr;
    return config->powerUpPerlevelConfigs[static_cast<size_t>(level - 1)].get();
}

const PowerUpPerlevel* RoguelikeSystem::GetPowerUpPerlevelConfigForApplyStack(const std::string& id, int stack) {
    const int tiers = GetPowerUpMaxTierCount(id);
    if (stack < 1 || tiers < 1) return nullptr;
    // Stacks beyond the last tier reuse it: the fifth stack of a power-up with three tiers gets
    // tier 3.
    return GetPowerUpPerlevelConfig(id, std::min(stack, tiers));
}

int RoguelikeSystem::GetPowerUpMaxTierCount(const std::string& id) {
    const PowerUpConfig* config = GetPowerUPConfig(id);
    return config ? static_cast<int>(config->powerUpPerlevelConfigs.size()) : 0;
}

} // namespace marlow
