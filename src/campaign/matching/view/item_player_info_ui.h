// One player card of the opponent search: avatar, name, stars and rank. The local player's card opens the
// profile editor when its avatar is tapped; the decoys' taps go nowhere.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"

namespace engine {
class Node;
}
namespace engine::ui {
class Button;
class Image;
class Label;
class RectTransform;
} // namespace engine::ui

namespace marlow {

struct PlayerInfoDisplayData;

class ItemPlayerInfoUI : public engine::Component {
public:
    engine::Ref<engine::ui::Image> avatar;
    engine::Ref<engine::ui::Label> textName;
    engine::Ref<engine::ui::Label> textStarPoint;
    engine::Ref<engine::ui::Label> textRank;
    engine::Ref<engine::ui::Button> editProfileButton;

    engine::Event<> OnEditProfileRequested;

    void SetData(const PlayerInfoDisplayData& data);
    float AnchoredX() const { return _anchoredPosition.x; }
    // Moves the card along its row (its height stays); a move smaller than rounding is ignored.
    void SetAnchoredX(float x);
    float Width() const;
    void SetLocalScale(float uniformScale);
    void ResetLocalScale();
    engine::ui::RectTransform& Rect() const;

    // The card's look: what the popup's template and the carousel's copies are built from.
    static void Build(engine::Node& root);

protected:
    void Awake() override;

private:
    void RequestEdit() { OnEditProfileRequested.Raise(); }
    glm::vec2 _anchoredPosition{0};
    glm::vec3 _defaultScale{1};
};

} // namespace marlow
