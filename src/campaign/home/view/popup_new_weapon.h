// Announces a weapon the chapter highlights, once, at the start of a run.
#pragma once

#include <functional>
#include <string>

#include "ui/hud/base_hud.h"

namespace marlow {

class PopupNewWeapon : public BaseHUD {
public:
    static constexpr const char* HudName = "PopupNewWeapon";

    void SetWeapon(const std::string& weaponId);
    // Runs once when the popup has closed.
    void SetOnClosed(std::function<void()> onClosed);

    void Show(bool showInstantly, ShowCompleteCallback showComplete = {}) override;
    void Hide(bool hideInstantly, HideCompleteCallback hideComplete = {}) override;
    void OnButtonBack() override;
};

} // namespace marlow
