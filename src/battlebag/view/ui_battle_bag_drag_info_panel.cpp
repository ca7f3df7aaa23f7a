/*
 * Fills one reusable panel from a bag item and remembers the arguments, so that the same fill can
 * be repeated later. Show checks the definition, stores the arguments, sets picture, name and
 * colours, then either takes the blueprint fragment branch or works out the stat lines,
 * description and power-up icons; both ways end in a layout rebuild. Labels are optional, and a
 * line that does not apply is switched off, because the panel may still carry the previous item's
 * lines. RefreshIfVisible sends the stored arguments through Show again, and Hide clears them,
 * after which a refresh does nothing.
 */
#include "battlebag/view/ui_battle_bag_drag_info_panel.h"

#include <fmt/format.h>

#include <algorithm>

#include "battlebag/bag_rounding.h"
#include "battlebag/battle_bag_battle_entry_buff.h"
#include "battlebag/battle_bag_effective_coin.h"
#include "battlebag/battle_bag_item_so.h"
#include "battlebag/battle_bag_skill_cell_buff.h"
#include "battlebag/battle_bag_weapon_stat_preview.h"
#include "engine/core/format.h"
#include "engine/json/record.h"
#include "engine/scene/node.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "foundation/core/number_format.h"
#include "foundation/localization/localization_manager.h"
#include "items/config/item_config.h"
#include "items/config/item_config_manager.h"
#include "items/rarity_set_up.h"
#include "rooms/roguelike/power_up_config.h"
#include "rooms/roguelike/roguelike_system.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "sidemodes/farm_bp_fragment_display.h"
#include "ui/kit/kit.h"
#include "ui/sprites/sprite_store_config.h"

