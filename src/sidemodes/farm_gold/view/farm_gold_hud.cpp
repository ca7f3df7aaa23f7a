/*
 * Draws the gold counter and its coins from the hits that FarmGoldRun reports. HandleGoldHit feeds
 * the gain label on each hit and, when a burst is due, sends coins through SpawnCoin; each ends in
 * OnCoinArrived, which pulses the counter and returns the coin to a pool. The coins are
 * decoration: Update counts the number up towards FarmGoldRun::Gold(), so a coin that is never
 * spawned loses no gold. CoFinish stops new hits, pulls in the coins still out and presents the
 * total. Callbacks that may run late hold a Ref to the counter and check it first.
 */
#include "sidemodes/farm_gold/view/farm_gold_hud.h"

#include <algorithm>
#include <cmath>

#include "combat/units/unit_base.h"
#include "engine/core/clock.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/camera_component.h"
#include "engine/scene/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "foundation/core/number_format.h"
#include "foundation/sound/sound_manager.h"
#include "items/rewards/blueprint_random_reward.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "run/view/hud_battle.h"
#include "sidemodes/farm_gold/farm_gold_run.h"

namespace marlow {
namespace {

using engine::ui::RectTransform;
namespace tween = engine::tween;

constexpr glm::vec2 CounterSize{420, 96};
constexpr glm::vec2 GainSize{420, 56};
constexpr const char* CoinText = "<sprite name=Coin>";

float Uniform(float min, float max) { return engine::Random::Range(min, max); }

// The UI lays nodes out from their rectangles every frame, so coins and the counter move by anchored position. The
// start is read when the move starts, so that moves queued in a sequence go on from where the last one ended; the
// move targets its node, so that killing the node's tweens ends it.
tween::Tween MoveAnchored(engine::Node& node, glm::vec2 to, float duration, float arc = 0) {
    RectTransform* rect = &RectTransform::Of(node);
    // Shared by both functions below: the first writes the start position when the move begins,
    // the second reads it on every step.
    auto from = std::make_shared<glm::vec2>(rect->AnchoredPosition());
    return tween::To(
               [rect, from] {
                   *from = rect->AnchoredPosition();
                   return 0.0f;
               },
               [rect, from, to, arc](float t) {
                   // The arc term is a parabola that is 0 at both ends and full at the middle:
                   // with an arc of 110 the node is 82.5 above the straight line at a quarter of
                   // the way and 110 above it halfway.
                   rect->SetAnchoredPosition(glm::mix(*from, to, t) + glm::vec2(0, arc * 4 * t * (1 - t)));
               },
               1.0f, duration)
        .SetTarget(&node)
        .SetLink(node);
}

void PlayFx(SoundFXID id, float volume, float pitch) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundFX(id, volume, pitch);
}

} // namespace

// Burst merging, sound limits and coin arrival times are all compared on this one clock, the same
// real time the tweens run on.
double FarmGoldHud::Now() { return engine::Clock::Main().RealTime(); }

void FarmGoldHud::Show(int maxCoinsOnScreen) {
    Hide();
    HUDBattle* hud = HUDBattle::Instance();
    if (!hud) {
        engine::Log::Warning("[SideMode][FarmGold] HUDBattle missing: no gold counter.");
        return;
    }
    engine::Node& node = hud->GetNode().AddChild("FarmGoldHud");
    RectTransform::Of(node);
    auto& component = node.Add<FarmGoldHud>();
    instance_ = engine::Ref<FarmGoldHud>(component);
    component.Build(maxCoinsOnScreen);
}

// The counter is hidden before the node is destroyed because SetCounterVisible is what gives the
// XP bar back; OnDestroy does not. The reference is dropped at once, so Show can put a new counter
// in its place.
void FarmGoldHud::Hide() {
    FarmGoldHud* hud = instance_.Get();
    if (!hud) return;
    hud->SetCounterVisible(false);
    hud->GetNode().Destroy();
    instance_.Reset();
}

