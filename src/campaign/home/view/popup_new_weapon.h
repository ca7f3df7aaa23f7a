// Announces a weapon the chapter highlights, once, at the start of a run.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/ease.h"
#include "engine/core/object.h"
#include "ui/hud/base_hud.h"

namespace engine {
class Node;
}
namespace engine::ui {
class Button;
class GridLayoutGroup;
class Image;
class Label;
} // namespace engine::ui

namespace marlow {

// The bag picture of one weapon's footprint, shown only for that weapon.
struct WeaponFootprintImageEntry {
    std::string weaponId;
    engine::Ref<engine::ui::Image> image;
};

class PopupNewWeapon : public BaseHUD {
public:
    static constexpr const char* HudName = "PopupNewWeapon";

    void SetWeapon(const std::string& weaponId);
    // Runs once when the popup has closed.
    void SetOnClosed(std::function<void()> onClosed);

    void Show(bool showInstantly, ShowCompleteCallback showComplete = {}) override;
    void Hide(bool hideInstantly, HideCompleteCallback hideComplete = {}) override;
    void OnButtonBack() override;

    // 3 for the weapons that fill a 3 x 3 bag footprint (any letter case), else 2.
    int FootprintGridSize(const std::string& weaponId) const;
    const std::string& WeaponId() const { return _weaponId; }

    engine::Ref<engine::ui::Label> titleText, weaponNameText, attackValueText, speedAttackValueText, descriptionText,
        tapToCloseText;
    engine::Ref<engine::ui::Image> weaponIcon;
    std::vector<WeaponFootprintImageEntry> weaponFootprintImages;
    engine::Ref<engine::ui::GridLayoutGroup> footprintCellGrid;
    engine::Ref<engine::ui::Button> backdropButton;
    engine::Ref<engine::Node> content;
    std::vector<std::string> footprint3x3WeaponIds{"Rifle", "Shotgun", "SMG"};
    float contentScaleInDuration = 0.35f;
    engine::tween::Ease contentScaleInEase = engine::tween::Ease::OutBack;

protected:
    void Awake() override;

private:
    void ApplyFootprint(const std::string& weaponId);

    std::string _weaponId;
    std::function<void()> _onClosed;
};

} // namespace marlow
