// The weapon store's popup: two of the level's weapons side by side, one to gain damage and one to lose it for the
// rest of the run. Accept makes the swing, Decline leaves both as they are; either answer uses the store.
#pragma once

#include "rooms/eventrooms/view/event_room_deal_popup.h"
#include "rooms/eventrooms/weaponstore/weapon_store_room_offer_builder.h"

namespace engine::ui {
class Image;
class Label;
} // namespace engine::ui

namespace marlow {

class PopupCustomWeapon : public EventRoomDealPopup {
public:
    static constexpr const char* HudName = "PopupCustomWeapon";
    static constexpr const char* TemplatePath = "HUD/PopupCustomWeapon";

    struct WeaponSlotUi {
        engine::Ref<engine::ui::Label> nameText;
        engine::Ref<engine::ui::Image> weaponImage;
        engine::Ref<engine::ui::Label> deltaText;
    };

    // ---- set by the template
    WeaponSlotUi slotA;
    WeaponSlotUi slotB;

    void SetData(PlayerInstance* owner, const WeaponStoreRoomOffer& offer, std::function<void(bool)> onClosed);
    const WeaponStoreRoomOffer& Offer() const { return _offer; }

protected:
    void ApplyAccept() override;
    void RefreshUi() override;

private:
    void BindSlot(WeaponSlotUi& slot, const std::string& weaponId);

    WeaponStoreRoomOffer _offer;
};

} // namespace marlow