// Testing boss first keeps a missing boss room from matching a player who is in no room.
bool FarmGoldHud::IsMainPlayerInBossRoom() {
    RoomMap* boss = FarmGoldRun::BossRoom();
    GamePlayManager* gpm = GamePlayManager::Instance();
    PlayerInstance* main = gpm ? gpm->MainPlayer() : nullptr;
    return boss && main && main->CurrRoom() == boss;
}

// A critical hit ignores the merge window. For other hits the window runs from the last burst, not
// the last hit: normal hits at 0, 0.06 and 0.12 seconds give 3, 0 and 3 coins, so steady fire
// still throws coins.
int FarmGoldHud::CoinsForHit(float gold, bool crit, double now, double lastBurstTime) {
    if (crit) return CritCoins;
    if (now - lastBurstTime < BurstMergeSeconds) return 0;
    return gold >= GoldForBigHit ? BigHitCoins : NormalHitCoins;
}

// RichText must be on for the coin's sprite tag to show as an image, and the text takes no
// raycasts so that it does not block input to the battle screen.
engine::ui::Label& FarmGoldHud::CreateText(const char* name, engine::Node& parent, float fontSize) {
    engine::Node& node = parent.AddChild(name);
    RectTransform::Of(node);
    auto& label = node.Add<engine::ui::Label>();
    label.Style.Size = fontSize;
    label.Style.Wrap = false;
    label.Style.RichText = true;
    label.RaycastTarget = false;
    return label;
}

// The cap is raised to at least 1, so a configured 0 or negative value still lets a coin fly.
void FarmGoldHud::Build(int maxCoinsOnScreen) {
    _maxCoinsOnScreen = std::max(1, maxCoinsOnScreen);
    RectTransform& root = RectTransform::Of(GetNode());
    root.Stretch();
    GetNode().SetAsLastSibling();

    engine::Node& counter = GetNode().AddChild("GoldCounter");
    RectTransform::Of(counter).Place({0.5f, 1}, {0, -CounterTopOffset}, CounterSize, {0.5f, 0.5f});
    auto& box = counter.Add<engine::ui::Image>();
    box.Color = {0, 0, 0, 0.45f};
    box.RaycastTarget = false;
    _counter = engine::Ref<engine::Node>(counter);
    auto& value = CreateText("Value", counter, CounterFontSize);
    RectTransform::Of(value.GetNode()).Stretch();
    value.Style.Color = _counterTextColor;
    _counterText = engine::Ref<engine::ui::Label>(value);
    // Starting from the gold already earned avoids a count-up from 0 when the counter is shown in
    // mid-run.
    _displayedGold = static_cast<float>(FarmGoldRun::Gold());
    RefreshCounterText();

    auto& gain = CreateText("GoldGain", counter, GainFontSize);
    RectTransform::Of(gain.GetNode()).Place({0.5f, 0}, {0, -GainGapBelowCounter}, GainSize, {0.5f, 1});
    gain.Style.Color = {_counterTextColor.r, _counterTextColor.g, _counterTextColor.b, 0};
    _gainText = engine::Ref<engine::ui::Label>(gain);

    // The node is switched off directly: _counterVisible is already false, so
    // SetCounterVisible(false) would return without doing it. The XP bar has not been touched yet.
    counter.SetActive(false);
    _counterVisible = false;
    FarmGoldRun::OnGoldHit.Add(*this, &FarmGoldHud::HandleGoldHit);
}

void FarmGoldHud::RefreshCounterText() {
    if (_counterText)
        _counterText->SetText(std::string(CoinText) + " " +
                              Extensions_Number::FormatGold(static_cast<int64_t>(std::floor(_displayedGold))));
}

// The counter and the XP bar trade places. The early return means the bar is switched only on a
// real change, so a counter that was never shown leaves it alone.
void FarmGoldHud::SetCounterVisible(bool visible) {
    if (_counterVisible == visible) return;
    _counterVisible = visible;
    if (_counter) _counter->SetActive(visible);
    if (HUDBattle* hud = HUDBattle::Instance()) hud->SetXpBarVisible(!visible);
}

