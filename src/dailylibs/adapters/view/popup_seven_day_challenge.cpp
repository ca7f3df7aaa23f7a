/*
 * Opens the seven-day challenge popup and runs its day tabs, quest list, score bar, milestone
 * chests and reward tooltip. The widgets read their state from the static game manager and redraw
 * when its change event reaches the popup's RefreshUi, which passes the refresh on to the list and
 * the chests. A quest claim goes from the card to the popup, which holds the new points back,
 * flies icons to the bar and lets the score count up when the first icon lands. SetData has to run
 * after the popup is shown, because it resets the timer, the selection and the held points before
 * it picks a day.
 */
#include "dailylibs/adapters/view/popup_seven_day_challenge.h"

#include <algorithm>
#include <cmath>

#include "dailylibs/adapters/daily_reward_card.h"
#include "dailylibs/adapters/seven_day_challenge_game_manager.h"
#include "engine/core/clock.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/list_view.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "foundation/core/color_extensions.h"
#include "foundation/localization/localization_manager.h"
#include "ui/effects/collect_fly_fx_system.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/kit/kit.h"
#include "ui/widgets/mw_module_bridge.h"
#include "ui/widgets/noti_icon_view.h"
#include "ui/widgets/ui_click_scale.h"

namespace marlow {

namespace sdc = SevenDayChallenge;
using Game = SevenDayChallengeGameManager;
using engine::Node;
using engine::ui::RectTransform;
using sdc::QuestState;

namespace {

// A label is optional in the layout: one that is not set is skipped, so callers need no check of
// their own.
void SetText(const engine::Ref<engine::ui::Label>& label, const std::string& text) {
    if (label) label->SetText(text);
}

// The slider keeps the value; a kit bar on the same object, when there is one, draws it.
void SetBar(engine::ui::Slider* slider, float value) {
    if (!slider) return;
    slider->SetValueWithoutNotify(value);
    // The kit bar is given the normalised value, not the raw one, because the score's slider
    // counts in milestone segments while a quest's runs from 0 to 1.
    if (auto* look = slider->GetNode().Get<kit::ProgressBar>()) look->SetValue(slider->NormalizedValue());
}

// Corners 0 and 2 lie diagonally opposite, so their average is the middle wherever the pivot sits:
// (0, 0) and (200, 80) give (100, 40).
glm::vec3 WorldCentre(const RectTransform& rect) {
    const auto corners = rect.WorldCorners();
    return (corners[0] + corners[2]) * 0.5f;
}

// Gives the eight hex digits that the timer's colour tag needs. Each channel is clamped to 0..1,
// scaled to 255 and rounded, so (1, 0.5, 0, 1) becomes FF8000FF; without the clamp a channel above
// 1 could print more than two digits.
std::string HexRgba(glm::vec4 color) {
    auto channel = [](float value) { return static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255)); };
    return engine::Format("{0:X2}{1:X2}{2:X2}{3:X2}", channel(color.r), channel(color.g), channel(color.b),
                          channel(color.a));
}

} // namespace

// ---- opening

void SevenDayChallengeGameManager::ShowPopup(std::string_view source) {
    Initialize();
    if (!IsInitialized()) return;
    // The event start, the login and the level syncs come before the popup is shown, so that
    // SetData below reads days, quest states and points after they have run.
    TryStartEvent();
    RefreshLogin();
    SyncCampaignLevel();
    SyncEquipmentLevels();
    PopupManagerHUD* manager = PopupManagerHUD::Instance();
    auto* popup = manager ? manager->ShowHUD<PopupSevenDayChallenge>() : nullptr;
    if (!popup) {
        engine::Log::Warning("[SevenDayChallenge] ShowPopup (" + std::string(source) + ") failed: popup is null");
        return;
    }
    popup->SetData();
    engine::Log::Info(engine::Format("{0} ShowPopup ({1}): day={2}, points={3}, active={4}, claimable={5}", LogKey,
                                     source, DaysElapsed() + 1, Points(), IsActive(), HasClaimable()));
}

// ---- the popup

