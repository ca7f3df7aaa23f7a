// The look that the rank mission cards and the chapter mission cards share: a panel with the mission's picture, its
// name, a progress bar with its count, the reward it pays and the claim button.
#pragma once

#include <glm/glm.hpp>

#include "engine/render/spare_region.h"

namespace engine {
class Node;
}
namespace engine::ui {
class Button;
class Image;
class Label;
} // namespace engine::ui

namespace marlow {

namespace kit {
class ProgressBar;
}

struct MissionCardParts {
    engine::ui::Image* BGMissionCard = nullptr;
    engine::ui::Image* Avatar = nullptr;
    engine::ui::Label* MissionName = nullptr;
    kit::ProgressBar* ProgressBar = nullptr;
    engine::ui::Label* TextProgress = nullptr;
    engine::ui::Image* RewardIcon = nullptr;
    engine::ui::Button* ButtonClaim = nullptr;
    engine::ui::Label* TextBtn = nullptr;
    // Shown in place of the progress bar once the mission is done.
    engine::Node* SliderCompleteMissionCard = nullptr;
    engine::Node* GlowReadyToClaim = nullptr;
    engine::Node* notiIcon = nullptr;
    engine::render::SpareRegion SpriteBGCompleteMissionCard, SpriteBGIncompleteMissionCard;
    std::string DefaultMissionIcon;
};

namespace mission_card_views {
constexpr glm::vec2 CardSize{940, 210};
// Builds the card's content under `root` (sized as a card).
MissionCardParts Build(engine::Node& root);
// Puts a picture into an image at its own size, or hides the image for none.
void SetPicture(engine::ui::Image* image, const std::string& path);
} // namespace mission_card_views

} // namespace marlow