namespace marlow {

using engine::ui::Label;

namespace {

// Perks that always benefit every weapon.
bool PowerUpBuffsWeapon(const PowerUpConfig& config, const std::string& weaponId) {
    if (WeaponPerkBeneficiaryDefaults::IsAllWeaponBeneficiaryPerk(config.WeaponPerkCodeName)) return true;
    const auto beneficiaries = config.ResolveBeneficiaryDisplayWeaponIds();
    // No list at all means the perk is not tied to certain weapons, so it counts for this one. A
    // list that exists but is empty matches no weapon.
    if (!beneficiaries) return true;
    return std::find(beneficiaries->begin(), beneficiaries->end(), weaponId) != beneficiaries->end();
}

PlayerInstance* MainPlayer() {
    GamePlayManager* run = GamePlayManager::Instance();
    return run ? run->MainPlayer() : nullptr;
}

constexpr glm::vec2 AvatarSize{150, 150};
constexpr glm::vec2 PowerUpIconSize{64, 64};
// A resistance in percent, as few decimals as it needs: 0.15 in single precision is 15, not 15.000001.
constexpr std::string_view DamageResistanceFormat = "0.##";

} // namespace

// Starts hidden with nothing remembered, so RefreshIfVisible has no effect until an item is shown.
void UI_BattleBagDragInfoPanel::Awake() { HideImmediate(); }

void UI_BattleBagDragInfoPanel::SetStatLine(Label* label, bool visible, const std::string& text) {
    // A template may leave out a label, so null is accepted. A hidden line keeps its old text,
    // which is harmless to the layout because its node is inactive; callers build the text
    // argument even when visible is false.
    if (!label) return;
    label->GetNode().SetActive(visible);
    if (visible) label->SetText(text);
}

std::optional<std::string> UI_BattleBagDragInfoPanel::FormatHealingStatsLine(const BattleBagItemData* data) {
    const BattleBagItemSO* cfg = data ? data->Config() : nullptr;
    if (!cfg) return std::nullopt;
    // Only the two healing boost types have this line; both read their amounts from the same
    // roomMoveHeal fields.
    if (cfg->boostItemType != BoostItemType::RoomMoveHeal && cfg->boostItemType != BoostItemType::BattleStartHeal)
        return std::nullopt;
    const float flat = cfg->roomMoveHealFlat;
    // Percentages are stored as fractions. A flat 5 with a percent of 0.1 gives "5 + 10%"; with
    // only one of them above zero that part stands alone, and with neither there is no line.
    const float percent = cfg->roomMoveHealPercent * 100;
    std::string amount;
    if (flat > 0 && percent > 0)
        amount = engine::FormatValue(flat, "0.##") + " + " + engine::FormatValue(percent, "0.#") + "%";
    else if (flat > 0)
        amount = engine::FormatValue(flat, "0.##");
    else if (percent > 0)
        amount = engine::FormatValue(percent, "0.#") + "%";
    else
        return std::nullopt;
    const float threshold = cfg->roomMoveHealHpThresholdPercent;
    // A threshold above zero picks the wording with a health limit: 0.5 is shown as 50. Zero means
    // the heal has no such condition to mention.
    if (threshold > 0)
        return HealingIconPrefix +
               Loc::F("battlebag_stat_healing_below_hp", amount, engine::FormatValue(threshold * 100, "0.#"));
    return HealingIconPrefix + Loc::F("battlebag_stat_healing", amount);
}

void UI_BattleBagDragInfoPanel::Show(const BattleBagItemRef& data, BattleBagGridRef grid,
                                     std::optional<BagCell> previewAnchor, int previewRotation,
                                     PlayerInstance* statOwner) {
    const BattleBagItemSO* cfg = data ? data->Config() : nullptr;
    // Returns before any member changes, so a panel already showing another item stays as it is.
    if (!cfg) return;
    // RefreshIfVisible passes _lastData itself as data, by reference. Resetting the members before
    // this point, for example by calling Hide first, would empty data while it is still being
    // read.
    _lastData = data;
    _lastGrid = grid;
    _lastPreviewAnchor = previewAnchor;
    _lastPreviewRotation = previewRotation;
    _lastStatOwner = statOwner;
    _isVisible = true;
    GetNode().SetActive(true);

    // A gear offer shows the gear it carries: its picture, its name and its rarity.
    const bool gearOffer = data->isReward && data->rewardData;
    // A gear offer is coloured by the rarity of the reward; other items get theirs from the item's
    // level.
    Rarity rarity = gearOffer ? data->rewardData->Rarity : RaritySetUp::FromTierLevel(data->level);
    std::string name = cfg->LocalizedName();
    if (gearOffer)
        if (const ItemConfig* gear = ItemConfigManager::GetConfig(data->rewardData->CodeReward))
            name = gear->DisplayName;
    if (avatar) {
        const std::string iconPath =
            gearOffer ? SpriteStoreConfig::GetItemIcon(data->rewardData->CodeReward) : cfg->Icon();
        // An empty path or a picture that could not be made leaves the region unset, and the next
        // line then hides the avatar instead of drawing a blank box.
        avatar->Sprite = iconPath.empty() ? engine::render::Region{} : kit::Picture(iconPath, AvatarSize);
        avatar->GetNode().SetActive(bool(avatar->Sprite));
        auto* avatarRect = avatar->GetNode().Get<engine::ui::RectTransform>();
        // The avatar's rect is shared by successive items, so a gear picture needs a reset from
        // whatever presentation the last bag item applied.
        if (gearOffer)
            BattleBagItemSO::ResetIconPresentation(avatarRect);
        else
            cfg->ApplyIconPresentation(avatarRect);
    }
    const glm::vec4 rarityColor = rarity == Rarity::None ? kit::White : RaritySetUp::GetRarityColor(rarity);
    // Visibility follows the definition's DisplayName even when the text is the gear's own name.
    SetStatLine(nameLabel.Get(), !cfg->DisplayName().empty(), name);
    if (nameLabel) nameLabel->Color = rarityColor;
    // Only the colour is replaced; the background keeps the alpha it was set up with.
    if (background) background->Color = glm::vec4(glm::vec3(rarityColor), background->Color.a);

    // Fragments leave here, after picture and colours are set but before any stat is computed.
    // This path needs its own layout rebuild because it skips the one at the end.
    if (FarmBPFragmentDisplay::IsFragment(data.get())) {
        ShowBlueprintFragment(*data);
        engine::ui::LayoutRebuilder::ForceRebuild(GetNode());
        return;
    }

    // The grid is null when the panel is shown through the one-argument overload, and the anchor
    // is then empty too.
    const BattleBagGrid* liveGrid = grid.get();
    const int display =
        BattleBagCoinDisplay::GetEffectiveCoinForDisplay(data.get(), liveGrid, previewAnchor, previewRotation);
    SetStatLine(priceLabel.Get(), display > 0,
                BattleBagCoinDisplay::FormatCoinLine(display, data->GetPriceItemExcludingMerchantBoost()));

    float attack = 0, speed = 0;
    BattleBagWeaponStatPreview::ComputeForItem(data.get(), liveGrid, previewAnchor, previewRotation, statOwner, attack,
                                               speed);
    const bool shieldItem = cfg->defence > 0 && cfg->attackSpeed > 0;
    // A shield item without attack shows the definition's speed directly, replacing what the
    // weapon preview computed.
    if (shieldItem && cfg->attack <= 0) speed = cfg->attackSpeed;
    // The definition's plain attack decides whether the line exists, while the number shown is the
    // previewed one for this place and owner. The speed line works the same way.
    SetStatLine(attackLabel.Get(), cfg->attack > 0,
                AttackIconPrefix + Loc::F("battlebag_stat_dmg", Extensions_Number::FormatShortNumber(attack)));
    SetStatLine(attackSpeedLabel.Get(), cfg->attackSpeed > 0,
                SpeedIconPrefix +
                    Loc::F("battlebag_stat_speed", BattleBagWeaponStatPreview::FormatDisplaySpeed(speed)));

    // The shield is scaled for the given owner's leader, else the main player's. Both can be
    // missing, and ScaleShield is then given null.
    UnitBase* leader =
        statOwner && statOwner->Leader() ? statOwner->Leader() : (MainPlayer() ? MainPlayer()->Leader() : nullptr);
    const float shield = BattleBagShieldScaling::ScaleShield(cfg->defence, leader);
    SetStatLine(defenceLabel.Get(), shieldItem,
                ShieldIconPrefix + Loc::F("battlebag_stat_shield", RoundHalfEvenToInt(shield)));
    // A shield item leads with its shield, everything else with its speed.
    if (defenceLabel && attackSpeedLabel && defenceLabel->GetNode().Parent() == attackSpeedLabel->GetNode().Parent()) {
        const size_t speedIndex = attackSpeedLabel->GetNode().SiblingIndex();
        const size_t shieldIndex = defenceLabel->GetNode().SiblingIndex();
        // Moves the line only when the order is wrong. For a shield item with the shield at 3 and
        // speed at 2 the test is true != false, so the shield takes index 2; on the next Show it
        // is true != true and nothing moves.
        if (shieldItem != (shieldIndex < speedIndex)) defenceLabel->GetNode().SetSiblingIndex(speedIndex);
    }
    SetStatLine(
        damageResistanceLabel.Get(), cfg->damageResistance > 0,
        Loc::F("battlebag_stat_dmg_res", engine::FormatValue(cfg->damageResistance * 100, DamageResistanceFormat)));

    std::optional<std::string> coinBoost;
    if (cfg->boostItemType == BoostItemType::CoinValue) coinBoost = std::string();
    if (coinBoostStatsLabel) coinBoostStatsLabel->GetNode().SetActive(coinBoost.has_value());
    if (coinBoostStatsLabel && coinBoost) coinBoostStatsLabel->SetText(*coinBoost);
    const std::optional<std::string> healing = FormatHealingStatsLine(data.get());
    SetStatLine(healingStatsLabel.Get(), healing.has_value(), healing.value_or(""));

    ApplyDescriptionLayout(*data, coinBoost, healing);
    RefreshPowerUpIcons(*data, statOwner);
    // Comes last because every step above may switch lines on or off and change the panel's size.
    engine::ui::LayoutRebuilder::ForceRebuild(GetNode());
}

void UI_BattleBagDragInfoPanel::ShowBlueprintFragment(const BattleBagItemData& data) {
    // Config is read without a test: Show has already returned for an item that has none.
    const BlueprintFragmentType type = data.Config()->BlueprintFragmentType();
    SetStatLine(nameLabel.Get(), true, FarmBPFragmentDisplay::GetDisplayName(type));
    SetStatLine(priceLabel.Get(), true,
                FarmBPFragmentDisplay::FormatSprite(type) + " " +
                    std::to_string(FarmBPFragmentDisplay::GetValue(&data)));
    // These lines may still be on from an item shown earlier, and nothing after this branch would
    // clear them.
    for (Label* line : {attackLabel.Get(), attackSpeedLabel.Get(), defenceLabel.Get(), damageResistanceLabel.Get(),
                        coinBoostStatsLabel.Get(), healingStatsLabel.Get(), descriptionShieldLabel.Get(),
                        battleEntryShieldLabel.Get(), descriptionWeaponLabel.Get()})
        SetStatLine(line, false, {});
    if (primaryStatsGroup) primaryStatsGroup->SetActive(false);
    SetStatLine(descriptionLabel.Get(), true, FragmentMergeHint);
    if (powerUpIconContainer) powerUpIconContainer->SetActive(false);
}

void UI_BattleBagDragInfoPanel::ApplyDescriptionLayout(const BattleBagItemData& data,
                                                       const std::optional<std::string>& coinBoostSummary,
                                                       const std::optional<std::string>& healingLine) {
    const BattleBagItemSO* cfg = data.Config();
    if (primaryStatsGroup) primaryStatsGroup->SetActive(true);
    if (descriptionShieldLabel) descriptionShieldLabel->GetNode().SetActive(false);
    if (battleEntryShieldLabel) battleEntryShieldLabel->GetNode().SetActive(false);
    // Under a row of stats the description goes below it.
    const bool weaponLike = BattleBagSkillCellBuff::IsBagWeapon(&data) || (cfg->defence > 0 && cfg->attackSpeed > 0) ||
                            cfg->damageResistance > 0;
    // The two description labels sit in different places, and exactly one is used per item. The
    // other is hidden so that an earlier item's text cannot remain beside it.
    Label* target = weaponLike ? descriptionWeaponLabel.Get() : descriptionLabel.Get();
    Label* other = weaponLike ? descriptionLabel.Get() : descriptionWeaponLabel.Get();
    if (other) other->GetNode().SetActive(false);
    std::string text = cfg->LocalizedDescription();
    if (cfg->boostItemType == BoostItemType::CoinValue) {
        const std::string percent = engine::FormatValue(cfg->coinBoostPercent);
        // Replaces each placeholder. The search resumes after the inserted number: with "20", the
        // text "+{#}%" becomes "+20%" and the next search starts at index 3.
        for (size_t at = text.find("{#}"); at != std::string::npos; at = text.find("{#}", at + percent.size()))
            text.replace(at, 3, percent);
    }
    if (!coinBoostStatsLabel && coinBoostSummary && !coinBoostSummary->empty()) text += "\n\n" + *coinBoostSummary;
    // The healing line is added to the description only when the template has no label of its own
    // for it, so it does not appear twice.
    if (!healingStatsLabel && healingLine) text += "\n\n" + *healingLine;
    // The cast matters for UTF-8 text: std::isspace is undefined for the negative values a plain
    // char can hold. An empty text also counts as blank, since all_of is true for an empty range.
    const bool blank = std::all_of(text.begin(), text.end(), [](char c) { return std::isspace(uint8_t(c)); });
    SetStatLine(target, !blank, text);
}

void UI_BattleBagDragInfoPanel::RefreshPowerUpIcons(const BattleBagItemData& data, PlayerInstance* statOwner) {
    if (!powerUpIconContainer || !powerUpIconTemplate) return;
    powerUpIconTemplate->GetNode().SetActive(false);
    PlayerInstance* player = statOwner ? statOwner : MainPlayer();
    RoguelikeSystem* roguelike = player ? player->Roguelike() : nullptr;
    // Anything but a bag weapon gets an empty id, which skips the loop below and hides the whole
    // container.
    const std::string weaponId = BattleBagSkillCellBuff::IsBagWeapon(&data)
                                     ? BattleBagWeaponStatPreview::ResolveWeaponId(data.Config())
                                     : std::string();
    // Counts the slots filled so far and is also the index of the next one. Slots are reused
    // between fills: with two built and three matching power-ups, the third finds used == 2 and
    // builds one more.
    size_t used = 0;
    if (roguelike && !weaponId.empty()) {
        for (const RewardPowerUp& entry : roguelike->GetListPowerUpUsed()) {
            const PowerUpConfig* config = RoguelikeSystem::GetPowerUPConfig(entry.powerUpID);
            if (!config || config->PowerUpType != PowerUpType::Buff_Weapon || !PowerUpBuffsWeapon(*config, weaponId))
                continue;
            const std::string iconPath = SpriteStoreConfig::GetPowerUpIcon(config->Icon);
            if (iconPath.empty()) continue;
            if (used == _spawnedPowerUpIcons.size()) {
                // A slot like the template: a rarity frame with the power-up's icon inside.
                engine::Node& slot = powerUpIconContainer->AddChild("PowerUpIcon");
                auto& slotRect = engine::ui::RectTransform::Of(slot);
                slotRect.SetSizeDelta(powerUpIconTemplate->GetNode().Get<engine::ui::RectTransform>()
                                          ? powerUpIconTemplate->GetNode().Get<engine::ui::RectTransform>()->SizeDelta()
                                          : glm::vec2(80));
                auto* frame = &slot.Add<engine::ui::Image>();
                frame->Sprite = powerUpIconTemplate->Sprite;
                frame->Type = powerUpIconTemplate->Type;
                // Neither frame nor icon takes part in hit testing.
                frame->RaycastTarget = false;
                engine::Node& iconNode = slot.AddChild("Icon");
                engine::ui::RectTransform::Of(iconNode).Stretch(glm::vec4(10));
                auto* inner = &iconNode.Add<engine::ui::Image>();
                inner->PreserveAspect = true;
                inner->RaycastTarget = false;
                // The two lists grow together, so one index gives a slot's frame and the icon
                // inside it.
                _spawnedPowerUpIcons.emplace_back(frame);
                _spawnedPowerUpIconSprites.emplace_back(inner);
            }
            engine::ui::Image* frame = _spawnedPowerUpIcons[used].Get();
            engine::ui::Image* inner = _spawnedPowerUpIconSprites[used].Get();
            // Counted before the null test, so that the next power-up moves on to another slot
            // instead of meeting the same dead frame.
            ++used;
            if (!frame) continue;
            if (const PowerUpPerlevel* tier = roguelike->GetPowerUpConfigApplied(entry.powerUpID))
                if (const std::string framePath = RaritySetUp::GetRarityFrame(tier->rarity); !framePath.empty()) {
                    frame->Sprite =
                        kit::Picture(framePath, engine::ui::RectTransform::Of(frame->GetNode()).SizeDelta());
                    frame->Color = kit::White;
                }
            if (inner) inner->Sprite = kit::Picture(iconPath, PowerUpIconSize);
            frame->GetNode().SetActive(true);
        }
    }
    // Slots left over from a longer list are hidden, not destroyed, and serve again later.
    for (size_t i = used; i < _spawnedPowerUpIcons.size(); ++i)
        if (engine::ui::Image* frame = _spawnedPowerUpIcons[i].Get()) frame->GetNode().SetActive(false);
    powerUpIconContainer->SetActive(used > 0);
}

void UI_BattleBagDragInfoPanel::RefreshIfVisible() {
    // Repeats the last Show with its stored place and owner, so values that have changed since are
    // computed anew.
    if (_isVisible && _lastData)
        Show(_lastData, _lastGrid, _lastPreviewAnchor, _lastPreviewRotation, _lastStatOwner.Get());
}

void UI_BattleBagDragInfoPanel::Hide() {
    _isVisible = false;
    // Lets go of the item, grid and owner, so that a hidden panel holds no references to them.
    _lastData.reset();
    _lastGrid.reset();
    _lastPreviewAnchor.reset();
    _lastPreviewRotation = 0;
    _lastStatOwner.Reset();
    GetNode().SetActive(false);
}

} // namespace marlow
