/*
 * Keeps, per resource, the number on the label apart from the model's amount and decides which of
 * them moves the label. Model changes arrive through OnObjectChanged and go straight to the label
 * unless the resource is busy. Flights first register a held amount; the first landing queues a
 * count-up step, steps run one at a time, and FinishHeldDelta settles the held amount and returns
 * the label to the model. Energy takes a separate path, from EnergySystem to its two labels, with
 * no holding.
 */
#include "ui/effects/resource_bar.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/scene/node.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "foundation/core/number_format.h"
#include "foundation/player/game_resource.h"
#include "foundation/player/player_data.h"
#include "foundation/sound/sound_manager.h"
#include "items/energy/energy_system.h"
#include "items/profile_access.h"

namespace marlow {

namespace {

// The resources a bar keeps a display state for, in the order they are synchronised.
constexpr GameResourceType ShownResources[] = {GameResourceType::Gem, GameResourceType::Coin,
                                               GameResourceType::SkipAdsTicket, GameResourceType::Shard};

// A function-local static is built on first use, so a source can be set from any other static
// initialiser.
std::function<PlayerData*()>& DataSource() {
    static std::function<PlayerData*()> source;
    return source;
}

// Count-ups pass fractions through here. In the default rounding mode halves go to the even
// number: 2.5 gives "2", 3.5 gives "4".
std::string WholeNumber(float value) { return std::to_string(static_cast<long long>(std::nearbyint(value))); }

} // namespace

void ResourceBar::SetPlayerDataSource(std::function<PlayerData*()> source) { DataSource() = std::move(source); }

// A source that is set replaces the default completely: if it returns null, the result is null and
// the default is not tried.
PlayerData* ResourceBar::CurrentData() { return DataSource() ? DataSource()() : CurrentPlayerData(); }

// ---- lifecycle

void ResourceBar::Awake() {
    for (GameResourceType type :
         {GameResourceType::Coin, GameResourceType::Gem, GameResourceType::SkipAdsTicket, GameResourceType::Shard})
        EnsureDisplayState(type);
    RefreshEnergyDisplay();
}

void ResourceBar::OnEnable() {
    if (EnergySystem* energy = EnergySystem::Instance())
        energy->OnEnergyChanged.Add(*this, &ResourceBar::OnEnergyChanged);
    // Without player data nothing is bound here; the bar then stays unbound until Show or the next
    // enable.
    if (bindOnEnable && CurrentData()) {
        ObserveResources(true);
        SyncAllDisplayValues(true);
    }
}

void ResourceBar::OnDisable() {
    if (EnergySystem* energy = EnergySystem::Instance())
        energy->OnEnergyChanged.Remove(*this, &ResourceBar::OnEnergyChanged);
    // A bar driven by Show and Hide keeps its observers and count-ups while disabled; Hide is what
    // ends them.
    if (bindOnEnable) {
        ObserveResources(false);
        KillAllCounterTweens();
    }
}

void ResourceBar::Update() {
    // The countdown moves with the clock, not only with energy events, so it is polled.
    if (_activeBar.Get() == this || bindOnEnable) RefreshEnergyRecoveryText();
}

void ResourceBar::Show() {
    _activeBar = engine::Ref<ResourceBar>(*this);
    ObserveResources(true);
    // Forced, so amounts still held from before are dropped and the labels start from the model.
    SyncAllDisplayValues(true);
    RefreshEnergyDisplay();
}

void ResourceBar::Hide() {
    ObserveResources(false);
    // Another bar may have been shown since; it must keep its place as the active one.
    if (_activeBar.Get() == this) _activeBar.Reset();
    KillAllCounterTweens();
}

void ResourceBar::ObserveResources(bool observe) {
    if (!CurrentData()) return;
    for (GameResourceType type : ShownResources) {
        GameResource& resource = GetResource(type);
        if (observe)
            resource.AddObserver(*this);
        else
            resource.RemoveObserver(*this);
    }
    observing_ = observe;
}

// ---- model and labels

GameResource& ResourceBar::GetResource(GameResourceType type) {
    // Throws std::logic_error without player data, so callers here test CurrentData first.
    PlayerData* data = CurrentData();
    if (!data) throw std::logic_error("ResourceBar: no player data");
    switch (type) {
    case GameResourceType::Coin:
        return data->Coin;
    case GameResourceType::Gem:
        return data->Gem;
    case GameResourceType::SkipAdsTicket:
        return data->SkipAdsTicket;
    case GameResourceType::Shard:
        return data->Shard;
    // Hammer is not among ShownResources and has no label: its amount can be read, but it is
    // neither observed nor synchronised.
    case GameResourceType::Hammer:
        return data->Hammer;
    default:
        throw std::out_of_range("resourceType");
    }
}

ResourceBar::ResourceDisplayState& ResourceBar::EnsureDisplayState(GameResourceType type) {
    // Map references stay valid when other types are added, so callers may hold one while further
    // states are made.
    return _displayStates[type];
}

const ResourceBar::ResourceDisplayState* ResourceBar::DisplayState(GameResourceType type) const {
    auto found = _displayStates.find(type);
    return found == _displayStates.end() ? nullptr : &found->second;
}

// Two missing labels do not count as shared.
bool ResourceBar::GemAndShardShareLabel() const { return gemText && shardText && gemText.Get() == shardText.Get(); }

void ResourceBar::ApplyDisplayText(GameResourceType type, float value) {
    switch (type) {
    case GameResourceType::Coin:
        if (coinText) coinText->SetText(Extensions_Number::FormatGold(value));
        break;
    case GameResourceType::Shard:
        if (shardText && !GemAndShardShareLabel()) shardText->SetText(WholeNumber(value));
        break;
    case GameResourceType::Gem:
        if (gemText && !GemAndShardShareLabel()) gemText->SetText(WholeNumber(value));
        break;
    // Other types, such as SkipAdsTicket, keep their display value in the state only.
    default:
        break;
    }
}

void ResourceBar::SyncAllDisplayValues(bool force) {
    if (!CurrentData()) return;
    for (GameResourceType type : ShownResources)
        SyncDisplayValue(GetResource(type), force);
}

void ResourceBar::SyncDisplayValue(GameResource& resource, bool force) {
    ResourceDisplayState& state = EnsureDisplayState(resource.resourceType);
    // An unforced sync must not overwrite a number that is waiting for icons or counting up.
    if (!force && state.IsBusy()) return;
    state.HeldDelta = 0;
    state.DisplayValue = resource.Value;
    ApplyDisplayText(resource.resourceType, state.DisplayValue);
}

void ResourceBar::OnObjectChanged(Observable& observable) {
    auto* resource = dynamic_cast<GameResource*>(&observable);
    if (!resource) return;
    ResourceDisplayState& state = EnsureDisplayState(resource->resourceType);
    // This is what keeps a registered grant hidden: with 100 shown and 50 held, the model going to
    // 150 leaves the label at 100.
    if (state.IsBusy()) return;
    state.DisplayValue = resource->Value;
    ApplyDisplayText(resource->resourceType, state.DisplayValue);
}

// ---- held amounts and count-ups

void ResourceBar::RegisterCollectFlyPending(GameResourceType type, float amount) {
    if (amount <= 0) return;
    // Must come before the grant, so that the model's change already finds the resource busy.
    EnsureDisplayState(type).HeldDelta += amount;
}

void ResourceBar::RegisterCollectFlyPendingGranted(GameResourceType type, float amount) {
    if (amount <= 0) return;
    ResourceDisplayState& state = EnsureDisplayState(type);
    state.HeldDelta += amount;
    // While a count-up runs or waits, the display value belongs to it; only the held amount grows.
    if (state.IsCounterRunning || !state.CounterQueue.empty() || !CurrentData()) return;
    // Uses the whole held amount, not just this one. Model 150 with 50 held shows 100; a further
    // grant of 30 makes 180 with 80 held, again 100.
    state.DisplayValue = GetResource(type).Value - state.HeldDelta;
    ApplyDisplayText(type, state.DisplayValue);
}

void ResourceBar::OnCollectFlyFirstCoinArrived(GameResourceType type, float amount, float counterDuration) {
    if (amount <= 0) return;
    // The floor keeps a very short or zero duration visible: 0.05 becomes 0.08 seconds.
    EnsureDisplayState(type).CounterQueue.push_back({amount, std::max(MinCounterStepSeconds, counterDuration)});
    TryRunNextCounterStep(type);
}

void ResourceBar::OnCollectFlyLastCoinArrived(GameResourceType type, float amount) {
    ResourceDisplayState& state = EnsureDisplayState(type);
    // Normally the first landing has started a count-up, and its completion settles the amount.
    // Settling it here too would take it off the held amount twice.
    if (state.IsCounterRunning || !state.CounterQueue.empty()) return;
    FinishHeldDelta(type, amount);
}

void ResourceBar::ReleaseCollectFlyPending(GameResourceType type, float amount) {
    if (amount <= 0) return;
    FinishHeldDelta(type, amount);
}

void ResourceBar::FinishHeldDelta(GameResourceType type, float amount) {
    ResourceDisplayState& state = EnsureDisplayState(type);
    // Clamped at zero, so settling more than is held cannot leave a negative debt.
    state.HeldDelta = std::max(0.0f, state.HeldDelta - amount);
    // The label may return to the model only when nothing is owed. With 80 held, finishing 50
    // leaves 30 and the label stays where it is.
    if (state.HeldDelta > 0 || state.IsCounterRunning || !state.CounterQueue.empty()) return;
    // Ends exactly on the model's amount, whatever fraction the count-up left.
    if (CurrentData()) state.DisplayValue = GetResource(type).Value;
    ApplyDisplayText(type, state.DisplayValue);
}

void ResourceBar::TryRunNextCounterStep(GameResourceType type) {
    ResourceDisplayState& state = EnsureDisplayState(type);
    // One step at a time per type; a later step waits in the queue until OnCounterStepComplete
    // asks for it.
    if (state.IsCounterRunning || state.CounterQueue.empty()) return;
    // Copied, because pop_front destroys the queued element.
    const ResourceDisplayState::CounterStep step = state.CounterQueue.front();
    state.CounterQueue.pop_front();
    state.IsCounterRunning = true;
    if (state.ActiveCounterTween.Valid()) state.ActiveCounterTween.Kill();
    ResourceBar* self = this;
    // The end value is relative to what is shown now, so queued steps chain: from 100, steps of 50
    // and 30 end at 150 and then 180. The callbacks hold a raw pointer to the bar, so the tween
    // must not outlive the bar it is linked to.
    state.ActiveCounterTween =
        engine::tween::To([self, type] { return self->EnsureDisplayState(type).DisplayValue; },
                          [self, type](float value) {
                              self->EnsureDisplayState(type).DisplayValue = value;
                              self->ApplyDisplayText(type, value);
                          },
                          state.DisplayValue + step.Amount, step.Duration)
            .SetEase(engine::tween::Ease::Linear)
            .RealTime()
            .SetLink(*this)
            .OnComplete([self, type, amount = step.Amount] { self->OnCounterStepComplete(type, amount); });
}

void ResourceBar::OnCounterStepComplete(GameResourceType type, float amount) {
    ResourceDisplayState& state = EnsureDisplayState(type);
    state.ActiveCounterTween = {};
    // Cleared before FinishHeldDelta, which would otherwise see a running count-up and return
    // without settling the label.
    state.IsCounterRunning = false;
    if (auto* sound = SoundManager::Instance()) sound->PlaySoundFX(SoundFXID::SOUND_FX_ResourceCounterTick);
    FinishHeldDelta(type, amount);
    if (state.CounterQueue.empty()) {
        // Unforced, so an amount still held for another flight keeps the label back.
        if (CurrentData()) SyncDisplayValue(GetResource(type), false);
    } else {
        TryRunNextCounterStep(type);
    }
}

// Drops held amounts and queued steps without redrawing; the labels keep their last number until
// the next sync or model change.
void ResourceBar::KillAllCounterTweens() {
    for (auto& [type, state] : _displayStates) {
        if (state.ActiveCounterTween.Valid()) state.ActiveCounterTween.Kill();
        state.ActiveCounterTween = {};
        state.IsCounterRunning = false;
        state.CounterQueue.clear();
        state.HeldDelta = 0;
    }
}

// ---- icons

engine::ui::RectTransform* ResourceBar::GetIconRect(GameResourceType type) const {
    switch (type) {
    case GameResourceType::Gem:
        return gemIconRect.Get();
    case GameResourceType::Shard:
        // A bar without a shard icon sends shards to the gem icon.
        return shardIconRect ? shardIconRect.Get() : gemIconRect.Get();
    case GameResourceType::Energy:
        return energyIconRect.Get();
    // Types without an icon of their own, such as SkipAdsTicket, land on the coin icon.
    default:
        return coinIconRect.Get();
    }
}

glm::vec3 ResourceBar::GetResourceIconWorldPosition(GameResourceType type) const {
    const engine::ui::RectTransform* rect = GetIconRect(type);
    if (!rect) return GetNode().WorldPosition();
    // Taking the rectangle's centre through the node's transform gives the middle of the icon
    // wherever its pivot lies.
    return rect->GetNode().TransformPoint(glm::vec3(rect->LocalRect().Centre(), 0));
}

// ---- energy

void ResourceBar::OnEnergyChanged(int current, int max) {
    RefreshEnergyAmountText(current, max);
    RefreshEnergyRecoveryText();
}

void ResourceBar::RefreshEnergyDisplay() {
    EnergySystem* energy = EnergySystem::Instance();
    if (!energy) {
        // Without the energy system the countdown is blanked, while the amount label keeps its
        // text.
        RefreshEnergyRecoveryText();
        return;
    }
    RefreshEnergyAmountText(energy->GetEnergy(), energy->GetMaxCapacity());
    RefreshEnergyRecoveryText();
}

void ResourceBar::RefreshEnergyAmountText(int current, int max) {
    if (!energyText) return;
    // Without a positive maximum only the current amount is shown: 7 of 0 gives "7", 3 of 5 gives
    // "3/5".
    energyText->SetText(max < 1 ? std::to_string(current) : std::to_string(current) + "/" + std::to_string(max));
}

void ResourceBar::RefreshEnergyRecoveryText() {
    if (!textRecoveryEnergy) return;
    EnergySystem* energy = EnergySystem::Instance();
    std::string text;
    if (energy) {
        const int max = energy->GetMaxCapacity();
        // At full energy the text stays empty, which clears the countdown.
        if (max < 1 || energy->GetEnergy() < max)
            text = EnergySystem::FormatRegenCountdown(energy->GetSecondsUntilNextRegenTick());
    }
    // Runs from Update, so the label is written only when the text differs.
    if (textRecoveryEnergy->Text() != text) textRecoveryEnergy->SetText(std::move(text));
}

} // namespace marlow