void FarmGoldHud::Update() {
    // Entering the boss room shows the counter before the first hit. Leaving the room does not
    // hide it again.
    if (!_counterVisible && IsMainPlayerInBossRoom()) SetCounterVisible(true);
    const float gold = static_cast<float>(FarmGoldRun::Gold());
    if (_displayedGold < gold) {
        // The number closes the gap at five times the gap per second, but at no less than 40 gold
        // per second. A gap of 1000 starts at 5000 per second; below a gap of 8 the minimum takes
        // over, so the end is reached instead of approached ever more slowly.
        const float step = std::max((gold - _displayedGold) * 5, 40.0f) * engine::Clock::Main().UnscaledDeltaTime();
        _displayedGold = std::min(gold, _displayedGold + step);
        RefreshCounterText();
    }
    // The gain label fades once no hit has added to it for GainHoldSeconds; _gainFading keeps this
    // from starting a new fade each frame.
    if (!_gainFading && _pendingGain > 0 && Now() - _lastGainTime > GainHoldSeconds) FadeOutGain();
}

// Without a camera or a valid projection the point falls back to the root's centre.
glm::vec2 FarmGoldHud::WorldToRootLocal(glm::vec3 world) const {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return {0, 0};
    const glm::vec3 screen = camera->WorldToScreenPoint(world);
    return engine::ui::ScreenToLocalPoint(GetNode(), glm::vec2(screen)).value_or(glm::vec2(0));
}

// With a root 1920 high and the counter 190 below its top edge, the result is 960 - 190 = 770
// above the centre.
glm::vec2 FarmGoldHud::CounterInRoot() const {
    if (!_counter) return {0, 0};
    // The counter hangs from the top centre; coins are placed from the root's centre.
    const float halfHeight = RectTransform::Of(GetNode()).LocalRect().Size.y / 2;
    return RectTransform::Of(*_counter).AnchoredPosition() + glm::vec2(0, halfHeight);
}

// The reaction and the gain label answer every hit; coins and the camera shake come only with a
// burst.
void FarmGoldHud::HandleGoldHit(UnitBase* target, float gold, bool crit, glm::vec3 worldPosition) {
    if (_finishing) return;
    SetCounterVisible(true);
    PlayHitReaction(target);
    AddGain(gold);
    const double now = Now();
    const int coins = CoinsForHit(gold, crit, now, _lastBurstTime);
    if (coins <= 0) return;
    // Set only when coins burst. Setting it on merged hits too would let rapid fire push the next
    // burst back without end.
    _lastBurstTime = now;
    const glm::vec2 origin = WorldToRootLocal(worldPosition);
    // Coins land at the height of the unit's own position, or 80 below the hit point when there is
    // no unit.
    const float floorY = target ? WorldToRootLocal(target->GetNode().WorldPosition()).y : origin.y - 80;
    // The cap is checked before each coin, so a burst may be cut short.
    for (int i = 0; i < coins && LiveCoinCount() < _maxCoinsOnScreen; ++i) {
        // Each coin gets a random place within its own slice, which spreads a burst evenly from -1
        // (left) to 1 (right). Of three coins the second has t between 1/3 and 2/3, so its spread
        // lies between -1/3 and 1/3.
        const float t = (Uniform(0, 1) + static_cast<float>(i)) / static_cast<float>(coins);
        SpawnCoin(origin, floorY, std::clamp(t, 0.0f, 1.0f) * 2 - 1, crit);
    }
    if (crit && !_cameraShake.IsPlaying())
        if (engine::Camera* camera = engine::Camera::Main())
            _cameraShake = tween::ShakePosition(camera->GetNode(), glm::vec3(0.12f), 0.2f, 20, 90).RealTime();
}

// Pooled coins whose node has been destroyed are dropped on the way; a new coin is built only when
// none is left.
engine::Node* FarmGoldHud::TakeCoin() {
    while (!_coinPool.empty()) {
        engine::Ref<engine::Node> coin = _coinPool.back();
        _coinPool.pop_back();
        if (coin) {
            coin->SetActive(true);
            return coin.Get();
        }
    }
    auto& label = CreateText("Coin", GetNode(), CoinFontSize);
    label.SetText(CoinText);
    RectTransform::Of(label.GetNode()).Place({0.5f, 0.5f}, {0, 0}, {CoinBoxSize, CoinBoxSize});
    return &label.GetNode();
}