void PopupSevenDayChallenge::Awake() {
    BaseHUD::Awake();
    if (btnBack) {
        // Handlers already on the button are dropped first, so that one press runs one handler.
        btnBack->OnClick.RemoveAllListeners();
        btnBack->OnClick.Add(static_cast<BaseHUD&>(*this), &BaseHUD::OnButtonBack);
        UI_ClickScale::EnsureOn(btnBack.Get());
    }
    for (size_t i = 0; i < dayTabs.size(); ++i) {
        engine::ui::Button* tab = dayTabs[i].Get();
        if (!tab) continue;
        tab->OnClick.RemoveAllListeners();
        // The handler captures its own copy of the tab's index, which is also the zero-based day
        // it selects.
        const int day = static_cast<int>(i);
        tab->OnClick.Add(*this, [this, day] { OnDayTabClicked(day); });
        // OnDayTabClicked plays the click itself.
        kit::TakesOwnSound(*tab);
        if (!dayTabNotiIconPrefab) continue;
        // Badges share the tabs' index, since RefreshUi takes a badge's position in the list as
        // its day. The list therefore grows to fit this tab even if earlier tabs got no badge, and
        // a badge already set in the layout is kept.
        if (dayTabNotiIcons.size() <= i) dayTabNotiIcons.resize(i + 1);
        if (dayTabNotiIcons[i]) continue;
        engine::World* world = engine::World::Current();
        if (!world) continue;
        Node& badge = world->Instantiate(dayTabNotiIconPrefab, &tab->GetNode(), "NotiIcon");
        badge.SetAsLastSibling();
        if (auto* rect = badge.Get<RectTransform>()) {
            rect->SetSizeDelta(dayTabNotiIconSize);
            rect->SetAnchoredPosition(dayTabNotiIconPosition);
        }
        // Hidden until RefreshUi finds something to claim on this day.
        badge.SetActive(false);
        dayTabNotiIcons[i] = engine::Ref<Node>(badge);
    }
}

void PopupSevenDayChallenge::Show(bool showInstantly, ShowCompleteCallback showComplete) {
    BaseHUD::Show(showInstantly, std::move(showComplete));
    Subscribe(true);
}

void PopupSevenDayChallenge::Hide(bool hideInstantly, HideCompleteCallback hideComplete) {
    // Listening stops first, so a change raised while the popup closes no longer redraws it.
    // Points still held for a flight are dropped as well, or the next opening would start with a
    // score that waits for icons.
    Subscribe(false);
    HideRewardTooltip();
    ResetPointAnimation();
    BaseHUD::Hide(hideInstantly, std::move(hideComplete));
}

void PopupSevenDayChallenge::OnDestroy() {
    // Covers a popup that is destroyed without being hidden; after a normal Hide the call does
    // nothing.
    Subscribe(false);
    KillPointTween();
    BaseHUD::OnDestroy();
}

void PopupSevenDayChallenge::Subscribe(bool on) {
    // Repeated calls with the same value are ignored, so a second Show cannot add a second
    // listener and lose the token needed to remove the first.
    if (_subscribed == on) return;
    _subscribed = on;
    if (on)
        _changedToken = Game::OnChanged.Add([ref = engine::Ref<PopupSevenDayChallenge>(*this)] {
            if (ref) ref->RefreshUi();
        });
    else
        Game::OnChanged.Remove(_changedToken);
}

void PopupSevenDayChallenge::SetData() {
    SetText(textTitle, Loc::Get("sdc_title"));
    SetText(textHint, Loc::Get("sdc_hint"));
    for (size_t i = 0; i < dayTabLabels.size(); ++i)
        SetText(dayTabLabels[i], Loc::F("daily_reward_day", static_cast<int>(i) + 1));
    // A running countdown gives 0 or more whole seconds, so -1 makes the next Update write the
    // timer again, in the current language too.
    _shownTimerSeconds = -1;
    // With no day selected RefreshUi leaves the quest list alone; SelectDay at the end fills it
    // once, for the current day.
    _selectedDay = -1;
    ResetPointAnimation();
    FitContent();
    RefreshUi();
    SelectDay(Game::CurrentDayIndex());
}

void PopupSevenDayChallenge::FitContent() {
    if (!content || contentDesignSize.x <= 0 || contentDesignSize.y <= 0) return;
    const RectTransform* measured = _panelRect ? _panelRect.Get() : Rect();
    if (!measured) return;
    const glm::vec2 size = measured->Size();
    if (size.x <= 0 || size.y <= 0) return;
    // The tighter side decides, and the content is not enlarged beyond its design size. A 1000 x
    // 2000 design in a 900 x 1500 panel gives min(1, 0.9, 0.75) = 0.75.
    const float scale = std::min({1.0f, size.x / contentDesignSize.x, size.y / contentDesignSize.y});
    content->GetNode().SetLocalScale(glm::vec3(scale, scale, 1));
    // Stretched content would shrink away from its parent's edges when scaled, so its size is
    // raised by the inverse. At scale 0.75 in a parent 900 wide the delta is 900 / 0.75 - 900 =
    // 300: the content is 1200 wide and covers 900 on screen.
    if (content->AnchorMin() == glm::vec2(0, 0) && content->AnchorMax() == glm::vec2(1, 1)) {
        const glm::vec2 parent = content->ParentRect().Size;
        content->SetSizeDelta(parent / scale - parent);
        content->SetAnchoredPosition({0, 0});
    }
}

