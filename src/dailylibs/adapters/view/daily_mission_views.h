// The daily mission popup's template (the layout and art the library's widgets are placed in) and the home
// screen's daily mission button.
#pragma once

namespace engine {
class Node;
}

namespace marlow {

void RegisterDailyMissionViews();
// Adds the button to the home screen's right feature column and hands it to the home screen.
void BuildDailyMissionHomeButton(engine::Node& homeRoot);

} // namespace marlow
