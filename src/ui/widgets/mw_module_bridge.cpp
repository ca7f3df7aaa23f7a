/*
 * Feature modules reach popups, sounds and reward cards through these static functions, which keep
 * no state of their own and quietly do nothing, or return null, none or false, when what they need
 * is absent. ParseFrameTier turns a frame key into a Rarity for both GetRewardFrame and
 * BindRewardCard, so one key means the same tier on a frame picture and on a card.
 */
#include "ui/widgets/mw_module_bridge.h"

#include <cctype>

#include "engine/json/record.h"
#include "engine/scene/node.h"
#include "engine/ui/graphic.h"
#include "foundation/sound/sound_manager.h"
#include "items/game_resource_type_display.h"
#include "items/rarity_set_up.h"
#include "items/view/ui_card_item.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/popups/popup_message.h"
#include "ui/sprites/sprite_store_config.h"

namespace marlow {

engine::Node* MWModuleBridge::GetPopupParent() {
    auto* manager = PopupManagerHUD::Instance();
    return manager ? &manager->HudParent() : nullptr;
}

// The click, popup and claim sounds all end here, so a missing manager, missing sound data or an
// unregistered id silences each of them alike.
void MWModuleBridge::PlaySoundFXIfRegistered(SoundFXID soundId) {
    auto* sound = SoundManager::Instance();
    if (!sound || !sound->soundResource || !sound->soundResource->HasSoundFX(soundId)) return;
    sound->PlaySoundFX(soundId);
}

void MWModuleBridge::PlayClickSound() { PlaySoundFXIfRegistered(SoundFXID::SOUND_FX_ButtonClick); }

void MWModuleBridge::PlayPopupOpenSound() { PlaySoundFXIfRegistered(SoundFXID::SOUND_FX_HUD_Show); }

void MWModuleBridge::PlayModuleSound(bool isClaim, SoundFXID claimSound) {
    PlaySoundFXIfRegistered(isClaim ? claimSound : SoundFXID::SOUND_FX_ButtonClick);
}

void MWModuleBridge::ShowMessage(const std::string& message) {
    if (!PopupManagerHUD::Instance()) return;
    PopupMessage::Show(message, -1);
}

Rarity MWModuleBridge::ParseFrameTier(std::string_view frameKey) {
    // Colour keys win; only a key that is no colour goes on to be read as a rarity name.
    if (Rarity fromColor = RaritySetUp::FromFrameColorKey(frameKey); fromColor != Rarity::None) return fromColor;
    // Names only: a number is no frame key.
    if (frameKey.empty() || !std::isalpha(static_cast<unsigned char>(frameKey.front()))) return Rarity::None;
    // None tells the callers there is no tier: GetRewardFrame then returns no picture, and
    // BindRewardCard keeps the source's rarity.
    return engine::ParseEnum<Rarity>(frameKey).value_or(Rarity::None);
}

std::string MWModuleBridge::GetRewardFrame(std::string_view codeName, bool isChest, std::string_view frameKey) {
    const Rarity rarity = ParseFrameTier(frameKey);
    if (rarity == Rarity::None) return {};
    if (isChest || !RaritySetUp::IsEquipmentItem(codeName)) return SpriteStoreConfig::TryGetGeneralTierFrame(rarity);
    // The gear box of the rarity, else the common one.
    if (const auto* info = SpriteStoreConfig::GetRarityInfo(rarity); info && !info->InventoryBox.empty())
        return info->InventoryBox;
    // Reached when the rarity has no entry or an empty box path; without a Common entry either,
    // the result is empty.
    const auto* common = SpriteStoreConfig::GetRarityInfo(Rarity::Common);
    return common ? common->InventoryBox : std::string();
}

bool MWModuleBridge::BindRewardCard(engine::Node* view, const RewardData* source, double quantity,
                                    std::string_view frameKey, std::string_view iconId) {
    if (!view || !source) return false;
    auto* card = view->GetInChildren<UI_InventoryGearCard>(true);
    if (!card) return false;
    // The overrides go into a local reward, so the caller's source stays unchanged.
    RewardData shown;
    shown.RewardType = source->RewardType;
    shown.Rarity = source->Rarity;
    shown.Level = source->Level;
    shown.CodeReward = iconId.empty() ? source->CodeReward : std::string(iconId);
    shown.RewardValue = static_cast<float>(quantity);
    if (const Rarity tier = ParseFrameTier(frameKey); tier != Rarity::None) shown.Rarity = tier;

    card->SetShowEquippedFrameIndicator(false);
    card->SetShowLevelText(false);
    card->SetClickEnabled(false);
    card->SetRewardOverviewData(shown);
    // Tests the source's code, since the shown one may be the icon id instead.
    if (GameResourceTypeDisplay::IsGoldCode(source->CodeReward)) card->ShowRewardQuantityLabel(true);
    // The card is a picture inside the library's own button: taps go through to it. After the card has shown the
    // reward, so that no graphic it switched on still takes them.
    std::vector<engine::ui::Graphic*> graphics;
    // Inactive graphics are collected too, so one switched on later lets taps through as well.
    card->GetNode().GetAllInChildren<engine::ui::Graphic>(graphics, true);
    for (auto* graphic : graphics)
        graphic->RaycastTarget = false;
    return true;
}

} // namespace marlow