void PopupSevenDayChallenge::RefreshUi() {
    if (!Game::IsInitialized()) return;
    if (_selectedDay >= 0 && questScroller) questScroller->Refresh();
    for (size_t day = 0; day < dayLocks.size(); ++day)
        if (dayLocks[day]) dayLocks[day]->SetActive(!Game::IsDayUnlocked(static_cast<int>(day)));
    for (size_t day = 0; day < dayTabNotiIcons.size(); ++day)
        NotiIconView::SetVisible(dayTabNotiIcons[day].Get(), Game::HasClaimableOnDay(static_cast<int>(day)));
    RefreshProgress();
}

void PopupSevenDayChallenge::OnDayTabClicked(int day) {
    MWModuleBridge::PlayClickSound();
    SelectDay(day);
}

void PopupSevenDayChallenge::SelectDay(int day) {
    // A tap on a locked day changes nothing: the earlier selection, its list and its marks stay.
    // When SetData asks for a locked day, no day is selected.
    if (!Game::IsDayUnlocked(day)) return;
    _selectedDay = day;
    if (questScroller) questScroller->SetData(this, day);
    for (size_t i = 0; i < dayTabs.size(); ++i) {
        const bool selected = static_cast<int>(i) == day;
        if (dayTabs[i])
            if (auto* image = dayTabs[i]->GetNode().Get<engine::ui::Image>()) {
                const std::string& sprite = selected ? tabSelectedSprite : tabNormalSprite;
                if (!sprite.empty())
                    image->Sprite = kit::Picture(sprite, RectTransform::Of(image->GetNode()).Size(), glm::vec4(30));
            }
        if (i < dayTabLabels.size() && dayTabLabels[i])
            dayTabLabels[i]->Style.Color = selected ? tabLabelSelectedColor : tabLabelNormalColor;
        if (i < dayTabSelectedMarks.size() && dayTabSelectedMarks[i]) dayTabSelectedMarks[i]->SetActive(selected);
    }
}

void PopupSevenDayChallenge::Update() {
    if (!_subscribed || !textTimer) return;
    const auto remaining = Game::TimeRemaining();
    const int64_t seconds = std::chrono::floor<std::chrono::seconds>(remaining).count();
    // The last second reads "1m" and the end "0m": both have 0 whole seconds left, so the end counts on its own.
    const bool ended = remaining <= remaining.zero();
    // Runs every frame, but the text is looked up and formatted again just when the whole second
    // or the ended state changes.
    if (seconds == _shownTimerSeconds && ended == _shownTimerEnded) return;
    _shownTimerSeconds = seconds;
    _shownTimerEnded = ended;
    textTimer->SetText(
        Loc::F("sdc_timer", "<color=#" + HexRgba(timerValueColor) + ">" + Game::FormatTimeRemaining() + "</color>"));
}

// ---- claims and the score

void PopupSevenDayChallenge::ClaimQuestWithFx(UI_SevenDayQuestCard& card) {
    // Checked again at the tap, so a second tap on a quest that has already been claimed does not
    // hold or fly its points twice.
    if (Game::GetQuestState(card.QuestId()) != QuestState::Complete) return;
    const auto* config = Game::GetQuestConfig(card.QuestId());
    const int points = config ? config->points : 0;
    // The position and icon are taken before the claim. If the claim raises the change event, the
    // list is sorted again and this card may be bound to another quest by the time the icons
    // start.
    const glm::vec3 start = card.ClaimFxPosition();
    const engine::render::Region icon = card.PointIconSprite();
    // Held before the claim, so that a refresh running inside ClaimQuest already finds these
    // points counted as held. Each path after it must release them, be it on arrival, without a
    // flight or on a failed claim.
    if (points > 0) HoldPoints(points);
    if (Game::ClaimQuest(card.QuestId()))
        PlayPointFly(icon, start, points);
    else
        ReleasePoints(points, 0);
}

