// The currency bar that screens and popups carry: coins, gems and shards as numbers, energy as current over maximum
// with the countdown to its next refill. It is also where flying reward icons land: while an amount is held (granted
// in the model, its icons still in the air) the bar keeps the pre-grant number, and it counts up only once the first
// icon arrives, so the number never runs ahead of the icons. The bar most recently shown is the active bar.
#pragma once

#include <deque>
#include <functional>
#include <glm/glm.hpp>
#include <map>

#include "engine/anim/tween.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "foundation/core/observable.h"
#include "items/game_resource_type.h"

namespace engine::ui {
class Label;
class RectTransform;
} // namespace engine::ui

namespace marlow {

class GameResource;
class PlayerData;

class ResourceBar : public engine::Component, public IObserver {
public:
    // What one resource's label shows and what it still owes the model.
    class ResourceDisplayState {
    public:
        struct CounterStep {
            float Amount = 0;   // added to the label
            float Duration = 0; // seconds
        };
        float DisplayValue = 0;
        // Granted in the model, not yet counted onto the label (its icons are still flying).
        float HeldDelta = 0;
        std::deque<CounterStep> CounterQueue;
        engine::tween::Tween ActiveCounterTween;
        bool IsCounterRunning = false;
        // Held, counting or queued: model changes leave the label alone.
        bool IsBusy() const { return HeldDelta > 0 || IsCounterRunning || !CounterQueue.empty(); }
    };

    // A count-up step never runs shorter than this, in seconds.
    static constexpr float MinCounterStepSeconds = 0.08f;

    // ---- set by the screen's template; any of them may be missing
    engine::Ref<engine::ui::Label> gemText;
    engine::Ref<engine::ui::Label> coinText;
    // May be the same label as gemText (a screen that shows one of the two); then neither writes to it.
    engine::Ref<engine::ui::Label> shardText;
    engine::Ref<engine::ui::Label> energyText;
    engine::Ref<engine::ui::Label> textRecoveryEnergy;
    engine::Ref<engine::ui::RectTransform> coinIconRect;
    engine::Ref<engine::ui::RectTransform> gemIconRect;
    engine::Ref<engine::ui::RectTransform> shardIconRect;
    engine::Ref<engine::ui::RectTransform> energyIconRect;
    // Binds to the model whenever the bar is enabled, instead of through Show and Hide.
    bool bindOnEnable = false;

    // ---- called by the hosting screen
    // Becomes the active bar, observes the resources and writes the model's amounts.
    void Show();
    // Stops observing, stops every count-up, and is no longer the active bar.
    void Hide();
    static ResourceBar* GetActiveBar() { return _activeBar.Get(); }

    // ---- targets of the reward flights
    // The centre of the type's icon in world space; the bar's own position without that icon.
    glm::vec3 GetResourceIconWorldPosition(GameResourceType type) const;
    engine::ui::RectTransform* GetResourceIconRect(GameResourceType type) const { return GetIconRect(type); }

    // An amount about to be granted: held, the label untouched.
    void RegisterCollectFlyPending(GameResourceType type, float amount);
    // An amount already granted: held, and the label goes back to the model's amount without it.
    void RegisterCollectFlyPendingGranted(GameResourceType type, float amount);
    // The first icon of the type landed: count the amount up over the given seconds.
    void OnCollectFlyFirstCoinArrived(GameResourceType type, float amount, float counterDuration);
    void OnCollectFlyLastCoinArrived(GameResourceType type, float amount);
    // The flight was abandoned: the held amount is let go and the label shows the model.
    void ReleaseCollectFlyPending(GameResourceType type, float amount);
    void FinishHeldDelta(GameResourceType type, float amount);

    void OnObjectChanged(Observable& observable) override;
    void OnEnergyChanged(int current, int max);

    // The display state of a type, made on first use.
    ResourceDisplayState& EnsureDisplayState(GameResourceType type);
    const ResourceDisplayState* DisplayState(GameResourceType type) const;

    // Where bars find the profile: the game manager's player model by default; tools and tests give their own.
    static void SetPlayerDataSource(std::function<PlayerData*()> source);
    static PlayerData* CurrentData();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void SyncAllDisplayValues(bool force);
    void SyncDisplayValue(GameResource& resource, bool force);
    void TryRunNextCounterStep(GameResourceType type);
    void OnCounterStepComplete(GameResourceType type, float amount);
    // The model's amount of a type that a bar shows; throws std::out_of_range ("resourceType") for the others.
    static GameResource& GetResource(GameResourceType type);
    engine::ui::RectTransform* GetIconRect(GameResourceType type) const;
    void ApplyDisplayText(GameResourceType type, float value);
    void KillAllCounterTweens();
    void ObserveResources(bool observe);
    void RefreshEnergyDisplay();
    void RefreshEnergyAmountText(int current, int max);
    void RefreshEnergyRecoveryText();
    bool GemAndShardShareLabel() const;

    inline static engine::Ref<ResourceBar> _activeBar;
    std::map<GameResourceType, ResourceDisplayState> _displayStates;
    bool observing_ = false;
};

} // namespace marlow
