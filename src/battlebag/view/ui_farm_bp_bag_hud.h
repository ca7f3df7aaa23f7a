// The blueprint-fragment totals over the bag in the pick popup during the blueprint side mode, per fragment type,
// with floating gain and loss numbers when they change.
#pragma once

#include <glm/glm.hpp>

#include <optional>
#include <vector>

#include "battlebag/battle_bag_item_data.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "sidemodes/blueprint_fragment_type.h"
#include "sidemodes/farm_bp_settlement_totals.h"

namespace engine {
class Node;
}
namespace engine::ui {
class Graphic;
class Label;
} // namespace engine::ui

namespace marlow {

class UI_FarmBPBagHud : public engine::Component {
public:
    struct TypeCounter {
        BlueprintFragmentType type = BlueprintFragmentType::Weapon;
        engine::Ref<engine::ui::Graphic> icon;
        engine::Ref<engine::ui::Label> text;
        bool _baseCached = false;
        float _iconBaseAlpha = 1;
        float _textBaseAlpha = 1;

        // A value below 1 shows at zeroAlpha of the base alphas.
        void Set(int value, float zeroAlpha);
        // The float anchor: the text, else the icon.
        engine::Node* FloatAnchor() const;
    };

    // ---- set by the template
    engine::Ref<engine::Node> totalRoot;
    engine::Ref<engine::ui::Label> textTotal;
    engine::Ref<engine::Node> plateRoot;
    std::vector<TypeCounter> typeCounters;
    float zeroChipAlpha = 0.3f;
    engine::Ref<engine::ui::Label> floatTemplate;
    glm::vec4 gainColor{0.18f, 0.62f, 0.36f, 1};
    glm::vec4 lossColor{0.89f, 0.29f, 0.29f, 1};
    float floatRise = 40;
    float floatDuration = 0.9f;
    std::vector<engine::Ref<engine::Node>> hideWhenActive;

    void SetModeActive(bool active);
    void Refresh(const std::vector<BattleBagItemRef>& bagItems, const BattleBagItemRef& liftedBagItem,
                 bool animateDelta);
    bool IsActive() const { return _active; }
    // How far the bag is lifted above the plate.
    float BagHostLiftY() const;
    // The band the plate takes at the bottom of the bag's panel, with its gap to the bag; 0 while hidden.
    float PlateBandHeight() const;

protected:
    // Spawns the due floats once a frame, after every update.
    void LateUpdate() override;
    void OnDisable() override;

private:
    void SpawnFloat(engine::Node* anchor, int difference);

    std::vector<bool> _hiddenOriginalStates;
    bool _hiddenStatesRecorded = false;
    std::optional<FarmBPSettlementTotals> _flushed;
    std::optional<FarmBPSettlementTotals> _current;
    bool _pendingFloat = false;
    bool _active = false;
};

// Builds the HUD (inactive outside the blueprint side mode) under a parent, as the pick popup hosts it.
UI_FarmBPBagHud& BuildFarmBpBagHud(engine::Node& parent);

} // namespace marlow