void PopupSevenDayChallenge::PlayPointFly(const engine::render::Region& icon, glm::vec3 start, int points) {
    bool started = false;
    if (pointFlyIconCount > 0 && icon && progressSlider) {
        CollectFlyRequest request;
        request.Icon = icon;
        request.WorldStart = start;
        // The target is a function, so the flight can ask for the tip of the bar as it moves; if
        // the popup is gone, it gets the starting point back.
        request.Target = [ref = engine::Ref<PopupSevenDayChallenge>(*this), start] {
            return ref ? ref->GetFillTipPosition(start) : start;
        };
        request.Layer = &EnsureFlyLayer();
        request.Count = pointFlyIconCount;
        request.IconSize = {pointFlyIconSize, pointFlyIconSize};
        request.PunchTarget = PointFlyTargetNode();
        // The first icon to land releases the whole amount; the icons behind it add nothing to the
        // score.
        request.OnFirstArrived = [ref = engine::Ref<PopupSevenDayChallenge>(*this), points] {
            if (ref) ref->ReleasePoints(points, ref->pointCounterDuration);
        };
        started = !UI_CollectFlyFXSystem::Play(request).Done();
    }
    // With no icon, no bar or a flight that ended at once, no arrival can be relied on to release
    // the points, so they are counted up right away.
    if (!started) ReleasePoints(points, pointCounterDuration);
}

RectTransform& PopupSevenDayChallenge::EnsureFlyLayer() {
    if (!flyLayer)
        flyLayer = engine::Ref<RectTransform>(UI_CollectFlyFXSystem::CreateLayer(GetNode(), "PointFlyLayer"));
    // Moved to the end on each flight, so that the icons are drawn over siblings added since, such
    // as the tooltip.
    flyLayer->GetNode().SetAsLastSibling();
    return *flyLayer;
}

void PopupSevenDayChallenge::HoldPoints(int amount) {
    if (amount > 0) _heldPoints += amount;
}

void PopupSevenDayChallenge::ReleasePoints(int amount, float duration) {
    amount = std::max(0, amount);
    // The clamp matters when Hide has already cleared the hold and an icon lands later: the
    // release then finds 0, stays at 0 and shows the real score.
    _heldPoints = std::max(0, _heldPoints - amount);
    float target = static_cast<float>(Game::Points());
    // While other flights are in the air the score rises by this claim alone. From 100, claims of
    // 10 and 20 make the real score 130: the first landing goes to min(100 + 10, 130) = 110, the
    // second leaves nothing held and goes to 130.
    if (_heldPoints > 0) target = std::min(_targetPoints + amount, target);
    AnimatePoints(target, duration);
}

void PopupSevenDayChallenge::AnimatePoints(float target, float duration) {
    _targetPoints = target;
    KillPointTween();
    // With no duration or in an inactive popup the score is set directly. The chests follow at
    // once unless another claim is still held.
    if (duration <= 0 || !GetNode().ActiveInHierarchy()) {
        SetShownPoints(target);
        if (_heldPoints <= 0) RefreshProgress();
        return;
    }
    auto ref = engine::Ref<PopupSevenDayChallenge>(*this);
    // The tween starts from the number now shown, so a new target in the middle of a count carries
    // on without a jump.
    _pointTween = engine::tween::To<float>([ref] { return ref ? ref->_shownPoints : 0.0f; },
                                           [ref](float value) {
                                               if (ref) ref->SetShownPoints(value);
                                           },
                                           target, duration)
                      .SetEase(engine::tween::Ease::OutCubic)
                      .RealTime()
                      .SetLink(*this)
                      .OnComplete([ref] {
                          if (!ref) return;
                          // Cleared before the refresh, because RefreshProgress returns early
                          // while the points count as animating.
                          ref->_pointTween = {};
                          ref->RefreshProgress();
                      });
}

void PopupSevenDayChallenge::KillPointTween() {
    _pointTween.Kill();
    _pointTween = {};
}

// Forgets the count and the holds but leaves the shown number as it is; the next RefreshProgress
// writes the real score.
void PopupSevenDayChallenge::ResetPointAnimation() {
    KillPointTween();
    _heldPoints = 0;
}

void PopupSevenDayChallenge::RefreshProgress() {
    // The chests wait together with the score, so a milestone reached by a claim lights up after
    // the points have been counted, not when the claim is made.
    if (IsPointAnimating()) return;
    _targetPoints = static_cast<float>(Game::Points());
    SetShownPoints(_targetPoints);
    for (size_t i = 0; i < milestoneChests.size(); ++i)
        if (milestoneChests[i]) milestoneChests[i]->SetData(this, static_cast<int>(i));
}

void PopupSevenDayChallenge::SetShownPoints(float points) {
    _shownPoints = points;
    // The text shows whole points while the bar takes the fraction, so the bar moves smoothly
    // during a count.
    SetText(textPoints, std::to_string(static_cast<int64_t>(std::nearbyint(points))));
    SetBar(progressSlider.Get(), GetSliderValue(points));
}

// Turns points into a bar position where each segment is one step long, however many points it
// takes. With segments 20, 30 and 50, 35 points fill the first (15 left) and half of the second: 1
// + 15 / 30 = 1.5. Points beyond the last segment add nothing.
float PopupSevenDayChallenge::GetSliderValue(float points) {
    const std::vector<int> segments = Game::ProgressSegments();
    float value = 0;
    for (int segment : segments) {
        if (points >= segment) {
            points -= segment;
            value += 1;
            continue;
        }
        value += segment < 1 ? 0 : points / segment;
        break;
    }
    return value;
}

