// Reward flights: small copies of a reward's icon pop out of a card (or a rising "+100" label), spread, fly to the
// matching icon on a resource bar or to a bottom tab, shrink on the way and make the target bounce when they land.
// They play on a full-screen fly layer above the top-most screen canvas, or on a layer the caller gives (popups make
// their own above their content). Everything runs on real time, so flights play while a popup froze the game.
//
//     auto hold = RewardFlyHold::HoldGrantedRewards(rewards, &target);   // right after granting
//     UI_CollectFlyFXSystem::FlyRewardCards(cards, rewards, layer, hold, &target);
//     ...
//     hold->Release();                                                     // when the popup closes
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/anim/tween.h"
#include "engine/core/object.h"
#include "engine/json/record.h"
#include "engine/render/batch.h"
#include "engine/scene/component.h"
#include "items/game_resource_type.h"
#include "items/reward_data.h"

namespace engine {
class Node;
}
namespace engine::ui {
class CanvasGroup;
class Image;
class Label;
class RectTransform;
} // namespace engine::ui

namespace marlow {

class ResourceBar;
class RewardFlyHold;
class RewardFlyTarget;

// The tuning of every flight; seconds, layer units and scales.
struct CollectFlySettings {
    int MinResourceIcons = 3;
    int MaxResourceIcons = 6;
    int MaxItemIcons = 3;
    float IconSize = 60;    // side of an icon when the request gives no size
    float SpawnRadius = 60; // spread around the start
    float PopDuration = 0.18f;
    float IconStagger = 0.05f; // between the departures of one flight's icons
    float CardStagger = 0.08f; // between reward cards
    float Duration = 0.5f;     // of the flight to the target
    float EndScale = 0.6f;
    float CardHideDuration = 0.15f;
    float PunchScale = 0.2f;
    float LabelFontSize = 46;
    float LabelRise = 50;
    float LabelPopDuration = 0.2f;
    float LabelHold = 0.35f;
    float LabelFadeDuration = 0.2f;
    RECORD(MinResourceIcons, MaxResourceIcons, MaxItemIcons, IconSize, SpawnRadius, PopDuration, IconStagger,
           CardStagger, Duration, EndScale, CardHideDuration, PunchScale, LabelFontSize, LabelRise, LabelPopDuration,
           LabelHold, LabelFadeDuration)
};

// One flight: `Count` icons from a point to a (possibly moving) target.
struct CollectFlyRequest {
    engine::render::Region Icon; // required
    glm::vec3 WorldStart{0};
    std::function<glm::vec3()> Target;          // required; read every update, so a moving target is followed
    engine::ui::RectTransform* Layer = nullptr; // the system's fly layer when null
    int Count = 1;                              // below 1 counts as 1
    glm::vec2 IconSize{0, 0};                   // either side 0 or less: the settings' IconSize
    float Delay = 0;
    engine::Node* PunchTarget = nullptr; // bounces when the last icon lands
    std::function<void()> OnFirstArrived;
    std::function<void()> OnLastArrived; // after the bounce starts
};

// A reward card as the card flight sees it: the card and its item picture (may be missing).
struct FlyCard {
    engine::Node* Card = nullptr;
    engine::ui::Image* ImageItem = nullptr;
};

class UI_CollectFlyFXSystem : public engine::Component {
public:
    CollectFlySettings settings;

    // The instance, made on first use on the top-most screen canvas.
    static UI_CollectFlyFXSystem& Instance();
    static UI_CollectFlyFXSystem& EnsureInstance() { return Instance(); }
    static bool HasInstance() { return static_cast<bool>(_instance); }
    static CollectFlySettings& Settings() { return Instance().settings; }
    static engine::ui::RectTransform* DefaultLayer();

    // The last icon's sequence, or none without an icon or a target; endTime: seconds from now to the last landing.
    static engine::tween::Tween Play(const CollectFlyRequest& request);
    static engine::tween::Tween Play(const CollectFlyRequest& request, float& endTime);

