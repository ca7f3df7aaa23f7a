// The read-only definition of one thing that can lie in a bag, at one tier: its picture, values, shape and flags.
// Definitions ship as documents under "BattleBag/" (one per item and tier, id "<Base>_<tier>", or a plain id such as
// "Gear") and are registered by id on the first lookup, for the life of the process.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battlebag/bag_cell.h"
#include "battlebag/battle_bag_enums.h"
#include "engine/json/record.h"
#include "foundation/sound/sound_ids.h"
#include "items/equipment_type.h"
#include "offers/chests/chest_type.h"
#include "sidemodes/blueprint_fragment_type.h"

namespace engine::ui {
class RectTransform;
}

namespace marlow {

class BattleBagItemSO {
public:
    static constexpr float IconRotationScale = 1.2f;
    static constexpr std::string_view EarnItemMissionPrefix = "EarnItem_";
    // Where the definitions live; the two settings documents beside them are not definitions.
    static constexpr std::string_view ResourceFolder = "BattleBag/";

    // ---- the document's fields, in order
    // Empty: the document's own name is the id.
    std::string itemId;
    std::string displayName;
    // Picture path in the resource store ("items/bag/Handgun.svg").
    std::string icon;
    float iconRotationZ = 0; // degrees
    int32_t coinValue = 0;
    std::string description;
    float attack = 0;
    // A weapon's attack speed; a shield's gauge rate.
    float attackSpeed = 0;
    float defence = 0;
    float damageResistance = 0;
    SoundFXID attackSound = SoundFXID::NONE;
    std::vector<BagCell> shape{BagCell{0, 0}};
    marlow::BoostItemType boostItemType = BoostItemType::None;
    marlow::CoinBoostRangeMode coinBoostRangeMode = CoinBoostRangeMode::Chebyshev;
    int32_t coinBoostRadius = 1;
    int32_t coinBoostPercent = 0;
    // Fractions of max HP; a threshold of 0 or less heals always.
    float roomMoveHealHpThresholdPercent = 1;
    float roomMoveHealPercent = 0;
    float roomMoveHealFlat = 0;
    bool collectable = false;
    bool isRoomKey = false;
    // 0 or less: the value follows from the tier.
    int32_t recycleResourceValue = -1;
    bool chest = false;
    ChestType battleChestType = ChestType::SILVER;
    bool grantRunEndBlueprint = false;
    bool runEndBlueprintRandomType = false;
    EquipmentType runEndBlueprintType = EquipmentType::Weapon;
    int32_t runEndBlueprintMin = 0;
    int32_t runEndBlueprintMax = 0;
    float runEndBlueprintChance = 1; // 0..1
    bool blueprintFragment = false;
    marlow::BlueprintFragmentType blueprintFragmentType = BlueprintFragmentType::Weapon;
    RECORD(itemId, displayName, icon, iconRotationZ, coinValue, description, attack, attackSpeed, defence,
           damageResistance, attackSound, shape, boostItemType, coinBoostRangeMode, coinBoostRadius, coinBoostPercent,
           roomMoveHealHpThresholdPercent, roomMoveHealPercent, roomMoveHealFlat, collectable, isRoomKey,
           recycleResourceValue, chest, battleChestType, grantRunEndBlueprint, runEndBlueprintRandomType,
           runEndBlueprintType, runEndBlueprintMin, runEndBlueprintMax, runEndBlueprintChance, blueprintFragment,
           blueprintFragmentType)

