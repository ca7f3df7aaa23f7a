// Small pieces that the offer screens (chapter rewards, chapter packs, the growth fund, the starter pack) are built
// from: named children, pictures by path, labels whose words the code sets, reward cards and tap areas.
#pragma once

#include <glm/glm.hpp>

#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "items/reward_data.h"
#include "ui/kit/place.h"

namespace engine {
class Node;
}
namespace engine::ui {
class Button;
class Image;
class Label;
} // namespace engine::ui

namespace marlow {

class UI_InventoryGearCard;

namespace offer_views {

// A child of that name, placed with `at` at the size.
engine::Node& Child(engine::Node& parent, std::string_view name, kit::At at, glm::vec2 size);
// A picture by resource path; an empty path leaves the image without one.
engine::ui::Image& Picture(engine::Node& parent, std::string_view name, std::string_view path, glm::vec2 size,
                           kit::At at = kit::Centre());
void SetPicture(engine::ui::Image& image, std::string_view path);
// A label whose words the code sets (no text key), named.
engine::ui::Label& Text(engine::Node& parent, std::string_view name, float size, kit::At at, glm::vec2 box,
                        bool heavy = false);
// A gear card under a named child, sized for reward rows.
UI_InventoryGearCard& RewardCard(engine::Node& parent, std::string_view name, float size, kit::At at = kit::Centre());
// The amount over a reward card's corner ("x120"), for rewards whose card does not show one itself (all but coins).
engine::ui::Label& AmountLabel(engine::Node& cell, float cardSize);
void ShowAmount(engine::Node& cell, const RewardData* reward);

// A reward preview cell (ItemRewardAFKUI): a gear card with the amount under it.
void BuildRewardPreviewCell(engine::Node& root);
constexpr float PreviewCardSize = 150;

// A full-size invisible tap area over the parent (the outside of a dialog).
engine::ui::Button& TapArea(engine::Node& parent, std::string_view name);

template <class T>
engine::Ref<T> Keep(T& object) {
    return engine::Ref<T>(object);
}

} // namespace offer_views
} // namespace marlow