// A coin jumps to the floor, bounces, rests and flies to the counter. All random values are drawn
// up front because the arrival time must be known before the rest can be sized.
void FarmGoldHud::SpawnCoin(glm::vec2 start, float floorY, float spread, bool crit) {
    engine::Node* coin = TakeCoin();
    coin->SetAsLastSibling();
    _liveCoins.push_back(engine::Ref<engine::Node>(*coin));
    RectTransform::Of(*coin).SetAnchoredPosition(start);
    // The scale has to be set again since a pooled coin comes back shrunk by its last flight.
    coin->SetLocalScale(glm::vec3(crit ? 1.15f : 1));

    const float dx = Uniform(0, 12);
    const float jumpFactor = Uniform(0.85f, 1.1f);
    const float dy = Uniform(-14, 6);
    const float bounce = Uniform(4, 12);
    const float fallFactor = Uniform(1 - CoinJumpTimeJitter, 1 + CoinJumpTimeJitter);
    const float fly = Uniform(CoinFlyMinSeconds, CoinFlyMaxSeconds);
    const double now = Now();
    const float rest = Uniform(CoinRestMinSeconds, CoinRestMaxSeconds);

    const float side = spread < 0 ? -1.0f : 1.0f;
    const float landX = start.x + side * (std::abs(spread) * (crit ? 220.0f : 150.0f) + dx);
    const float landY = floorY + dy;
    // Coins near the middle jump higher: the factor is 1.35 at spread 0 and 1 at either edge.
    const float power = (crit ? 170.0f : 110.0f) * ((1 - std::abs(spread)) * 0.35f + 1) * jumpFactor;
    const float fall = (crit ? 0.42f : 0.34f) * fallFactor;
    const double landed = now + fall + 0.12;
    // Arrivals are queued so that coins reach the counter one by one, even across bursts. With
    // fall 0.34, rest 0.15 and fly 0.25 a coin spawned at 0 lands for good at 0.46 and arrives at
    // 0.86; with a gap of 0.08 the next may not arrive before 0.94, so an equal coin rests 0.23
    // instead of 0.15.
    const double arrival = std::max(landed + rest + fly, _nextCoinArriveTime);
    const float gap = Uniform(CoinArriveGapMinSeconds, CoinArriveGapMaxSeconds);
    _nextCoinArriveTime = arrival + gap;

    engine::Ref<FarmGoldHud> self(*this);
    engine::Ref<engine::Node> coinRef(*coin);
    const glm::vec2 land{landX, landY};
    auto sequence = tween::Sequence();
    sequence.Append(MoveAnchored(*coin, land, fall, power).SetEase(engine::tween::Ease::Linear));
    sequence.AppendCallback([self] {
        if (self) self->PlayCoinDrop();
    });
    sequence.Append(MoveAnchored(*coin, land + glm::vec2(side * bounce, 0), 0.12f, power * 0.15f)
                        .SetEase(engine::tween::Ease::Linear));
    // The rest fills whatever time is left, which makes the whole sequence end at arrival.
    sequence.AppendInterval(static_cast<float>(std::max(0.0, arrival - fly - landed)));
    // The target is read now, at spawn. That holds because the counter moves only in CoFinish,
    // which ends these flights first.
    sequence.Append(MoveAnchored(*coin, CounterInRoot(), fly).SetEase(engine::tween::Ease::InCubic));
    sequence.Join(tween::Scale(*coin, 0.6f, fly));
    sequence.OnComplete([self, coinRef] {
        if (self && coinRef) self->OnCoinArrived(coinRef.Get());
    });
    // Having the coin as target lets CoFinish and OnDestroy stop the whole sequence with one Kill
    // on the coin.
    sequence.RealTime().SetTarget(coin).SetLink(*coin);
}

void FarmGoldHud::ReturnCoin(engine::Node* coin) {
    if (!coin) return;
    // References to destroyed coins are removed too; left in, they would go on counting against
    // the screen cap.
    std::erase_if(_liveCoins, [coin](const auto& live) { return !live || live.Get() == coin; });
    coin->SetActive(false);
    _coinPool.push_back(engine::Ref<engine::Node>(*coin));
}