// What the flying points punch and aim at without a bar fill: the target, the score's frame (or the score), the bar.
Node* PopupSevenDayChallenge::PointFlyTargetNode() const {
    if (pointFlyTarget) return &pointFlyTarget->GetNode();
    if (textPoints) {
        if (Node* parent = textPoints->GetNode().Parent(); parent && parent->Get<RectTransform>()) return parent;
        return &textPoints->GetNode();
    }
    if (progressSlider) return &progressSlider->GetNode();
    return nullptr;
}

glm::vec3 PopupSevenDayChallenge::PointFlyTarget() const {
    Node* target = PointFlyTargetNode();
    return target ? target->WorldPosition() : glm::vec3(0);
}

glm::vec3 PopupSevenDayChallenge::GetFillTipPosition(glm::vec3 fallback) const {
    RectTransform* fill = progressSlider ? progressSlider->FillRect.Get() : nullptr;
    // Without a fill the icons aim at the score or the bar, and at the caller's own point if
    // neither is set.
    if (!fill) return PointFlyTargetNode() ? PointFlyTarget() : fallback;
    const auto c = fill->WorldCorners(); // bottom-left, top-left, top-right, bottom-right
    // The tip is the middle of the edge that moves as the bar fills: for left to right, right
    // corners at (300, 40) and (300, 10) give (300, 25).
    switch (progressSlider->Dir) {
    case engine::ui::Slider::Direction::LeftToRight:
        return (c[2] + c[3]) * 0.5f;
    case engine::ui::Slider::Direction::RightToLeft:
        return (c[0] + c[1]) * 0.5f;
    case engine::ui::Slider::Direction::BottomToTop:
        return (c[1] + c[2]) * 0.5f;
    case engine::ui::Slider::Direction::TopToBottom:
        return (c[0] + c[3]) * 0.5f;
    }
    return fallback;
}

void PopupSevenDayChallenge::OnQuestGo(const std::string& questId) {
    MWModuleBridge::PlayClickSound();
    // The popup closes from the callback, so HandleGo decides whether and when that happens.
    Game::HandleGo(questId, [ref = engine::Ref<PopupSevenDayChallenge>(*this)] {
        if (ref) ref->Hide(false);
    });
}

void PopupSevenDayChallenge::ShowRewardTooltip(const std::vector<std::optional<SevenDayRewardConfig>>& rewards,
                                               Node& anchor) {
    if (rewards.empty() || !rewardTooltipPrefab) return;
    // One tooltip is created at the first request and reused by the chests after that.
    if (!_tooltip) {
        engine::World* world = engine::World::Current();
        if (!world) return;
        Node& node = world->Instantiate(rewardTooltipPrefab, &GetNode(), "RewardTooltip");
        if (auto* tooltip = node.GetInChildren<UI_SevenDayRewardTooltip>(true))
            _tooltip = engine::Ref<UI_SevenDayRewardTooltip>(*tooltip);
        if (!_tooltip) return;
    }
    _tooltip->GetNode().SetAsLastSibling();
    _tooltip->Show(rewards, anchor);
}

void PopupSevenDayChallenge::HideRewardTooltip() {
    if (_tooltip) _tooltip->Hide();
}

// ---- the quest list

void SevenDayQuestScroller::Awake() {
    if (!scroller)
        if (auto* list = GetNode().Get<engine::ui::ListView>()) scroller = engine::Ref<engine::ui::ListView>(*list);
    _cellHeight = cellViewPrefab ? cellViewPrefab.Height : DefaultCellHeight;
    if (!scroller) return;
    scroller->RowHeight = _cellHeight;
    scroller->BuildRow = [this](Node& row) {
        if (cellViewPrefab) cellViewPrefab.Build(row);
    };
    scroller->BindRow = [this](Node& row, int index) {
        // A row may ask for an index outside the current ids; it is then left as it was.
        if (index < 0 || index >= static_cast<int>(_questIds.size())) return;
        row.SetName("UI_SevenDayQuestCard " + std::to_string(index));
        if (auto* card = row.GetInChildren<UI_SevenDayQuestCard>(true))
            card->SetData(_popup.Get(), _questIds[static_cast<size_t>(index)]);
    };
}

