/*
 * Lays power-up cards into a panel and drops them to their places. Lay builds each card with its
 * pivot at scale 0, so nothing shows until Drop, the routine that DropIn starts, raises it to 1.
 * Lay and DropIn both go through Stop first, so a new deal ends the one under way. The card list
 * is shared by all of them and its references can be empty, hence the null tests.
 */
#include "rooms/cards/view/card_deal.h"

#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "rooms/cards/popup_roguelike_card_anim_config.h"
#include "rooms/cards/view/ui_card_roguelike.h"
#include "ui/widgets/panel_item_layout.h"

namespace marlow {

namespace tween = engine::tween;

void CardDeal::KillTweens(UI_CardRoguelike& card) {
    if (auto* pivot = card.Pivol()) tween::Kill(&pivot->GetNode());
    if (auto* group = card.PivolCanvasGroup()) tween::Kill(group);
}

// A stopped drop does not reach its end, so landed is not called and cards that were closed to
// taps stay closed.
void CardDeal::Stop() {
    routine_.Stop();
    routine_ = {};
    dropping_ = false;
    for (auto& card : cards_)
        if (card) KillTweens(*card);
}

void CardDeal::Lay(PanelItem_Layout* panel, const std::string& prefab, const std::vector<RewardPowerUp>& offers,
                   PlayerInstance* owner) {
    Stop();
    for (auto& card : cards_)
        if (card) card->GetNode().Destroy();
    if (panel) panel->Clear();
    cards_.clear();
    if (!panel) return;
    for (const RewardPowerUp& offer : offers) {
        auto* card = panel->AddContent<UI_CardRoguelike>(prefab);
        if (!card) continue;
        card->SetData(offer, owner);
        card->SetInteractable(false);
        if (auto* pivot = card->Pivol()) pivot->GetNode().SetLocalScale(glm::vec3(0));
        if (auto* group = card->PivolCanvasGroup()) group->SetAlpha(1);
        cards_.emplace_back(card);
    }
}

void CardDeal::SetInteractable(bool interactable) {
    for (auto& card : cards_)
        if (card) card->SetInteractable(interactable);
}

void CardDeal::DropIn(engine::Component& host, std::shared_ptr<const PopupRoguelikeCardAnimConfig> config,
                      DropHook onDrop, std::function<void()> landed) {
    Stop();
    dropping_ = true;
    routine_ = host.StartRoutine(
        Drop(config ? std::move(config) : PopupRoguelikeCardAnimConfig::Load(), std::move(onDrop), std::move(landed)));
}

engine::Routine CardDeal::Drop(std::shared_ptr<const PopupRoguelikeCardAnimConfig> config, DropHook onDrop,
                               std::function<void()> landed) {
    co_await engine::NextFrame{};
    const float fromOffsetY = config ? config->fromOffsetY : DefaultFromOffsetY;
    const float duration = config ? config->duration : DefaultDuration;
    const tween::Ease ease = config ? config->AppearEase() : tween::Ease::OutBack;
    const float stagger = config ? config->stagger : DefaultStagger;

    // All rest positions are read and all cards lifted before the first drop: by default a pivot
    // at (0, 0) goes to (0, 120) and is tweened back. A card without a pivot still gets an entry,
    // so that targets and cards_ share their indices.
    std::vector<glm::vec2> targets;
    for (auto& card : cards_) {
        engine::ui::RectTransform* pivot = card ? card->Pivol() : nullptr;
        targets.push_back(pivot ? pivot->AnchoredPosition() : glm::vec2(0));
        if (pivot) pivot->SetAnchoredPosition(targets.back() + glm::vec2(0, fromOffsetY));
    }
    for (size_t i = 0; i < cards_.size(); ++i) {
        UI_CardRoguelike* card = cards_[i].Get();
        engine::ui::RectTransform* pivot = card ? card->Pivol() : nullptr;
        if (pivot) {
            pivot->GetNode().SetLocalScale(glm::vec3(1));
            tween::MoveAnchored(*pivot, targets[i], duration).SetEase(ease).RealTime();
            if (onDrop) onDrop(i, *card, duration);
        }
        // No stagger follows the last card. With the defaults, three cards start at 0, 0.15 and
        // 0.3 s, and the wait after the loop ends at 0.55 s.
        if (i + 1 < cards_.size() && stagger > 0) co_await engine::RealSeconds(stagger);
    }
    if (duration > 0) co_await engine::RealSeconds(duration);
    SetInteractable(true);
    // Cleared before landed runs, so that a callback that deals again does not have Stop act on
    // the routine still running it.
    routine_ = {};
    dropping_ = false;
    if (landed) landed();
}

} // namespace marlow
