/*
 * Turns the ease names of the card animation asset into tween eases, and keeps the loaded asset in
 * one static pointer that its callers share.
 */
#include "rooms/cards/popup_roguelike_card_anim_config.h"

#include <string>

#include "foundation/config/resource_asset.h"

namespace marlow {

namespace {

// The return value of ParseEase decides: for a name it rejects, the fallback is returned, not
// whatever is left in the local. A rejected appearEase thus still gives OutBack.
engine::tween::Ease Parse(const std::string& name, engine::tween::Ease fallback) {
    engine::tween::Ease ease = fallback;
    return engine::tween::ParseEase(name.c_str(), ease) ? ease : fallback;
}

} // namespace

engine::tween::Ease PopupRoguelikeCardAnimConfig::AppearEase() const {
    return Parse(appearEase, engine::tween::Ease::OutBack);
}
engine::tween::Ease PopupRoguelikeCardAnimConfig::OutroShrinkEase() const {
    return Parse(outroShrinkEase, engine::tween::Ease::InQuad);
}
engine::tween::Ease PopupRoguelikeCardAnimConfig::OutroExpandEase() const {
    return Parse(outroExpandEase, engine::tween::Ease::OutQuad);
}
engine::tween::Ease PopupRoguelikeCardAnimConfig::OutroFadeEase() const {
    return Parse(outroFadeEase, engine::tween::Ease::InQuad);
}

std::shared_ptr<const PopupRoguelikeCardAnimConfig> PopupRoguelikeCardAnimConfig::Load() {
    static std::shared_ptr<const PopupRoguelikeCardAnimConfig> cached;
    if (!cached) cached = ReadResourceAsset<PopupRoguelikeCardAnimConfig>(AssetName);
    return cached;
}

} // namespace marlow