// Makes one pass over the day's quests for each state in StateOrder, so quests are grouped by
// state and keep their configured order within a group. A day without quests gives an empty list.
void SevenDayQuestScroller::BuildIds(int day, std::vector<std::string>& out) {
    out.clear();
    const auto* quests = Game::GetDayQuests(day);
    if (!quests) return;
    for (QuestState group : StateOrder)
        for (const auto& quest : *quests)
            if (Game::GetQuestState(quest.id) == group) out.push_back(quest.id);
}

void SevenDayQuestScroller::SetData(PopupSevenDayChallenge* popup, int day) {
    _popup = engine::Ref<PopupSevenDayChallenge>(popup);
    _day = day;
    BuildIds(day, _questIds);
    if (!scroller) return;
    scroller->SetCount(static_cast<int>(_questIds.size()));
    scroller->Refresh();
    // A newly chosen day starts at the top, unlike Refresh, which keeps the player's place.
    scroller->ScrollToIndex(0);
}

void SevenDayQuestScroller::Refresh() {
    if (!scroller || _day < 0) return;
    BuildIds(_day, _sortBuffer);
    // With the order unchanged the rows just need binding again for their new progress, and the
    // list does not move.
    if (_sortBuffer == _questIds) {
        scroller->Refresh();
        return;
    }
    _questIds = _sortBuffer;
    engine::ui::ScrollView& view = scroller->Scroll();
    // Read before the rows are counted again and put back afterwards, so that a claim that moves a
    // quest to another group does not make the list jump.
    const float at = view.VerticalNormalizedPosition();
    scroller->SetCount(static_cast<int>(_questIds.size()));
    scroller->Refresh();
    view.SetVerticalNormalizedPosition(at);
}

// ---- quest card

void UI_SevenDayQuestCard::Awake() { WireButtons(); }

// Rows are built while the list scrolls, possibly before their buttons are set: wiring runs again with the data.
void UI_SevenDayQuestCard::WireButtons() {
    // Each button has its own flag: one may be set before the other, and a card is bound many
    // times but must be wired once.
    if (btnGo && !_wiredGo) {
        _wiredGo = true;
        btnGo->OnClick.RemoveAllListeners();
        btnGo->OnClick.Add(*this, &UI_SevenDayQuestCard::OnClickGo);
        // Go clicks in the popup, a claim sounds its chime in the challenge's rules.
        kit::TakesOwnSound(*btnGo);
        UI_ClickScale::EnsureOn(btnGo.Get());
    }
    if (btnClaim && !_wiredClaim) {
        _wiredClaim = true;
        btnClaim->OnClick.RemoveAllListeners();
        btnClaim->OnClick.Add(*this, &UI_SevenDayQuestCard::OnClickClaim);
        kit::TakesOwnSound(*btnClaim);
        UI_ClickScale::EnsureOn(btnClaim.Get());
    }
}

void UI_SevenDayQuestCard::SetData(PopupSevenDayChallenge* popup, const std::string& questId) {
    _popup = engine::Ref<PopupSevenDayChallenge>(popup);
    _questId = questId;
    WireButtons();
    SetText(textGo, Loc::Get("sdc_go"));
    SetText(textClaim, Loc::Get("sdc_claim"));
    SetText(textDone, Loc::Get("sdc_done"));
    Refresh();
}

void UI_SevenDayQuestCard::Refresh() {
    const auto* quest = Game::GetQuestConfig(_questId);
    if (!quest) return;
    const int progress = Game::GetQuestProgress(_questId);
    SetText(textDescription, Game::GetQuestDescription(quest));
    SetText(textPoints, engine::Format("x{0}", quest->points));
    SetText(textProgress, Game::FormatNumber(progress) + "/" + Game::FormatNumber(quest->condition));
    // A condition below 1 counts as met, which also avoids a division by zero. Otherwise 3 of 4
    // gives 0.75, and 9 of 4 is capped at 1.
    SetBar(progressSlider.Get(),
           quest->condition < 1 ? 1.0f : std::clamp(static_cast<float>(progress) / quest->condition, 0.0f, 1.0f));
    _state = Game::GetQuestState(_questId);
    if (textProgress) textProgress->GetNode().SetActive(_state != QuestState::Claimed);
    // The objects are indexed by the state's number, so their order in the layout must match the
    // values of QuestState.
    for (size_t i = 0; i < stateObjects.size(); ++i)
        if (stateObjects[i]) stateObjects[i]->SetActive(static_cast<int>(i) == static_cast<int>(_state));
}

void UI_SevenDayQuestCard::OnClickClaim() {
    // A card without a popup still claims, just without the flying points.
    if (_popup)
        _popup->ClaimQuestWithFx(*this);
    else
        Game::ClaimQuest(_questId);
}

void UI_SevenDayQuestCard::OnClickGo() {
    if (_popup) _popup->OnQuestGo(_questId);
}

