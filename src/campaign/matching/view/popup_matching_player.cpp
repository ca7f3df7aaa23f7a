/*
 * Runs the opponent search from opening to the start of the battle as one chain of routines:
 * curtains close, decoys scroll, the opponent is revealed, "Go Battle" grows, curtains open, and
 * the popup hides itself. The opponent is chosen and stored before the first animation, so the
 * search itself is only a timed wait during which the run controller preloads the map.
 * _battleStartRequested marks the commit: until it is set, StopFlow cancels that preload;
 * afterwards the preload is left to the run. Show and Hide both go through StopFlow, so a flow
 * still under way is stopped before the popup is reused or closed.
 */
#include "campaign/matching/view/popup_matching_player.h"

#include <algorithm>

#include "campaign/matching/matching_player_config.h"
#include "campaign/matching/view/item_player_info_ui.h"
#include "campaign/matching/view/matching_opponent_carousel.h"
#include "campaign/model/campaign_system.h"
#include "engine/anim/tween.h"
#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/scene/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "foundation/localization/localization_manager.h"
#include "items/profile_access.h"
#include "progression/profile/user_profile_module.h"
#include "run/game_play_manager.h"

namespace marlow {

namespace tw = engine::tween;
using engine::ui::RectTransform;

// Constructor and destructor are defaulted here, where MatchingOpponentCarousel is a complete
// type, as the smart pointer that owns it needs for deletion.
PopupMatchingPlayer::PopupMatchingPlayer() = default;
PopupMatchingPlayer::~PopupMatchingPlayer() = default;

// Level index 1 maps to Rank_0 and 12 to the twelfth tier; higher levels stay there, so 30 gives
// 11. Without player data the campaign is not asked at all.
RankingType PopupMatchingPlayer::GetPlayerRank() {
    if (!CurrentPlayerData()) return RankingType::Rank_0;
    return static_cast<RankingType>(std::clamp(CampaignSystem::Instance().GetGlobalLevelIndex() - 1, 0, 11));
}

std::string PopupMatchingPlayer::SearchStatusText(int dots) {
    return Loc::Get(SearchStatusPrefix) + std::string(static_cast<size_t>(std::clamp(dots, 0, 3)), '.');
}

// The rest positions are taken before a flow has moved the curtains.
void PopupMatchingPlayer::Awake() {
    BaseHUD::Awake();
    CacheRestPositions();
    _carousel = std::make_unique<MatchingOpponentCarousel>(carouselContent, opponentItemTemplate);
}

void PopupMatchingPlayer::OnDestroy() {
    if (playerInfoUi) playerInfoUi->OnEditProfileRequested.Remove(*this, &PopupMatchingPlayer::OnEditProfileRequested);
    KillEffectTweens(false);
    BaseHUD::OnDestroy();
}

// Taken once only: between intro and outro the curtains are offset, and reading them again then
// would turn an offset position into the rest position.
void PopupMatchingPlayer::CacheRestPositions() {
    if (_restPositionsCached) return;
    if (redTop) _redTopRestPos = redTop->AnchoredPosition();
    if (blueBottom) _blueBottomRestPos = blueBottom->AnchoredPosition();
    _restPositionsCached = true;
}

// ---- show and hide

void PopupMatchingPlayer::Show(bool, ShowCompleteCallback showComplete) {
    // The popup animates itself: the base shows it at once.
    BaseHUD::Show(true, std::move(showComplete));
    // Cleared before StopFlow, so that call also cancels a preload left from an earlier search.
    _battleStartRequested = false;
    _pendingFinalMatch.reset();
    StopFlow();
    _flowRunning = true;
    _flowRoutine = StartRoutine(MatchingFlowRoutine());
}

// Serves both an early close and the flow's own end. Stopping the flow comes first, so that no
// routine goes on moving what the reset has just put back.
void PopupMatchingPlayer::Hide(bool hideInstantly, HideCompleteCallback hideComplete) {
    StopFlow();
    ResetVisualStateAfterOutro();
    BaseHUD::Hide(hideInstantly, std::move(hideComplete));
}

void PopupMatchingPlayer::StopFlow() {
    if (_carousel) _carousel->ResetTickState();
    KillEffectTweens(false);
    // Before the commit the map being built belongs to this search; after it, to the run.
    if (!_battleStartRequested)
        if (GamePlayManager* run = GamePlayManager::Instance()) run->CancelBattlePreload();
    _flowRunning = false;
    _flowRoutine.Stop();
}

void PopupMatchingPlayer::ShowGoBattleText(const MatchingPlayerConfig& config) {
    if (!countdownText) return;
    countdownText->SetText(Loc::Get("matching_go_battle"));
    countdownText->GetNode().SetLocalScale(glm::vec3(config.GoBattleScaleFrom()));
}

void PopupMatchingPlayer::SetStatus(const std::string& text) {
    if (statusText) statusText->SetText(text);
}

// ---- the flow

engine::Routine PopupMatchingPlayer::MatchingFlowRoutine() {
    // The shared pointer is held here and passed by value to each routine, so the settings stay
    // alive across frames even if SetConfig replaces the document meanwhile.
    const auto config = MatchingPlayerModule::SharedConfig();
    PrepareOpenIntroState(*config);
    PrepareMatchData(*config);
    co_await PlayOpenIntroRoutine(config);
    co_await SearchOpponentsRoutine(config);
}

void PopupMatchingPlayer::PrepareOpenIntroState(const MatchingPlayerConfig& config) {
    CacheRestPositions();
    // The offsets are kept as members because the outro sends the curtains back to the same places
    // the intro brought them from.
    _redTopCurtainOffsetY = config.RedTopCurtainIntroY();
    _blueBottomCurtainOffsetY = config.BlueBottomCurtainIntroY();
    if (viewCanvasGroup) {
        viewCanvasGroup->SetAlpha(0);
        viewCanvasGroup->GetNode().SetActive(false);
    }
    if (vsText) {
        vsText->SetActive(false);
        vsText->SetLocalScale(glm::vec3(0));
    }
    if (redTop) redTop->SetAnchoredPosition(_redTopRestPos + glm::vec2(0, _redTopCurtainOffsetY));
    if (blueBottom) blueBottom->SetAnchoredPosition(_blueBottomRestPos + glm::vec2(0, _blueBottomCurtainOffsetY));
    // A search that follows another never starts out reading "Match Found!".
    SetStatus(SearchStatusText(1));
}

void PopupMatchingPlayer::PrepareMatchData(const MatchingPlayerConfig& config) {
    _playerRank = GetPlayerRank();
    // One profile serves both uses: the stored match is what the rest of the game reads, and the
    // pending copy is what the reveal shows, so the two agree.
    _pendingFinalMatch = MatchingPlayerModule::GenerateOpponent(_playerRank);
    MatchingPlayerModule::StoreMatch(*_pendingFinalMatch);
    if (countdownText) countdownText->GetNode().SetActive(false);
    if (playerInfoUi) {
        playerInfoUi->SetData(MatchingPlayerModule::GetLocalPlayerDisplayData());
        // The popup can be shown many times with the same card; removing the handler before adding
        // it keeps a tap from opening the editor twice.
        playerInfoUi->OnEditProfileRequested.Remove(*this, &PopupMatchingPlayer::OnEditProfileRequested);
        playerInfoUi->OnEditProfileRequested.Add(*this, &PopupMatchingPlayer::OnEditProfileRequested);
    }
    if (!_carousel) return;
    // The order matters: Layout needs the cards to exist and measures the first one, and the
    // decoys then fill them. The scales are reset because the last reveal left its card at the
    // reveal scale.
    _carousel->EnsureItems(config.CarouselItemCount());
    _carousel->Layout(carouselViewport.Get(), config.CarouselItemSpacing());
    _carousel->RefreshDecoys(_playerRank);
    _carousel->ResetItemScales();
}

engine::Routine PopupMatchingPlayer::PlayOpenIntroRoutine(std::shared_ptr<const MatchingPlayerConfig> config) {
    if (!redTop && !blueBottom) co_return;
    KillEffectTweens(false);
    const float curtain = config->IntroCurtainDuration();
    tw::SequenceTween sequence = tw::Sequence();
    if (redTop)
        sequence.Join(tw::MoveAnchored(*redTop, _redTopRestPos, curtain).SetEase(engine::tween::Ease::OutCubic));
    if (blueBottom)
        sequence.Join(
            tw::MoveAnchored(*blueBottom, _blueBottomRestPos, curtain).SetEase(engine::tween::Ease::OutCubic));
    if (vsText) {
        engine::Node* mark = vsText.Get();
        // The mark starts growing before the curtains have met if the progress is below 1: a 0.5 s
        // curtain with progress 0.8 starts it at 0.4 s. It is activated at that same moment, still
        // at the zero scale set by PrepareOpenIntroState.
        sequence.InsertCallback(curtain * config->IntroVsTextCurtainProgress(), [mark] { mark->SetActive(true); });
        sequence.Insert(
            curtain * config->IntroVsTextCurtainProgress(),
            tw::Scale(*mark, 1.0f, config->IntroVsTextScaleDuration()).SetEase(engine::tween::Ease::OutBack));
    }
    // The target is what lets KillEffectTweens find the sequence through this popup.
    sequence.SetTarget(this).SetLink(*this).RealTime();
    co_await tw::Tween(sequence);
    if (!viewCanvasGroup) co_return;
    viewCanvasGroup->GetNode().SetActive(true);
    viewCanvasGroup->SetAlpha(0);
    co_await tw::Fade(*viewCanvasGroup, 1, config->IntroViewFadeDuration())
        .SetEase(engine::tween::Ease::OutQuad)
        .RealTime();
}

engine::Routine PopupMatchingPlayer::SearchOpponentsRoutine(std::shared_ptr<const MatchingPlayerConfig> config) {
    // The pending chapter is only read here, not taken, because the run controller still has to
    // take it at the commit.
    if (GamePlayManager* run = GamePlayManager::Instance())
        run->BeginBattlePreloadForZone(MatchingPlayerModule::PendingZoneId());
    SetStatus(SearchStatusText(1));
    const float searchSeconds = engine::Random::Range(config->SearchDelayMin(), config->SearchDelayMax());
    const float speed = config->CarouselMoveSpeed();
    if (_carousel) _carousel->ResetTickState();
    float elapsed = 0;
    float dotTimer = 0;
    int dots = 1;
    while (elapsed < searchSeconds) {
        float delta = engine::Clock::Main().UnscaledDeltaTime();
        if (_carousel) _carousel->Tick(speed, delta);
        // The carousel gets the raw frame time since it smooths and caps it itself. The search
        // clock uses a capped one, so a long frame, such as one spent building the map, cannot use
        // up the search at a stroke.
        delta = std::min(delta, MaxFrameDelta);
        dotTimer += delta;
        if (dotTimer >= SearchStatusDotInterval) {
            dotTimer = 0;
            // Cycles 1, 2, 3 and back to 1: 3 % 3 + 1 = 1.
            dots = dots % 3 + 1;
        }
        SetStatus(SearchStatusText(dots));
        co_await engine::NextFrame{};
        // Adds the time measured before the wait, so each pass counts one frame. A search time of
        // 0 skips the loop and goes straight to the reveal.
        elapsed += delta;
    }
    if (_pendingFinalMatch) co_await RevealMatchedOpponentRoutine(*_pendingFinalMatch, config);
    co_await WaitUnscaledSeconds(config->MatchFoundHoldSeconds());
    co_await GoBattleTransitionRoutine(config);
    co_await PlayGoBattleScaleAndOutroRoutine(config);
    // The handle is dropped before Hide, whose StopFlow stops whatever routine it holds; otherwise
    // this routine would stop itself while still running.
    _flowRoutine = {};
    _flowRunning = false;
    Hide(true);
}

// The profile is taken by value because the routine lasts several frames, and Show resets the
// _pendingFinalMatch it comes from.
engine::Routine PopupMatchingPlayer::RevealMatchedOpponentRoutine(MatchedOpponentProfile profile,
                                                                  std::shared_ptr<const MatchingPlayerConfig> config) {
    SetStatus(Loc::Get("matching_found"));
    // With the decoys hidden and the scrolled row back at 0, placing the reveal card at x = 0 puts
    // it in the middle of the viewport.
    if (_carousel) {
        _carousel->HideAllItems();
        _carousel->ResetContentPosition();
    }
    ItemPlayerInfoUI* card = _carousel ? _carousel->GetRevealItem() : opponentItemTemplate.Get();
    if (!card) co_return;
    card->GetNode().SetActive(true);
    card->SetData(PlayerInfoDisplayData::FromProfile(&profile));
    card->SetAnchoredX(0);
    const float from = config->MatchRevealScaleFrom();
    const float to = config->MatchRevealScaleTo();
    card->SetLocalScale(from);
    // A reveal from an earlier search may still be scaling this card; it is stopped before the new
    // tween starts, so that two never drive the same scale.
    tw::Kill(&card->GetNode(), false);
    engine::Ref<ItemPlayerInfoUI> held(card);
    // The tween may outlive this routine (it lives with the card), so the value it moves is its own.
    auto value = std::make_shared<float>(from);
    co_await tw::To([value] { return *value; },
                    [held, value](float v) {
                        *value = v;
                        if (held) held->SetLocalScale(v);
                    },
                    to, config->MatchRevealScaleDuration())
        .SetTarget(&card->GetNode())
        .SetLink(*card)
        .SetEase(engine::tween::Ease::OutQuad)
        .RealTime();
    if (held) held->SetLocalScale(to);
}

// Zero or less returns without waiting even one frame. The wait runs on real time, like the tweens
// around it.
engine::Routine PopupMatchingPlayer::WaitUnscaledSeconds(float seconds) {
    if (seconds <= 0) co_return;
    co_await engine::RealSeconds{seconds};
}

engine::Routine PopupMatchingPlayer::GoBattleTransitionRoutine(std::shared_ptr<const MatchingPlayerConfig> config) {
    if (countdownText) {
        countdownText->GetNode().SetActive(true);
        tw::Kill(&countdownText->GetNode(), false);
        ShowGoBattleText(*config);
    }
    // One frame passes with the text already up, so it can appear before the work of starting the
    // battle begins.
    co_await engine::NextFrame{};
    // Set before the call below, so that a Hide reached from inside it already leaves the preload
    // alone.
    _battleStartRequested = true;
    // It takes the pending chapter once the preload is done.
    if (GamePlayManager* run = GamePlayManager::Instance()) run->StartBattleFromPendingZoneAfterMatching();
    co_await WaitUnscaledSeconds(config->GoBattlePreScaleDelay());
}

engine::Routine
PopupMatchingPlayer::PlayGoBattleScaleAndOutroRoutine(std::shared_ptr<const MatchingPlayerConfig> config) {
    tw::Tween grow;
    if (countdownText) {
        engine::Node& node = countdownText->GetNode();
        tw::Kill(&node, false);
        node.SetLocalScale(glm::vec3(config->GoBattleScaleFrom()));
        grow = tw::Scale(node, config->GoBattleScaleTo(), config->GoBattleScaleDuration())
                   .SetEase(engine::tween::Ease::OutBack)
                   .RealTime();
        // The outro overlaps the end of the growth: a 0.5 s growth with progress 0.6 starts the
        // outro after 0.3 s. Without the text there is nothing to wait for and the outro starts at
        // once.
        co_await WaitUnscaledSeconds(config->GoBattleScaleDuration() * config->GoBattleOutroScaleProgress());
    }
    // Passing true keeps the outro's opening cleanup from stopping the text that is still growing.
    // Both are then awaited, so the popup does not hide while the outro is running.
    engine::RoutineHandle outro = StartRoutine(PlayOutroRoutine(true, config));
    if (grow.Valid()) co_await grow;
    co_await outro;
}

engine::Routine PopupMatchingPlayer::PlayOutroRoutine(bool preserveGoBattleScale,
                                                      std::shared_ptr<const MatchingPlayerConfig> config) {
    KillEffectTweens(preserveGoBattleScale);
    // Content that is already hidden has nothing to fade, so the curtains open without that delay.
    if (viewCanvasGroup && viewCanvasGroup->GetNode().ActiveSelf()) {
        co_await tw::Fade(*viewCanvasGroup, 0, config->OutroViewFadeDuration())
            .SetEase(engine::tween::Ease::InQuad)
            .RealTime();
        // Checked again because the group may have gone away during the fade.
        if (viewCanvasGroup) viewCanvasGroup->GetNode().SetActive(false);
    }
    if (redTop || blueBottom) {
        const float curtain = config->OutroCurtainDuration();
        tw::SequenceTween sequence = tw::Sequence();
        if (redTop)
            sequence.Join(tw::MoveAnchored(*redTop, _redTopRestPos + glm::vec2(0, _redTopCurtainOffsetY), curtain)
                              .SetEase(engine::tween::Ease::InCubic));
        if (blueBottom)
            sequence.Join(
                tw::MoveAnchored(*blueBottom, _blueBottomRestPos + glm::vec2(0, _blueBottomCurtainOffsetY), curtain)
                    .SetEase(engine::tween::Ease::InCubic));
        if (vsText && vsText->ActiveSelf()) {
            engine::Node* mark = vsText.Get();
            // The mark shrinks while the curtains part: with a 0.4 s curtain and progress 0.25 it
            // starts at 0.1 s. It is switched off only once its scale has reached 0.
            sequence.Insert(curtain * config->OutroVsTextCurtainProgress(),
                            tw::Scale(*mark, 0.0f, config->OutroVsTextScaleDuration())
                                .SetEase(engine::tween::Ease::InBack)
                                .OnComplete([mark] { mark->SetActive(false); }));
        }
        sequence.SetTarget(this).SetLink(*this).RealTime();
        co_await tw::Tween(sequence);
    }
    // The reset also stops the growth of the text and hides it, should the outro finish first.
    ResetVisualStateAfterOutro();
}

// Leaves the popup as the next opening expects it, whether the outro ran through or Hide cut the
// flow short. It runs twice on a normal end, from the outro and again from Hide, and gives the
// same result both times.
void PopupMatchingPlayer::ResetVisualStateAfterOutro() {
    CacheRestPositions();
    KillEffectTweens(false);
    if (viewCanvasGroup) {
        viewCanvasGroup->SetAlpha(0);
        viewCanvasGroup->GetNode().SetActive(false);
    }
    if (vsText) {
        vsText->SetActive(false);
        vsText->SetLocalScale(glm::vec3(0));
    }
    if (redTop) redTop->SetAnchoredPosition(_redTopRestPos);
    if (blueBottom) blueBottom->SetAnchoredPosition(_blueBottomRestPos);
    if (countdownText) {
        countdownText->GetNode().SetActive(false);
        // Back to full size, as the growth leaves the text at its final scale.
        countdownText->GetNode().SetLocalScale(glm::vec3(1));
    }
    if (_carousel) {
        _carousel->ResetContentPosition();
        _carousel->ResetTickState();
    }
}

// Tweens are found by the object they act on, so each animated part is named separately. Effects
// on a further part need a line here, or they keep running after StopFlow.
void PopupMatchingPlayer::KillEffectTweens(bool preserveGoBattleScale) {
    tw::Kill(this, false);
    if (vsText) tw::Kill(vsText.Get(), false);
    if (viewCanvasGroup) tw::Kill(viewCanvasGroup.Get(), false);
    if (redTop) tw::Kill(&redTop->GetNode(), false);
    if (blueBottom) tw::Kill(&blueBottom->GetNode(), false);
    if (!preserveGoBattleScale && countdownText) tw::Kill(&countdownText->GetNode(), false);
}

// ---- the player's card

void PopupMatchingPlayer::OnEditProfileRequested() {
    // The editor may call back after this popup is gone, so the callback holds a reference it can
    // test instead of a bare pointer.
    UserProfileModule::OpenEditPopup([self = engine::Ref<PopupMatchingPlayer>(this)] {
        if (self) self->RefreshLocalPlayerInfo();
    });
}

// Repaints the player's card alone; the search and the chosen opponent carry on unchanged.
void PopupMatchingPlayer::RefreshLocalPlayerInfo() {
    if (playerInfoUi) playerInfoUi->SetData(MatchingPlayerModule::GetLocalPlayerDisplayData());
}

} // namespace marlow
