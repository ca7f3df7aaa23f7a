// The opponent search between the play button and the run: two curtains close in, the player's card and a
// versus mark appear, decoy opponents scroll past while "Searching for opponent" counts dots, the generated
// opponent is revealed, "Go Battle" commits the run and grows while the curtains open again. The run
// controller builds the map behind it meanwhile. Every wait runs on real time, so a paused game still searches.
#pragma once

#include <glm/glm.hpp>

#include <memory>
#include <optional>

#include "campaign/matching/matching_player_module.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "ui/hud/base_hud.h"

namespace engine {
class Node;
}
namespace engine::ui {
class CanvasGroup;
class Label;
class RectTransform;
} // namespace engine::ui

namespace marlow {

class ItemPlayerInfoUI;
class MatchingOpponentCarousel;
struct MatchingPlayerConfig;

class PopupMatchingPlayer : public BaseHUD {
public:
    static constexpr const char* HudName = "PopupMatchingPlayer";
    // The text key of the status that the dots follow.
    static constexpr const char* SearchStatusPrefix = "matching_searching";
    static constexpr float SearchStatusDotInterval = 0.45f; // seconds
    static constexpr float MaxFrameDelta = 1.0f / 30;

    // ---- set by the template; each may be missing
    engine::Ref<engine::ui::RectTransform> redTop;
    engine::Ref<engine::ui::RectTransform> blueBottom;
    engine::Ref<engine::Node> vsText;
    engine::Ref<engine::ui::CanvasGroup> viewCanvasGroup;
    engine::Ref<engine::ui::Label> statusText;
    engine::Ref<engine::ui::Label> countdownText;
    engine::Ref<ItemPlayerInfoUI> playerInfoUi;
    engine::Ref<engine::ui::RectTransform> carouselViewport;
    engine::Ref<engine::Node> carouselContent;
    engine::Ref<ItemPlayerInfoUI> opponentItemTemplate;

    PopupMatchingPlayer();
    ~PopupMatchingPlayer() override;

    void Show(bool showInstantly, ShowCompleteCallback showComplete = {}) override;
    void Hide(bool hideInstantly, HideCompleteCallback hideComplete = {}) override;
    void StopFlow();

    // The player's tier: the current global level index minus one, within the twelve tiers.
    static RankingType GetPlayerRank();
    // "Searching for opponent" and 1 to 3 dots.
    static std::string SearchStatusText(int dots);

    bool BattleStartRequested() const { return _battleStartRequested; }
    const std::optional<MatchedOpponentProfile>& PendingFinalMatch() const { return _pendingFinalMatch; }
    MatchingOpponentCarousel* Carousel() const { return _carousel.get(); }
    bool IsFlowRunning() const { return _flowRunning; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine MatchingFlowRoutine();
    void PrepareOpenIntroState(const MatchingPlayerConfig& config);
    void PrepareMatchData(const MatchingPlayerConfig& config);
    engine::Routine PlayOpenIntroRoutine(std::shared_ptr<const MatchingPlayerConfig> config);
    engine::Routine SearchOpponentsRoutine(std::shared_ptr<const MatchingPlayerConfig> config);
    engine::Routine RevealMatchedOpponentRoutine(MatchedOpponentProfile profile,
                                                 std::shared_ptr<const MatchingPlayerConfig> config);
    engine::Routine GoBattleTransitionRoutine(std::shared_ptr<const MatchingPlayerConfig> config);
    engine::Routine PlayGoBattleScaleAndOutroRoutine(std::shared_ptr<const MatchingPlayerConfig> config);
    engine::Routine PlayOutroRoutine(bool preserveGoBattleScale, std::shared_ptr<const MatchingPlayerConfig> config);
    static engine::Routine WaitUnscaledSeconds(float seconds);
    void ResetVisualStateAfterOutro();
    void KillEffectTweens(bool preserveGoBattleScale);
    void CacheRestPositions();
    void RefreshLocalPlayerInfo();
    void OnEditProfileRequested();
    void SetStatus(const std::string& text);
    void ShowGoBattleText(const MatchingPlayerConfig& config);

    std::unique_ptr<MatchingOpponentCarousel> _carousel;
    engine::RoutineHandle _flowRoutine;
    bool _flowRunning = false;
    bool _battleStartRequested = false;
    glm::vec2 _redTopRestPos{0};
    glm::vec2 _blueBottomRestPos{0};
    bool _restPositionsCached = false;
    float _redTopCurtainOffsetY = 0;
    float _blueBottomCurtainOffsetY = 0;
    RankingType _playerRank = RankingType::Rank_0;
    std::optional<MatchedOpponentProfile> _pendingFinalMatch;
};

// Registers the search popup's template.
void RegisterMatchingViews();

} // namespace marlow
