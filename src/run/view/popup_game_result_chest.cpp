// The result popup's chest milestone container (the older result layout): the run's two milestones, looting every
// room and beating the rival, each with a tick or a cross, and the chest icons they earned.
#include "battlebag/battle_bag_item_so.h"
#include "campaign/model/map_info.h"
#include "engine/anim/tween.h"
#include "engine/scene/node.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "run/game_play_manager.h"
#include "run/view/popup_game_result.h"
#include "ui/kit/kit.h"

namespace marlow {

namespace tween = engine::tween;

namespace {

constexpr float SecondIconOffset = 160;
constexpr int VerticalAxis = 1;

// Looks at direct children only and returns the first with that exact name, or null. A node nested
// deeper is not found.
engine::Node* FindChild(const engine::Node& parent, std::string_view name) {
    for (size_t i = 0; i < parent.ChildCount(); ++i)
        if (parent.Child(i).Name() == name) return &parent.Child(i);
    return nullptr;
}

void SetActive(const engine::Ref<engine::Node>& node, bool active) {
    if (node) node->SetActive(active);
}

} // namespace

// Starts the presentation afresh on each call, also while an earlier one is still running. The
// container gets its win height when icons are to be revealed and its lose height otherwise.
void PopupGameResult::TryShowChestRewardContainer(const std::optional<std::string>& chestRewardChestId,
                                                  bool revealRewardIcons) {
    // The new layout takes over only when it is switched on and its root exists; with the switch
    // on but no root, this container is still shown.
    if ((useNewRunResultUi && newResultRoot) || !chestRewardContainer) return;
    ApplyChestRewardContainerHeight(revealRewardIcons ? chestRewardContainerWinHeight : chestRewardContainerLoseHeight);
    // Stopped before the reset, since a routine still running could show marks and tint texts
    // again afterwards.
    StopChestRewardPresentation();
    ResetChestRewardVisualState();
    RewindChestRewardTweens();
    chestRewardContainer->GetNode().SetActive(true);
    // The handle is kept so that StopChestRewardPresentation can end the routine midway; the
    // routine clears it when it runs to its end.
    _chestRewardPresentationRoutine =
        StartRoutine(CoPlayChestRewardPresentation(chestRewardChestId, revealRewardIcons));
}

void PopupGameResult::ApplyChestRewardContainerHeight(float height) {
    if (chestRewardContainer) chestRewardContainer->SetSizeWithCurrentAnchors(VerticalAxis, height);
}

// Can be called with nothing running. It kills the tweens on the container node itself; those on
// the texts are killed by the visual reset, those on marks and icons by the rewind.
void PopupGameResult::StopChestRewardPresentation() {
    if (_chestRewardPresentationRoutine) {
        _chestRewardPresentationRoutine->Stop();
        _chestRewardPresentationRoutine.reset();
    }
    if (chestRewardContainer) tween::Kill(&chestRewardContainer->GetNode());
}

// Fills in references that are still empty and keeps those already set. The flag is raised only
// once a container exists, so a call made before that does not use up the one binding.
void PopupGameResult::EnsureChestRewardRefsBound() {
    if (_chestRewardRefsBound || !chestRewardContainer) return;
    _chestRewardRefsBound = true;
    engine::Node& container = chestRewardContainer->GetNode();
    // The marks are looked up under their text, not under the container, so without the text they
    // stay unbound too.
    auto bindText = [&](engine::Ref<engine::ui::Label>& text, engine::Ref<engine::Node>& tick,
                        engine::Ref<engine::Node>& fail, std::string_view name) {
        if (!text)
            if (engine::Node* node = FindChild(container, name))
                text = engine::Ref<engine::ui::Label>(node->Get<engine::ui::Label>());
        if (!text) return;
        if (!tick) tick = engine::Ref<engine::Node>(FindChild(text->GetNode(), "Tick"));
        if (!fail) fail = engine::Ref<engine::Node>(FindChild(text->GetNode(), "Fail"));
    };
    bindText(textLootAllRoom, lootAllRoomTick, lootAllRoomFail, "TextLootAllRoom");
    bindText(textDefeatOtherPlayer, defeatOtherPlayerTick, defeatOtherPlayerFail, "TextDefeatOtherPlayer");

    if (!rewardIcon1) {
        // The layout may call the first icon RewardIcon or RewardIcon1; the plain name wins if
        // both exist.
        engine::Node* icon = FindChild(container, "RewardIcon");
        rewardIcon1 = engine::Ref<engine::Node>(icon ? icon : FindChild(container, "RewardIcon1"));
    }
    if (rewardIcon1 && !rewardIcon1Image)
        rewardIcon1Image = engine::Ref<engine::ui::Image>(rewardIcon1->Get<engine::ui::Image>());
    if (!chestImage) chestImage = rewardIcon1Image;

    if (!rewardIcon2) rewardIcon2 = engine::Ref<engine::Node>(FindChild(container, "RewardIcon2"));
    if (!rewardIcon2 && rewardIcon1) {
        // No second icon in the layout: a copy of the first, beside it.
        engine::Node& copy = container.AddChild("RewardIcon2");
        auto& source = engine::ui::RectTransform::Of(*rewardIcon1);
        auto& rect = engine::ui::RectTransform::Of(copy);
        rect.SetAnchors(source.AnchorMin(), source.AnchorMax());
        rect.SetPivot(source.Pivot());
        rect.SetSizeDelta(source.SizeDelta());
        // With the first icon at x -80, as BuildGameResultChestContainer places it, the copy lands
        // at 80 on the same height.
        rect.SetAnchoredPosition(source.AnchoredPosition() + glm::vec2(SecondIconOffset, 0));
        auto& image = copy.Add<engine::ui::Image>();
        if (rewardIcon1Image) {
            image.Sprite = rewardIcon1Image->Sprite;
            image.PreserveAspect = rewardIcon1Image->PreserveAspect;
        }
        // Hidden until CoRevealRewardIcon shows it.
        copy.SetActive(false);
        rewardIcon2 = engine::Ref<engine::Node>(&copy);
    }
    if (rewardIcon2 && !rewardIcon2Image)
        rewardIcon2Image = engine::Ref<engine::ui::Image>(rewardIcon2->Get<engine::ui::Image>());
    // The default colours are read at binding, before the presentation tints the texts; a later
    // reading could take a success or fail colour for the default.
    if (textLootAllRoom) _lootAllRoomTextDefaultColor = textLootAllRoom->Color;
    if (textDefeatOtherPlayer) _defeatOtherPlayerTextDefaultColor = textDefeatOtherPlayer->Color;
}

// Binds first, because the default colours it restores are read there. Marks and icons missing
// from the layout are passed over.
void PopupGameResult::ResetChestRewardVisualState() {
    EnsureChestRewardRefsBound();
    for (const auto* node : {&lootAllRoomTick, &lootAllRoomFail, &defeatOtherPlayerTick, &defeatOtherPlayerFail,
                             &rewardIcon1, &rewardIcon2})
        SetActive(*node, false);
    if (textLootAllRoom) {
        // Killed before the colour is set, or a tint still running would paint over the restored
        // colour.
        tween::Kill(textLootAllRoom.Get());
        textLootAllRoom->Color = _lootAllRoomTextDefaultColor;
    }
    if (textDefeatOtherPlayer) {
        tween::Kill(textDefeatOtherPlayer.Get());
        textDefeatOtherPlayer->Color = _defeatOtherPlayerTextDefaultColor;
    }
    if (chestRewardContainer) tween::Kill(&chestRewardContainer->GetNode());
}

void PopupGameResult::RewindChestRewardTweens() {
    // The container's pops are this popup's own tweens: rewinding puts every mark and icon back to its size.
    for (const auto* node : {&lootAllRoomTick, &lootAllRoomFail, &defeatOtherPlayerTick, &defeatOtherPlayerFail,
                             &rewardIcon1, &rewardIcon2})
        if (*node) {
            // A pop still running would overwrite the scale set next.
            tween::Kill(node->Get());
            (*node)->SetLocalScale(glm::vec3(1));
        }
}

// The granted id is used only if the caller asks for it and it is not empty. Otherwise the map
// supplies one, and without a map the result is empty, which leaves the icon as it is.
std::string PopupGameResult::ResolveOneMilestoneChestId(const MapInfo* mapInfo, const std::string& grantedChestRewardId,
                                                        bool useGrantedChestId) {
    if (useGrantedChestId && !grantedChestRewardId.empty()) return grantedChestRewardId;
    return mapInfo ? mapInfo->GetRandomOneMilestoneChestRewardId() : std::string();
}

std::string PopupGameResult::ResolveTwoMilestoneChestId(const MapInfo* mapInfo, const std::string& grantedChestRewardId,
                                                        bool useGrantedChestId) {
    if (useGrantedChestId && !grantedChestRewardId.empty()) return grantedChestRewardId;
    return mapInfo ? mapInfo->GetRandomTwoMilestoneChestRewardId() : std::string();
}

// An empty id, an id without a definition and a definition without an icon all keep the current
// sprite, so whatever the layout shows stays visible. The picture is requested at the size of the
// image's rectangle.
void PopupGameResult::ApplyChestIcon(engine::ui::Image* image, const std::string& chestId) {
    if (!image || chestId.empty()) return;
    const BattleBagItemSO* definition = BattleBagItemSO::GetFromID(chestId);
    const std::string sprite = definition ? definition->Icon() : std::string();
    if (sprite.empty()) return;
    image->Sprite = kit::Picture(sprite, engine::ui::RectTransform::Of(image->GetNode()).Size());
}

void PopupGameResult::PrepareChestRewardIcons(const std::string& oneMilestoneChestId,
                                              const std::string& twoMilestoneChestId) {
    // A layout whose first icon has no image of its own falls back on the popup's chest image.
    ApplyChestIcon(rewardIcon1Image ? rewardIcon1Image.Get() : chestImage.Get(), oneMilestoneChestId);
    ApplyChestIcon(rewardIcon2Image.Get(), twoMilestoneChestId);
}

// The id is taken by value because the routine outlives the call that started it, and a reference
// to the caller's string could dangle after the first wait.
engine::Routine PopupGameResult::CoPlayChestRewardPresentation(std::optional<std::string> grantedChestRewardId,
                                                               bool revealRewardIcons) {
    EnsureChestRewardRefsBound();
    ResetChestRewardVisualState();
    if (!chestRewardContainer) co_return;
    chestRewardContainer->GetNode().SetActive(true);
    GamePlayManager* run = GamePlayManager::Instance();
    // Without a run both milestones count as missed, and both lines show the cross.
    const bool lootedAll = run && run->QualifiesForLoot100PercentMission();
    const bool beatRival = run && run->MainPlayerDefeatedAIPlayerThisRun();
    const MapInfo* mapInfo = run ? run->CurrMapInfor().get() : nullptr;
    const std::string granted = grantedChestRewardId.value_or("");
    std::string oneId, twoId;
    if (mapInfo) {
        // The inequality is true when exactly one milestone was met. Looting all rooms without
        // beating the rival gives the granted id to the first icon; meeting both gives it to the
        // second, and the first takes the map's one-milestone chest. With neither met, both ids
        // come from the map.
        oneId = ResolveOneMilestoneChestId(mapInfo, granted, lootedAll != beatRival);
        twoId = ResolveTwoMilestoneChestId(mapInfo, granted, lootedAll && beatRival);
    }
    // Both icons get their pictures before the first wait, so neither is revealed with an old one.
    PrepareChestRewardIcons(oneId, twoId);

    co_await CoPlayConditionMarkAndText(textLootAllRoom, lootAllRoomTick, lootAllRoomFail, lootedAll);
    if (revealRewardIcons && lootedAll) co_await CoRevealRewardIcon(rewardIcon1);
    co_await CoPlayConditionMarkAndText(textDefeatOtherPlayer, defeatOtherPlayerTick, defeatOtherPlayerFail, beatRival);
    if (revealRewardIcons && beatRival) {
        // With both met, the first icon has already popped after the first line. The second now
        // pops, and the first is hidden after that, leaving the two-milestone chest alone on view.
        if (lootedAll) {
            co_await CoRevealRewardIcon(rewardIcon2);
            SetActive(rewardIcon1, false);
        } else {
            ApplyChestIcon(rewardIcon1Image ? rewardIcon1Image.Get() : chestImage.Get(), oneId);
            co_await CoRevealRewardIcon(rewardIcon1);
        }
    }
    // Cleared at the end so that a later stop does not act on a finished routine.
    _chestRewardPresentationRoutine.reset();
}

// Pops the mark, then tints the text, one after the other. Without a text the mark is not shown
// either; without a mark the text is still tinted.
engine::Routine PopupGameResult::CoPlayConditionMarkAndText(engine::Ref<engine::ui::Label> text,
                                                            engine::Ref<engine::Node> tick,
                                                            engine::Ref<engine::Node> fail, bool satisfied) {
    if (!text) co_return;
    SetActive(tick, false);
    SetActive(fail, false);
    if (engine::Ref<engine::Node> mark = satisfied ? tick : fail) {
        mark->SetActive(true);
        tween::Kill(mark.Get());
        // The start scale is set before the tween, which runs from there to 1; OutBack carries it
        // a little past 1 before it settles.
        mark->SetLocalScale(glm::vec3(ChestConditionMarkStartScale));
        co_await tween::Scale(*mark, 1.0f, ChestConditionMarkPopDuration).SetEase(tween::Ease::OutBack).RealTime();
    }
    // Asked again because the label may have gone while the mark was popping.
    if (!text) co_return;
    co_await tween::Color(*text, satisfied ? ChestConditionSuccessColor : ChestConditionFailColor,
                          ChestConditionTextColorDuration)
        .RealTime();
}

// Returns when the pop is over, so the caller's next line waits for it. A missing icon ends it at
// once.
engine::Routine PopupGameResult::CoRevealRewardIcon(engine::Ref<engine::Node> icon) {
    if (!icon) co_return;
    icon->SetActive(true);
    tween::Kill(icon.Get());
    icon->SetLocalScale(glm::vec3(ChestRewardIconStartScale));
    co_await tween::Scale(*icon, 1.0f, ChestRewardIconPopDuration).SetEase(tween::Ease::OutBack).RealTime();
}

} // namespace marlow
