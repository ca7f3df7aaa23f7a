// The card of one power-up offer: icon, rarity background, name, a description with its values and the row of
// tier stars; a click picks it in the popup that dealt it. The description builder is shared with the
// learned-skills tooltip.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/batch.h"
#include "engine/scene/component.h"
#include "rooms/roguelike/roguelike_system.h"

namespace engine {
class Node;
}
namespace engine::ui {
class Button;
class CanvasGroup;
class Image;
class Label;
class RectTransform;
} // namespace engine::ui

namespace marlow {

class PlayerInstance;
struct PowerUpConfig;
struct PowerUpPerlevel;

// One star of a card's tier row: lit or not.
class UI_RoguelikeStarSlot : public engine::Component {
public:
    engine::Ref<engine::Node> starOn;
    engine::Ref<engine::Node> starOff;

    void SetLit(bool lit);
};

class UI_CardRoguelike : public engine::Component {
public:
    static constexpr const char* TargetBuffColor = "#88CCFF";
    static constexpr const char* CardValueColor = "yellow";
    static constexpr const char* ValueSizeTag = "140%";

    // ---- set by the template
    engine::Ref<engine::ui::Image> iconImage;
    engine::Ref<engine::ui::Image> ImageBG;
    engine::Ref<engine::ui::Label> nameText;
    engine::Ref<engine::ui::Label> descriptionText;
    engine::Ref<engine::ui::Button> button;
    engine::Ref<engine::ui::RectTransform> starContainer;
    engine::Ref<UI_RoguelikeStarSlot> starTemplate;
    engine::Ref<engine::ui::RectTransform> pivol;
    engine::Ref<engine::ui::CanvasGroup> pivolCanvasGroup;

    // Fills the card; the owner is not used.
    void SetData(const RewardPowerUp& offer, PlayerInstance* owner);
    void SetData(const RewardPowerUp& offer) { SetData(offer, nullptr); }
    const RewardPowerUp& Reward() const { return rewardPowerUp; }
    const PowerUpConfig* Config() const { return powerUpConfig; }
    engine::render::Region BackgroundSprite() const;
    // A rarity's frame as the card shows it: stretched over the whole card, whose shape is taller than the frame's
    // own, and drawn at that size.
    engine::render::Region BackgroundPicture(const std::string& path) const;
    // The animated inner part: the template's, else the child named "Pivol", else the card's own rectangle.
    engine::ui::RectTransform* Pivol();
    engine::ui::CanvasGroup* PivolCanvasGroup();
    void SetInteractable(bool interactable);
    void SetSelectionHighlight(bool selected);
    // Picks the card in the free-skill popup or the card popup above it.
    void OnClick();

    static std::string BuildDescription(const PowerUpConfig* config, const PowerUpPerlevel* tier,
                                        const std::string& valueColor, const std::string& beneficiaryColor);
    static std::string GetPrimaryValueText(const PowerUpConfig* config, const PowerUpPerlevel* tier);
    static std::string FormatSecondaryValue(const PowerUpConfig* config, const PowerUpPerlevel* tier);
    static std::string BuildBeneficiaryPrefixLabel(const PowerUpConfig* config);
    static std::string BuildCardDescription(const PowerUpConfig* config, const PowerUpPerlevel* tier,
                                            const std::string& valueText, const std::string& valueColor);
    // 0 when either is below 1, else the smaller.
    static int GetFilledStarCount(int selectedLevel, int totalStars);
    static int GetDisplayStarCountForOfferLevel(int offerLevel1Based, int maxTiersInConfig) {
        return GetFilledStarCount(offerLevel1Based, maxTiersInConfig);
    }
    void RefreshStars(int totalStars, int filledStarCount);
    void EnsureStarCount(int count);

protected:
    void Awake() override;

private:
    std::vector<engine::Ref<UI_RoguelikeStarSlot>> spawnedStars;
    RewardPowerUp rewardPowerUp;
    const PowerUpConfig* powerUpConfig = nullptr;
};

} // namespace marlow