glm::vec3 UI_SevenDayQuestCard::ClaimFxPosition() const {
    return WorldCentre(RectTransform::Of(btnClaim ? btnClaim->GetNode() : GetNode()));
}

engine::render::Region UI_SevenDayQuestCard::PointIconSprite() const {
    // The card's own icon comes first, then the picture around the points text. An empty region
    // makes the popup skip the flight and count up at once.
    if (pointIcon) return pointIcon->Sprite;
    if (textPoints)
        if (Node* parent = textPoints->GetNode().Parent())
            if (auto* image = parent->Get<engine::ui::Image>()) return image->Sprite;
    return {};
}

// ---- milestone chest

void UI_SevenDayMilestoneChest::Awake() {
    if (!button)
        if (auto* own = GetNode().Get<engine::ui::Button>()) button = engine::Ref<engine::ui::Button>(*own);
    if (!button) return;
    button->OnClick.RemoveAllListeners();
    button->OnClick.Add(*this, &UI_SevenDayMilestoneChest::OnClick);
    // A chest that can be claimed sounds the claim, any other clicks: its handler plays which.
    kit::TakesOwnSound(*button);
    UI_ClickScale::EnsureOn(button.Get());
}

void UI_SevenDayMilestoneChest::SetData(PopupSevenDayChallenge* popup, int index) {
    _popup = engine::Ref<PopupSevenDayChallenge>(popup);
    _index = index;
    const SevenDayMilestoneGameConfig* milestone = Game::GetMilestone(index);
    SetText(textScore, milestone ? std::to_string(milestone->score) : std::string());
    const QuestState state = Game::GetMilestoneState(index);
    // Claimed shows the check and Complete the pulse; in the remaining state the chest shows
    // neither.
    if (claimedCheck) claimedCheck->SetActive(state == QuestState::Claimed);
    SetPulse(state == QuestState::Complete);
}

namespace {
engine::tween::Tween Pulse(Node& node) {
    // Back to full size first, so that the yoyo swings between 1 and PulseScale even if an earlier
    // pulse stopped halfway.
    node.SetLocalScale(glm::vec3(1));
    return engine::tween::Scale(node, UI_SevenDayMilestoneChest::PulseScale, UI_SevenDayMilestoneChest::PulseDuration)
        .SetEase(engine::tween::Ease::InOutSine)
        .SetLoops(engine::tween::Infinite, engine::tween::LoopType::Yoyo)
        .RealTime();
}
} // namespace

void UI_SevenDayMilestoneChest::SetPulse(bool active) {
    // The glow is set before the check below, so a chest without a pulse object still glows.
    SetGlow(active);
    if (!claimablePulse) return;
    if (!active) {
        _pulseTween.Kill();
        _pulseTween = {};
        claimablePulse->SetLocalScale(glm::vec3(1));
        return;
    }
    // SetData runs on every refresh, so a pulse that is already running is left alone; starting it
    // again would snap the chest back to size 1.
    if (_pulseTween.Done()) _pulseTween = Pulse(*claimablePulse);
}

void UI_SevenDayMilestoneChest::SetGlow(bool active) {
    if (!claimableGlow) return;
    if (!active) {
        _glowTween.Kill();
        _glowTween = {};
        claimableGlow->SetLocalScale(glm::vec3(1));
        claimableGlow->SetActive(false);
        return;
    }
    claimableGlow->SetActive(true);
    if (_glowTween.Done()) _glowTween = Pulse(*claimableGlow);
}

void UI_SevenDayMilestoneChest::OnClick() {
    if (_index < 0) return;
    // A chest ready to claim is claimed without a tooltip or a click sound; any other one clicks
    // and shows what it holds.
    if (Game::GetMilestoneState(_index) == QuestState::Complete) {
        Game::ClaimMilestone(_index);
        return;
    }
    MWModuleBridge::PlayClickSound();
    const SevenDayMilestoneGameConfig* milestone = Game::GetMilestone(_index);
    if (!milestone || !_popup || !milestone->rewards) return;
    _popup->ShowRewardTooltip(*milestone->rewards, tooltipPoint ? *tooltipPoint : GetNode());
}

// ---- tooltip