    // A resource flight to the type's icon on its bar; releases the hold and plays nothing when there is no bar.
    static engine::tween::Tween FlyResource(const engine::render::Region& icon, glm::vec3 worldStart,
                                            engine::Node* startOwner, GameResourceType resourceType, float amount,
                                            std::shared_ptr<RewardFlyHold> hold = nullptr,
                                            const RewardFlyTarget* target = nullptr,
                                            engine::ui::RectTransform* layer = nullptr);
    // The same flight after a "+amount" label has risen from the start; styleSource lends its font.
    static engine::tween::Tween FlyResourceWithLabel(const engine::render::Region& icon, glm::vec3 worldStart,
                                                     engine::Node* startOwner, GameResourceType resourceType,
                                                     float amount, std::shared_ptr<RewardFlyHold> hold = nullptr,
                                                     const engine::ui::Label* styleSource = nullptr,
                                                     const RewardFlyTarget* target = nullptr,
                                                     engine::ui::RectTransform* layer = nullptr);
    // Every card's icon flies to its bar or tab, card i after i card staggers; the flight that ends last, or none.
    static engine::tween::Tween FlyRewardCards(std::span<const FlyCard> cards, std::span<const RewardData> rewards,
                                               engine::ui::RectTransform* layer,
                                               std::shared_ptr<RewardFlyHold> hold = nullptr,
                                               const RewardFlyTarget* flyTarget = nullptr);
    // Cards of any view type with an `imageItem` (the item card views).
    template <class Card>
    static engine::tween::Tween
    FlyRewardCards(std::span<Card* const> cards, std::span<const RewardData> rewards, engine::ui::RectTransform* layer,
                   std::shared_ptr<RewardFlyHold> hold = nullptr, const RewardFlyTarget* flyTarget = nullptr) {
        std::vector<FlyCard> views;
        views.reserve(cards.size());
        for (Card* card : cards)
            views.push_back(card ? FlyCard{&card->GetNode(), ImageOf(card->imageItem)} : FlyCard{});
        return FlyRewardCards(std::span<const FlyCard>(views), rewards, layer, std::move(hold), flyTarget);
    }

    // A full-screen rectangle under the parent, drawn above its siblings.
    static engine::ui::RectTransform& CreateLayer(engine::Node& parent, const std::string& name);
    // A copy of a UI element on a layer, centred on where the element is, faded by a group that takes no input.
    static engine::Node* CreateGhost(engine::Node& source, engine::ui::RectTransform& layer);
    static engine::ui::CanvasGroup& GetOrAddCanvasGroup(engine::Node& object);
    static void Punch(engine::Node* target, float strength);
    // Seconds a bar counts up for a flight of that many icons.
    static float GetCounterDuration(int iconCount);
    static int GetResourceIconCount(float amount);
    static std::optional<GameResourceType> TryGetBarResourceType(const RewardData& reward);
    static std::optional<GameResourceType> TryGetBarFlyTargetType(const RewardData& reward);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static engine::Node& FindRootCanvas(engine::Node& scratch);
    void InitLayer(engine::Node& parent);
    static engine::Node& CreateFlyIcon(engine::ui::RectTransform& layer, const engine::render::Region& icon,
                                       glm::vec2 size);
    static engine::Node& CreateAmountLabel(engine::ui::RectTransform& layer, GameResourceType resourceType,
                                           float amount, const engine::ui::Label* styleSource,
                                           const CollectFlySettings& s);
    static ResourceBar* GetTargetBar(const RewardFlyHold* hold, const RewardFlyTarget* target, GameResourceType type);
    static void OnRewardArrived(const std::shared_ptr<RewardFlyHold>& hold, std::optional<GameResourceType> type,
                                float counterDuration);
    static glm::vec3 ToLayerWorld(engine::ui::RectTransform& layer, glm::vec3 worldPosition, const engine::Node* owner,
                                  glm::vec3 fallback);
    static void HideCard(engine::Node& card, float delay, const CollectFlySettings& s);
    static glm::vec2 GetDisplaySize(const engine::ui::Image& image, const engine::ui::RectTransform& layer);
    static engine::tween::Tween FlyGhost(engine::Node& card, engine::ui::RectTransform& layer, glm::vec3 target,
                                         engine::Node* bounce, float delay, const std::shared_ptr<RewardFlyHold>& hold,
                                         std::optional<GameResourceType> type, float& endTime);

    template <class T>
    static engine::ui::Image* ImageOf(T& image) {
        if constexpr (requires { image.Get(); })
            return image.Get();
        else
            return image;
    }

    inline static engine::Ref<UI_CollectFlyFXSystem> _instance;
    engine::Ref<engine::ui::RectTransform> _flyLayer;
};

} // namespace marlow