void FarmGoldHud::OnCoinArrived(engine::Node* coin) {
    ReturnCoin(coin);
    if (_counter) {
        // A punch starts from the scale it finds: the running one ends first, or the counter would grow coin by coin.
        _counterPunch.Complete();
        _counterPunch = tween::PunchScale(*_counter, glm::vec3(0.12f), 0.18f, 6, 0.5f).RealTime();
    }
    if (engine::ui::Label* text = _counterText.Get()) {
        // The previous flash is ended before the text turns white, otherwise two tweens would
        // write the same colour.
        tween::Kill(&text->Style);
        text->Style.Color = {1, 1, 1, 1};
        tween::Color(text->Style, _counterTextColor, 0.2f).SetLink(*text).RealTime();
    }
    PlayChime();
}

// Chimes climb in pitch while coins keep coming: each within 0.7 seconds of the last adds 0.04,
// reaching the limit of 1.6 at a combo of 15. A coin that comes too soon is silent and changes
// neither the combo nor the time.
void FarmGoldHud::PlayChime() {
    const double now = Now();
    if (now - _lastChimeTime < ChimeMinIntervalSeconds) return;
    _combo = now - _lastChimeTime > ComboResetSeconds ? 0 : _combo + 1;
    _lastChimeTime = now;
    PlayFx(SoundFXID::SOUND_FX_ResourceCounterTick, ChimeVolume,
           std::min(1 + ComboPitchStep * static_cast<float>(_combo), ComboPitchMax));
}

void FarmGoldHud::PlayCoinDrop() {
    const double now = Now();
    if (now - _lastDropTime < DropMinIntervalSeconds) return;
    while (!_recentDropTimes.empty() && now - _recentDropTimes.front() > DropVoiceWindowSeconds)
        _recentDropTimes.pop_front();
    if (static_cast<int>(_recentDropTimes.size()) >= DropMaxVoicesInWindow) return;
    _lastDropTime = now;
    _recentDropTimes.push_back(now);
    const float volume = (1 - 0.12f * static_cast<float>(_recentDropTimes.size() - 1)) * DropVolume;
    PlayFx(SoundFXID::SOUND_FX_CoinDrop, volume, Uniform(DropPitchMin, DropPitchMax));
}

void FarmGoldHud::AddGain(float gold) {
    if (gold <= 0 || !_gainText) return;
    // A hit during the fade starts a new sum; the old one has already been presented. The fade
    // must be stopped, or it would go on lowering the alpha set below.
    if (_gainFading) {
        tween::Kill(&_gainText->Style.Color);
        _gainFading = false;
        _pendingGain = 0;
    }
    _pendingGain += gold;
    _lastGainTime = Now();
    // Only the shown number is rounded; the sum keeps its fractions, so several small hits still
    // add up.
    const int shown = RoundHalfEven(_pendingGain);
    if (shown > 0) _gainText->SetText("+" + Extensions_Number::FormatGold(static_cast<int64_t>(shown)));
    _gainText->Style.Color = _counterTextColor;
    _gainText->GetNode().SetLocalScale(glm::vec3(1));
    tween::PunchScale(_gainText->GetNode(), glm::vec3(0.15f), 0.15f, 6, 0.5f).RealTime();
}

void FarmGoldHud::FadeOutGain() {
    if (!_gainText) return;
    _gainFading = true;
    engine::Ref<FarmGoldHud> self(*this);
    engine::ui::Label* label = _gainText.Get();
    // The tween works on the label's raw pointer, which is sound because it is linked to the
    // label. Its target is the colour's address, the same key AddGain and OnDestroy use to stop
    // it.
    tween::To([label] { return label->Style.Color.a; }, [label](float a) { label->Style.Color.a = a; }, 0.0f,
              GainFadeSeconds)
        .SetTarget(&label->Style.Color)
        .SetLink(*label)
        .RealTime()
        .OnComplete([self] {
            if (!self) return;
            self->_pendingGain = 0;
            self->_gainFading = false;
        });
}

