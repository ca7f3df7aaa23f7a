// Banners and medium rectangles of the offline networks as the screen that draws them sees them: each view is one
// frame, told again whenever it is shown, hidden, moved or filled anew. Without a screen the views exist unseen.
#pragma once

#include <glm/vec2.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace platform::ads {

enum class ViewKind : uint8_t { Banner, MRec };

struct AdViewFrame {
    uint64_t Id = 0; // the same for one view from its creation to its destruction
    ViewKind Kind = ViewKind::Banner;
    std::string Network; // who fills it, shown on the placeholder
    bool Visible = false;
    bool Destroyed = false;
    bool Filled = false;
    bool AtTop = false; // a banner at the top of the screen rather than the bottom
    // A medium rectangle: its top-left corner in density-independent units from the screen's top-left, or else a
    // cell of the screen's three-by-three grid (column, row from the top).
    std::optional<glm::vec2> TopLeftDp;
    glm::ivec2 Cell{1, 1};
    int Refreshes = 0; // how many fills the view has had
    std::function<void()> Click;
};

class AdViews {
public:
    using Presenter = std::function<void(const AdViewFrame&)>;
    static void SetPresenter(Presenter presenter);
    static void Present(const AdViewFrame& frame);
    static uint64_t NextId();
};

} // namespace platform::ads
