// The dealing of power-up cards that the level-up pick and the sage's free skill share: the offers are laid into a
// panel as closed cards, dropped in one after another in real time, and opened to taps once all have landed.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/tween.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "rooms/roguelike/roguelike_system.h"

namespace engine {
class Component;
}

namespace marlow {

class PanelItem_Layout;
class PlayerInstance;
struct PopupRoguelikeCardAnimConfig;
class UI_CardRoguelike;

class CardDeal {
public:
    // Fallbacks of the card animation settings.
    static constexpr float DefaultFromOffsetY = 120;
    static constexpr float DefaultDuration = 0.25f;
    static constexpr float DefaultStagger = 0.15f;

    // Told as a card starts its drop, with the drop's length in seconds.
    using DropHook = std::function<void(size_t index, UI_CardRoguelike& card, float seconds)>;

    // Clears the panel and lays one closed, untappable card of `prefab` for each offer.
    void Lay(PanelItem_Layout* panel, const std::string& prefab, const std::vector<RewardPowerUp>& offers,
             PlayerInstance* owner);
    // Drops the laid cards in on a routine of `host`, with the given settings (the shared asset when null); once all
    // have landed the cards take taps and `landed` runs.
    void DropIn(engine::Component& host, std::shared_ptr<const PopupRoguelikeCardAnimConfig> config, DropHook onDrop,
                std::function<void()> landed);
    // Stops a drop under way and every tween on the cards.
    void Stop();
    void SetInteractable(bool interactable);

    bool Dropping() const { return dropping_; }
    const std::vector<engine::Ref<UI_CardRoguelike>>& Cards() const { return cards_; }

    static void KillTweens(UI_CardRoguelike& card);

private:
    engine::Routine Drop(std::shared_ptr<const PopupRoguelikeCardAnimConfig> config, DropHook onDrop,
                         std::function<void()> landed);

    std::vector<engine::Ref<UI_CardRoguelike>> cards_;
    engine::RoutineHandle routine_;
    bool dropping_ = false;
};

} // namespace marlow