// The id is made from the unit's instance, so a new hit ends the running punch of that unit and
// leaves those of others alone.
void FarmGoldHud::PlayHitReaction(UnitBase* target) {
    if (!target) return;
    const tween::TweenId id(engine::Format("FarmGoldHit_{0}", target->GetNode().InstanceId()));
    tween::KillById(id, true);
    tween::PunchScale(target->GetNode(), glm::vec3(-0.08f, 0.06f, 0), 0.16f, 8, 0.6f).SetId(id).RealTime();
}

engine::Routine FarmGoldHud::CoCollectAllAndPresentTotal() {
    FarmGoldHud* hud = instance_.Get();
    if (!hud) co_return;
    co_await hud->CoFinish();
}

engine::Routine FarmGoldHud::CoFinish() {
    // From here on HandleGoldHit returns at once, so no coin can join after the list is copied.
    _finishing = true;
    SetCounterVisible(true);
    if (_pendingGain > 0) FadeOutGain();
    // A copy is needed because each arriving coin removes itself from _liveCoins.
    const std::vector<engine::Ref<engine::Node>> coins = _liveCoins;
    engine::Ref<FarmGoldHud> self(*this);
    for (size_t i = 0; i < coins.size(); ++i) {
        engine::Node* coin = coins[i].Get();
        if (!coin) continue;
        // The old flight is stopped before the new move starts; both would set the coin's position
        // otherwise.
        tween::Kill(coin);
        const glm::vec2 target = CounterInRoot();
        engine::Ref<engine::Node> coinRef(*coin);
        MoveAnchored(*coin, target, 0.25f)
            .SetDelay(static_cast<float>(i) * 0.015f)
            .SetEase(engine::tween::Ease::InQuad)
            .RealTime()
            .OnComplete([self, coinRef] {
                if (self && coinRef) self->OnCoinArrived(coinRef.Get());
            });
    }
    // Long enough for the last coin: with 40 of them it starts at 0.585 and arrives at 0.835
    // seconds, while the wait is 0.95.
    co_await engine::RealSeconds(static_cast<double>(coins.size()) * 0.015 + 0.35);
    // The counter may have been destroyed during the wait, so no member may be touched before this
    // check.
    if (!self) co_return;
    _displayedGold = static_cast<float>(FarmGoldRun::Gold());
    RefreshCounterText();
    if (!_counter) co_return;
    // A pulse still running from the last coin would disturb the growth below.
    tween::Kill(_counter.Get());
    const float rootHeight = RectTransform::Of(GetNode()).LocalRect().Size.y;
    auto sequence = tween::Sequence();
    // The counter is anchored at the top centre, so half the root's height downwards is the middle
    // of the screen.
    sequence.Append(MoveAnchored(*_counter, {0, -rootHeight / 2}, 0.45f).SetEase(engine::tween::Ease::OutCubic));
    sequence.Join(tween::Scale(*_counter, 2.0f, 0.45f).SetEase(engine::tween::Ease::OutBack));
    sequence.Append(tween::PunchScale(*_counter, glm::vec3(0.25f), 0.3f, 6, 0.6f));
    sequence.RealTime().SetTarget(_counter.Get()).SetLink(*_counter);
    PlayFx(SoundFXID::SOUND_FX_ExchangeCoin, 1, 1);
    // Covers the move and the punch, then holds the total for another 0.8 seconds before the
    // caller goes on.
    co_await engine::RealSeconds(0.45 + 0.3 + 0.8);
}

void FarmGoldHud::OnDestroy() {
    FarmGoldRun::OnGoldHit.RemoveAll(*this);
    // Completing the shake, rather than leaving it midway, brings the camera back to where it
    // started.
    _cameraShake.Complete();
    for (const auto& coin : _liveCoins)
        if (coin) tween::Kill(coin.Get());
    if (_counter) tween::Kill(_counter.Get());
    if (_counterText) {
        tween::Kill(&_counterText->Style);
        tween::Kill(&_counterText->GetNode());
    }
    if (_gainText) {
        tween::Kill(&_gainText->Style.Color);
        tween::Kill(&_gainText->GetNode());
    }
    // Clears the reference only if it still points here: when Show has already made a successor,
    // that one must stay registered.
    if (instance_.Get() == this) instance_.Reset();
}

} // namespace marlow
