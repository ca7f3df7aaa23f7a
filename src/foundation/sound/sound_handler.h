// Gives a button its click sound, or a screen its show and hide sounds, without code: put it on the button or the
// screen's node in the template.
#pragma once

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "foundation/sound/sound_ids.h"

namespace engine::ui {
class Button;
}

namespace marlow {

class BaseHUD;

class SoundHandler : public engine::Component {
public:
    enum class ComponentType { Button = 0, BaseHUD = 1 };

    ComponentType componentType = ComponentType::Button;
    // Unset: the button or screen on the same node.
    engine::Ref<engine::ui::Button> targetButton;
    engine::Ref<marlow::BaseHUD> targetHUD;
    SoundFXID buttonClickSound = SoundFXID::SOUND_FX_ButtonClick;
    SoundFXID hudShowSound = SoundFXID::SOUND_FX_HUD_Show;
    SoundFXID hudHideSound = SoundFXID::SOUND_FX_HUD_Hide;

    // Binds to the target again (after a change of kind or target); what it bound before is let go first.
    void Initialize();
    // Every button under the target screen, hidden ones too, gets a click handler of its own.
    void AutoSetupAllButtons();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Unbind();
    engine::ui::Button* FindButton() const;
    marlow::BaseHUD* FindHUD() const;
    void OnButtonClick();
    void OnHUDShow();
    void OnHUDHide();
    static void Play(SoundFXID sound);

    engine::Ref<engine::ui::Button> boundButton_;
    engine::Ref<marlow::BaseHUD> boundHUD_;
};

} // namespace marlow
