/*
 * Turns the asset's ease names into tween eases, parsing them anew on each call, and forwards
 * loading to ResourceAsset.
 */
#include "run/view/console_battle_dps_log_anim_config.h"

#include "foundation/config/resource_asset.h"

namespace marlow {
namespace {

// A name that ParseEase rejects gives OutQuad, whatever the failed call left in the local.
engine::tween::Ease Parse(const std::string& name) {
    engine::tween::Ease ease = engine::tween::Ease::OutQuad;
    return engine::tween::ParseEase(name.c_str(), ease) ? ease : engine::tween::Ease::OutQuad;
}

} // namespace

engine::tween::Ease ConsoleBattleDpsLogAnimConfig::ValueEase() const { return Parse(valueEase); }
engine::tween::Ease ConsoleBattleDpsLogAnimConfig::RankEase() const { return Parse(rankEase); }

std::shared_ptr<const ConsoleBattleDpsLogAnimConfig> ConsoleBattleDpsLogAnimConfig::Load() {
    return ResourceAsset<ConsoleBattleDpsLogAnimConfig>::Load();
}

} // namespace marlow
