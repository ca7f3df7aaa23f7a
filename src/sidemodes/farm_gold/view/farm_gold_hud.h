// The gold counter of a gold-farm run, built in code over the battle screen: every paying hit on the boss bursts
// coins out of the hit point that bounce, rest and fly one after another into the counter, which pulses and chimes
// as the number counts up; a gain label sums a burst of hits. At the run's end all coins are collected and the
// counter grows to the middle of the screen to present the total. All of it runs on real time.
#pragma once

#include <glm/glm.hpp>

#include <deque>
#include <vector>

#include "engine/anim/tween.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/scene/component.h"

namespace engine::ui {
class Image;
class Label;
class RectTransform;
} // namespace engine::ui

namespace marlow {

class UnitBase;

class FarmGoldHud : public engine::Component {
public:
    static constexpr float CounterTopOffset = 190;
    static constexpr float CounterFontSize = 64;
    static constexpr float CoinFontSize = 37.5f;
    static constexpr float CoinBoxSize = 61.5f;
    static constexpr int NormalHitCoins = 3;
    static constexpr float GoldForBigHit = 150;
    static constexpr int BigHitCoins = 5;
    static constexpr int CritCoins = 7;
    static constexpr float BurstMergeSeconds = 0.1f;
    static constexpr float CoinRestMinSeconds = 0.1f, CoinRestMaxSeconds = 0.2f;
    static constexpr float CoinFlyMinSeconds = 0.2f, CoinFlyMaxSeconds = 0.35f;
    static constexpr float CoinArriveGapMinSeconds = 0.05f, CoinArriveGapMaxSeconds = 0.1f;
    static constexpr float GainFontSize = 40;
    static constexpr float GainGapBelowCounter = 6;
    static constexpr float GainHoldSeconds = 0.5f;
    static constexpr float GainFadeSeconds = 0.25f;
    static constexpr float ChimeMinIntervalSeconds = 0.045f;
    static constexpr float ComboResetSeconds = 0.7f;
    static constexpr float ComboPitchStep = 0.04f, ComboPitchMax = 1.6f;
    static constexpr float ChimeVolume = 0.8f;
    static constexpr float DropMinIntervalSeconds = 0.03f;
    static constexpr float DropVoiceWindowSeconds = 0.25f;
    static constexpr int DropMaxVoicesInWindow = 4;
    static constexpr float DropVolume = 0.5f;
    static constexpr float DropPitchMin = 0.88f, DropPitchMax = 1.15f;
    static constexpr float CoinJumpTimeJitter = 0.18f;

    // Replaces any earlier counter; nothing (logged) without the battle screen.
    static void Show(int maxCoinsOnScreen);
    static void Hide();
    static FarmGoldHud* Instance() { return instance_.Get(); }
    // The run's end: collects every coin in flight and presents the total. Ends at once without a counter.
    static engine::Routine CoCollectAllAndPresentTotal();
    static bool IsMainPlayerInBossRoom();
    // How many coins a hit bursts: 7 for a critical one, else 5 or 3 when the last burst is old enough, else 0.
    static int CoinsForHit(float gold, bool crit, double now, double lastBurstTime);

    void HandleGoldHit(UnitBase* target, float gold, bool crit, glm::vec3 worldPosition);
    int LiveCoinCount() const { return static_cast<int>(_liveCoins.size()); }
    int MaxCoinsOnScreen() const { return _maxCoinsOnScreen; }
    bool CounterVisible() const { return _counterVisible; }
    float DisplayedGold() const { return _displayedGold; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void Build(int maxCoinsOnScreen);
    engine::ui::Label& CreateText(const char* name, engine::Node& parent, float fontSize);
    void SetCounterVisible(bool visible);
    void RefreshCounterText();
    glm::vec2 WorldToRootLocal(glm::vec3 world) const;
    glm::vec2 CounterInRoot() const;
    engine::Node* TakeCoin();
    void SpawnCoin(glm::vec2 start, float floorY, float spread, bool crit);
    void OnCoinArrived(engine::Node* coin);
    void ReturnCoin(engine::Node* coin);
    void PlayChime();
    void PlayCoinDrop();
    void AddGain(float gold);
    void FadeOutGain();
    void PlayHitReaction(UnitBase* target);
    engine::Routine CoFinish();
    static double Now();

    inline static engine::Ref<FarmGoldHud> instance_;

    engine::Ref<engine::Node> _counter;
    engine::Ref<engine::ui::Label> _counterText;
    engine::Ref<engine::ui::Label> _gainText;
    glm::vec4 _counterTextColor{1, 0.86f, 0.25f, 1};
    int _maxCoinsOnScreen = 40;
    float _displayedGold = 0;
    int _combo = 0;
    double _lastChimeTime = -10;
    double _nextCoinArriveTime = 0;
    double _lastDropTime = -10;
    std::deque<double> _recentDropTimes;
    double _lastBurstTime = -10;
    float _pendingGain = 0;
    double _lastGainTime = -10;
    bool _gainFading = false;
    bool _finishing = false;
    bool _counterVisible = false;
    engine::tween::Tween _cameraShake;
    engine::tween::Tween _counterPunch;
    std::vector<engine::Ref<engine::Node>> _coinPool;
    std::vector<engine::Ref<engine::Node>> _liveCoins;
};

} // namespace marlow