void UI_SevenDayRewardTooltip::Show(const std::vector<std::optional<SevenDayRewardConfig>>& rewards, Node& anchor) {
    // The layout's own card serves as the first of the pool, and more are created when a chest has
    // more rewards than cards.
    if (_items.empty() && rewardCardTemplate) _items.push_back(rewardCardTemplate);
    size_t used = 0;
    engine::World* world = engine::World::Current();
    for (const auto& reward : rewards) {
        // Empty rewards take no card, so the cards in use stay next to each other and `used` sets
        // the panel's width.
        if (!reward || !reward->Reward || reward->Reward->RewardValue <= 0) continue;
        if (used >= _items.size()) {
            if (!rewardCardBuilder || !content || !world) break;
            _items.emplace_back(world->Instantiate(rewardCardBuilder, &content->GetNode(), "RewardCard"));
        }
        Node* card = _items[used].Get();
        if (!card) continue;
        card->SetActive(true);
        const std::string frame = reward->DisplayTier != Rarity::None ? engine::EnumName(reward->DisplayTier) : "";
        DailyRewardCard::Bind(card, &*reward->Reward, reward->Reward->RewardValue, frame, reward->DisplayIconId);
        ++used;
    }
    // Cards left from a longer reward list are hidden, not destroyed, and serve again later.
    for (size_t i = used; i < _items.size(); ++i)
        if (_items[i]) _items[i]->SetActive(false);
    if (panel) {
        // With a padding of 40 and items 180 wide, three cards make 40 + 180 * 3 = 580. No cards
        // count as one, so the panel does not shrink to its padding.
        const float width = panelPadding + itemWidth * static_cast<float>(std::max<size_t>(1, used));
        panel->SetSizeDelta({width, panel->SizeDelta().y});
    }
    // The layout places rectangles by their anchors every frame: the anchor's point goes in as the anchored position,
    // counted from the middle of the parent, where the tooltip is anchored.
    RectTransform& rect = RectTransform::Of(GetNode());
    if (Node* parent = GetNode().Parent()) {
        const glm::vec3 local = parent->InverseTransformPoint(anchor.WorldPosition());
        rect.SetAnchorMin({0.5f, 0.5f});
        rect.SetAnchorMax({0.5f, 0.5f});
        const glm::vec2 middle = rect.ParentRect().Centre();
        rect.SetAnchoredPosition({local.x - middle.x, local.y - middle.y});
    }
    // Comes after the width and the position are set, since it works from both.
    KeepPanelInside();
    GetNode().SetActive(true);
    if (panel) panel->GetNode().SetActive(true);
    _openedFrame = engine::Clock::Main().FrameCount();
}

int UI_SevenDayRewardTooltip::ShownCards() const {
    int shown = 0;
    // Looks at the card's own flag, so the count also holds while the tooltip itself is hidden.
    for (const auto& item : _items)
        if (item && item->ActiveSelf()) ++shown;
    return shown;
}

void UI_SevenDayRewardTooltip::KeepPanelInside() {
    Node* parent = GetNode().Parent();
    // The shift is worked out in the parent's units and applied to the panel, which makes sense
    // just for a panel directly under the tooltip.
    if (!parent || !parent->Get<RectTransform>() || !panel || panel->GetNode().Parent() != &GetNode()) return;
    const RectTransform& parentRect = RectTransform::Of(*parent);
    // Where the tooltip's own point stands in its parent.
    const RectTransform& own = RectTransform::Of(GetNode());
    const engine::ui::Rect placed = own.RectInParent();
    const float x = placed.Min.x + own.Pivot().x * placed.Size.x;
    const float half = panel->Size().x * panel->GetNode().LocalScale().x / 2;
    const auto local = parentRect.LocalRect();
    float shift = 0;
    // In a parent from -500 to 500 with a margin of 20, a point at 430 and a half width of 150
    // reach 580, so the shift is 480 - 580 = -100. The left edge is tested first and wins when the
    // panel is too wide for both.
    if (x - half < local.Min.x + edgeMargin)
        shift = local.Min.x + edgeMargin - (x - half);
    else if (x + half > local.Max().x - edgeMargin)
        shift = local.Max().x - edgeMargin - (x + half);
    // The shift replaces the old x instead of adding to it, so a tooltip opened again elsewhere
    // starts centred on its point.
    panel->SetAnchoredPosition({shift, panel->AnchoredPosition().y});
}

void UI_SevenDayRewardTooltip::Hide() {
    if (panel) panel->GetNode().SetActive(false);
    GetNode().SetActive(false);
}

void UI_SevenDayRewardTooltip::Update() {
    // The tap that opened the tooltip must not close it: opened in frame 10, it ignores input in
    // frames 10 and 11 and first looks in frame 12.
    if (engine::Clock::Main().FrameCount() <= _openedFrame + 1) return;
    engine::input::EventSystem* events = engine::input::EventSystem::Current();
    if (!events) return;
    // Any touch or pointer press closes it, on the tooltip as well as beside it.
    bool pressed = !events->GetInput().Touches().empty();
    for (const auto& sample : events->GetInput().Samples())
        pressed = pressed || sample.Type == engine::input::PointerSample::Kind::Down;
    if (pressed) Hide();
}

} // namespace marlow
