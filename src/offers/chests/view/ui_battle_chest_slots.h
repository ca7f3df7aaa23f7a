// The row of battle chest slots on the home screen: one view per slot, showing its chest and a label by phase
// (empty, a countdown, "..." as the timer runs out, "Open"). A tap starts the unlock of a stored chest or opens a
// ready one.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/batch.h"
#include "engine/render/spare_region.h"
#include "engine/scene/component.h"
#include "engine/scene/scene.h"
#include "offers/chests/battle_chest_slot_data.h"
#include "offers/chests/chest_type.h"

namespace engine {
class Node;
namespace ui {
class Button;
class Image;
class Label;
} // namespace ui
} // namespace engine

namespace marlow {

class BattleBagItemSO;

class UI_BattleChestSlotView : public engine::Component {
public:
    engine::Ref<engine::ui::Image> imageBackground;
    engine::Ref<engine::ui::Image> statusIcon;
    engine::Ref<engine::ui::Button> clickButton;
    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::ui::Label> label;
    engine::Ref<engine::Node> TaptoUnlockObj;
    // By phase value 0 to 3; a missing entry shows none.
    std::vector<engine::render::SpareRegion> statusIcons;
    std::vector<engine::render::SpareRegion> backgroundSprites;
    int SlotIndex = 0;

    void Initialize(int slotIndex);
    void SetupProcedural(engine::ui::Button& btn, engine::ui::Image& iconImage, engine::ui::Label& labelText);
    void Refresh();
    engine::Node& GetClickTarget();
    // Registers the click target as a tutorial anchor with that id.
    void EnsureTutorialAnchor(const std::string& anchorId);
    bool Initialized() const { return _initialized; }

    // What a ready slot reads, the same in every language.
    static constexpr std::string_view ReadyText = "Open";

    static std::string FormatShortTime(std::chrono::system_clock::duration left);
    static const BattleBagItemSO* ResolveIconForChestTypeId(std::string_view chestTypeId);
    static const BattleBagItemSO* ResolveIconForChestType(ChestType type);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnClicked();
    std::string BuildLabel(const BattleChestSlotData& slot);

    bool _initialized = false;
};

class UI_BattleChestSlots : public engine::Component {
public:
    // Parent of the slot objects; this node when not set.
    engine::Ref<engine::Node> stripRootOverride;
    glm::vec4 slotBackgroundColor{0.15f, 0.15f, 0.18f, 0.95f};
    // The path of the authored slot's template; slots are built in code when it is empty.
    std::string chestSlotPrefab;

    void EnsureBuilt();
    UI_BattleChestSlotView* TryGetSlotView(int index);
    int TryGetFirstSlotIndex(BattleChestSlotPhase phase);

protected:
    void Awake() override { EnsureBuilt(); }

private:
    UI_BattleChestSlotView* BuildFromTemplate(engine::Node& strip, int index);
    UI_BattleChestSlotView* BuildProcedural(engine::Node& strip, int index);

    bool _built = false;
    std::vector<engine::Ref<UI_BattleChestSlotView>> _slotViews;
};

} // namespace marlow
