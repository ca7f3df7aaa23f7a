/*
 * Fills the new weapon popup from the weapon's bag item, scales it in, and decides what follows
 * once it closes. SetWeapon stores the id and fills texts, icon and footprint; Show only plays the
 * sound and the animation, so the two are separate calls. OnButtonBack marks the stored weapon as
 * shown and then hides, while a direct Hide neither marks it nor runs the close callback.
 */
#include "campaign/home/view/popup_new_weapon.h"

#include <algorithm>

#include "battlebag/battle_bag_item_so.h"
#include "battlebag/battle_bag_weapon_stat_preview.h"
#include "campaign/model/weapon_pool_system.h"
#include "campaign/ui/weapon_display_name.h"
#include "engine/anim/tween.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "foundation/core/number_format.h"
#include "foundation/localization/localization_manager.h"
#include "foundation/sound/sound_manager.h"
#include "progression/collection/view/popup_collection_list.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "tutorial/tut_manager.h"
#include "ui/kit/kit.h"

namespace marlow {

namespace {

// Texts of different length are never equal. The characters are taken as unsigned because
// std::tolower is undefined for negative values.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b,
                              [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

void SetText(const engine::Ref<engine::ui::Label>& label, const std::string& text) {
    if (label) label->SetText(text);
}

} // namespace

void PopupNewWeapon::Awake() {
    BaseHUD::Awake();
    if (backdropButton) backdropButton->OnClick.Bind(*this, &PopupNewWeapon::OnButtonBack);
    // All footprint pictures start hidden; ApplyFootprint later shows those whose id matches the
    // weapon.
    for (WeaponFootprintImageEntry& entry : weaponFootprintImages)
        if (entry.image) entry.image->GetNode().SetActive(false);
}

int PopupNewWeapon::FootprintGridSize(const std::string& weaponId) const {
    // With the default list, "rifle" matches "Rifle" and gives 3, while an id not listed gives 2.
    const bool large = std::ranges::any_of(footprint3x3WeaponIds,
                                           [&](const std::string& id) { return EqualsIgnoreCase(id, weaponId); });
    return large ? 3 : 2;
}

void PopupNewWeapon::SetWeapon(const std::string& weaponId) {
    _weaponId = weaponId;
    // The id with "_1" is tried first and the bare id second: "Rifle" looks up "Rifle_1", then
    // "Rifle". If neither exists, the icon is disabled and the stats and description are blank.
    const BattleBagItemSO* definition = BattleBagItemSO::GetFromID(weaponId + "_1");
    if (!definition) definition = BattleBagItemSO::GetFromID(weaponId);
    SetText(titleText, Loc::Get("new_weapon_title"));
    SetText(weaponNameText, WeaponDisplayName(weaponId));
    SetText(tapToCloseText, Loc::Get("afk_tap_to_close"));
    if (weaponIcon) {
        const bool hasIcon = definition && !definition->Icon().empty();
        weaponIcon->Sprite =
            hasIcon ? kit::Picture(definition->Icon(), engine::ui::RectTransform::Of(weaponIcon->GetNode()).Size())
                    : engine::render::Region{};
        weaponIcon->SetEnabled(hasIcon);
        // Reset before the new presentation is applied, and also when there is no icon, so the
        // adjustments made for one weapon do not carry over to the next.
        BattleBagItemSO::ResetIconPresentation(&engine::ui::RectTransform::Of(weaponIcon->GetNode()));
        if (hasIcon) definition->ApplyIconPresentation(&engine::ui::RectTransform::Of(weaponIcon->GetNode()));
    }
    const float attack = definition ? definition->Attack() : 0;
    const float speed = definition ? definition->AttackSpeed() : 0;
    // A stat of zero or less shows as empty text instead of a number.
    SetText(attackValueText, attack > 0 ? Extensions_Number::FormatShortNumber(attack) : std::string());
    SetText(speedAttackValueText, speed > 0 ? BattleBagWeaponStatPreview::FormatDisplaySpeed(speed) : std::string());
    SetText(descriptionText, definition ? definition->LocalizedDescription() : std::string());
    ApplyFootprint(weaponId);
}

// Sizes the cell grid first, then shows the matching picture, because the picture is fitted to
// that grid.
void PopupNewWeapon::ApplyFootprint(const std::string& weaponId) {
    const int size = FootprintGridSize(weaponId);
    if (engine::ui::GridLayoutGroup* grid = footprintCellGrid.Get()) {
        grid->SetConstraint(engine::ui::GridLayoutGroup::Constraint::FixedColumnCount, size);
        engine::Node& cells = grid->GetNode();
        // Size 2 keeps cells 0 to 3 active and size 3 keeps 0 to 8; further children are switched
        // off.
        for (size_t i = 0; i < cells.ChildCount(); ++i)
            cells.Child(i).SetActive(static_cast<int>(i) < size * size);
    }
    // Every entry is visited, not just the match, so the picture of the previously set weapon is
    // hidden again.
    for (WeaponFootprintImageEntry& entry : weaponFootprintImages) {
        if (!entry.image) continue;
        const bool show = EqualsIgnoreCase(entry.weaponId, weaponId);
        entry.image->GetNode().SetActive(show);
        // The entry's own id names the bag item: the id asked for may differ in case.
        if (show && footprintCellGrid)
            PopupCollectionDetail::FitFootprint(*entry.image, BattleBagItemSO::GetFromID(entry.weaponId + "_1"),
                                                *footprintCellGrid, size);
    }
}

void PopupNewWeapon::SetOnClosed(std::function<void()> onClosed) { _onClosed = std::move(onClosed); }

void PopupNewWeapon::Show(bool showInstantly, ShowCompleteCallback showComplete) {
    BaseHUD::Show(showInstantly, std::move(showComplete));
    if (auto* sound = SoundManager::Instance()) sound->PlaySoundFX(SoundFXID::SOUND_FX_NewWeapon);
    if (!content) return;
    // An earlier tween is stopped before the scale is set to zero, otherwise both would drive the
    // same scale when the popup is shown again quickly.
    engine::tween::Kill(content.Get());
    content->SetLocalScale(glm::vec3(0));
    engine::tween::Scale(*content, 1.0f, contentScaleInDuration).SetEase(contentScaleInEase).RealTime();
}

void PopupNewWeapon::Hide(bool hideInstantly, HideCompleteCallback hideComplete) {
    if (content) engine::tween::Kill(content.Get());
    BaseHUD::Hide(hideInstantly, std::move(hideComplete));
}

void PopupNewWeapon::OnButtonBack() {
    if (!_weaponId.empty()) WeaponPoolSystem::Instance().MarkNewWeaponPopupShown(_weaponId);
    // Taken out of the member before hiding, so it runs at most once and a callback set during the
    // close is not overwritten.
    std::function<void()> onClosed = std::exchange(_onClosed, {});
    Hide(false, [onClosed = std::move(onClosed)](bool) {
        // A caller's callback replaces the default follow-up: the room interaction and the
        // tutorial timeline are then left to that caller.
        if (onClosed) {
            onClosed();
            return;
        }
        if (GamePlayManager* run = GamePlayManager::Instance()) {
            PlayerInstance* player = run->MainPlayer();
            run->TryRestoreMainPlayerRoomInteraction(player ? player->CurrRoom() : nullptr);
        }
        if (TutManager* tutorial = TutManager::Instance()) tutorial->TryOpenTimeLineAfterPopupClosed();
    });
}

} // namespace marlow
