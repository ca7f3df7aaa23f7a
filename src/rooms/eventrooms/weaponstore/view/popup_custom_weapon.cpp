/*
 * Fills the weapon store's two slots from an offer and plays the sound of an accepted deal.
 * SetData stores the offer and hands the player and callback to BeginDeal. RefreshUi then draws
 * both slots from the stored offer. The damage change itself is left to the onClosed callback.
 */
#include "rooms/eventrooms/weaponstore/view/popup_custom_weapon.h"

#include <glm/common.hpp>

#include "engine/scene/node.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "foundation/sound/sound_manager.h"
#include "rooms/eventrooms/weaponstore/weapon_store_room_display_helper.h"
#include "ui/kit/kit.h"

namespace marlow {

namespace {
// Smallest size a weapon picture is drawn at, in design units.
constexpr float MinIconSize = 16;
} // namespace

void PopupCustomWeapon::SetData(PlayerInstance* owner, const WeaponStoreRoomOffer& offer,
                                std::function<void(bool)> onClosed) {
    // Stored before the deal begins, because RefreshUi reads the slots' contents from _offer.
    _offer = offer;
    BeginDeal(owner, std::move(onClosed));
}

void PopupCustomWeapon::ApplyAccept() {
    if (auto* sound = SoundManager::Instance()) sound->PlaySoundFX(SoundFXID::SOUND_FX_WeaponStoreAccept);
}

void PopupCustomWeapon::RefreshUi() {
    BindSlot(slotA, _offer.WeaponAId);
    BindSlot(slotB, _offer.WeaponBId);
}

void PopupCustomWeapon::BindSlot(WeaponSlotUi& slot, const std::string& weaponId) {
    // The slot's side comes from the id, not its position, so either slot can show the gain. This
    // relies on the offer naming two different weapons.
    const bool isBuff = weaponId == _offer.BuffWeaponId;
    const int magnitude = isBuff ? _offer.BuffMagnitudePercent : _offer.DebuffMagnitudePercent;
    if (slot.nameText) slot.nameText->SetText(WeaponStoreRoomDisplayHelper::GetWeaponDisplayName(weaponId));
    if (slot.weaponImage) {
        const std::string icon = WeaponStoreRoomDisplayHelper::GetWeaponIcon(weaponId);
        slot.weaponImage->GetNode().SetActive(!icon.empty());
        if (!icon.empty()) {
            const glm::vec2 size = engine::ui::RectTransform::Of(slot.weaponImage->GetNode()).SizeDelta();
            // A slot with a zero or tiny rectangle still asks for a picture of at least
            // MinIconSize on each axis.
            slot.weaponImage->Sprite = kit::Picture(icon, glm::max(size, glm::vec2(MinIconSize)));
        }
    }
    if (slot.deltaText) slot.deltaText->SetText(WeaponStoreRoomDisplayHelper::FormatDamageDelta(magnitude, isBuff));
}

} // namespace marlow
