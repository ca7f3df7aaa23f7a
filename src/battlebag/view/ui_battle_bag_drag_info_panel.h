// The information panel of a dragged, tapped or moved bag item: what it is, its coin value at the place under the
// finger against its plain price, the attack and speed it would fight with there, its shield, damage resistance
// and healing, its description and the power-ups that buff it. The bag grid view owns and drives it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "battlebag/bag_cell.h"
#include "battlebag/battle_bag_grid.h"
#include "battlebag/battle_bag_item_data.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"

namespace engine {
class Node;
}
namespace engine::ui {
class Image;
class Label;
} // namespace engine::ui

namespace marlow {

class PlayerInstance;

class UI_BattleBagDragInfoPanel : public engine::Component {
public:
    static constexpr const char* AttackIconPrefix = "<sprite name=\"Icon_Damage\"> ";
    static constexpr const char* SpeedIconPrefix = "<sprite name=\"Cooldown\"> ";
    static constexpr const char* ShieldIconPrefix = "<sprite name=\"Shield\"> ";
    static constexpr const char* HealingIconPrefix = "<sprite name=\"Healing2\"> ";
    static constexpr const char* FragmentMergeHint = "Merge for more. The higher the tier, the more blueprints.";

    // ---- set by the template
    engine::Ref<engine::ui::Image> avatar;
    engine::Ref<engine::ui::Image> background;
    engine::Ref<engine::ui::Label> nameLabel;
    engine::Ref<engine::ui::Label> priceLabel;
    engine::Ref<engine::ui::Label> attackLabel;
    engine::Ref<engine::ui::Label> attackSpeedLabel;
    engine::Ref<engine::ui::Label> defenceLabel;
    engine::Ref<engine::ui::Label> damageResistanceLabel;
    engine::Ref<engine::ui::Label> descriptionLabel;
    engine::Ref<engine::ui::Label> descriptionWeaponLabel;
    engine::Ref<engine::ui::Label> descriptionShieldLabel;
    engine::Ref<engine::ui::Label> battleEntryShieldLabel;
    engine::Ref<engine::ui::Label> coinBoostStatsLabel;
    engine::Ref<engine::ui::Label> healingStatsLabel;
    engine::Ref<engine::Node> primaryStatsGroup;
    engine::Ref<engine::Node> powerUpIconContainer;
    // An image with a child image: the rarity frame and the power-up's icon.
    engine::Ref<engine::ui::Image> powerUpIconTemplate;

    // Fills and shows the panel; a missing item or definition changes nothing.
    void Show(const BattleBagItemRef& data, BattleBagGridRef grid, std::optional<BagCell> previewAnchor,
              int previewRotation, PlayerInstance* statOwner);
    void Show(const BattleBagItemRef& data) { Show(data, nullptr, std::nullopt, 0, nullptr); }
    void RefreshIfVisible();
    void Hide();
    void HideImmediate() { Hide(); }
    bool IsVisible() const { return _isVisible; }

    // The healing line of a heal item ("battlebag_stat_healing..."), or none.
    static std::optional<std::string> FormatHealingStatsLine(const BattleBagItemData* data);

protected:
    void Awake() override;

private:
    static void SetStatLine(engine::ui::Label* label, bool visible, const std::string& text);
    void ApplyDescriptionLayout(const BattleBagItemData& data, const std::optional<std::string>& coinBoostSummary,
                                const std::optional<std::string>& healingLine);
    void RefreshPowerUpIcons(const BattleBagItemData& data, PlayerInstance* statOwner);
    // A blueprint fragment shows its type and value and how to get more, in place of the item lines.
    void ShowBlueprintFragment(const BattleBagItemData& data);

    std::vector<engine::Ref<engine::ui::Image>> _spawnedPowerUpIcons;
    std::vector<engine::Ref<engine::ui::Image>> _spawnedPowerUpIconSprites;
    BattleBagItemRef _lastData;
    BattleBagGridRef _lastGrid;
    std::optional<BagCell> _lastPreviewAnchor;
    int _lastPreviewRotation = 0;
    engine::Ref<PlayerInstance> _lastStatOwner;
    bool _isVisible = false;
};

// Builds the panel under a parent (hidden until shown); every bag popup that hosts a grid view gives it one.
UI_BattleBagDragInfoPanel& BuildBattleBagDragInfoPanel(engine::Node& parent);

} // namespace marlow
