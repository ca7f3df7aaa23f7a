/*
 * Installs the UI kit's text lookup and tap sound callbacks, and subscribes a refresh of the
 * labels in the active and persistent scenes to the language change event.
 */
#include "foundation/localization/kit_hooks.h"

#include "engine/scene/scene.h"
#include "foundation/localization/localization_manager.h"
#include "foundation/sound/sound_manager.h"
#include "ui/kit/hooks.h"
#include "ui/kit/text_key.h"

namespace marlow {
namespace {

void RefreshEveryKeyedLabel(const std::string& /*code*/) {
    engine::World* world = engine::World::Current();
    if (!world || world->IsShutDown()) return;
    kit::RefreshTexts(world->ActiveScene().Root());
    kit::RefreshTexts(world->PersistentScene().Root());
}

} // namespace

void ConnectKitHooks() {
    kit::SetTextLookup([](std::string_view key) { return Loc::Get(key); });
    kit::SetTapSound([] {
        if (auto* sound = SoundManager::Instance()) sound->PlaySoundFX(SoundFXID::SOUND_FX_ButtonClick);
    });
    // The setters may run again, but the handler is added once, so a repeated call does not make
    // one change refresh the labels twice.
    static bool listening = false;
    if (!listening) LocalizationManager::Instance().LanguageChanged.Add(RefreshEveryKeyedLabel);
    listening = true;
}

} // namespace marlow
