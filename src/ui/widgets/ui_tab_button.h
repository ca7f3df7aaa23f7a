// One button of the home screen's bottom tab bar: locked, selected and badge states. Selecting it grows the tab
// and raises and enlarges its icon; the tab bar that owns it calls the operations below.
#pragma once

#include <glm/glm.hpp>

#include <string>

#include "campaign/ui/tab_button_enum.h"
#include "engine/core/object.h"
#include "engine/render/spare_region.h"
#include "engine/scene/component.h"

namespace engine {
class Node;
}
namespace engine::ui {
class Button;
class Image;
class Label;
class RectTransform;
} // namespace engine::ui

namespace marlow {

class UITabButton : public engine::Component {
public:
    static constexpr float SelectSeconds = 0.2f;

    TabButtonEnum tabType = TabButtonEnum::Main;
    // The tab's own rect and button when unset.
    engine::Ref<engine::ui::RectTransform> rectTransform;
    // The frames and icons swapped in by state; the images show them.
    engine::render::SpareRegion unSelectedSprite, selectedSprite, lockedFrameSprite;
    engine::Ref<engine::ui::Image> background, icon;
    engine::Ref<engine::Node> notiIcon; // optional
    engine::Ref<engine::ui::Label> label;
    engine::Ref<engine::ui::Button> button;
    // Units.
    float normalWidth = 178, selectedWidth = 338, normalHeight = 180, selectedHeight = 210;
    float normalIconSize = 130, selectedIconSize = 180;
    float selectedIconYOffset = 10;
    engine::render::SpareRegion lockedSprite;

    engine::ui::Button* Button() const;
    TabButtonEnum TabType() const { return tabType; }
    bool IsSelected() const { return _isSelected; }
    bool IsUnLock() const { return _isUnLock; }
    // "main_tab_" and the tab's name in lower case.
    const std::string& LabelKey() const { return _labelKey; }

    void Init(bool isUnLock) { SetLocked(isUnLock); }
    // Unlocked: the icon's own picture; locked: the locked picture, and the badge goes.
    void SetLocked(bool isUnLock);
    // The badge shows only on an unlocked tab.
    void SetNotiIcon(bool isShow);
    void OnSelected();
    void OnDeselected();
    void RefreshBackgroundSprite();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ApplyLabel();
    void OnLanguageChanged(std::string language);
    // Tweens the icon and the tab to one of the two looks over SelectSeconds.
    void AnimateTo(float iconSize, glm::vec2 iconPosition, float iconScale, glm::vec2 tabSize);
    // The icon's picture drawn anew at the size the icon ends its tween at (its size times its scale), so that it is
    // as sharp selected as not. While the tween passes every size between where the icon stands and its end, it shows
    // the larger one's picture, scaled down and never up, and its own from the tween's end.
    void ShowIconPicture(bool tweening = false);

    glm::vec2 _defaultIconPos{0}, _selectedIconPos{0};
    float _iconScaleSelected = 1.15f;
    engine::render::SpareRegion _iconSprite; // the icon's own picture, for when the tab unlocks
    bool _isSelected = false;
    bool _isUnLock = false;
    std::string _labelKey;
};

} // namespace marlow
