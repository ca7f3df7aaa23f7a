/*
 * Dresses a figure by looking its skins up by name in the rig and merging the weapon skin over the
 * hero skin. ApplySkin asks GetSkin for the result and puts it on the player. Merged skins live in
 * one static map and are handed out as plain pointers, which stay valid because its entries are
 * not removed.
 */
#include "combat/units/hero_skin_helper.h"

#include <map>
#include <memory>
#include <tuple>

#include "engine/anim/rig.h"
#include "engine/anim/rig_player.h"
#include "engine/core/log.h"

namespace marlow {

namespace {
using SkinKey = std::tuple<const engine::RigDefinition*, std::string, std::string>;

// Never cleared: the rigs are read once and shared for the life of the game.
std::map<SkinKey, std::unique_ptr<engine::RigSkin>>& _combinedSkins() {
    static std::map<SkinKey, std::unique_ptr<engine::RigSkin>> skins;
    return skins;
}
} // namespace

const engine::RigSkin* HeroSkinHelper::GetSkin(const engine::RigDefinition& data, std::string_view skinName,
                                               std::string_view weaponSkin) {
    const engine::RigSkin* skin = data.FindSkin(skinName);
    if (!skin) {
        engine::Log::Warning("Hero skin not found: {}", skinName);
        return nullptr;
    }
    if (weaponSkin.empty()) return skin;
    // The rig's address is part of the key, so equal skin names on two rigs do not share a merged
    // skin.
    SkinKey key{&data, std::string(skinName), std::string(weaponSkin)};
    auto& cache = _combinedSkins();
    if (auto found = cache.find(key); found != cache.end()) return found->second.get();
    const engine::RigSkin* weapon = data.FindSkin(weaponSkin);
    // This fallback is not cached, so the search and the warning repeat at the next request.
    if (!weapon) {
        engine::Log::Warning("Hero weapon skin not found: {}", weaponSkin);
        return skin;
    }
    // Merge names the result "skin+weapon" and lets the weapon's pictures win.
    auto combined = std::make_unique<engine::RigSkin>(engine::RigSkin::Merge(*skin, *weapon));
    return cache.emplace(std::move(key), std::move(combined)).first->second.get();
}

void HeroSkinHelper::ApplySkin(engine::RigPlayer* target, std::string_view skinName, std::string_view weaponSkin) {
    if (!target || !target->Rig() || skinName.empty()) return;
    if (const engine::RigSkin* skin = GetSkin(*target->Rig(), skinName, weaponSkin)) {
        target->SetSkin(*skin);
        target->SetToSetupPose();
    }
    // Runs even when the skin was not found; no time is added, so the animation does not move on.
    target->Advance(0);
}

} // namespace marlow
