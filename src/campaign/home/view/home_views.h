// The templates of the home area: the home screen, the bottom tab bar and the chapters' boss figures.
#pragma once

#include <string>
#include <string_view>

namespace engine {
class Node;
}
namespace engine::ui {
class Button;
}

namespace marlow {

class NotiIconView;

void RegisterHomeViews();

// One button of the home screen's feature columns: a tile with the feature's picture and name, a red dot, and a
// lock overlay for the features that stay visible while locked. The home screen wires it by its fields.
struct HomeFeatureButton {
    engine::Node* Root = nullptr;
    engine::ui::Button* Button = nullptr;
    NotiIconView* Dot = nullptr;
    engine::Node* Lock = nullptr; // null without `lockable`
};
// Where the button sits: on its tile, under a root that also holds the name and that the home screen shows or hides
// by itself; or on the whole feature, tile and name, for a button that is its own root.
enum class FeatureButtonOn { Tile, Whole };
// Adds the button to a column of the home screen ("HUDMainGame/LeftFeatures" or ".../RightFeatures").
HomeFeatureButton BuildHomeFeatureButton(engine::Node& column, std::string name, std::string_view picture,
                                         std::string_view labelKey, bool lockable,
                                         FeatureButtonOn on = FeatureButtonOn::Tile);

} // namespace marlow