    // ---- the asset's name (its document name), which stands in for an empty itemId
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // ---- plain readings
    const std::string& DisplayName() const { return displayName; }
    const std::string& Icon() const { return icon; }
    float IconRotationZ() const { return iconRotationZ; }
    int32_t CoinValue() const { return coinValue; }
    marlow::BoostItemType BoostItemType() const { return boostItemType; }
    marlow::CoinBoostRangeMode CoinBoostRangeMode() const { return coinBoostRangeMode; }
    int32_t CoinBoostRadius() const { return coinBoostRadius; }
    int32_t CoinBoostPercent() const { return coinBoostPercent; }
    float RoomMoveHealHpThresholdPercent() const { return roomMoveHealHpThresholdPercent; }
    float RoomMoveHealFlat() const { return roomMoveHealFlat; }
    float RoomMoveHealPercent() const { return roomMoveHealPercent; }
    const std::string& Description() const { return description; }
    float Attack() const { return attack; }
    float AttackSpeed() const { return attackSpeed; }
    float Defence() const { return defence; }
    float DamageResistance() const { return damageResistance; }
    SoundFXID AttackSound() const { return attackSound; }
    bool Collectable() const { return collectable; }
    bool IsRoomKey() const { return isRoomKey; }
    int32_t RecycleResourceValue() const { return recycleResourceValue; }
    bool Chest() const { return chest; }
    ChestType BattleChestType() const { return battleChestType; }
    float RunEndBlueprintChance() const { return runEndBlueprintChance; }
    bool RunEndBlueprintRandomType() const { return runEndBlueprintRandomType; }
    EquipmentType RunEndBlueprintType() const { return runEndBlueprintType; }
    int32_t RunEndBlueprintMin() const { return runEndBlueprintMin; }
    int32_t RunEndBlueprintMax() const { return runEndBlueprintMax; }
    bool IsBlueprintFragment() const { return blueprintFragment; }
    marlow::BlueprintFragmentType BlueprintFragmentType() const { return blueprintFragmentType; }

    // ---- derived
    // itemId when not empty, else the asset's name.
    const std::string& ConfigId() const { return itemId.empty() ? name_ : itemId; }
    // The id without its tier suffix; computed once.
    const std::string& BaseId() const;
    bool IsCoinValueBoostSource() const { return boostItemType == BoostItemType::CoinValue; }
    bool IsRoomMoveHealSource() const { return boostItemType == BoostItemType::RoomMoveHeal; }
    bool IsBattleStartHealSource() const { return boostItemType == BoostItemType::BattleStartHeal; }
    bool IsHealSource() const { return IsRoomMoveHealSource() || IsBattleStartHealSource(); }
    bool IsShieldSource() const { return defence > 0 && attackSpeed > 0; }
    bool HasRunEndBlueprintReward() const {
        return grantRunEndBlueprint && runEndBlueprintMax > 0 && runEndBlueprintChance > 0;
    }
    float IconPresentationScale() const;
    std::string LocalizedName() const;
    std::string LocalizedDescription() const;

    // A copy of the shape (a single (0,0) cell unless the document gives one).
    std::vector<BagCell> GetShapeCopy() const;
    // The configured blueprint type, or a uniformly random one when the type is to be rolled.
    EquipmentType ResolveRunEndBlueprintType() const;
    // Rotates the icon's rectangle about the screen axis and scales it by IconPresentationScale.
    void ApplyIconPresentation(engine::ui::RectTransform* rect) const;
    static void ResetIconPresentation(engine::ui::RectTransform* rect);

    // ---- the registry
    // Null for an empty id; else the definition registered under exactly that id (case-sensitive).
    static const BattleBagItemSO* GetFromID(std::string_view id);
    // Loads and registers every definition under "BattleBag/", once per process.
    static void EnsureCache();
    // Registers the given definitions instead of the shipped ones, with the same duplicate rule (small catalogues
    // for tests and tools).
    static void UseDefinitions(std::vector<std::shared_ptr<BattleBagItemSO>> definitions);
    // Forgets the registry and loads the shipped definitions again (tests and tools; the game loads them once).
    static void ReloadFromResources();
    // Grows whenever the registry is replaced, so that lookups cached elsewhere know to look again.
    static uint32_t Generation();
    // Every registered definition, in the order registered.
    static std::vector<const BattleBagItemSO*> All();
    // The chest item that presents a chest type, by the type's name (ignoring case); null when none.
    static const BattleBagItemSO* GetPresentationForChestTypeId(std::string_view chestTypeId);
    // The item that gives a mission or store card its icon.
    static const BattleBagItemSO* GetMissionRelatedItem(std::string_view triggerId);

    // ---- ids
    static int32_t ParseTierSuffix(const BattleBagItemSO* definition);
    static std::string StripTierSuffix(std::string_view id);
    static std::string GetLocalizedName(std::string_view baseId, std::string_view fallback);
    static int32_t ResolveRecycleResourceValue(int32_t configuredValue, int32_t tier);

private:
    static void Register(std::shared_ptr<BattleBagItemSO> definition);
    static void EnsureChestPresentationByTypeCache();

    std::string name_;
    mutable std::optional<std::string> _baseId;
};

} // namespace marlow
