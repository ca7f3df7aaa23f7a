/*
 * Plays a sound effect when a button is clicked or a screen shows or hides. Awake binds to the
 * events that componentType calls for and remembers the object bound to, and OnDestroy uses that
 * memory to unsubscribe. The event callbacks pass their configured sound id to the SoundManager.
 */
#include "foundation/sound/sound_handler.h"

#include <vector>

#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "foundation/sound/sound_manager.h"
#include "ui/hud/base_hud.h"

namespace marlow {

void SoundHandler::Awake() { Initialize(); }

void SoundHandler::OnDestroy() { Unbind(); }

engine::ui::Button* SoundHandler::FindButton() const {
    return targetButton ? targetButton.Get() : GetNode().Get<engine::ui::Button>();
}

BaseHUD* SoundHandler::FindHUD() const { return targetHUD ? targetHUD.Get() : GetNode().Get<BaseHUD>(); }

void SoundHandler::Initialize() {
    // Without this, a second call would subscribe twice and each click would sound twice.
    Unbind();
    if (componentType == ComponentType::Button) {
        auto* button = FindButton();
        if (!button) {
            engine::Log::Error("[SoundHandler] No target button is assigned or found on {}", GetNode().Path());
            return;
        }
        button->OnClick.Add(*this, &SoundHandler::OnButtonClick);
        // Kept apart from targetButton, which may be changed before the next Unbind; the handler
        // has to be removed from the button it was added to.
        boundButton_ = engine::Ref<engine::ui::Button>(button);
        return;
    }
    auto* hud = FindHUD();
    if (!hud) {
        engine::Log::Error("[SoundHandler] No target screen is assigned or found on {}", GetNode().Path());
        return;
    }
    hud->OnShow.Add(*this, &SoundHandler::OnHUDShow);
    hud->OnHide.Add(*this, &SoundHandler::OnHUDHide);
    boundHUD_ = engine::Ref<BaseHUD>(hud);
}

void SoundHandler::Unbind() {
    if (boundButton_) boundButton_->OnClick.Remove(*this, &SoundHandler::OnButtonClick);
    if (boundHUD_) {
        boundHUD_->OnShow.Remove(*this, &SoundHandler::OnHUDShow);
        boundHUD_->OnHide.Remove(*this, &SoundHandler::OnHUDHide);
    }
    boundButton_.Reset();
    boundHUD_.Reset();
}

void SoundHandler::AutoSetupAllButtons() {
    auto* hud = FindHUD();
    if (!hud) {
        engine::Log::Error("Target HUD is not assigned.");
        return;
    }
    std::vector<engine::ui::Button*> buttons;
    hud->GetNode().GetAllInChildren(buttons, true);
    for (auto* button : buttons) {
        auto* handler = button->GetNode().Get<SoundHandler>();
        if (!handler) handler = &button->GetNode().Add<SoundHandler>();
        // A handler already on the button is reused and switched to the button kind. Initialize
        // then binds it again under that kind, dropping whatever it was bound to before.
        handler->componentType = ComponentType::Button;
        handler->Initialize();
    }
}

void SoundHandler::Play(SoundFXID sound) {
    // Without a SoundManager the request is silently dropped.
    if (auto* manager = SoundManager::Instance()) manager->PlaySoundFX(sound);
}

void SoundHandler::OnButtonClick() { Play(buttonClickSound); }
void SoundHandler::OnHUDShow() { Play(hudShowSound); }
void SoundHandler::OnHUDHide() { Play(hudHideSound); }

} // namespace marlow
